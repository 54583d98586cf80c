# Small helpers shared by every folder's CMakeLists.

# Each library sees only the headers of the libraries it links. Its headers are linked one by
# one into an include root of its own (build/include/NAME/<folder>/x.h, the same paths as in
# the source tree), and that root, never the source tree, goes on its users' include path. A
# header of a library that is not linked is then not found: a backward include (ui including
# the backend, core including gfx, the game including platform/sdl) fails to build.

# colorbook_include_root(NAME [FOLDERS ...] [FILES ...] [TREES ...]): makes NAME's root at
# build/include/NAME and returns nothing; FOLDERS (paths from the source root) get their *.h
# linked one by one, FILES (headers, paths from the source root) only themselves, TREES (test
# and benchmark folders) are linked whole.
function(colorbook_include_root name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;TREES" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  # Made afresh at each configure, so a header that moved is no longer found at its old path.
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARG_FILES})
    get_filename_component(folder ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  foreach(folder ${ARG_FOLDERS})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  foreach(tree ${ARG_TREES})
    get_filename_component(parent ${root}/${tree} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${tree} ${root}/${tree} SYMBOLIC)
  endforeach()
endfunction()

# colorbook_library(NAME [DEPS ...] [PRIVATE_DEPS ...]): a static library of every .cpp in the
# current folder, with its own include root. DEPS are seen by its users too; PRIVATE_DEPS
# (outside libraries its public headers do not include) are linked but their headers stay
# hidden from its users.
function(colorbook_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(COLORBOOK_WEB)
    colorbook_web_sources(${folder} sources)
  endif()
  add_library(${name} STATIC ${sources})
  colorbook_include_root(${name} FOLDERS ${folder})
  target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR}/include/${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# colorbook_game_library(NAME [DEPS ...] [PRIVATE_DEPS ...]): a game folder's library
# (colorbook_library). DEPS name the game folders below it and the engine libraries it uses:
# a game folder above it, or one it does not link, is not on its include path. Its sources see
# engine types only (COLORBOOK_GAME_FORBIDDEN, set by the top CMakeLists, fail its build), and
# the program and the benchmarks link it.
function(colorbook_game_library name)
  colorbook_library(${name} ${ARGN})
  colorbook_forbid_headers(${name} ${COLORBOOK_GAME_FORBIDDEN})
  colorbook_register(${name})
endfunction()

# colorbook_sdl_headers(VAR): every header of SDL and its mixer, as <SDL_x.h> and <SDL2/SDL_x.h>.
function(colorbook_sdl_headers var)
  if(COLORBOOK_WEB)
    # No SDL in the browser build: the names are still refused, so nothing starts to need it.
    set(${var} SDL.h SDL2/SDL.h SDL_mixer.h SDL2/SDL_mixer.h SDL_main.h SDL2/SDL_main.h PARENT_SCOPE)
    return()
  endif()
  find_package(SDL2 REQUIRED)
  get_target_property(sdl_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
  set(headers)
  foreach(sdl_dir ${sdl_dirs})
    file(GLOB found RELATIVE ${sdl_dir} ${sdl_dir}/SDL*.h)
    foreach(header ${found})
      list(APPEND headers ${header} SDL2/${header})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  set(${var} ${headers} PARENT_SCOPE)
endfunction()

# colorbook_forbid_headers(TARGET HEADERS...): the target's own sources (and every header they
# reach) fail to build at the first include of one of these outside headers, with the chain
# that led there. For the game, which must see engine types only.
function(colorbook_forbid_headers target)
  set(dir ${PROJECT_BINARY_DIR}/include/${target}-forbidden)
  file(REMOVE_RECURSE ${dir})
  foreach(header ${ARGN})
    file(WRITE ${dir}/${header}
         "#error \"<${header}> is not for ${target}: use the engine's own types and calls\"\n")
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${dir})
endfunction()

# colorbook_test(NAME [LABEL fast|slow] [SLOW_SUITES SUITE...] [LIBS ...]): one test program of
# every *_test.cpp in the current folder, registered with CTest test by test so that a single
# case can be run by name. Each case is labelled "fast" (the default) or "slow": the whole-game
# runs that take seconds each are slow, so `ctest -L fast` is the quick inner loop. LABEL slow
# marks the whole program; SLOW_SUITES marks only those GoogleTest suites of it.
function(colorbook_test name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;SLOW_SUITES" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL fast)
  endif()
  if(NOT ARG_LABEL MATCHES "^(fast|slow)$")
    message(FATAL_ERROR "colorbook_test(${name}): LABEL is fast or slow, not ${ARG_LABEL}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Tests see the tests folder and the headers of what they link, nothing else.
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/include/colorbook_tests)
  target_compile_definitions(${name} PRIVATE COLORBOOK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             COLORBOOK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(environment "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  # CTest starts the costliest tests first; on a first run it has no timings of its own, so
  # the slow ones are given a cost that puts them ahead and the run does not end waiting on
  # one long test started last.
  set(slow_properties LABELS slow COST 100 ENVIRONMENT "${environment}")
  set(fast_properties LABELS fast ENVIRONMENT "${environment}")
  if(ARG_SLOW_SUITES)
    list(TRANSFORM ARG_SLOW_SUITES APPEND ".*" OUTPUT_VARIABLE slow)
    list(JOIN slow ":" slow)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}"
      PROPERTIES ${slow_properties})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${slow}"
      PROPERTIES ${fast_properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${${ARG_LABEL}_properties})
  endif()
endfunction()

# colorbook_register(NAME): link NAME into the program and the benchmarks.
function(colorbook_register name)
  target_link_libraries(colorbook_everything INTERFACE ${name})
endfunction()

# colorbook_asset_outputs(FILES...): built asset files the game needs (see assets/CMakeLists).
# A custom command's outputs only drive targets of its own folder, so each call makes a small
# target here and the game's asset target depends on all of them.
function(colorbook_asset_outputs)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "colorbook_assets_${rel}" base)
  set(name ${base})
  set(n 1)
  while(TARGET ${name})
    math(EXPR n "${n} + 1")
    set(name ${base}_${n})
  endwhile()
  add_custom_target(${name} DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY COLORBOOK_ASSET_TARGETS ${name})
endfunction()
