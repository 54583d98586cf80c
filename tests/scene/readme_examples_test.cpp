// Every script example in the README, played by the real program as a new user plays them:
// the README's own command lines (only the program's path made absolute), in the order shown,
// from one folder, all sharing the default per-user data folder of a fresh HOME. Each must end
// with status 0 and show what the README promises of it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "tests/harness/program_run.h"

namespace {

namespace fs = std::filesystem;

struct Readme {
  std::map<std::string, std::string> scripts;  // file name -> text
  std::vector<std::string> commands;           // shell lines that start the program with --script
};

// Splits the README's indented code blocks into script examples (a block whose first line is
// "# NAME.txt: ...") and the command lines that play one (continuation lines joined).
Readme ReadReadme() {
  std::ifstream in(fs::path(COLORBOOK_SOURCE_DIR) / "README.md");
  std::vector<std::vector<std::string>> blocks;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    const bool code = line.rfind("    ", 0) == 0;
    if (code && !inBlock) blocks.emplace_back();
    if (code) blocks.back().push_back(line.substr(4));
    inBlock = code;
  }
  Readme readme;
  for (const auto& block : blocks) {
    const std::string& first = block.front();
    if (first.rfind("# ", 0) == 0 && first.find(".txt: ") != std::string::npos) {
      std::string text;
      for (const std::string& l : block) text += l + "\n";
      readme.scripts[first.substr(2, first.find(".txt: ") + 4 - 2)] = text;
      continue;
    }
    std::string joined;
    for (std::string l : block) {
      const bool continues = !l.empty() && l.back() == '\\';
      if (continues) l.pop_back();
      joined += l + " ";
      if (continues) continue;
      if (joined.find("/colorbook ") != std::string::npos &&
          joined.find(" --script ") != std::string::npos)
        readme.commands.push_back(joined);
      joined.clear();
    }
  }
  return readme;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Flag(const std::string& line, const std::string& flag) {
  const std::vector<std::string> words = Words(line);
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == flag) return words[i + 1];
  return "";
}

// The line with the program's path (the word ending in /colorbook) replaced by the built one.
std::string WithBuiltProgram(const std::string& line) {
  std::string result;
  for (const std::string& w : Words(line))
    result +=
        (w.ends_with("/colorbook") ? std::string(COLORBOOK_BINARY_DIR "/colorbook") : w) + " ";
  return result;
}

// What one example left behind.
struct Played {
  fs::path shots;       // its screenshot folder
  fs::path dataFolder;  // the per-user data folder every example shares
  std::string output;   // what it printed
};

std::optional<engine::PixelTexture> Screenshot(const Played& p, const std::string& name) {
  std::ifstream in(p.shots / (name + ".png"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  engine::PngDecodeResult png = engine::DecodePng(bytes);
  if (!png.ok()) return std::nullopt;
  return std::move(*png.texture);
}

// Pixels of a that differ clearly from b (some channel by more than 48), inside the window box
// [x0, x1) x [y0, y1) when given, y from the top as scripts count it.
int Differing(const engine::PixelTexture& a, const engine::PixelTexture& b, int x0 = 0, int y0 = 0,
              int x1 = 1 << 20, int y1 = 1 << 20) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width(), x1); ++x) {
      // The texture's rows run bottom-up, as the frame was read.
      const engine::Color8 p = a.GetPixel(x, a.height() - 1 - y);
      const engine::Color8 q = b.GetPixel(x, b.height() - 1 - y);
      if (std::abs(p.r - q.r) > 48 || std::abs(p.g - q.g) > 48 || std::abs(p.b - q.b) > 48) ++n;
    }
  return n;
}

// The fields of the first component of that type in a scene dump.
nlohmann::json DumpedFields(const Played& p, const std::string& dump, const std::string& type) {
  std::ifstream in(p.shots / dump);
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return {};
  for (const auto& object : scene["objects"])
    for (const auto& c : object["components"])
      if (c["type"] == type) return c["fields"];
  return {};
}

// What each example promises, checked after it ran.
const std::map<std::string, std::function<void(const Played&)>> kPromises = {
    {"demo.txt",
     [](const Played& p) {
       // The gallery's tiles, not a fade overlay of one colour.
       const auto gallery = Screenshot(p, "gallery");
       ASSERT_TRUE(gallery);
       engine::PixelTexture plain(gallery->width(), gallery->height());
       plain.Fill(gallery->GetPixel(0, 0));
       EXPECT_GT(Differing(*gallery, plain), gallery->width() * gallery->height() / 20);
     }},
    {"paint.txt",
     [](const Played& p) {
       engine::SettingsStore store;
       ASSERT_TRUE(store.Open(p.dataFolder));
       const std::string stored = store.GetString("image_0");
       ASSERT_FALSE(stored.empty()) << "Back did not store the painting";
       // The bucket's paint is in it: a good part of the picture is no longer paper or line.
       const auto bytes = engine::Base64Decode(stored);
       ASSERT_TRUE(bytes);
       const engine::PngDecodeResult png = engine::DecodePng(*bytes);
       ASSERT_TRUE(png.ok()) << png.error;
       int painted = 0;
       for (engine::Color8 c : png.texture->pixels())
         painted += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
       EXPECT_GT(painted, png.texture->width() * png.texture->height() / 10)
           << "the bucket's tap painted nothing";
     }},
    {"fireworks.txt",
     [](const Played& p) {
       const auto line = Screenshot(p, "line"), bursts = Screenshot(p, "bursts"),
                  clear = Screenshot(p, "clear");
       ASSERT_TRUE(line && bursts && clear && Screenshot(p, "rocket"));
       // The finger's line and the bursts stand out of the sky that is clear at the end.
       EXPECT_GT(Differing(*line, *clear), 4000);
       EXPECT_GT(Differing(*bursts, *clear), 4000);
     }},
    {"palette.txt",
     [](const Played& p) {
       const nlohmann::json strip = DumpedFields(p, "palette.json", "InfiniteScroll");
       ASSERT_FALSE(strip.is_null());
       EXPECT_EQ(strip["OldBrushColorid"], 8);
       EXPECT_EQ(strip["_currentPage"], 5);
       EXPECT_TRUE(strip["scrollcontent"].get<std::string>().ends_with("/GlitterScrollContent"));
     }},
    {"more.txt",
     [](const Played& p) {
       const nlohmann::json row = DumpedFields(p, "more.json", "ScrollSnapRect");
       ASSERT_FALSE(row.is_null());
       EXPECT_EQ(row["_currentPage"], 1) << "the flick did not turn the page";
       EXPECT_NE(p.output.find("OpenURL: https://example.com/games/racing (headless, not opened)"),
                 std::string::npos)
           << p.output;
     }},
    {"redo.txt",
     [](const Played& p) {
       const auto undone = Screenshot(p, "undone"), redone = Screenshot(p, "redone");
       ASSERT_TRUE(undone && redone);
       // The first part of the stroke from (100, 200) to (160, 240) is back (its end has the
       // release's sparkle in both, and the tool bar's buttons move as they are tapped).
       EXPECT_GT(Differing(*redone, *undone, 95, 192, 140, 228), 150);
     }},
};

TEST(ReadmeExamples, EveryScriptRunsAsPrintedInOrderOnOneDataFolder) {
  const Readme readme = ReadReadme();
  ASSERT_GE(readme.scripts.size(), 2u) << "no script examples found in the README";
  harness::ProgramRun folder;
  const fs::path home = folder.dir / "home";
  fs::create_directories(home);
  std::map<std::string, int> played;
  for (const std::string& line : readme.commands) {
    const std::string script = Flag(line, "--script");
    SCOPED_TRACE(script);
    ASSERT_TRUE(readme.scripts.count(script))
        << "the README plays " << script << " but shows no example of that name";
    ASSERT_TRUE(kPromises.count(script)) << "the test does not know what " << script << " shows";
    ASSERT_TRUE(Flag(line, "--data-dir").empty()) << "an example plays on the default data folder";
    ++played[script];
    folder.WriteFile(script, readme.scripts.at(script));
    // A new user's shell: the README's line as typed, SDL's per-user folder under HOME.
    const std::string command = "cd '" + folder.dir.string() + "' && env -u XDG_DATA_HOME HOME='" +
                                home.string() + "' " + WithBuiltProgram(line) +
                                " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(folder.dir / "output.txt");
    std::stringstream output;
    output << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line << "\n" << output.str();
    const std::string shots = Flag(line, "--screenshot-dir");
    kPromises.at(script)(
        {folder.dir / shots, home / ".local/share/Colorbook/colorbook", output.str()});
  }
  for (const auto& [name, text] : readme.scripts) {
    EXPECT_EQ(played[name], 1) << name << " is not played by exactly one command in the README";
  }
}

}  // namespace
