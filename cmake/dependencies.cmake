# The installed libraries that a folder can name after USES.

find_package(Qt6 6.4 REQUIRED COMPONENTS Charts Concurrent Core Gui Network Pdf PdfWidgets PrintSupport Svg Test Widgets)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ARCHIVE REQUIRED IMPORTED_TARGET libarchive)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(GMIME REQUIRED gmime-3.0)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(ICAL REQUIRED IMPORTED_TARGET libical)
pkg_check_modules(LIBXML REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBXSLT REQUIRED IMPORTED_TARGET libxslt libexslt)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)

# Libraries that the program opens only when a command first needs them (OnDemandLibrary), not at start. The target
# compiles against their headers, and learns the name the dynamic loader knows each by as it would have been recorded
# by the linker: quenley_on_demand(platform_sheet freexl) defines QUENLEY_FREEXL_SONAME as "libfreexl.so.1".
function(quenley_on_demand target)
    foreach(name IN LISTS ARGN)
        unset(library)
        find_library(library NAMES ${name} NO_CACHE REQUIRED)
        execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
        if(NOT dump MATCHES "SONAME +([^\n]+)")
            message(FATAL_ERROR "${library} names no SONAME")
        endif()
        string(MAKE_C_IDENTIFIER ${name} macro)
        string(TOUPPER ${macro} macro)
        target_compile_definitions(${target} PRIVATE QUENLEY_${macro}_SONAME="${CMAKE_MATCH_1}")
    endforeach()
endfunction()

# These come without a pkg-config file and are linked by name: fbclient, qscintilla2_qt6; xlsxwriter and zint are
# opened on first need.
