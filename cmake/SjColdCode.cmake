# The shipped game small where speed does not matter: code that runs once or on a player's
# press (screens, the shop, reading files, the settings store, logging, the front-end's set-up,
# the script and gallery tools) is compiled for size with -Os, while the code every frame or
# every audio block runs (rope physics, the mixer, the scene's update passes, drawing) keeps
# the build's own -O level. Whole-program -Os would halve the binary but slow the boards by
# two thirds; most of the bytes are in code that runs rarely.
#
# sj_compile_cold_code_small(TARGET HOT entry...) gives -Os to every source of TARGET that is
# not in one of the HOT entries: a folder (its own files, not those of folders below it) or a
# single file, relative to the target's source folder. Sources that already carry an -O level
# of their own keep it. Does nothing unless SJ_SMALL_BINARY is on.
#
# With link-time optimisation each function keeps the level of the file it was compiled in.
include_guard(GLOBAL)

set(SJ_COLD_CODE_FLAGS "-Os" CACHE STRING "Compile options for the game's cold code in the small build")

function(sj_compile_cold_code_small target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HOT")
  if(NOT SJ_SMALL_BINARY OR SJ_COLD_CODE_FLAGS STREQUAL "")
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE full)
    cmake_path(RELATIVE_PATH full BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    if(folder IN_LIST arg_HOT OR relative IN_LIST arg_HOT)
      continue()
    endif()
    get_source_file_property(options ${full} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options AND options MATCHES "(^|;)-O")
      continue()
    endif()
    if(NOT options)
      set(options "")
    endif()
    list(APPEND options ${SJ_COLD_CODE_FLAGS})
    set_source_files_properties(${full} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endforeach()
endfunction()
