# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# The Windows build's tests run under Debian's Wine: ctest starts every test
# program through wine-run, which the build configures with its Wine prefix
# and the folders of the DLLs the programs load. Included before the test
# programs are made, so that each takes it as its emulator.
find_program(RIFLESSI_WINE wine REQUIRED)

# Qt's DLLs, and the compiler's runtime (libstdc++, libgcc_s, libwinpthread).
set(_dll_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE _dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${_dll}")
    message(FATAL_ERROR "The compiler's runtime has no ${dll}")
  endif()
  get_filename_component(_dir ${_dll} DIRECTORY)
  file(REAL_PATH ${_dir} _dir)
  list(APPEND _dll_dirs ${_dir})
endforeach()
list(REMOVE_DUPLICATES _dll_dirs)
# The same folders for the end-to-end scripts, as a Unix search path.
list(JOIN _dll_dirs ":" RIFLESSI_WINE_DLL_DIRS)
# Wine sees the host's root as drive Z:, and WINEPATH is a Windows PATH.
set(RIFLESSI_WINE_PATH "")
foreach(dir IN LISTS _dll_dirs)
  string(REPLACE "/" "\\" dir "Z:${dir}")
  list(APPEND RIFLESSI_WINE_PATH "${dir}")
endforeach()
list(JOIN RIFLESSI_WINE_PATH ";" RIFLESSI_WINE_PATH)
set(RIFLESSI_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(RIFLESSI_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RIFLESSI_WINE_RUN})
