# Run by sj_discover_tests() after a gtest program is linked (cmake -P): lists the program's
# test suites and writes CTEST_FILE, one test per suite that runs the program with
# --gtest_filter=Suite.* in WORKING_DIR, labelled LABELS.
#   cmake -D TEST_EXECUTABLE=... -D WORKING_DIR=... -D LABELS=... -D CTEST_FILE=... -P SjTestSuites.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${TEST_EXECUTABLE}")
  message(FATAL_ERROR "There is no test program at '${TEST_EXECUTABLE}'")
endif()
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "'${TEST_EXECUTABLE} --gtest_list_tests' failed (${result}):\n${output}")
endif()

# A suite line is its name and a dot, perhaps with "# TypeParam = ..." after it; test lines are
# indented. Nothing but suite names is read, so the parameters' text may hold anything.
string(REPLACE ";" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(script "")
set(suites 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " LABELS [==[${LABELS}]==])\n")
    math(EXPR suites "${suites} + 1")
  endif()
endforeach()
if(suites EQUAL 0)
  message(FATAL_ERROR "'${TEST_EXECUTABLE} --gtest_list_tests' named no test suite:\n${output}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
