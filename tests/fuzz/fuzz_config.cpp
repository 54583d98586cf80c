// An edition's configuration: any text is loaded or refused with a message naming what is
// wrong. Relative paths resolve against a folder holding one small picture of each kind, so
// mutated catalogues reach the art checks too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"

namespace {
// The pictures' folder: made once, removed with them when the fuzzer exits.
const std::filesystem::path& Folder() {
  static const harness::TempDir folder("colorbook-fuzz-config");
  return folder.path();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogEcho(false);
  const std::filesystem::path& folder = Folder();
  engine::PixelTexture t(4, 3);
  t.Fill(engine::Color8{255, 255, 255, 255});
  const std::vector<uint8_t> png = engine::EncodePng(t);
  std::ofstream(folder / "a.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  std::ofstream(folder / "a.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" )"
                                     R"(height="3"><rect width="4" height="3"/></svg>)";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ConfigResult r =
      ParseGameConfig(std::string(reinterpret_cast<const char*>(data), size), Folder());
  // Exactly one of a configuration and a message.
  if (r.config.has_value() == !r.error.empty()) __builtin_trap();
  if (r.config && r.config->catalogue.empty()) __builtin_trap();
  return 0;
}
