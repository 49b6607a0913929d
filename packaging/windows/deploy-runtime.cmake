# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Install-time step: makes the installed program's folder run on a Windows
# that has nothing else installed. Included by the install code of
# CMakeLists.txt, which sets:
#   RIFLESSI_APP_DIR        the installed program's folder
#   RIFLESSI_EXECUTABLE     the program as built (its imports are those of
#                           the installed copy)
#   RIFLESSI_PLUGINS        Qt plugins to ship, as pairs: folder;file;...
#   RIFLESSI_DLL_DIRS       where DLLs are looked for: Qt's bin folder and the
#                           compiler's library folders
#   RIFLESSI_SYSTEM_LIB_DIR the MinGW-w64 folder of import libraries for the
#                           DLLs that Windows itself supplies
#   RIFLESSI_OBJDUMP, RIFLESSI_STRIP  the cross binutils
#   RIFLESSI_QT_PREFIX      Qt's prefix, whose DLLs bring Qt's own notices
#   RIFLESSI_RUNTIME_LICENSE_DIR      where the notices of non-Qt DLLs go
#   RIFLESSI_RUNTIME_RECORD a file of the build where each non-Qt DLL is
#                           written with its Debian package and version, a
#                           line "NAME PACKAGE VERSION" each (for the bill of
#                           materials)
#
# Copies each plugin into its folder, then every DLL that the program and
# the plugins import, directly or through another DLL, found in
# RIFLESSI_DLL_DIRS. An import that is not found there must be Windows' own:
# an API set, or a DLL that MinGW-w64 has an import library for; any other
# stops the install. With --strip the copied files are stripped like the program.
# DLLs that do not come from Qt's prefix (the compiler's runtime) bring the
# Debian copyright file of the package that ships them, and the licence texts
# that it refers to in /usr/share/common-licenses, which a Windows user does
# not have: they go beside it, and the copy refers to them there.

# Run from the install script, which sets no policies: use today's.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

foreach(var RIFLESSI_APP_DIR RIFLESSI_EXECUTABLE RIFLESSI_PLUGINS RIFLESSI_DLL_DIRS
            RIFLESSI_SYSTEM_LIB_DIR RIFLESSI_OBJDUMP RIFLESSI_STRIP RIFLESSI_QT_PREFIX
            RIFLESSI_RUNTIME_LICENSE_DIR RIFLESSI_RUNTIME_RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "deploy-runtime.cmake: ${var} is not set")
  endif()
endforeach()

# riflessi_strip(FILE): strips FILE when the install was asked to strip.
function(riflessi_strip file)
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "${RIFLESSI_STRIP}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()

# The plugins, each in the folder where Qt looks for it beside the program.
set(_modules "")
set(_plugins ${RIFLESSI_PLUGINS})
while(_plugins)
  list(POP_FRONT _plugins folder file)
  file(INSTALL "${file}" DESTINATION "${RIFLESSI_APP_DIR}/${folder}")
  get_filename_component(name "${file}" NAME)
  riflessi_strip("${RIFLESSI_APP_DIR}/${folder}/${name}")
  list(APPEND _modules "${file}")
endwhile()

# The DLLs that the search folders hold, by lower-case name: Windows matches
# DLL names without regard to case. The first folder holding a name wins.
set(_known "")
foreach(dir IN LISTS RIFLESSI_DLL_DIRS)
  file(GLOB _dlls LIST_DIRECTORIES false "${dir}/*.dll" "${dir}/*.DLL")
  foreach(dll IN LISTS _dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED _where_${key})
      set(_where_${key} "${dll}")
      list(APPEND _known "${key}")
    endif()
  endforeach()
endforeach()

# riflessi_imports(FILE OUT): the names of the DLLs that FILE imports, as
# `objdump -p` lists them in its import tables.
function(riflessi_imports file out)
  execute_process(COMMAND "${RIFLESSI_OBJDUMP}" -p "${file}"
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
  list(TRANSFORM names REPLACE "^DLL Name: " "")
  list(TRANSFORM names STRIP)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Breadth-first from the program and the plugins, as built: the sources are
# walked, not the installed copies, so that an earlier install's DLLs beside
# the program cannot stand in for the real ones.
set(_queue "${RIFLESSI_EXECUTABLE}" ${_modules})
set(_walked "")
set(_resolved "")
while(_queue)
  list(POP_FRONT _queue file)
  if(file IN_LIST _walked)
    continue()
  endif()
  list(APPEND _walked "${file}")
  riflessi_imports("${file}" _imports)
  foreach(dll IN LISTS _imports)
    string(TOLOWER "${dll}" key)
    if(key IN_LIST _known)
      list(APPEND _queue "${_where_${key}}")
      list(APPEND _resolved "${_where_${key}}")
    else()
      # What is not found must be Windows' own: an API set, which Windows'
      # loader maps to its DLLs, or a DLL that MinGW-w64 links against
      # through an import library of the same name.
      string(REGEX REPLACE "\\.dll$" "" stem "${key}")
      if(NOT stem MATCHES "^api-ms-win-" AND NOT EXISTS "${RIFLESSI_SYSTEM_LIB_DIR}/lib${stem}.a")
        message(FATAL_ERROR "${file} imports ${dll}, which is neither in "
                            "${RIFLESSI_DLL_DIRS} nor a DLL of Windows")
      endif()
    endif()
  endforeach()
endwhile()
list(REMOVE_DUPLICATES _resolved)

set(_record "")
set(_packages "")
foreach(dll IN LISTS _resolved)
  get_filename_component(name "${dll}" NAME)
  file(INSTALL "${dll}" DESTINATION "${RIFLESSI_APP_DIR}" FOLLOW_SYMLINK_CHAIN)
  riflessi_strip("${RIFLESSI_APP_DIR}/${name}")

  # Qt's DLLs come with Qt's notices; any other with its Debian package's.
  file(REAL_PATH "${dll}" real)
  file(REAL_PATH "${RIFLESSI_QT_PREFIX}" qt_prefix)
  cmake_path(IS_PREFIX qt_prefix "${real}" NORMALIZE from_qt)
  if(NOT from_qt)
    execute_process(COMMAND dpkg-query --search "${real}"
                    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:,]+)[:,]")
      message(FATAL_ERROR "${name} (${real}) belongs to no Debian package, so its licence is unknown")
    endif()
    set(package "${CMAKE_MATCH_1}")
    list(APPEND _packages "${package}")
    execute_process(COMMAND dpkg-query --show "--showformat=\${Version}" "${package}"
                    OUTPUT_VARIABLE package_version COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND _record "${name} ${package} ${package_version}\n")
  endif()
endforeach()
list(REMOVE_DUPLICATES _packages)
file(WRITE "${RIFLESSI_RUNTIME_RECORD}" "${_record}")

# The licence texts go to common-licenses/ beside the copyright files; the
# copies name them by their path in the program's folder, as Windows writes it.
set(_common /usr/share/common-licenses)
set(_common_dest "${RIFLESSI_RUNTIME_LICENSE_DIR}/common-licenses")
file(RELATIVE_PATH _common_shown "${RIFLESSI_APP_DIR}" "${_common_dest}")
string(REPLACE "/" "\\" _common_shown "${_common_shown}")
foreach(package IN LISTS _packages)
  file(READ "/usr/share/doc/${package}/copyright" text)
  # A name is letters, digits and dashes, with dotted version numbers
  # ("LGPL-2.1"); a full stop after it ends the sentence.
  string(REGEX MATCHALL "${_common}/[A-Za-z0-9+-]+(\\.[0-9]+)*" references "${text}")
  list(REMOVE_DUPLICATES references)
  foreach(reference IN LISTS references)
    get_filename_component(name "${reference}" NAME)
    if(NOT EXISTS "${reference}")
      message(FATAL_ERROR "${package}'s copyright file refers to ${reference}, which does not exist")
    endif()
    # GPL is a link to GPL-3 and so on: the copy is the text, under the name used.
    file(REAL_PATH "${reference}" real)
    configure_file("${real}" "${_common_dest}/${name}" COPYONLY)
  endforeach()
  string(REPLACE "${_common}/" "${_common_shown}\\" text "${text}")
  file(WRITE "${RIFLESSI_RUNTIME_LICENSE_DIR}/${package}/copyright" "${text}")
endforeach()

cmake_policy(POP)
