# The browser program: main_web.cpp linked as colorbook.js and colorbook.wasm. The page
# (platform/web/page: index.html, the web-app manifest, the service worker) and the assets are
# not part of the link: scripts/web-build fills in the page and packs the assets into the start
# package (what the home screen needs) and the late package (fetched after the first frame).
set(web_out ${CMAKE_BINARY_DIR}/site)
set(web_page ${PROJECT_SOURCE_DIR}/platform/web/page)
add_executable(colorbook main_web.cpp)
target_link_libraries(colorbook PRIVATE colorbook_everything)
set_target_properties(colorbook PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX ".js")
set(web_exports _main _malloc _free _cb_object_center _cb_object_dump _cb_has_setting _cb_first_frame_end _cb_last_frame_ms
                _cb_frames _cb_picture_picked _cb_picture_refused)
list(JOIN web_exports "," web_exports)
target_link_options(colorbook PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sEXPORTED_FUNCTIONS=${web_exports}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,ccall,FS
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  --pre-js ${web_page}/pre.js
  -sENVIRONMENT=web
  $<$<CONFIG:Release>:-O3>)
set_property(TARGET colorbook APPEND PROPERTY LINK_DEPENDS ${web_page}/pre.js)
