# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, the POSIX-threads
# flavour (package g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-windows -G Ninja \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
#       -DCMAKE_FIND_ROOT_PATH=/where/freeglut/is/installed
#
# Libraries built for Windows (freeglut) are named with CMAKE_FIND_ROOT_PATH;
# the MinGW-w64 system root is added to it here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Headers, libraries and packages come only from the Windows roots, never from
# the Linux system; programs (pkg-config, code generators) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config is a host program: left alone it reports the Linux libraries
# (FindGLUT asks it first). Point it at the Windows roots' .pc files only.
set(windows_pkg_config_dirs "")
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    list(APPEND windows_pkg_config_dirs "${root}/lib/pkgconfig")
endforeach()
string(REPLACE ";" ":" windows_pkg_config_dirs "${windows_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${windows_pkg_config_dirs}")
