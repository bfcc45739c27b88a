# Read by CTest as it starts (a test include file of cw_test_entries, which sets name, program,
# list, alone, aloneCost, parts, cost, arguments, labels, timeout, environment and folder): the
# entries of one test program. Every test of a suite that `alone` matches is an entry of its own;
# the others run as `parts` entries through GoogleTest's sharding, or as the one entry <name>.
set(others "")
if(EXISTS "${list}")
  file(STRINGS "${list}" tests)
  foreach(test IN LISTS tests)
    string(REGEX REPLACE "\\.[^.]*$" "" suite "${test}")
    if(NOT alone STREQUAL "" AND suite MATCHES "${alone}")
      add_test("${name}.${test}" "${program}" --gtest_brief=1 ${arguments} "--gtest_filter=${test}")
      set_tests_properties("${name}.${test}" PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
        WORKING_DIRECTORY "${folder}" ENVIRONMENT "${environment}" COST ${aloneCost})
      string(APPEND others ":${test}")
    endif()
  endforeach()
endif()
if(others STREQUAL "")
  set(filter "*")
else()
  string(SUBSTRING "${others}" 1 -1 others)
  set(filter "-${others}")
endif()
if(parts GREATER 1 AND EXISTS "${list}")
  foreach(part RANGE 1 ${parts})
    math(EXPR index "${part} - 1")
    # GoogleTest runs every parts-th of the tests the filter leaves, from this part's index on.
    set(shard "${environment}")
    list(APPEND shard "GTEST_TOTAL_SHARDS=${parts}" "GTEST_SHARD_INDEX=${index}")
    add_test("${name}.part${part}" "${program}" --gtest_brief=1 ${arguments} "--gtest_filter=${filter}")
    set_tests_properties("${name}.part${part}" PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
      WORKING_DIRECTORY "${folder}" ENVIRONMENT "${shard}" COST ${cost})
  endforeach()
else()
  add_test("${name}" "${program}" --gtest_brief=1 ${arguments} "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
    WORKING_DIRECTORY "${folder}" ENVIRONMENT "${environment}" COST ${cost})
endif()
