# Run after a test program is linked (cw_test's ENTRIES): writes the program's tests, one
# "Suite.Test" a line, to OUTPUT, from the program's --gtest_list_tests.
# cmake -DPROGRAM=<program> -DOUTPUT=<file> -P ListTests.cmake
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (exit ${result})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  # A parameterized suite or test carries its parameter as a comment after the name.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND suite)
    string(APPEND names "${suite}.${CMAKE_MATCH_1}\n")
  endif()
endforeach()
# Written only when it changed, so that ctest's view of the entries changes only with the tests.
set(previous "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL names)
  file(WRITE "${OUTPUT}" "${names}")
endif()
