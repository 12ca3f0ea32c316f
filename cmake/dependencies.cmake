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
pkg_check_modules(LIBXML REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBXSLT REQUIRED IMPORTED_TARGET libxslt libexslt)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)

# The libraries that the program opens only when a command first needs them (OnDemandLibrary): the name the dynamic
# loader knows each by, as the linker would have recorded it.
function(quenley_soname out prefix name)
    foreach(library IN LISTS ${prefix}_LINK_LIBRARIES)
        if(library MATCHES "/lib${name}\\.so$")
            execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
            if(dump MATCHES "SONAME +([^\n]+)")
                set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    message(FATAL_ERROR "No shared library lib${name} among ${${prefix}_LINK_LIBRARIES}")
endfunction()
quenley_soname(CURL_SONAME CURL curl)
quenley_soname(GMIME_SONAME GMIME gmime-3.0)

# These come without a pkg-config file and are linked by name: fbclient, qscintilla2_qt6, xlsxwriter, zint.
