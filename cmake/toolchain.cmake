# How every file is compiled and linked. The flags are the same everywhere, so one precompiled header fits all.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The build tree has the shape of an installation, so the program finds its files the same way in both.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(QUENLEY_SHARE share/quenley)
set(QUENLEY_SHARE_DIR ${PROJECT_BINARY_DIR}/${QUENLEY_SHARE})
set(QUENLEY_PLUGINS lib/quenley)
set(QUENLEY_PLUGIN_DIR ${PROJECT_BINARY_DIR}/${QUENLEY_PLUGINS})

# Designated initialisers leave members to their defaults on purpose.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fPIC -pthread -pipe)
# GCC 12 reports these falsely inside the standard library once it optimises.
add_compile_options($<$<CONFIG:Release>:-Wno-restrict$<SEMICOLON>-Wno-maybe-uninitialized>)
add_link_options(-fuse-ld=mold -pthread)
# Each test program carries the debug information of everything it links; compressed, a build folder is two gigabytes smaller.
add_link_options(-Wl,--compress-debug-sections=zlib)

# Thin archives only point at the objects, which saves rewriting them after each edit.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# Libraries compile side by side instead of waiting for those they depend on.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

find_program(CCACHE ccache)
if(CCACHE)
    # Paths are hashed relative to the checkout, so all working trees share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
