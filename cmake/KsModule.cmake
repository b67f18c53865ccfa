# A layer (platform, engine, game, tools) is either one module, when the layer folder has its own
# CMakeLists.txt, or an interface library over its modules: each sub-folder with a CMakeLists.txt
# (platform/runtime, platform/display, ...). ks_module() turns a folder's sources into a static
# library named after its path (platform_runtime, engine, game).

function(ks_add_layer layer)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${layer}/CMakeLists.txt)
    # The whole layer is one module (its folders call each other throughout).
    add_subdirectory(${CMAKE_SOURCE_DIR}/${layer})
    return()
  endif()
  add_library(${layer} INTERFACE)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${layer}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The standard headers nearly every source includes, parsed once per target instead of once per
# file (scripts/build turns it on for the test configuration).
option(KS_PRECOMPILE "Precompile the common standard headers of each target" OFF)
function(ks_precompile_std target)
  if(KS_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE
      <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
      <string_view> <unordered_map> <utility> <vector> ${ARGN})
  endif()
endfunction()

# ks_module(DEPS <targets...> [SOURCES extra...])
# Globs the folder's .cpp files (recursively) into a library named after the folder.
function(ks_module)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES" ${ARGN})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${M_SOURCES})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    set(scope INTERFACE)
  endif()
  # Includes are written from the repository root: #include "platform/runtime/Ref.h".
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  if(sources)
    ks_precompile_std(${name})
  endif()
  string(REGEX MATCH "^[^_]+" layer ${name})
  if(NOT layer STREQUAL name)
    target_link_libraries(${layer} INTERFACE ${name})
  endif()
  set(KS_MODULE_TARGET ${name} PARENT_SCOPE)
endfunction()

# Every folder under tests/ that holds .cpp files becomes one GoogleTest executable,
# test_<path>, linked against the module of the same path, or else its whole layer. A deps.cmake
# beside the tests may add targets to TEST_DEPS.
function(ks_add_test_dir dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" module ${rel})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe test_${module})
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  string(REGEX MATCH "^[^_]+" layer ${module})
  if(TARGET ${module})
    target_link_libraries(${exe} PRIVATE ${module})
  elseif(TARGET ${layer})
    target_link_libraries(${exe} PRIVATE ${layer})
  endif()
  if(EXISTS ${dir}/deps.cmake)
    include(${dir}/deps.cmake)  # may set TEST_DEPS
    target_link_libraries(${exe} PRIVATE ${TEST_DEPS})
  endif()
  target_link_libraries(${exe} PRIVATE ks_test_support GTest::gtest GTest::gmock)
  ks_precompile_std(${exe} <gtest/gtest.h>)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${module} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${KS_RUNTIME_DIR})
endfunction()
