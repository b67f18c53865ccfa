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

# The standard headers nearly every source includes, parsed once instead of once per file
# (scripts/build turns it on for the test, fuzz and tsan configurations). One precompiled header
# serves every module and one (with GoogleTest) every test executable: a header per target cost
# about 88 MB of disk each, forty times over, for the same parse. The users compile with the same
# flags as the donor (-Winvalid-pch makes a mismatch an error under KS_WERROR, instead of a
# silent parse of the headers).
option(KS_PRECOMPILE "Precompile the common standard headers, shared by all targets" OFF)
set(KS_PRECOMPILED_STD
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <string_view>
    <unordered_map> <utility> <vector>)
if(KS_PRECOMPILE)
  add_compile_options(-Winvalid-pch)
endif()

# ks_test_optimization(<target>): in the checked configurations (test, fuzz, tsan: Debug, -O1),
# the tests' own sources compile without optimisation. They hold assertions and set-up; the hot
# loops they drive are in the modules, which stay at -O1, and an unoptimised test source
# compiles in about two thirds of the time.
function(ks_test_optimization target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# ks_precompile_donor(<name> <headers...>): an object library that only builds the precompiled
# header the others reuse.
function(ks_precompile_donor name)
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the shared precompiled header.\n")
  add_library(${name} OBJECT ${source})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# ks_precompile_std(<target> [MODULE|TEST]): the target reuses the shared header of its kind.
function(ks_precompile_std target kind)
  if(NOT KS_PRECOMPILE)
    return()
  endif()
  if(kind STREQUAL "TEST")
    if(NOT TARGET ks_pch_test)
      ks_precompile_donor(ks_pch_test ${KS_PRECOMPILED_STD} <gtest/gtest.h>)
      target_link_libraries(ks_pch_test PRIVATE GTest::gtest)
      ks_test_optimization(ks_pch_test)
    endif()
    set(donor ks_pch_test)
  else()
    if(NOT TARGET ks_pch_module)
      ks_precompile_donor(ks_pch_module ${KS_PRECOMPILED_STD})
    endif()
    set(donor ks_pch_module)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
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
    ks_precompile_std(${name} MODULE)
  endif()
  string(REGEX MATCH "^[^_]+" layer ${name})
  if(NOT layer STREQUAL name)
    target_link_libraries(${layer} INTERFACE ${name})
  endif()
  set(KS_MODULE_TARGET ${name} PARENT_SCOPE)
endfunction()

# The folder whose executable runs the tests of `dir`: itself, or for a folder listed in
# KS_JOINED_TEST_DIRS (tests/CMakeLists.txt) the nearest folder above it that is not listed.
function(ks_test_home dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  while(rel IN_LIST KS_JOINED_TEST_DIRS)
    get_filename_component(rel ${rel} DIRECTORY)
  endwhile()
  set(${out} ${CMAKE_SOURCE_DIR}/tests/${rel} PARENT_SCOPE)
endfunction()

# Every folder under tests/ that holds .cpp files becomes one GoogleTest executable,
# test_<path>, linked against the module of the same path, or else its whole layer. A deps.cmake
# beside the tests may add targets to TEST_DEPS, and set TEST_OPTIMIZED to compile the tests as
# the modules are (see ks_test_optimization).
function(ks_add_test_dir dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" module ${rel})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(joined ${KS_JOINED_TEST_DIRS})
    ks_test_home(${CMAKE_SOURCE_DIR}/tests/${joined} home)
    if(home STREQUAL dir)
      file(GLOB more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${joined}/*.cpp)
      list(APPEND sources ${more})
    endif()
  endforeach()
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
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unity source includes the test files, so GCC takes each for a header and reports the
    # fixtures in a file's anonymous namespace that the TEST_F classes derive from; the check
    # only means something for a real header.
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TEST_OPTIMIZED)
    # A deps.cmake may keep the modules' optimisation for tests whose own loops are hot.
    ks_precompile_std(${exe} MODULE)
  else()
    ks_test_optimization(${exe})
    ks_precompile_std(${exe} TEST)
  endif()
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${module} COMMAND ${exe} --gtest_brief=1 WORKING_DIRECTORY ${KS_RUNTIME_DIR})
endfunction()
