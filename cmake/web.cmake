# The page build (emcmake cmake -S . -B build-web): the same engine and game, compiled with
# emscripten into firewall-defence.js + .wasm (+ .worker.js for the threads, .data for the
# font). Only what differs from the window lives in engine/backend/web and app/web.
#
#   FD_SQLITE_DIR   folder holding sqlite3.c and sqlite3.h (the amalgamation built from
#                   Debian's source package by scripts/web)
#   FD_FONT_FILE    the font bundled into the .data file
set(FD_SQLITE_DIR "" CACHE PATH "Folder with the SQLite amalgamation (sqlite3.c, sqlite3.h)")
set(FD_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The game's font")
if(NOT EXISTS "${FD_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "FD_SQLITE_DIR must name a folder with sqlite3.c (scripts/web makes one)")
endif()
enable_language(C)

# glm and nlohmann-json alone, not all of /usr/include (whose libc headers are not emscripten's).
set(FD_WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${FD_WEB_INCLUDE}")
foreach(dir glm nlohmann)
  if(NOT EXISTS "${FD_WEB_INCLUDE}/${dir}")
    file(CREATE_LINK /usr/include/${dir} "${FD_WEB_INCLUDE}/${dir}" SYMBOLIC)
  endif()
endforeach()

set(FD_THREADS -pthread)
add_compile_options(${FD_THREADS})
add_link_options(${FD_THREADS})

# SQLite for the stores, on the page's file system (kept in IndexedDB, see web_storage.h).
add_library(sqlite3 STATIC "${FD_SQLITE_DIR}/sqlite3.c")
target_include_directories(sqlite3 PUBLIC "${FD_SQLITE_DIR}")
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(sqlite3 PRIVATE -w)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/backend/sdl/")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR} "${FD_WEB_INCLUDE}"
  ${CMAKE_SOURCE_DIR}/engine/backend/web/compat)
target_include_directories(engine PRIVATE /usr/include/stb)
target_link_libraries(engine PUBLIC sqlite3)
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY FD_FONT_PATH="/fonts/DejaVuSans.ttf")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

# The app's files, less those of a desktop process (crash reports, child processes per seed,
# cpp-httplib); the page's own entry and the fetch client are in app/web.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/web/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "app/(main|crash_report|http_games_transport)\\.cpp$")
set(FD_VERSION_CPP "${CMAKE_BINARY_DIR}/generated/version.cpp")
add_custom_target(fd_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFALLBACK=${PROJECT_VERSION}
          -DOUT=${FD_VERSION_CPP} -P ${CMAKE_SOURCE_DIR}/cmake/describe_version.cmake
  BYPRODUCTS ${FD_VERSION_CPP})
add_executable(firewall-defence ${APP_SOURCES} ${FD_VERSION_CPP})
add_dependencies(firewall-defence fd_version)
target_link_libraries(firewall-defence PRIVATE game)
if(FD_TEST_HOOKS)
  target_compile_definitions(firewall-defence PRIVATE FD_TEST_HOOKS=1)
endif()
set(FD_EXPORTS "_main")
if(FD_TEST_HOOKS)
  string(APPEND FD_EXPORTS ",_fd_test_controls,_fd_test_state")
endif()
target_link_options(firewall-defence PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createFirewallDefence
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sPTHREAD_POOL_SIZE=6 -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -lidbfs.js -lopenal -sFETCH=1
  "-sEXPORTED_FUNCTIONS=${FD_EXPORTS}"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString"
  --pre-js ${CMAKE_SOURCE_DIR}/engine/backend/web/pre.js
  --preload-file "${FD_FONT_FILE}@/fonts/DejaVuSans.ttf")
set_target_properties(firewall-defence PROPERTIES SUFFIX ".js"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/web/pre.js)

# The save text's and the number texts' tests, compiled as the page is and run in Node.js
# (scripts/web --test): the page must write and read them exactly as the desktop does.
set(FD_GTEST_DIR /usr/src/googletest/googletest)
if(EXISTS ${FD_GTEST_DIR}/src/gtest-all.cc)
  add_library(web_gtest STATIC ${FD_GTEST_DIR}/src/gtest-all.cc ${FD_GTEST_DIR}/src/gtest_main.cc)
  target_include_directories(web_gtest PUBLIC ${FD_GTEST_DIR}/include PRIVATE ${FD_GTEST_DIR})
  target_compile_options(web_gtest PRIVATE -w)
  add_executable(fd-web-tests tests/game/progress/save_string_test.cpp
    tests/game/economy/formatting_test.cpp)
  target_link_libraries(fd-web-tests PRIVATE game web_gtest)
  target_link_options(fd-web-tests PRIVATE -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sPROXY_TO_PTHREAD=1 -sENVIRONMENT=node,worker)
endif()
