# Runs one GoogleTest program as CTest's test of it, all its cases in one process, and when the
# program fails finds out which of its cases failed, running every other case all the same:
#  - a case that fails is named from GoogleTest's own lines;
#  - a case that crashes (a signal, a sanitizer's report) or outlasts PROGRAM_TIMEOUT ends the
#    process: it is named as the case that was running, and the cases not run yet run again in a
#    new process, as often as it takes;
#  - a program that fails after its last case (a leak report at exit, a crash in a static
#    destructor) runs each of those cases again alone, in a process of its own, to name the ones
#    that fail that way.
# At the end it lists the failing cases and how each failed. The program's output is passed on
# as it came, one run after another.
#
# cmake -DPROGRAM=<file> -DPROGRAM_TIMEOUT=<s> -DCASE_TIMEOUT=<s> -DTOTAL_TIMEOUT=<s>
#       -P RunTestProgram.cmake
#   PROGRAM_TIMEOUT bounds one run of the program, CASE_TIMEOUT one case run alone, and
#   TOTAL_TIMEOUT all the runs together (set it below CTest's time-out of the test, so that the
#   summary is still printed): cases not run by then are listed as not run.
cmake_minimum_required(VERSION 3.25)

foreach(argument PROGRAM PROGRAM_TIMEOUT CASE_TIMEOUT TOTAL_TIMEOUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "RunTestProgram.cmake needs -D${argument}=")
  endif()
endforeach()

string(TIMESTAMP started "%s")
set(deadline "")
math(EXPR deadline "${started} + ${TOTAL_TIMEOUT}")

# Sets <out> to the seconds a run may take: <bound>, or less when the deadline is nearer.
function(seconds_left bound out)
  string(TIMESTAMP now "%s")
  math(EXPR left "${deadline} - ${now}")
  if(left LESS bound)
    set(bound ${left})
  endif()
  set(${out} ${bound} PARENT_SCOPE)
endfunction()

# How a run that ended with <result> (execute_process's RESULT_VARIABLE) and the sanitizer's
# <report> (empty if none) went, for the summary.
function(describe_result result report timeout out)
  if(result MATCHES "timeout")
    set(how "still running after ${timeout} s: stopped")
  elseif(result MATCHES "^[0-9]+$")
    set(how "the program ended with status ${result}")
  else()
    set(how "the program ended: ${result}")
  endif()
  if(NOT report STREQUAL "")
    string(APPEND how " (${report})")
  endif()
  set(${out} "${how}" PARENT_SCOPE)
endfunction()

# run_program(<timeout> <filter> <prefix>): runs the program with --gtest_filter=<filter> (none
# when empty) and sets, in the caller's scope, <prefix>_result, <prefix>_started (the cases that
# began, in order), <prefix>_passed (passed or skipped), <prefix>_failed (failed as GoogleTest
# reports) and <prefix>_unfinished (the case that began and never ended, if any).
function(run_program timeout filter prefix)
  set(arguments)
  if(NOT filter STREQUAL "")
    set(arguments "--gtest_filter=${filter}")
  endif()
  execute_process(COMMAND ${PROGRAM} ${arguments} OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE result TIMEOUT ${timeout})
  message(NOTICE "${output}")
  # GoogleTest's lines: "[ RUN      ] Suite.Case", then "[       OK ] Suite.Case (n ms)",
  # "[  FAILED  ] Suite.Case, where GetParam() = … (n ms)" or "[  SKIPPED ] Suite.Case (n ms)".
  # Its summary repeats the failed ones after the last case; only the end of the case that is
  # running counts.
  string(REGEX MATCHALL "\\[( RUN      |       OK |  FAILED  |  SKIPPED )\\] [^ ,\r\n]+" marks
         "${output}")
  set(started)
  set(passed)
  set(failed)
  set(running "")
  foreach(mark IN LISTS marks)
    string(REGEX REPLACE "^\\[ *([A-Z]+) *\\] " "" name "${mark}")
    if(mark MATCHES "^\\[ RUN")
      list(APPEND started "${name}")
      set(running "${name}")
    elseif(name STREQUAL running)
      if(mark MATCHES "FAILED")
        list(APPEND failed "${name}")
      else()
        list(APPEND passed "${name}")
      endif()
      set(running "")
    endif()
  endforeach()
  # A sanitizer's first report: AddressSanitizer's, LeakSanitizer's ("==12==ERROR: …") or
  # UndefinedBehaviorSanitizer's ("file:line:column: runtime error: …").
  set(report "")
  if(output MATCHES "==[0-9]+==ERROR: ([^\r\n]*)")
    set(report "${CMAKE_MATCH_1}")
  elseif(output MATCHES "(runtime error: [^\r\n]*)")
    set(report "${CMAKE_MATCH_1}")
  endif()
  set(${prefix}_report "${report}" PARENT_SCOPE)
  set(${prefix}_result "${result}" PARENT_SCOPE)
  set(${prefix}_started "${started}" PARENT_SCOPE)
  set(${prefix}_passed "${passed}" PARENT_SCOPE)
  set(${prefix}_failed "${failed}" PARENT_SCOPE)
  set(${prefix}_unfinished "${running}" PARENT_SCOPE)
endfunction()

# Sets <out> to the program's cases, as --gtest_list_tests names them: a line "Suite." (or
# "Prefix/Suite.  # TypeParam = …") and under it a line "  Case" (or "  Case/0  # GetParam() = …")
# for each of its cases.
function(list_cases out)
  execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing
                  RESULT_VARIABLE result TIMEOUT ${CASE_TIMEOUT})
  string(REPLACE ";" "," listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(cases)
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^( *)([^ ]+).*" "\\1|\\2" parts "${line}")
    if(parts MATCHES "^\\|(.*)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(parts MATCHES "^ +\\|(.*)")
      list(APPEND cases "${suite}${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${cases}" PARENT_SCOPE)
endfunction()

# Each failing case's line of the summary, and the cases that are done (passed or failed).
set(summary)
set(failed_cases)
set(done)
set(passed_count 0)
set(program_fault "")

# The whole program, then again without the cases that are done, until a run ends by itself.
while(TRUE)
  seconds_left(${PROGRAM_TIMEOUT} timeout)
  if(timeout LESS_EQUAL 0)
    list(APPEND summary "the cases not named above: not run, out of time (${TOTAL_TIMEOUT} s)")
    break()
  endif()
  set(filter "")
  if(done)
    list(JOIN done ":" excluded)
    set(filter "-${excluded}")
  endif()
  run_program(${timeout} "${filter}" run)
  list(LENGTH run_passed count)
  math(EXPR passed_count "${passed_count} + ${count}")
  list(APPEND done ${run_started})
  list(APPEND failed_cases ${run_failed})
  foreach(name IN LISTS run_failed)
    list(APPEND summary "${name}: failed")
  endforeach()
  if(run_result STREQUAL "0")
    break()
  endif()
  describe_result("${run_result}" "${run_report}" ${timeout} how)
  if(NOT run_unfinished STREQUAL "")
    # It crashed or hung in this case: the cases after it have not run.
    list(APPEND failed_cases "${run_unfinished}")
    list(APPEND summary "${run_unfinished}: ${how}")
    continue()
  endif()
  if(run_started STREQUAL "" OR (NOT run_failed STREQUAL "" AND run_report STREQUAL ""))
    # Either no case ran at all (the program failed before its first case or cannot start), or
    # the program reported failed cases, which its status says.
    if(run_started STREQUAL "")
      set(program_fault "${how}, outside any case")
    endif()
    break()
  endif()
  # The program failed after its last case or between two cases (a leak report at exit, a
  # crash in a destructor), beside any cases that failed: run each case that has not failed
  # alone, also any that never began.
  list_cases(cases)
  list(REMOVE_ITEM cases ${failed_cases})
  set(passed_count 0)
  foreach(name IN LISTS cases)
    seconds_left(${CASE_TIMEOUT} timeout)
    if(timeout LESS_EQUAL 0)
      list(APPEND summary "${name} and the cases after it: not run alone, out of time")
      break()
    endif()
    run_program(${timeout} "${name}" alone)
    if(alone_result STREQUAL "0")
      math(EXPR passed_count "${passed_count} + 1")
    else()
      describe_result("${alone_result}" "${alone_report}" ${timeout} how_alone)
      list(APPEND summary "${name}: run alone, ${how_alone}")
    endif()
  endforeach()
  if(NOT summary)
    set(program_fault "${how} after its last case, and no case fails alone")
  endif()
  break()
endwhile()

if(summary OR NOT program_fault STREQUAL "")
  get_filename_component(program_name "${PROGRAM}" NAME)
  list(LENGTH summary failed_count)
  set(report "${program_name}: ${failed_count} failing cases, ${passed_count} passed\n")
  foreach(line IN LISTS summary)
    string(APPEND report "  FAILED CASE ${line}\n")
  endforeach()
  if(NOT program_fault STREQUAL "")
    string(APPEND report "  FAILED PROGRAM: ${program_fault}\n")
  endif()
  message(FATAL_ERROR "${report}")
endif()
