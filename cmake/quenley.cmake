# A folder becomes a target through one call in its CMakeLists.txt; no shared list names it or its files.
#
#   quenley_library(DEPENDS <our libraries> USES <outside libraries> [SOURCES <generated files>] [PLUGINS <plugins>])
#   quenley_plugin(<file name> USES ...)
#   quenley_program(<name> DEPENDS ... USES ...)
#
# A library is named after its path: src/platform/xml is platform_xml. What it DEPENDS on is passed on to its
# users; what it USES stays private.

# Adds every folder below the given ones that has a CMakeLists.txt.
function(quenley_add_folders)
    foreach(root IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

# Ships the folders of resources/ as they are, except those that build something themselves.
function(quenley_add_resources)
    file(MAKE_DIRECTORY ${QUENLEY_SHARE_DIR})
    file(GLOB folders CONFIGURE_DEPENDS LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/resources/*)
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY ${folder} AND NOT EXISTS ${folder}/CMakeLists.txt)
            cmake_path(GET folder FILENAME name)
            file(CREATE_LINK ${folder} ${QUENLEY_SHARE_DIR}/${name} SYMBOLIC)
            install(DIRECTORY ${folder} DESTINATION ${QUENLEY_SHARE})
        endif()
    endforeach()
endfunction()

function(_quenley_target_name out)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^(src|tests)/" "" path ${path})
    string(REPLACE "/" "_" name ${path})
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# The sources of the current folder and below, without the sub-folders that are targets of their own.
function(_quenley_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    file(GLOB_RECURSE lists CMakeLists.txt)
    list(REMOVE_ITEM lists ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        file(GLOB_RECURSE foreign ${folder}/*.cpp ${folder}/*.h)
        list(REMOVE_ITEM sources ${foreign} "")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(_quenley_configure target)
    cmake_parse_arguments(arg "" "" "DEPENDS;USES;SOURCES" ${ARGN})
    _quenley_sources(sources)
    target_sources(${target} PRIVATE ${sources} ${arg_SOURCES})
    set_target_properties(${target} PROPERTIES AUTOMOC ON LINKER_LANGUAGE CXX)
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/")
        set(precompiled precompiled_tests)
    else()
        set(precompiled precompiled)
    endif()
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS} PRIVATE ${precompiled} ${arg_USES})
    target_precompile_headers(${target} REUSE_FROM ${precompiled})
endfunction()

function(quenley_library)
    _quenley_target_name(name)
    add_library(${name} STATIC)
    cmake_parse_arguments(arg "" "" "PLUGINS" ${ARGN})
    _quenley_configure(${name} ${arg_UNPARSED_ARGUMENTS})
    if(arg_PLUGINS)
        add_dependencies(${name} ${arg_PLUGINS})
    endif()
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src/")
        set_property(GLOBAL APPEND PROPERTY QUENLEY_LIBRARIES ${name})
    endif()
endfunction()

# A plugin of the program: a shared module of its own, named lib/quenley/NAME.so, that the program opens the first time
# one of its users needs it (`pluginPath`), so that the outside libraries it USES are not loaded at the start. It holds
# only code that needs nothing of ours but headers; the library that opens it names it after PLUGINS, so that whatever
# builds the one builds the other.
function(quenley_plugin plugin)
    _quenley_target_name(name)
    add_library(${name} MODULE)
    _quenley_configure(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${plugin} PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                                              ${QUENLEY_PLUGIN_DIR})
    install(TARGETS ${name} LIBRARY DESTINATION ${QUENLEY_PLUGINS})
endfunction()

function(quenley_program name)
    add_executable(${name})
    _quenley_configure(${name} ${ARGN})
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

function(_quenley_precompiled name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} STATIC ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    target_precompile_headers(${name} PRIVATE
        <algorithm> <functional> <map> <memory> <optional> <ranges> <set> <span> <unordered_map> <variant> <vector>
        <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets> ${ARGN})
endfunction()

_quenley_precompiled(precompiled)
