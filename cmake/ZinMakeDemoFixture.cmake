# The set-up of the CTest fixture zin_demo_database: makes the demo database
# of this test run anew in FOLDER, as the README's command makes it
# (scripts/make-database --demo), with forced writes off, since the suites
# only copy it. A failure fails the set-up, and with it every suite that
# needs the fixture.
# cmake -DFOLDER=<dir> -DMAKE_DATABASE=<script> -DBUILD_DIR=<dir> -P ZinMakeDemoFixture.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(
  COMMAND ${MAKE_DATABASE} --demo --no-forced-writes ${FOLDER}/demo-cemetery.fdb ${BUILD_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The demo database could not be made in ${FOLDER} (exit ${result})")
endif()
