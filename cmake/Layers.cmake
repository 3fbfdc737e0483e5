# Unity builds (scripts/test turns them on): sixteen sources of a layer library or a test
# executable at a time, in path order, compile as one translation unit, which saves most of the
# time spent on the headers and templates they share. Names local to a .cpp must then be unique
# within its library or test executable (see cmake/README.md, "Unity builds").
option(VORUDA_UNITY "Compile sixteen sources of a library or test executable as one unit" OFF)

# One static library per layer folder. Sources are found by glob (re-checked at build time), so
# adding a class is adding its two files. Headers are included by path from the project root:
#   #include "runtime/Value.h"
# DEPS are layers (and libraries) whose headers the layer's own headers use; PRIVATE_DEPS are
# back-end libraries only its .cpp files include, so the layers above never see their headers
# (a static library still hands them on to the final link).
function(voruda_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    if(VORUDA_UNITY)
      # Sixteen sources at a time, in path order, compile as one translation unit.
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
    # Installed, the headers lie under the prefix's include/ (cmake/Package.cmake).
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:include>)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    # A layer without sources yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
                                                 $<INSTALL_INTERFACE:include>)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_PRIVATE_DEPS})
  endif()
endfunction()

# One test executable per layer; each of its test suites is registered with CTest. GoogleTest,
# GoogleMock and the standard headers most tests use are compiled once per executable (a
# precompiled header, force-included into every test source).
function(voruda_tests name dir)
  cmake_parse_arguments(T "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  foreach(ex IN LISTS T_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_SOURCE_DIR}/${ex}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} test_support GTest::gtest_main GTest::gmock)
  # CTest starts the executable once per test suite. As a position-independent executable the
  # sanitized engine carries millions of relocations, which the loader applied at every start;
  # linked at a fixed address it has almost none.
  target_link_options(${name} PRIVATE -no-pie)
  if(VORUDA_UNITY)
    # Most of a test source's compile time goes to the engine's inline functions and templates
    # it uses, which every translation unit compiles again: sixteen test sources at a time,
    # in path order, compile as one.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    # GCC takes an included test source for a header and warns that a test derives from its
    # file's fixture in the anonymous namespace; within one translation unit that is harmless.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm>
                            <cstdint> <functional> <map> <memory> <optional> <string>
                            <string_view> <unordered_map> <utility> <vector>)
  # One CTest test per GoogleTest suite, listed when CTest starts (cmake/TestSuites.cmake).
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(exe [==[$<TARGET_FILE:${name}>]==])
set(list_file [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(work_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
