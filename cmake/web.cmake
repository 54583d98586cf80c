# The browser build (Emscripten): what differs from the desktop build at configure time.
# The backend folder is platform/web instead of platform/sdl; a library whose file has a browser
# version keeps that version under platform/web/<library folder>/ with the same name, and
# colorbook_library takes it instead (colorbook_web_sources). Outside libraries come from pinned
# sources the build script unpacks (SQLite, LZ4) or from host headers copied in (json, stb).
set(COLORBOOK_WEB ON)
set(COLORBOOK_TESTS OFF CACHE BOOL "" FORCE)
set(COLORBOOK_BENCH OFF CACHE BOOL "" FORCE)
set(COLORBOOK_WEB_SQLITE_DIR "" CACHE PATH "folder holding sqlite3.c and sqlite3.h")
set(COLORBOOK_WEB_LZ4_DIR "" CACHE PATH "folder holding lz4.c and lz4.h")
set(COLORBOOK_WEB_HOST_INCLUDE /usr/include CACHE PATH "where nlohmann/ and stb/ are found")
foreach(dir COLORBOOK_WEB_SQLITE_DIR COLORBOOK_WEB_LZ4_DIR)
  if(NOT IS_DIRECTORY "${${dir}}")
    message(FATAL_ERROR "${dir} must name a folder (scripts/web-build sets it)")
  endif()
endforeach()

# The coroutine library is still std::experimental's there (platform/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Exceptions are caught (out of memory in a decoder is refused, not fatal): WebAssembly's own.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Header-only libraries: only their own folders are copied, never the host's whole include tree
# (its C library headers would shadow Emscripten's).
set(web_host_include ${PROJECT_BINARY_DIR}/host-include)
file(REMOVE_RECURSE ${web_host_include})
foreach(lib nlohmann stb)
  file(COPY ${COLORBOOK_WEB_HOST_INCLUDE}/${lib} DESTINATION ${web_host_include})
endforeach()
include_directories(SYSTEM ${web_host_include})
add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

add_library(web_sqlite STATIC ${COLORBOOK_WEB_SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM INTERFACE ${COLORBOOK_WEB_SQLITE_DIR})
# One thread, no extensions to load, no shared memory: the page has none of them.
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_OMIT_WAL SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(web_sqlite PRIVATE -w)

add_library(web_lz4 STATIC ${COLORBOOK_WEB_LZ4_DIR}/lz4.c)
target_include_directories(web_lz4 SYSTEM INTERFACE ${COLORBOOK_WEB_LZ4_DIR})

# colorbook_web_sources(FOLDER VAR): VAR's sources with each file that has a browser version
# under platform/web/<FOLDER without platform/> replaced by it; files only found there are added.
function(colorbook_web_sources folder var)
  # Only engine libraries have browser versions; a game folder of the same name (imaging/) has none.
  if(NOT folder MATCHES "^platform/" OR folder MATCHES "^platform/web")
    return()
  endif()
  string(REGEX REPLACE "^platform/" "" sub ${folder})
  set(web_dir ${PROJECT_SOURCE_DIR}/platform/web/${sub})
  if(NOT IS_DIRECTORY ${web_dir})
    return()
  endif()
  file(GLOB web_sources CONFIGURE_DEPENDS ${web_dir}/*.cpp)
  set(result ${${var}})
  foreach(web_source ${web_sources})
    get_filename_component(file ${web_source} NAME)
    list(FILTER result EXCLUDE REGEX "/${file}$")
    list(APPEND result ${web_source})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()
