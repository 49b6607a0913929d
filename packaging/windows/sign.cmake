# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Authenticode signing of the Windows downloads with osslsigncode, when the
# environment of the build names a code-signing certificate:
#   RIFLESSI_SIGN_CERT               the certificate, PEM or DER, with the
#                                    chain up to its root if there is one
#   RIFLESSI_SIGN_KEY                its private key, PEM or DER
#   RIFLESSI_SIGN_KEY_PASSWORD_FILE  a file holding the key's password, if
#                                    the key has one
#   RIFLESSI_SIGN_TIMESTAMP_URL      an RFC 3161 time-stamp server, if any:
#                                    the signature then outlives the
#                                    certificate
# Without RIFLESSI_SIGN_CERT and RIFLESSI_SIGN_KEY nothing is signed.
#
# Two uses:
#   cmake -DOSSLSIGNCODE=<path> -DEXE=<programs> -DNSH=<signing.nsh> -P sign.cmake
#     before the zip and the installer are made: signs each of EXE (a list
#     of files, and of folders whose every .exe and .dll it signs) in place,
#     and
#     writes NSH, which the installer's script includes, with the commands
#     that make makensis sign the installer and the uninstaller through this
#     script. Without a certificate, says so in one line and writes an NSH
#     that adds nothing, so that the downloads are made exactly as if this
#     step did not exist.
#   cmake -DOSSLSIGNCODE=<path> -DFILE=<program> [-D<setting>=...] -P sign.cmake
#     signs FILE in place with the settings NSH passes on (makensis runs it).
cmake_minimum_required(VERSION 3.25)

set(_settings RIFLESSI_SIGN_CERT RIFLESSI_SIGN_KEY RIFLESSI_SIGN_KEY_PASSWORD_FILE
              RIFLESSI_SIGN_TIMESTAMP_URL)

# riflessi_sign(FILE): signs FILE in place, SHA-256, time-stamped when a
# server is given.
function(riflessi_sign file)
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "sign.cmake: signing needs osslsigncode, which was not found")
  endif()
  set(command "${OSSLSIGNCODE}" sign -h sha256 -n Riflessi
              -certs "${RIFLESSI_SIGN_CERT}" -key "${RIFLESSI_SIGN_KEY}")
  if(RIFLESSI_SIGN_KEY_PASSWORD_FILE)
    list(APPEND command -readpass "${RIFLESSI_SIGN_KEY_PASSWORD_FILE}")
  endif()
  if(RIFLESSI_SIGN_TIMESTAMP_URL)
    list(APPEND command -ts "${RIFLESSI_SIGN_TIMESTAMP_URL}")
  endif()
  set(signed "${file}.signed")
  file(REMOVE "${signed}")
  execute_process(COMMAND ${command} -in "${file}" -out "${signed}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    file(REMOVE "${signed}")
    message(FATAL_ERROR "sign.cmake: could not sign ${file}:\n${output}")
  endif()
  file(RENAME "${signed}" "${file}")
  get_filename_component(name "${file}" NAME)
  message(STATUS "Signed ${name}")
endfunction()

if(DEFINED FILE)
  riflessi_sign("${FILE}")
  return()
endif()

foreach(var EXE NSH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sign.cmake: ${var} is not set")
  endif()
endforeach()
foreach(var IN LISTS _settings)
  set(${var} "$ENV{${var}}")
endforeach()

if(NOT RIFLESSI_SIGN_CERT AND NOT RIFLESSI_SIGN_KEY)
  message(STATUS "Not signing the Windows downloads: RIFLESSI_SIGN_CERT and RIFLESSI_SIGN_KEY are not set")
  file(WRITE "${NSH}" "; Not signed: no certificate was given (sign.cmake).\n")
  return()
endif()
foreach(var RIFLESSI_SIGN_CERT RIFLESSI_SIGN_KEY)
  if(${var} STREQUAL "")
    message(FATAL_ERROR "sign.cmake: RIFLESSI_SIGN_CERT and RIFLESSI_SIGN_KEY go together; ${var} is not set")
  endif()
endforeach()
# The files by absolute path, for makensis, which runs from elsewhere.
foreach(var RIFLESSI_SIGN_CERT RIFLESSI_SIGN_KEY RIFLESSI_SIGN_KEY_PASSWORD_FILE)
  if(NOT ${var} STREQUAL "")
    file(REAL_PATH "${${var}}" path BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      message(FATAL_ERROR "sign.cmake: ${var} names no file: ${${var}}")
    endif()
    set(${var} "${path}")
  endif()
endforeach()

foreach(item IN LISTS EXE)
  if(IS_DIRECTORY "${item}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${item}/*.exe" "${item}/*.dll")
    list(SORT files)
    foreach(file IN LISTS files)
      riflessi_sign("${file}")
    endforeach()
  else()
    riflessi_sign("${item}")
  endif()
endforeach()

# makensis replaces %1 with the file it has just written; the command must
# end with status 0.
set(command "\"${CMAKE_COMMAND}\" \"-DOSSLSIGNCODE=${OSSLSIGNCODE}\"")
foreach(var IN LISTS _settings)
  string(APPEND command " \"-D${var}=${${var}}\"")
endforeach()
string(APPEND command " \"-DFILE=%1\" -P \"${CMAKE_CURRENT_LIST_FILE}\"")
file(WRITE "${NSH}" "; Made by sign.cmake: signs the installer and the uninstaller.\n"
                    "!finalize '${command}' = 0\n"
                    "!uninstfinalize '${command}' = 0\n")
