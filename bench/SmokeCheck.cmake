# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Runs riflessi-bench briefly and checks that it ends well and that its last
# line is one JSON object holding every figure as a number. Figures are not
# compared with their goals: a benchmark reports, it does not fail on a time.
#   -DBENCH=<riflessi-bench>   the program
#   -DLAUNCHER=<script>        runs it (bench/run-on-xvfb, which reads RIFLESSI_BENCH)
#   -DUNMEASURABLE=<keys>      figures that may be null: those this platform cannot
#                              give (the X server's figures, real play's among them, on
#                              the offscreen platform)
cmake_minimum_required(VERSION 3.25)

if(NOT BENCH)
  message(FATAL_ERROR "pass -DBENCH=<path to riflessi-bench>")
endif()

if(LAUNCHER)
  set(command ${CMAKE_COMMAND} -E env "RIFLESSI_BENCH=${BENCH}" "${LAUNCHER}")
else()
  set(command "${BENCH}")
endif()
execute_process(COMMAND ${command} --quick
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "riflessi-bench ended with ${status}\n${output}\n${errors}")
endif()

string(STRIP "${output}" output)
string(FIND "${output}" "\n" newline REVERSE)
math(EXPR start "${newline} + 1")
string(SUBSTRING "${output}" ${start} -1 json)

string(JSON members ERROR_VARIABLE error LENGTH "${json}")
if(error)
  message(FATAL_ERROR "the last line is not a JSON object: ${error}\n${json}")
endif()

foreach(key tick_dev_mean_ms tick_dev_p99_ms tick_dev_ratio_qtimer
            key_to_paint_median_ms key_to_paint_p99_ms
            key_to_server_median_ms key_to_server_p99_ms key_to_server_ratio_floor
            key_to_server_ratio_plain_board
            startup_ratio_text rss_ratio_text idle_wakeups
            play_key_to_server_median_ms play_key_to_server_p99_ms
            play_key_to_server_ratio_floor_median play_key_to_server_ratio_floor_p99
            play_tick_to_server_median_ms play_tick_to_server_p99_ms
            play_key_to_server_plain_board_median_ms play_key_to_server_ratio_plain_board_median)
  string(JSON type ERROR_VARIABLE error TYPE "${json}" ${key})
  if(NOT error AND type STREQUAL "NULL" AND key IN_LIST UNMEASURABLE)
    continue()
  endif()
  if(error OR NOT type STREQUAL "NUMBER")
    message(FATAL_ERROR "\"${key}\" is not a number in the last line (${type}${error})\n${json}")
  endif()
endforeach()
message(STATUS "riflessi-bench closed with: ${json}")
