# Small helpers shared by every folder's CMakeLists.

# colorbook_library(NAME DIR [DEPS ...]): a static library of every .cpp in DIR.
function(colorbook_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# colorbook_test(NAME [LIBS ...]): one test program of every *_test.cpp in the current folder,
# registered with CTest test by test so that a single case can be run by name.
function(colorbook_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE COLORBOOK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             COLORBOOK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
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
