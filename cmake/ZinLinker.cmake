# The choice of linker.
#
# lld links several times faster than the default linker, which counts in the
# sanitized test build with its many test programs. But lld (14, and later
# releases alike) can put an unwind entry that covers no bytes into the
# unwinder's search table (.eh_frame_hdr) in place of the entry of the
# function that starts at the same address. GCC writes such entries for the
# empty cold part of a function from -O2 on and for a function whose body is
# only unreachable; the function after it is then left without unwind
# information, and a throw from it ends in std::terminate although a caller
# catches it. The default linkers leave those entries out of the table.
#
# So lld is used only where a probe (cmake/probes/ColdThrowCaught.cpp),
# compiled with the flags in question and linked by lld, catches its
# exceptions; otherwise the compiler's default linker links.

find_program(ZIN_LLD ld.lld)

# zin_choose_linker(<out var> [FLAGS <compile flags...>] [LINK_OPTIONS <flags...>])
# Sets <out var> to the link options that pick the linker for code compiled
# with FLAGS (all of them: the caller adds CMAKE_CXX_FLAGS and its
# configuration's flags) and linked with LINK_OPTIONS: -fuse-ld=lld when lld
# links that code soundly, else nothing. The probe's answer is cached per set
# of flags.
function(zin_choose_linker out_var)
  cmake_parse_arguments(ARG "" "" "FLAGS;LINK_OPTIONS" ${ARGN})
  set(${out_var} "" PARENT_SCOPE)
  if(NOT ZIN_LLD)
    return()
  endif()
  string(MD5 key "${CMAKE_CXX_COMPILER};${ZIN_LLD};${ARG_FLAGS};${ARG_LINK_OPTIONS}")
  set(result_var ZIN_LLD_CATCHES_COLD_THROWS_${key})
  if(NOT DEFINED ${result_var})
    # The probe gets FLAGS alone: a configuration of no flags of its own.
    set(CMAKE_TRY_COMPILE_CONFIGURATION ZinProbe)
    set(CMAKE_CXX_FLAGS "")
    try_run(run_result compile_result ${PROJECT_BINARY_DIR}/CMakeFiles/zin_linker_probe
            ${PROJECT_SOURCE_DIR}/cmake/probes/ColdThrowCaught.cpp
            COMPILE_DEFINITIONS ${ARG_FLAGS}
            LINK_OPTIONS -fuse-ld=lld ${ARG_LINK_OPTIONS}
            COMPILE_OUTPUT_VARIABLE compile_output
            RUN_OUTPUT_VARIABLE run_output)
    string(JOIN " " flags ${ARG_FLAGS})
    if(NOT compile_result)
      message(STATUS "lld: the probe did not link (${flags}):\n${compile_output}")
    endif()
    if(compile_result AND run_result EQUAL 0)
      set(sound ON)
      message(STATUS "Linker for '${flags}': lld")
    else()
      set(sound OFF)
      message(STATUS "Linker for '${flags}': the default (lld loses the unwind "
                     "information of code after an empty function)")
    endif()
    set(${result_var} ${sound} CACHE INTERNAL "lld keeps exceptions from cold code catchable")
  endif()
  if(${result_var})
    set(${out_var} -fuse-ld=lld PARENT_SCOPE)
  endif()
endfunction()

# zin_build_flags(<out var>)
# Sets <out var> to the compile flags of this build's configuration as a
# list: CMAKE_CXX_FLAGS, then the flags of CMAKE_BUILD_TYPE.
function(zin_build_flags out_var)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()
