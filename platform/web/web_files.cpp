#include "platform/web/web_files.h"

#include <emscripten.h>

namespace engine::web_files {

void Persist() {
  // The page side is JavaScript, which clang-format does not know.
  // clang-format off
  EM_ASM({
    const files = Module.cbFiles || (Module.cbFiles = {busy: false, again: false, saved: 0});
    const run = () => {
      files.busy = true;
      FS.syncfs(false, (err) => {
        files.busy = false;
        if (err)
          console.warn("the paintings could not be stored: " + err);
        else
          files.saved++;
        if (files.again) {
          files.again = false;
          run();
        }
      });
    };
    if (files.busy)
      files.again = true;
    else
      run();
  });
  // clang-format on
}

}  // namespace engine::web_files
