# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threads, so
# that std::thread and the C++ runtime's locks work as Qt expects).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for Windows>
#
# scripts/build-windows does this, and builds that Qt when it is missing.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_OBJDUMP ${_triplet}-objdump)
set(CMAKE_STRIP ${_triplet}-strip)

# Headers, libraries and CMake packages come only from the target's folders:
# MinGW-w64's sysroot and the prefixes given on the command line (Qt for
# Windows), never from the host's /usr. Programs (moc, rcc, windres) come from
# the host. A prefix that is itself a search root is searched as it is.
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
