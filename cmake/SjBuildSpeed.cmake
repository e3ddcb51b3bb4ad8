# How every target is compiled, so that a fresh build of everything costs little CPU:
#
# - Unity builds: each target's sources are compiled in batches, one compiler run per batch,
#   so the heavy headers (the JSON library, glm, gtest, the scene and component headers) are
#   read and their templates made once per batch instead of once per file. The presets pick
#   the batch size: small in the everyday build, where one edited file recompiles its batch;
#   whole targets in the builds that exist to run the tests.
# - Precompiled headers: the headers nearly every file reads are compiled once per build and
#   shared by every target of the same kind (engine code, test programs); a target with
#   compile options of its own compiles its own copy, since the flags must match.
#
# Included before any target is defined; sj_speed_up_targets() at the end of the top-level
# CMakeLists.txt then walks every target the folders defined, so a new library, program or
# test suite picks this up without a line of its own.
#
# Unity builds put the sources of a batch in one translation unit: names in a file's
# anonymous namespace must differ from those of the other files of the same target. Sources
# that compile a third-party library (stb) are found by their text and stay out of the batches
# (sj_keep_third_party_out below); so do sources with compile options of their own, as CMake
# does for any such file.
#
# -DCMAKE_UNITY_BUILD=OFF compiles file by file, -DSJ_PRECOMPILE_HEADERS=OFF without
# precompiled headers.
include_guard(GLOBAL)

if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
option(SJ_PRECOMPILE_HEADERS "Compile the headers most files read once per build" ON)

# What the shared precompiled headers hold: the standard headers most files read, the JSON
# library and glm, and the engine headers every component and scene file reads.
set(SJ_PCH_ENGINE_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
  <utility> <vector>
  <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  "${PROJECT_SOURCE_DIR}/engine/scene/FieldRegistry.h"
  "${PROJECT_SOURCE_DIR}/engine/scene/Scene.h")
set(SJ_PCH_TESTS_HEADERS ${SJ_PCH_ENGINE_HEADERS} <gtest/gtest.h>)

# Every folder below `dir`, itself first.
function(sj_collect_directories dir out)
  set(found ${dir})
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    sj_collect_directories(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The names of every library `target` links, directly or through the libraries it links.
function(sj_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    set(links "")
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # A static library's private links read $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Which precompiled headers `target` reads: "engine" for code that links the engine, "tests" for
# test programs on top of it, "" for the rest (the solver, synth, plain tools) and for targets
# that name their own.
function(sj_pch_kind target out)
  set(${out} "" PARENT_SCOPE)
  if(NOT SJ_PRECOMPILE_HEADERS)
    return()
  endif()
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(own OR reused)
    return()
  endif()
  sj_link_closure(${target} links)
  if(NOT target STREQUAL "sj_engine" AND NOT "sj_engine" IN_LIST links)
    return()
  endif()
  if("GTest::gtest" IN_LIST links OR "GTest::GTest" IN_LIST links)
    set(${out} tests PARENT_SCOPE)
  else()
    set(${out} engine PARENT_SCOPE)
  endif()
endfunction()

# Leaves out of the unity batches the sources of `target` that compile a third-party library:
# those that define a <LIBRARY>_IMPLEMENTATION macro before including it (the stb libraries),
# and those that include stb_vorbis.h, which is the library's source unless
# STB_VORBIS_HEADER_ONLY is defined. Their macros must not reach the files after them in a
# batch, and a later file including the same header must not compile the library again.
function(sj_keep_third_party_out target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
    if(NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} marks REGEX "^#[ \t]*(define[ \t]+[A-Z0-9_]+_IMPLEMENTATION|include[ \t]*<stb/stb_vorbis\\.h>|define[ \t]+STB_VORBIS_HEADER_ONLY)")
    if(marks MATCHES "_IMPLEMENTATION" OR (marks MATCHES "stb_vorbis" AND NOT marks MATCHES "HEADER_ONLY"))
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The holder of one shared precompiled header: an object library of one empty file, compiled
# with the usage requirements of the libraries in LIKE, so it has the flags of the targets
# that link them. A library built here lends its requirements without being linked (linking
# sj_engine would make the engine wait for its own header).
function(sj_add_pch_holder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIKE;HEADERS")
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the shared precompiled header and nothing else.\n")
  endif()
  add_library(${name} OBJECT ${source})
  foreach(library IN LISTS arg_LIKE)
    get_target_property(type ${library} TYPE)
    get_target_property(imported ${library} IMPORTED)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${name} PRIVATE ${library})
      continue()
    endif()
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${name} APPEND PROPERTY ${property} $<TARGET_PROPERTY:${library},INTERFACE_${property}>)
    endforeach()
    get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link AND NOT link MATCHES "^\\$<")
        target_link_libraries(${name} PRIVATE ${link})
      endif()
    endforeach()
  endforeach()
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(sj_speed_up_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  # Read before the option below is added: whether the target has compile options of its own.
  # Those set for every target (add_compile_options: the sanitizers) are in the shared headers'
  # flags too, so they do not count.
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_directory_property(everywhere DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  if(options AND everywhere)
    list(REMOVE_ITEM options ${everywhere})
  endif()
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ treats every file a unity batch includes as a header and warns that a test fixture
    # in an anonymous namespace is used by a class outside it; within one batch that is how
    # it should be. (On every target alike, the holders of precompiled headers too, so their
    # flags stay the same.)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(target MATCHES "^sj_pch_")
    return()
  endif()
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity)
    sj_keep_third_party_out(${target})
  endif()
  sj_pch_kind(${target} kind)
  if(NOT kind)
    return()
  endif()
  # A precompiled header is only valid for the flags it was made with: a target with options of
  # its own (an optimisation level, instrumentation) makes its own of the same headers, unless
  # the whole target is one compiler run anyway (batches of 0), where a header of its own would
  # be compiled once more for nothing.
  if(options AND unity AND CMAKE_UNITY_BUILD_BATCH_SIZE EQUAL 0)
    return()
  elseif(options)
    string(TOUPPER ${kind} upper)
    target_precompile_headers(${target} PRIVATE ${SJ_PCH_${upper}_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM sj_pch_${kind})
  endif()
endfunction()

function(sj_speed_up_targets)
  sj_collect_directories(${PROJECT_SOURCE_DIR} dirs)
  set(all "")
  foreach(dir IN LISTS dirs)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
  endforeach()
  if(SJ_PRECOMPILE_HEADERS)
    sj_add_pch_holder(sj_pch_engine LIKE sj_engine sj_warnings HEADERS ${SJ_PCH_ENGINE_HEADERS})
    if(TARGET GTest::gtest)
      sj_add_pch_holder(sj_pch_tests LIKE sj_engine sj_warnings GTest::gtest HEADERS ${SJ_PCH_TESTS_HEADERS})
    endif()
  endif()
  foreach(target IN LISTS all)
    sj_speed_up_target(${target})
  endforeach()
  foreach(holder sj_pch_engine sj_pch_tests)
    if(TARGET ${holder})
      sj_speed_up_target(${holder})
    endif()
  endforeach()
endfunction()

# Registers the tests of a gtest program with CTest, instead of gtest_discover_tests():
#   sj_discover_tests(engine_tests LABELS engine)
# Ordinarily each test is a CTest test of its own, in a process of its own. With
# SJ_TESTS_PER_SUITE (the sanitizer builds) each test suite is one CTest test, its tests run
# one after another in one process: a sanitized program spends longer starting and stopping
# (mapping its shadow memory, registering its globals, the leak check at exit) than most of
# our tests take, and a thousand tests make a thousand starts.
option(SJ_TESTS_PER_SUITE "Run each gtest suite in one process rather than each test" OFF)
set(SJ_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SjTestSuites.cmake)

function(sj_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  if(NOT SJ_TESTS_PER_SUITE)
    include(GoogleTest)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${arg_LABELS}")
    return()
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "LABELS=${arg_LABELS}"
            -D "CTEST_FILE=${base}.cmake" -P "${SJ_TEST_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
    "if(EXISTS \"${base}.cmake\")\n"
    "  include(\"${base}.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
