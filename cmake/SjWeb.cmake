# The browser build (emscripten, Debian's package, no ports): the engine without its desktop
# backends (SDL, SQLite, Mesa), with the browser front-end and the browser-storage settings
# backend instead; the game as it is; the page in web/ beside the wasm. Sounds are made by the
# native synthesiser (built on the host) and packed as Ogg Vorbis with everything else in one
# asset file. Nothing else is built: the tests drive this page from Chromium (tests/web).
include(ExternalProject)

# Debian's header-only libraries, seen through a folder of links: the whole of /usr/include
# would bring glibc's headers into emscripten's libc.
set(SJ_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SJ_WEB_INCLUDE})
foreach(library nlohmann glm stb)
  file(CREATE_LINK /usr/include/${library} ${SJ_WEB_INCLUDE}/${library} SYMBOLIC)
endforeach()
add_library(sj_web_headers INTERFACE)
target_include_directories(sj_web_headers SYSTEM INTERFACE ${SJ_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS sj_web_headers)
add_library(glm::glm ALIAS sj_web_headers)

# Exceptions as wasm exceptions at compile and link (a JSON parse error is caught, not an abort).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 13 names its coroutines experimental and says so on every file.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine awaiting another hands over to it by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Compiled in batches: em++ starts slowly and the heavy headers are parsed once per batch. A
# preset may choose the size (the page's tests compile whole targets at once).
set(CMAKE_UNITY_BUILD ON)
if(NOT DEFINED CACHE{CMAKE_UNITY_BUILD_BATCH_SIZE})
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)
endif()

set(SJ_ENGINE_MODULES base scene routine tween asset store store/web audio render render/null render/gles3
    physics ui text input app app/web services)
set(SJ_ENGINE_SOURCES "")
foreach(module IN LISTS SJ_ENGINE_MODULES)
  file(GLOB module_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${module}/*.cpp)
  list(APPEND SJ_ENGINE_SOURCES ${module_sources})
endforeach()
# SQLite's side of the store stays on the desktop; the browser keeps the store in its storage.
list(REMOVE_ITEM SJ_ENGINE_SOURCES
  ${PROJECT_SOURCE_DIR}/engine/store/SettingsDatabase.cpp
  ${PROJECT_SOURCE_DIR}/engine/store/SqliteStatement.cpp
  ${PROJECT_SOURCE_DIR}/engine/store/SqliteSettingsBackend.cpp
  ${PROJECT_SOURCE_DIR}/engine/store/MoveAside.cpp)

add_library(sj_engine STATIC ${SJ_ENGINE_SOURCES})
target_include_directories(sj_engine PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sj_engine PUBLIC sj_web_headers PRIVATE sj_warnings)
# Glyph images are made pixel by pixel at start-up: optimised as on the desktop.
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/text/DistanceField.cpp PROPERTIES COMPILE_OPTIONS -O2)

add_subdirectory(${PROJECT_SOURCE_DIR}/game ${CMAKE_BINARY_DIR}/game)

# Files whose file-local names clash with a neighbour's in a batch compile alone, as do the
# ones that compile a third-party library (its header must be read first there).
file(GLOB SJ_THIRD_PARTY_UNITS ${PROJECT_SOURCE_DIR}/engine/*/Stb*.cpp ${PROJECT_SOURCE_DIR}/engine/render/PngWriter.cpp)
set_source_files_properties(${SJ_THIRD_PARTY_UNITS} ${PROJECT_SOURCE_DIR}/engine/text/DistanceField.cpp
  TARGET_DIRECTORY sj_engine sj_game PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The synthesiser runs on the host: a native build of that one program, or one already built
# (SJ_HOST_SYNTH, e.g. the dev build's, as the page's tests use: the sounds come out the same).
set(SJ_HOST_SYNTH "" CACHE FILEPATH "A native synth program to make the sounds with instead of building one")
if(SJ_HOST_SYNTH)
  if(NOT EXISTS ${SJ_HOST_SYNTH})
    message(FATAL_ERROR "SJ_HOST_SYNTH: there is no program at '${SJ_HOST_SYNTH}'")
  endif()
  set(SJ_SYNTH_PROGRAM ${SJ_HOST_SYNTH})
  set(SJ_SYNTH_DEPENDS ${SJ_HOST_SYNTH})
else()
  ExternalProject_Add(sj_host_synth
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSJ_BUILD_TESTS=OFF -DSJ_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=g++
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target synth
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(SJ_SYNTH_PROGRAM ${CMAKE_BINARY_DIR}/host/tools/synth/synth)
  set(SJ_SYNTH_DEPENDS sj_host_synth)
endif()

# The packed assets: the authored tree, the synthesised sounds as Ogg Vorbis.
set(SJ_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
set(SJ_WEB_ASSET_STAMP ${SJ_WEB_ASSETS}/.stamp)
file(GLOB_RECURSE SJ_AUTHORED_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${SJ_WEB_ASSET_STAMP}
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web/pack-assets.sh ${PROJECT_SOURCE_DIR}/assets
          ${SJ_SYNTH_PROGRAM} ${SJ_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${SJ_WEB_ASSET_STAMP}
  DEPENDS ${SJ_AUTHORED_ASSETS} ${PROJECT_SOURCE_DIR}/tools/web/pack-assets.sh
          ${PROJECT_SOURCE_DIR}/tools/synth/encode-ogg.sh ${SJ_SYNTH_DEPENDS}
  COMMENT "Packing the web assets (sounds as Ogg Vorbis)"
  VERBATIM)
add_custom_target(sj_web_assets DEPENDS ${SJ_WEB_ASSET_STAMP})

# Two programs: `socketjam`, for any page, and `socketjam-threads`, whose memory is shared so
# the sound's mixer runs on a thread of its own (the page takes it where it is cross-origin
# isolated; engine/app/web/WebAudioDevice.h). Code compiled for threads keeps its thread-local
# data where only a threaded start-up sets it up, so the libraries are compiled twice.
foreach(library sj_solver sj_engine sj_game)
  get_target_property(sources ${library} SOURCES)
  add_library(${library}_threads STATIC ${sources})
  target_compile_options(${library}_threads PRIVATE -pthread)
  target_link_libraries(${library}_threads PRIVATE sj_warnings)
endforeach()
target_include_directories(sj_solver_threads PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(sj_engine_threads PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(sj_engine_threads PUBLIC sj_web_headers)
target_link_libraries(sj_game_threads PUBLIC sj_engine_threads sj_solver_threads)

set(SJ_WEB_OUT ${CMAKE_BINARY_DIR}/page)
add_executable(socketjam-threads ${PROJECT_SOURCE_DIR}/game/main.cpp)
target_compile_options(socketjam-threads PRIVATE -pthread)
target_link_libraries(socketjam-threads PRIVATE sj_game_threads sj_warnings)
set(SJ_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8 -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_sj_web_back,_sj_web_mix,_sj_web_audio_main_thread,_sj_web_frames
  --preload-file ${SJ_WEB_ASSETS}@/assets --exclude-file ${SJ_WEB_ASSET_STAMP})
foreach(program socketjam socketjam-threads)
  set_target_properties(${program} PROPERTIES OUTPUT_NAME ${program} SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${SJ_WEB_OUT})
  add_dependencies(${program} sj_web_assets)
  target_link_options(${program} PRIVATE ${SJ_WEB_LINK_OPTIONS})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${SJ_WEB_ASSET_STAMP})
endforeach()
target_link_options(socketjam PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
# The mixer's thread is a worker started with the program (so it is there when the sound
# starts). Shared memory that may grow makes every access of the page's script to it check for
# a new buffer (WebGL's calls among them): the heap is fixed instead, at twice what level 40
# uses in the other program (bench/web.sh).
target_link_options(socketjam-threads PRIVATE -pthread -sPTHREAD_POOL_SIZE=1 -sENVIRONMENT=web,worker
                    -sINITIAL_MEMORY=128MB)

# The page's own files beside the output.
file(GLOB SJ_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_target(sj_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${SJ_PAGE_FILES} ${SJ_WEB_OUT}
  DEPENDS ${SJ_PAGE_FILES}
  COMMENT "Copying the page beside the wasm")
add_dependencies(sj_web_page socketjam socketjam-threads)
