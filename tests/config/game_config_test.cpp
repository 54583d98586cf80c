// The configuration loads, and broken variants are refused with the entry's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "config/game_config.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct ConfigFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("config-test-" + std::to_string(::getpid()));

  void SetUp() override {
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "cat.png") << "x";
    std::ofstream(dir / "pictures" / "owl.svg") << "<svg/>";
    std::ofstream(dir / "promo.png") << "x";
  }
  void TearDown() override { fs::remove_all(dir); }

  static json Valid() {
    return json::parse(R"({
      "ProductName": "Colour Fun", "ApplicationId": "com.example.colourfun",
      "StoreUrlForm": "https://apps.example.com/details?id={id}",
      "UrlPrivacyPolicy": "https://example.com/privacy", "UrlNewGame": "",
      "Notification": ["Come and colour!"],
      "Ads": {"BannerId": "b", "InterstitialId": "i", "RewardBasedVideoadId": "r"},
      "Catalogue": [{"Picture": "pictures/cat.png"},
                    {"Picture": "pictures/owl.svg", "Locked": true},
                    {"Picture": "promo.png", "Ads": true, "URL": "https://example.com/game"}],
      "MoreGames": [{"Icon": "promo.png", "GameName": "Puzzle", "GameURL": "https://example.com/p"}],
      "Fade": {"Speed": 0.5}
    })");
  }
};
}  // namespace

TEST_F(ConfigFixture, ValidFileLoadsWithResolvedPathsAndDefaults) {
  ConfigResult r = ParseGameConfig(Valid().dump(), dir);
  ASSERT_TRUE(r.config) << r.error;
  const GameConfig& c = *r.config;
  EXPECT_EQ(c.catalogue.size(), 3u);
  EXPECT_EQ(c.catalogue[1].Picture, dir / "pictures" / "owl.svg");
  EXPECT_TRUE(c.catalogue[1].Locked);
  EXPECT_TRUE(c.catalogue[2].Ads);
  EXPECT_EQ(c.painter.BrushSize, 24);
  EXPECT_EQ(c.painter.tolerance, 200);
  EXPECT_EQ(c.StorePageUrl(), "https://apps.example.com/details?id=com.example.colourfun");
}

TEST_F(ConfigFixture, BrokenVariantsNameTheEntry) {
  struct Case {
    const char* expected;  // start of the error message
    std::function<void(json&)> breakIt;
  };
  const std::vector<Case> cases = {
      {"ProductName: missing", [](json& j) { j.erase("ProductName"); }},
      {"ProductName: must be a string", [](json& j) { j["ProductName"] = 3; }},
      {"Notification: must be a list", [](json& j) { j["Notification"] = json::array(); }},
      {"Notification[0]: must be", [](json& j) { j["Notification"][0] = ""; }},
      {"Ads.BannerId: missing", [](json& j) { j["Ads"].erase("BannerId"); }},
      {"Catalogue: must be a list", [](json& j) { j["Catalogue"] = json::array(); }},
      {"Catalogue[1].Picture: file not found",
       [](json& j) { j["Catalogue"][1]["Picture"] = "pictures/none.png"; }},
      {"Catalogue[0].Picture: must be a .png or .svg",
       [](json& j) { j["Catalogue"][0]["Picture"] = "promo.gif"; }},
      {"Catalogue[2].URL: missing", [](json& j) { j["Catalogue"][2].erase("URL"); }},
      {"Catalogue[2].URL: must be an http",
       [](json& j) { j["Catalogue"][2]["URL"] = "javascript:alert(1)"; }},
      {"Catalogue[0].Locked: must be true or false",
       [](json& j) { j["Catalogue"][0]["Locked"] = "yes"; }},
      {"MoreGames[0].GameName: missing", [](json& j) { j["MoreGames"][0].erase("GameName"); }},
      {"Fade.Speed: must be between", [](json& j) { j["Fade"]["Speed"] = 0; }},
      {"Painter.tolerance: must be between", [](json& j) { j["Painter"]["tolerance"] = 300; }},
      {"Painter.PaintColor: must be a list of 4",
       [](json& j) {
         j["Painter"]["PaintColor"] = {1, 0};
       }},
      {"StoreUrlForm: must contain {id}", [](json& j) { j["StoreUrlForm"] = "https://x.example"; }},
      {"UrlPrivacyPolicy: must not contain spaces",
       [](json& j) { j["UrlPrivacyPolicy"] = "https://example.com/a b"; }},
      {"ApplicationId: may hold only", [](json& j) { j["ApplicationId"] = "com/evil"; }},
      {"Fireworks.Offset: must be a whole number", [](json& j) { j["Fireworks"]["Offset"] = 0.5; }},
      {"Fireworks.Offset: must be between", [](json& j) { j["Fireworks"]["Offset"] = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    json j = Valid();
    c.breakIt(j);
    ConfigResult r = ParseGameConfig(j.dump(), dir);
    EXPECT_FALSE(r.config);
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
  }
}

TEST_F(ConfigFixture, NotJsonAndMissingFileAreRefused) {
  EXPECT_EQ(ParseGameConfig("{ nope", dir).error, "the file is not valid JSON");
  ConfigResult r = LoadGameConfig(dir / "absent.json");
  EXPECT_FALSE(r.config);
  EXPECT_NE(r.error.find("cannot be read"), std::string::npos);
}

TEST(ShippedConfig, LoadsFromTheBuiltAssets) {
  ConfigResult r = LoadGameConfig(fs::path(COLORBOOK_BINARY_DIR) / "assets" / "game.json");
  ASSERT_TRUE(r.config) << r.error;
  EXPECT_GE(r.config->catalogue.size(), 16u);
  int locked = 0, ads = 0;
  for (const PictureEntry& p : r.config->catalogue) {
    locked += p.Locked;
    ads += p.Ads;
  }
  EXPECT_GE(locked, 3);
  EXPECT_GE(ads, 1);
  EXPECT_GE(r.config->Notification.size(), 2u);
}
