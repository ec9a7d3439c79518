# Flags and helpers shared by every target of the project.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(VELA_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Compiles go through ccache when it is there, so that a second build of the same
# sources (another clone, the same commit rebuilt) takes them from its cache. Paths
# under the source folder are hashed relative to it, so clones in other folders share
# the cache; the precompiled headers need the two sloppiness settings.
if(VELA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VELA_CCACHE_PROGRAM ccache)
  if(VELA_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros ${VELA_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

if(VELA_SANITIZE)
  add_compile_options(-fsanitize=${VELA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${VELA_SANITIZE})
endif()

# The sanitized and fuzzing builds are there to run the tests, and they are most of
# the test command's time. Their reports need only line tables: -g1 compiles in
# three quarters of the time of -g and makes less than half the object size. The tests'
# own code (tests/, bench/) is compiled at -Og there, under the sanitizers in less than
# half the time of -O2, and the product's code at -O1: a sixth less compile time than
# -O2, and the tests run no slower.
option(VELA_FAST_TEST_BUILD "Sanitized and fuzzing builds: line tables only, -O1, tests' own code at -Og" ON)
set(VELA_TEST_CODE_OPTIONS "")
if(VELA_FAST_TEST_BUILD AND (VELA_SANITIZE OR VELA_FUZZ))
  add_compile_options(-g1 -O1)
  set(VELA_TEST_CODE_OPTIONS -Og)
endif()

# A test program's, a library's or the simulator's sources are compiled eight to a unit
# (CMake's unity build), in every build: they share GoogleTest's, the simulator's,
# wxWidgets' and the standard library's headers and templates, which each file would
# otherwise compile again. The release build of the demonstration's three programs takes
# about half the processor time so (191 s instead of 353 s). Names at file scope, in an
# anonymous namespace too, must then differ from those of the other files of the program
# or library (target vela_sources_alone checks that each library source still compiles by
# itself); -DVELA_UNITY=OFF compiles each file alone.
option(VELA_UNITY "Compile test programs', libraries' and the simulator's sources eight to a unit" ON)
set(VELA_UNITY_BATCH 0)
if(VELA_UNITY)
  set(VELA_UNITY_BATCH 8)
endif()

if(VELA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELA_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Instrument everything for coverage; the fuzzer's main() is linked into the targets only.
  # Any undefined behaviour stops the fuzzer, as it stops the sanitized tests.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# vela_precompile_headers(<target>): compiles <target> with the precompiled
# headers of its kind: wxWidgets for the libraries that use it, GoogleTest (and
# wxWidgets) for the test programs, and for every library the standard headers most
# of its sources include. Each kind is compiled once, by a host target of its own with
# the same flags as its users, and reused by all of them. The check that each library
# source compiles by itself (vela_sources_alone) gets no standard headers, so that a
# source which leaves out an #include of its own still fails there.
set(VELA_PCH_STANDARD_HEADERS <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>)
function(vela_precompile_headers target)
  if(NOT VELA_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  _vela_reaches(uses_wx ${target} wx::)
  set(headers "")
  set(links "")
  set(host vela_pch)
  if(uses_wx)
    string(APPEND host _wx)
    list(APPEND headers <wx/wx.h>)
    list(APPEND links wx::core wx::base)
  endif()
  get_target_property(alone ${target} VELA_ALONE_CHECK)
  if(type STREQUAL "EXECUTABLE")
    string(APPEND host _test)
    list(APPEND headers <gmock/gmock.h> <gtest/gtest.h>)
    list(APPEND links GTest::gmock GTest::gtest)
  elseif(NOT alone)
    string(APPEND host _std)
    list(APPEND headers ${VELA_PCH_STANDARD_HEADERS})
  endif()
  if(NOT headers)
    return()
  endif()
  if(NOT TARGET ${host})
    set(source ${CMAKE_BINARY_DIR}/pch/${host}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled headers ${headers}.\n")
    add_library(${host} OBJECT ${source})
    set_target_properties(${host} PROPERTIES VELA_PCH_HOST TRUE)
    target_link_libraries(${host} PRIVATE ${links})
    target_precompile_headers(${host} PRIVATE ${headers})
    # Programs compile without -fPIC, libraries with it; a header is reused only by
    # code compiled the way it was.
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})  # CMake adds -Winvalid-pch
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.c$")
  if(sources)
    set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)  # the headers are C++
  endif()
endfunction()

# Ends the CMakeLists.txt that calls it when the wxWidgets parts are left out.
macro(vela_require_gui)
  if(NOT VELA_GUI)
    return()
  endif()
endmacro()
