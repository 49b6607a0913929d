# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Install-time step: puts Qt's licence texts beside its DLLs. Included by the
# install code of CMakeLists.txt, which sets:
#   RIFLESSI_QT_LICENSE_DIR  Qt's licence folder: LICENSES/*.txt, Debian's
#                            copyright file of qt6-base as "copyright", and
#                            the qt_attribution.json files of Qt's source
#                            with the licence files they name, each at its
#                            path in the source tree
#   RIFLESSI_QT_ATTRIBUTIONS the folders whose attributions apply
#                            (qt-attributions.cmake)
#   RIFLESSI_QT_LICENSE_DEST where they go, at the same paths
#
# Writes THIRD-PARTY.txt there: each credited part's name, version, licence
# and copyright, as Qt's attribution files give them, with its licence
# files. An attribution or a licence file that is missing stops the install:
# nothing is shipped without its licence.

# Run from the install script, which sets no policies: use today's.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

foreach(var RIFLESSI_QT_LICENSE_DIR RIFLESSI_QT_ATTRIBUTIONS RIFLESSI_QT_LICENSE_DEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install-qt-licenses.cmake: ${var} is not set")
  endif()
endforeach()
set(_src "${RIFLESSI_QT_LICENSE_DIR}")
set(_dest "${RIFLESSI_QT_LICENSE_DEST}")

# Qt itself: the LGPL, the GPL it supplements, and who holds the copyright.
foreach(file LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt copyright)
  if(NOT EXISTS "${_src}/${file}")
    message(FATAL_ERROR "Qt's licence file ${_src}/${file} is missing")
  endif()
  file(INSTALL "${_src}/${file}" DESTINATION "${_dest}")
endforeach()

# riflessi_json_text(OUT JSON KEY): the string at KEY of one attribution
# entry, or "" when it has none.
function(riflessi_json_text out json key)
  string(JSON value ERROR_VARIABLE error GET "${json}" "${key}")
  if(error)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(_summary "Third-party code and data inside the Qt DLLs shipped with Riflessi,\n")
string(APPEND _summary "as Qt's attribution files describe them. The licence texts are in this\n")
string(APPEND _summary "folder, at the paths given.\n")
foreach(part IN LISTS RIFLESSI_QT_ATTRIBUTIONS)
  set(_part_src "${_src}/${part}")
  set(_part_dest "${_dest}/${part}")
  if(NOT EXISTS "${_part_src}/qt_attribution.json")
    message(FATAL_ERROR "Qt's attribution file ${_part_src}/qt_attribution.json is missing")
  endif()
  file(INSTALL "${_part_src}/qt_attribution.json" DESTINATION "${_part_dest}")
  file(READ "${_part_src}/qt_attribution.json" _json)
  # A file holds one entry or an array of them. Entries are taken by index:
  # their text may hold semicolons, which would split a CMake list.
  string(JSON _type TYPE "${_json}")
  if(_type STREQUAL "ARRAY")
    string(JSON _count LENGTH "${_json}")
  else()
    set(_count 1)
  endif()
  math(EXPR _last "${_count} - 1")
  foreach(index RANGE ${_last})
    if(_type STREQUAL "ARRAY")
      string(JSON entry GET "${_json}" ${index})
    else()
      set(entry "${_json}")
    endif()
    riflessi_json_text(_name "${entry}" Name)
    riflessi_json_text(_version "${entry}" Version)
    riflessi_json_text(_license "${entry}" License)
    riflessi_json_text(_copyright "${entry}" Copyright)
    # The licence files: one (LicenseFile) or several (LicenseFiles).
    set(_files "")
    riflessi_json_text(_file "${entry}" LicenseFile)
    if(_file)
      list(APPEND _files "${_file}")
    endif()
    string(JSON _many ERROR_VARIABLE _none LENGTH "${entry}" LicenseFiles)
    if(NOT _none AND _many GREATER 0)
      math(EXPR _last_file "${_many} - 1")
      foreach(index RANGE ${_last_file})
        string(JSON _file GET "${entry}" LicenseFiles ${index})
        list(APPEND _files "${_file}")
      endforeach()
    endif()
    foreach(file IN LISTS _files)
      if(NOT EXISTS "${_part_src}/${file}")
        message(FATAL_ERROR "Qt's licence file of ${_name}, ${_part_src}/${file}, is missing")
      endif()
      # A licence file may sit in another folder ("../../3rdparty/..."),
      # which keeps its own path here too.
      cmake_path(APPEND _part_dest "${file}" OUTPUT_VARIABLE folder)
      cmake_path(NORMAL_PATH folder)
      cmake_path(GET folder PARENT_PATH folder)
      file(INSTALL "${_part_src}/${file}" DESTINATION "${folder}")
    endforeach()

    string(APPEND _summary "\n${_name}")
    if(_version)
      string(APPEND _summary " ${_version}")
    endif()
    string(APPEND _summary "\n  Licence: ${_license}\n")
    if(_files)
      set(_paths "")
      foreach(file IN LISTS _files)
        cmake_path(APPEND part "${file}" OUTPUT_VARIABLE path)
        cmake_path(NORMAL_PATH path)
        string(REPLACE "/" "\\" path "${path}")
        list(APPEND _paths "${path}")
      endforeach()
      list(JOIN _paths ", " _file_text)
      string(APPEND _summary "  Licence text: ${_file_text}\n")
    endif()
    if(_copyright)
      string(REPLACE "\n" "\n    " _copyright "${_copyright}")
      string(APPEND _summary "  Copyright:\n    ${_copyright}\n")
    endif()
  endforeach()
endforeach()

message(STATUS "Installing: ${_dest}/THIRD-PARTY.txt")
file(WRITE "${_dest}/THIRD-PARTY.txt" "${_summary}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_dest}/THIRD-PARTY.txt")

cmake_policy(POP)
