// Lasting files in the browser: the data folder is an IndexedDB-backed mount (IDBFS), read in
// before main() runs (shell/pre.js) and written back after each settings save, so a reload or
// an offline start finds every painting.
#pragma once

namespace engine::web_files {

constexpr const char* kDataDir = "/data";

// Copies the data folder to IndexedDB in the background. A copy asked for while one is running
// runs again when that one ends, so the last save always reaches storage.
void Persist();

}  // namespace engine::web_files
