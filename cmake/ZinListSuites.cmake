# Read by CTest when it starts (each test program's <target>_suites.cmake
# includes it, see zin_register_suites): asks the program for its tests and
# adds one CTest test per suite, running that suite's tests in one process.
#
# In: zin_program (the program's path), zin_target (its target name, for
# messages), zin_slow (suites to label "slow" and run one at a time),
# zin_environment (NAME=value entries for every suite), zin_fixtures (CTest
# fixtures the suites require), zin_fixture_suites (the suites that require
# them; empty: every suite).

if(NOT EXISTS "${zin_program}")
  # Not built (yet): one test that says so, rather than silently none.
  add_test("${zin_target}_NOT_BUILT" "${zin_program}")
  return()
endif()

execute_process(COMMAND "${zin_program}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  # A program that cannot even list its tests fails as a test of its own,
  # with what it printed, instead of vanishing from the run.
  add_test("${zin_target}_CANNOT_LIST" "${zin_program}" --gtest_list_tests)
  message(WARNING "${zin_target} could not list its tests (${result}): ${errors}")
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with "."; a comment may
  # follow (typed suites: "Suite/0.  # TypeParam = int"). Test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

foreach(suite IN LISTS suites)
  add_test("${suite}" "${zin_program}" "--gtest_filter=${suite}.*")
  # Labelled with its program, so that `ctest -L workflow_tests` runs one
  # program's suites.
  set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${zin_environment}"
                                             LABELS "${zin_target}")
  # list(FIND), not if(IN_LIST): CTest reads this file without the policy
  # that if(IN_LIST) needs.
  list(FIND zin_slow "${suite}" slow_index)
  if(NOT slow_index EQUAL -1)
    set_tests_properties("${suite}" PROPERTIES LABELS "${zin_target};slow"
                                               RESOURCE_LOCK zin_server)
  endif()
  if(zin_fixtures)
    list(FIND zin_fixture_suites "${suite}" fixture_index)
    if(NOT zin_fixture_suites OR NOT fixture_index EQUAL -1)
      set_tests_properties("${suite}" PROPERTIES FIXTURES_REQUIRED "${zin_fixtures}")
    endif()
  endif()
endforeach()
