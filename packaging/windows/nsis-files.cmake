# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Lists the staged application folder for the installer: writes an NSIS
# include with three macros, RIFLESSI_INSTALL_FILES (every file, folder by
# folder, each through the installer's RIFLESSI_PUT), RIFLESSI_UNINSTALL_FILES
# (the same files, each through its RIFLESSI_REMOVE) and
# RIFLESSI_UNINSTALL_FOLDERS (their folders, deepest first, each removed only
# once empty). The include's first line names the staging folder.
#
# MAIN, when given, is the program in the top folder: it is installed last,
# once everything it needs is in place, so that a half-copied folder holds no
# program to start.
#
#   cmake -DSTAGE_DIR=<application folder> -DOUTPUT=<files.nsh> [-DMAIN=<name>] -P nsis-files.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "nsis-files.cmake: ${var} is not set")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/*")
if(NOT files)
  message(FATAL_ERROR "nsis-files.cmake: ${STAGE_DIR} holds no files")
endif()
list(SORT files)

# The folders that hold files, each with every folder above it, so that the
# uninstaller removes them all.
set(holding "")
set(folders "")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND holding "${folder}")
  while(NOT folder STREQUAL "")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES holding)
list(SORT holding)
list(REMOVE_DUPLICATES folders)

# NSIS paths on the target use backslashes; the sources are read on this
# host. Files are installed folder by folder, MAIN last, and removed MAIN
# first.
if(DEFINED MAIN AND NOT MAIN IN_LIST files)
  message(FATAL_ERROR "nsis-files.cmake: ${STAGE_DIR} holds no ${MAIN}")
endif()
set(install "!macro RIFLESSI_INSTALL_FILES\n")
set(uninstall "!macro RIFLESSI_UNINSTALL_FILES\n")
if(DEFINED MAIN)
  string(APPEND uninstall "  !insertmacro RIFLESSI_REMOVE \"$INSTDIR\\${MAIN}\"\n")
endif()
foreach(folder IN LISTS holding)
  string(REPLACE "/" "\\" target_folder "\\${folder}")
  if(folder STREQUAL "")
    set(target_folder "")
  endif()
  string(APPEND install "  SetOutPath \"$INSTDIR${target_folder}\"\n")
  foreach(file IN LISTS files)
    get_filename_component(file_folder "${file}" DIRECTORY)
    if(file_folder STREQUAL folder AND NOT (DEFINED MAIN AND file STREQUAL MAIN))
      get_filename_component(name "${file}" NAME)
      string(APPEND install
             "  !insertmacro RIFLESSI_PUT \"$INSTDIR${target_folder}\" \"${name}\" \"${STAGE_DIR}/${file}\"\n")
      string(APPEND uninstall "  !insertmacro RIFLESSI_REMOVE \"$INSTDIR${target_folder}\\${name}\"\n")
    endif()
  endforeach()
endforeach()
if(DEFINED MAIN)
  string(APPEND install "  SetOutPath \"$INSTDIR\"\n"
                        "  !insertmacro RIFLESSI_PUT \"$INSTDIR\" \"${MAIN}\" \"${STAGE_DIR}/${MAIN}\"\n")
endif()

# Deepest first: a folder sorts after its parent, so the reverse order works.
set(uninstall_folders "!macro RIFLESSI_UNINSTALL_FOLDERS\n")
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" target_folder "${folder}")
  string(APPEND uninstall_folders "  RMDir \"$INSTDIR\\${target_folder}\"\n")
endforeach()

string(APPEND install "!macroend\n")
string(APPEND uninstall "!macroend\n")
string(APPEND uninstall_folders "!macroend\n")
file(WRITE "${OUTPUT}"
     "; Made by nsis-files.cmake from ${STAGE_DIR}\n${install}${uninstall}${uninstall_folders}")
