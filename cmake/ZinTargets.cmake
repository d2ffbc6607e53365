# One helper per kind of target, so that each layer's CMakeLists stays a few lines.
# Sources are globbed per directory: a new unit needs no CMake edit.

# Precompiled headers: the standard library, fmt, the Qt Widgets classes most
# units use (in a folder that found Qt Widgets) and, for a test program,
# GoogleTest. Each target makes its own, since the Qt folders differ in their
# definitions; a target of a few units does without (making one costs more
# than it saves). The units still include what they use.
# Off by default: each target's precompiled header is 90 to 220 MB, and
# together they outgrew the disk of a CI machine; with GCC 12 at -O2 they
# also bring false -Warray-bounds reports that stop the optimised build.
option(ZIN_PCH "Precompile the common headers of the larger targets" OFF)
set(ZIN_PCH_MIN_SOURCES 12 CACHE STRING "Fewest units of a target that gets precompiled headers")
set(ZIN_PCH_STD <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <set> <span> <string> <string_view> <utility> <variant> <vector> <fmt/format.h>)
set(ZIN_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QEvent> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QStandardItemModel> <QString>
    <QStyle> <QTabWidget> <QTableView> <QTimer> <QVBoxLayout> <QVariant> <QWidget>)
set(ZIN_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# zin_precompile(<target> <unit count> [TEST])
function(zin_precompile target count)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(NOT ZIN_PCH OR count LESS ZIN_PCH_MIN_SOURCES)
    return()
  endif()
  set(headers ${ZIN_PCH_STD})
  if(TARGET Qt6::Widgets)
    list(APPEND headers ${ZIN_PCH_QT})
  endif()
  if(ARG_TEST)
    list(APPEND headers ${ZIN_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Shared libraries in the sanitized test build: linked statically, every test
# program carried its own instrumented copy of all the layers below it, some
# 4 GB of programs in all, and the build outgrew the disk of a CI machine.
# Static elsewhere, so that the shipped programs stand alone.
option(ZIN_SHARED_LIBRARIES "Build the layers as shared libraries" ${ZIN_SANITIZE})
# Where an installation keeps the shared layers, and the programs' search
# path to them (static layers need neither).
set(ZIN_INSTALL_LIBDIR lib/kestal)
set(ZIN_PROGRAM_INSTALL_RPATH "")
if(ZIN_SHARED_LIBRARIES)
  set(ZIN_PROGRAM_INSTALL_RPATH "$ORIGIN/../${ZIN_INSTALL_LIBDIR}")
endif()

# zin_library(<target> DEPS <targets...> [PRIVATE_DEPS <targets...>])
# Builds every .cpp of the calling directory into a library (static, or
# shared under ZIN_SHARED_LIBRARIES) whose headers are included as
# "<layer path>/<Unit>.h" from src/.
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
  if(ZIN_SHARED_LIBRARIES)
    add_library(${target} SHARED ${sources} ${ARG_EXTRA_SOURCES})
    # Installed with the programs, in a folder of their own that the
    # programs' and the libraries' run-time search paths name.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${ZIN_INSTALL_LIBDIR})
  else()
    add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  list(LENGTH sources unit_count)
  list(LENGTH ARG_EXTRA_SOURCES extra_count)
  math(EXPR unit_count "${unit_count} + ${extra_count}")
  zin_precompile(${target} ${unit_count})
  set(generated_units ${ARG_EXTRA_SOURCES})
  list(FILTER generated_units INCLUDE REGEX "\\.cpp$")
  if(generated_units AND ZIN_UNITY_GENERATED)
    # The generated table units are many and small beside the headers they
    # share: compiled in batches they cost a fraction. The generator keeps
    # each table's helpers in a namespace of its own so that they never meet.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${ZIN_UNITY_BATCH})
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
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

# zin_tests(<target> DEPS <targets...> [SOURCES <files...>] [ENVIRONMENT <NAME=value...>]
#           [SLOW <suites...>] [FIXTURES <fixtures...> [FIXTURE_SUITES <suites...>]]
#           [OWN_MAIN])
# Builds every *Test.cpp of the calling directory (plus SOURCES) into one
# GoogleTest program and registers it with CTest one suite a test: each suite
# runs all its tests in one process, so the embedded engine starts once per
# suite, not once per test. The suites are listed when CTest runs (the
# program is asked for them then), so building needs no test run.
# ENVIRONMENT: variables every suite of the program runs with, besides
#   ZIN_SCHEMA_DIR and the build's private database engine root.
# SLOW: suites that reach the server's security database or start a server of
#   their own: labelled "slow" (`ctest -LE slow` leaves them out of a quick
#   loop) and run one at a time, since they share that database.
# FIXTURES: CTest fixtures (FIXTURES_SETUP tests, such as zin_demo_database)
#   the suites need; CTest runs their set-up once per run, before the first
#   suite that needs them, also when only that suite is chosen (-R). With
#   FIXTURE_SUITES only those suites need them.
# OWN_MAIN: a SOURCES file brings main() (the Qt tests start an application).
# Test programs compile in unity batches: their units share the heavy test
# headers, which dominate each unit's compile time.
function(zin_tests target)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "DEPS;SLOW;SOURCES;ENVIRONMENT;FIXTURES;FIXTURE_SUITES"
                        ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE test_main)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${ZIN_UNITY_TESTS}
                                             UNITY_BUILD_BATCH_SIZE ${ZIN_UNITY_BATCH})
  if(ZIN_SANITIZE)
    # Under the sanitizers GCC's flow analysis misreads the standard library's
    # std::function and std::regex internals in the test programs as used
    # before set; the sanitizers themselves check that at run time.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    # The test code itself is thin (the tests' time goes to the libraries and
    # the database engine, which keep -O1), but GCC's optimiser over the
    # instrumented GoogleTest expansions took most of the build; unoptimised,
    # the test programs compile in well under half the time.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  list(LENGTH sources unit_count)
  list(LENGTH ARG_SOURCES extra_count)
  math(EXPR unit_count "${unit_count} + ${extra_count}")
  zin_precompile(${target} ${unit_count} TEST)
  zin_register_suites(${target} SLOW ${ARG_SLOW} ENVIRONMENT ${ARG_ENVIRONMENT}
                      FIXTURES ${ARG_FIXTURES} FIXTURE_SUITES ${ARG_FIXTURE_SUITES})
endfunction()

# zin_register_suites(<target> [SLOW <suites...>] [ENVIRONMENT <NAME=value...>]
#                     [FIXTURES <fixtures...> [FIXTURE_SUITES <suites...>]])
# Registers the GoogleTest program <target> with CTest, one test per suite
# (see zin_tests). The suites are read when CTest starts, by
# cmake/ZinListSuites.cmake.
function(zin_register_suites target)
  cmake_parse_arguments(ARG "" "" "SLOW;ENVIRONMENT;FIXTURES;FIXTURE_SUITES" ${ARGN})
  set(environment "ZIN_SCHEMA_DIR=${PROJECT_SOURCE_DIR}/schema"
                  "FIREBIRD=${ZIN_TEST_FIREBIRD_ROOT}" "FIREBIRD_LOCK=${ZIN_TEST_FIREBIRD_ROOT}/lock"
                  ${ARG_ENVIRONMENT})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(zin_program [==[$<TARGET_FILE:${target}>]==])
set(zin_target [==[${target}]==])
set(zin_slow [==[${ARG_SLOW}]==])
set(zin_environment [==[${environment}]==])
set(zin_fixtures [==[${ARG_FIXTURES}]==])
set(zin_fixture_suites [==[${ARG_FIXTURE_SUITES}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/ZinListSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  if(TARGET firebird_test_root)
    add_dependencies(${target} firebird_test_root)
  endif()
endfunction()

# zin_optimised_tests(<target> LAYERS <library targets...> TESTS <test files...>)
# One test program built as a distribution builds the tree: the units of the
# LAYERS (library targets, the test support ones included, taken from the
# targets themselves) and the TESTS compiled anew without the sanitizers at
# ZIN_OPTIMISED_FLAGS, and linked by the linker that zin_choose_linker picks
# for those flags. It is meant for the sanitized test build, whose own
# programs are instrumented and built at -O1, where GCC splits no cold code
# off: there the faults that only optimised code shows (an exception from
# cold code that never reaches its handler) fail a test too, without a second
# build of the tree. The LAYERS must include every library target their
# units use; their outside libraries (fmt, ICU, GoogleTest ...) are linked as
# the layers link them, so the caller finds the packages of those it names.
# Registered as one CTest test, <target>, labelled <target>, since its
# suites' names are already those of the ordinary tests.
set(ZIN_OPTIMISED_FLAGS -O2 -DNDEBUG CACHE STRING "Compile flags of the optimised test program")
function(zin_optimised_tests target)
  cmake_parse_arguments(ARG "" "" "LAYERS;TESTS" ${ARGN})
  add_executable(${target} ${ARG_TESTS})
  foreach(layer IN LISTS ARG_LAYERS)
    get_target_property(sources ${layer} SOURCES)
    get_target_property(source_dir ${layer} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
    target_sources(${target} PRIVATE ${sources})
    # The layers' units are compiled one by one, as in their own targets;
    # only the test files share unity batches.
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    get_target_property(includes ${layer} INCLUDE_DIRECTORIES)
    if(includes)
      target_include_directories(${target} PRIVATE ${includes})
    endif()
    get_target_property(definitions ${layer} COMPILE_DEFINITIONS)
    if(definitions)
      target_compile_definitions(${target} PRIVATE ${definitions})
    endif()
    # The layers' links but the layers themselves, whose units are here.
    get_target_property(links ${layer} LINK_LIBRARIES)
    if(links)
      list(REMOVE_ITEM links ${ARG_LAYERS})
      target_link_libraries(${target} PRIVATE ${links})
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${ZIN_UNITY_TESTS}
                                             UNITY_BUILD_BATCH_SIZE ${ZIN_UNITY_BATCH})
  # The build's options without the sanitizers, then the optimised flags:
  # the last -O wins over the configuration's.
  get_target_property(compile_options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM compile_options ${ZIN_SANITIZE_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES
                        COMPILE_OPTIONS "${compile_options};${ZIN_OPTIMISED_FLAGS}")
  zin_build_flags(build_flags)
  zin_choose_linker(linker_options FLAGS ${build_flags} ${compile_options} ${ZIN_OPTIMISED_FLAGS})
  get_target_property(link_options ${target} LINK_OPTIONS)
  list(REMOVE_ITEM link_options ${ZIN_SANITIZE_LINK_OPTIONS} ${ZIN_LINKER_OPTIONS})
  set_target_properties(${target} PROPERTIES LINK_OPTIONS "${link_options};${linker_options}")
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS ${target})
endfunction()
