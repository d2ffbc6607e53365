# One helper per kind of target, so that each layer's CMakeLists stays a few lines.
# Sources are globbed per directory: a new unit needs no CMake edit.

# zin_library(<target> DEPS <targets...> [PRIVATE_DEPS <targets...>])
# Builds every .cpp of the calling directory into a static library whose
# headers are included as "<layer path>/<Unit>.h" from src/.
function(zin_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources AND NOT ARG_EXTRA_SOURCES)
    # A layer with headers only (or none yet) is an interface target.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(CMAKE_AUTOMOC)
    # Qt's code generator reruns only when a file it scanned before changes,
    # so a new header or form would never reach it in an existing build
    # folder. When the target's file list changes, its stamp goes, and the
    # next build runs the generator again.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
    string(JOIN "\n" files ${sources} ${ARG_EXTRA_SOURCES})
    set(old_files "")
    if(EXISTS ${list_file})
      file(READ ${list_file} old_files)
    endif()
    if(NOT old_files STREQUAL files)
      file(WRITE ${list_file} "${files}")
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
endfunction()

# zin_tests(<target> DEPS <targets...> [SLOW <patterns...>] [SHARED <suites...>])
# Builds every *Test.cpp of the calling directory into one GoogleTest program
# and registers its tests with CTest, each test a process of its own.
# SLOW: GoogleTest filter patterns ("Suite.*", "Suite.Test") of slow tests (the
#   server's security database, the service manager): they get the CTest label
#   "slow", so that `ctest -LE slow` leaves them out of a fast loop.
# SHARED: suites registered as one CTest test each, named after the suite, all
#   their tests in one process, so that a SharedDatabaseTest suite makes its
#   database once.
function(zin_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;SLOW;SHARED" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest test_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(ZIN_SANITIZE)
    # Under the sanitizers GCC's flow analysis misreads the standard library's
    # std::function and std::regex internals in the test programs as used
    # before set; the sanitizers themselves check that at run time.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  set(environment "ZIN_SCHEMA_DIR=${PROJECT_SOURCE_DIR}/schema")

  set(set_apart ${ARG_SLOW})
  foreach(suite IN LISTS ARG_SHARED)
    list(APPEND set_apart "${suite}.*")
  endforeach()
  set(filter "")
  if(set_apart)
    list(JOIN set_apart ":" joined)
    set(filter "-${joined}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
                       PROPERTIES ENVIRONMENT "${environment}")
  if(ARG_SLOW)
    list(JOIN ARG_SLOW ":" slow)
    # Slow tests reach the server's security database or a server of their
    # own; run one at a time, they never meet on the security database's lock.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}"
                         PROPERTIES ENVIRONMENT "${environment}" LABELS slow
                                    RESOURCE_LOCK zin_server)
  endif()
  foreach(suite IN LISTS ARG_SHARED)
    add_test(NAME ${suite} COMMAND ${target} --gtest_filter=${suite}.*)
    set_tests_properties(${suite} PROPERTIES ENVIRONMENT "${environment}")
  endforeach()
endfunction()
