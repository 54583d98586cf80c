// The configuration loads, and broken variants are refused with the entry's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "config/game_config.h"
#include "platform/store/png_codec.h"
#include "tests/harness/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Each test gets its own folder with real art, because loading a configuration opens and decodes
// the pictures it names. SetUp writes the files that Valid() refers to, so a new picture there
// needs a file here.
struct ConfigFixture : ::testing::Test {
  harness::TempDir temp{"colorbook-config"};
  // Taken from temp, so it must stay declared after it: members are initialised in the order they
  // are declared.
  fs::path dir = temp.path();

  void SetUp() override {
    // Has to come first: an output stream does not create missing folders, and its failure here
    // would pass unnoticed until a picture was not found.
    fs::create_directories(dir / "pictures");
    WritePng(dir / "pictures" / "cat.png");
    std::ofstream(dir / "pictures" / "owl.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">)"
           R"(<circle cx="20" cy="15" r="10" fill="none" stroke="black"/></svg>)";
    WritePng(dir / "promo.png");
  }
  static void WritePng(const fs::path& file) {
    engine::PixelTexture t(8, 6);
    t.Fill(engine::Color8{255, 255, 255, 255});
    const std::vector<uint8_t> png = engine::EncodePng(t);
    // Binary mode keeps Windows from turning newline bytes inside the PNG into two bytes. The
    // unnamed stream closes at the end of the statement, so the file is complete when a test reads
    // it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

  // Builds a new document on each call, so a test can change its copy freely. The broken cases
  // rely on the order of the catalogue: entry 0 is a plain PNG, 1 a locked SVG and 2 an advert
  // with a URL. Painter, Gallery, Canvas and Fireworks are left out, so their defaults apply.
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
  // Valid() has no Painter entry, so these are the built-in defaults.
  EXPECT_EQ(c.painter.BrushSize, 24);
  EXPECT_EQ(c.painter.tolerance, 200);
  EXPECT_EQ(c.StorePageUrl(), "https://apps.example.com/details?id=com.example.colourfun");
}

TEST_F(ConfigFixture, BrokenVariantsNameTheEntry) {
  struct Case {
    const char* expected;  // start of the error message
    std::function<void(json&)> breakIt;
  };
  // Indexing a JSON object with a key it lacks adds that key, so setting Painter.tolerance also
  // creates the Painter object that Valid() leaves out. Numbers in the expected names count from
  // 0: Catalogue[2] is the third entry.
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
      // Only web pages and an app store's own scheme reach the system opener.
      {"StoreUrlForm: cannot be opened", [](json& j) { j["StoreUrlForm"] = "smb://host/{id}"; }},
      {"StoreUrlForm: cannot be opened",
       [](json& j) { j["StoreUrlForm"] = "ms-msdt:/id PCWDiagnostic {id}"; }},
      {"StoreUrlForm: cannot be opened",
       [](json& j) { j["StoreUrlForm"] = "https://user@evil.example/{id}"; }},
      {"UrlPrivacyPolicy: must be an http or https address (a space)",
       [](json& j) { j["UrlPrivacyPolicy"] = "https://example.com/a b"; }},
      {"UrlNewGame: must be an http or https address",
       [](json& j) { j["UrlNewGame"] = "smb://share/game"; }},
      {"MoreGames[0].GameURL: must be an http or https address",
       [](json& j) { j["MoreGames"][0]["GameURL"] = "ms-msdt:/id x"; }},
      // Sizes that leave nothing on screen.
      {"Gallery.CellSize: must be between 1",
       [](json& j) {
         // The first number is at fault here and the second in the next case, so the reader has to
         // check both.
         j["Gallery"]["CellSize"] = {0, 300};
       }},
      {"Gallery.CellSize: must be between 1",
       [](json& j) {
         j["Gallery"]["CellSize"] = {300, -20};
       }},
      {"Gallery.Spacing: must be between 0",
       [](json& j) {
         // The lower limit is 0 here, not 1 as for CellSize, so cells may touch but not overlap.
         j["Gallery"]["Spacing"] = {-5, 0};
       }},
      {"Canvas.ReferenceResolution: must be between",
       [](json& j) {
         // 1e38 still fits in a float, whose largest value is about 3.4e38, so a test for infinity
         // would let it through and an upper limit is needed.
         j["Canvas"]["ReferenceResolution"] = {1080, 1e38};
       }},
      {"Canvas.ReferenceResolution: must be between",
       [](json& j) {
         j["Canvas"]["ReferenceResolution"] = {50, 1920};
       }},
      // Art that exists but cannot be shown.
      {"Catalogue[0].Picture: broken.png does not decode",
       [](json& j) { j["Catalogue"][0]["Picture"] = "pictures/broken.png"; }},
      {"Catalogue[1].Picture: broken.svg does not draw",
       [](json& j) { j["Catalogue"][1]["Picture"] = "pictures/broken.svg"; }},
      {"MoreGames[0].Icon: broken.png does not decode",
       [](json& j) { j["MoreGames"][0]["Icon"] = "pictures/broken.png"; }},
      {"ApplicationId: may hold only", [](json& j) { j["ApplicationId"] = "com/evil"; }},
      {"Fireworks.Offset: must be a whole number", [](json& j) { j["Fireworks"]["Offset"] = 0.5; }},
      {"Fireworks.Offset: must be between", [](json& j) { j["Fireworks"]["Offset"] = -1; }},
      {"Ads.InterstitialGapSeconds: must be between",
       [](json& j) { j["Ads"]["InterstitialGapSeconds"] = -1; }},
      {"Ads.InterstitialsPerHour: must be a whole number",
       [](json& j) { j["Ads"]["InterstitialsPerHour"] = 1.5; }},
  };
  // Starts with the correct eight-byte PNG signature, so looking at the first bytes is not enough
  // to refuse it; the picture has to be decoded.
  std::ofstream(dir / "pictures" / "broken.png") << "\x89PNG\r\n\x1a\n then nothing";
  std::ofstream(dir / "pictures" / "broken.svg") << "<svg><unclosed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A fresh document each time, so the faults do not add up and an earlier one cannot supply the
    // message.
    json j = Valid();
    c.breakIt(j);
    ConfigResult r = ParseGameConfig(j.dump(), dir);
    EXPECT_FALSE(r.config);
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
  }
}

// Each picture and promoted game costs start-up time, so their counts have a ceiling: at it an
// edition loads, one more is refused naming the first entry beyond it.
TEST_F(ConfigFixture, PicturesAndPromotedGamesHaveACeiling) {
  // Entries are numbered from 0, so with 501 pictures the first one too many is Catalogue[500].
  // With 10000 games the error still names MoreGames[100], not the last entry.
  const struct {
    const char* list;
    size_t count;
    const char* refusal;  // start of the error; nullptr: accepted
  } cases[] = {
      {"Catalogue", 500, nullptr},
      {"Catalogue", 501, "Catalogue[500]: too many pictures: an edition may have at most 500"},
      {"MoreGames", 0, nullptr},
      {"MoreGames", 100, nullptr},
      {"MoreGames", 101, "MoreGames[100]: too many games: an edition may promote at most 100"},
      {"MoreGames", 10000, "MoreGames[100]: too many games"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " of " + std::to_string(c.count));
    json j = Valid();
    // Copied, not referred to, because the next line empties the list it comes from. The same
    // valid entry is then repeated, so the count is the one thing that can be refused.
    const json entry = j[c.list][0];
    j[c.list] = json::array();
    // A count of 0 leaves an empty list, which MoreGames may have and Catalogue may not.
    for (size_t i = 0; i < c.count; ++i) j[c.list].push_back(entry);
    const ConfigResult r = ParseGameConfig(j.dump(), dir);
    if (!c.refusal) {
      ASSERT_TRUE(r.config) << r.error;
      EXPECT_EQ(std::string(c.list) == "Catalogue" ? r.config->catalogue.size()
                                                   : r.config->moreGames.size(),
                c.count);
      continue;
    }
    EXPECT_FALSE(r.config);
    EXPECT_EQ(r.error.rfind(c.refusal, 0), 0u) << r.error;
  }
}

TEST_F(ConfigFixture, NotJsonMissingAndEndlessFilesAreRefused) {
  // A syntax error belongs to no entry, so the message carries no name and is compared whole.
  EXPECT_EQ(ParseGameConfig("{ nope", dir).error, "the file is not valid JSON");
  ConfigResult r = LoadGameConfig(dir / "absent.json");
  EXPECT_FALSE(r.config);
  EXPECT_NE(r.error.find("cannot be read"), std::string::npos);
  // A device that never ends is read only up to the limit.
  r = LoadGameConfig("/dev/zero");
  EXPECT_FALSE(r.config);
  EXPECT_NE(r.error.find("larger than 4 MB"), std::string::npos) << r.error;
}

TEST_F(ConfigFixture, AnEditionExtendsAnotherByLayingItsEntriesOverIt) {
  std::ofstream(dir / "base.json") << Valid().dump();
  // Opening the stream truncates the file, so each call replaces the edition written before. It
  // goes through a file because Extends is looked up in the folder of the file that holds it.
  const auto load = [&](const json& edition) {
    std::ofstream(dir / "edition.json") << edition.dump();
    return LoadGameConfig(dir / "edition.json");
  };
  // 180 comes from the edition while BannerId comes from base.json, though both sit inside Ads: a
  // merge that replaced the whole object would lose the ids and be refused.
  ConfigResult r = load(json::parse(R"({"Extends": "base.json", "ProductName": "Family Fun",
      "Ads": {"InterstitialGapSeconds": 180}, "Edition": {"ParentGate": true}})"));
  ASSERT_TRUE(r.config) << r.error;
  EXPECT_EQ(r.config->ProductName, "Family Fun");
  EXPECT_EQ(r.config->ads.InterstitialGapSeconds, 180) << "objects merge key by key";
  EXPECT_EQ(r.config->ads.BannerId, "b") << "the base's other keys stay";
  EXPECT_TRUE(r.config->edition.ParentGate);
  EXPECT_EQ(r.config->catalogue.size(), 3u);

  // edition.json naming itself finds a file that has its own Extends, so the one-level rule also
  // prevents an endless loop. A null laid over Catalogue does not fall back to the base's list; it
  // is refused.
  const struct {
    json edition;
    const char* error;
  } refused[] = {
      {{{"Extends", 3}}, "Extends: must be the name of a configuration file"},
      {{{"Extends", "../base.json"}}, "Extends: must name a file in the same folder"},
      {{{"Extends", "absent.json"}}, "cannot be read"},
      {{{"Extends", "edition.json"}}, "only one level is allowed"},
      {{{"Extends", "base.json"}, {"Catalogue", nullptr}}, "Catalogue"},
  };
  for (const auto& c : refused) {
    r = load(c.edition);
    EXPECT_FALSE(r.config) << c.edition.dump();
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(ShippedConfig, TheFamilyEditionIsTheBookWithChildSafeAdsAndTheGate) {
  const fs::path assets = fs::path(COLORBOOK_BINARY_DIR) / "assets";
  ConfigResult book = LoadGameConfig(assets / "game.json");
  ConfigResult family = LoadGameConfig(assets / "family.json");
  ASSERT_TRUE(book.config && family.config) << book.error << family.error;
  // The counts match although NoPromotionTiles is on: the switch does not remove promotion entries
  // from the loaded catalogue.
  EXPECT_EQ(family.config->catalogue.size(), book.config->catalogue.size());
  EXPECT_TRUE(family.config->edition.ParentGate);
  EXPECT_TRUE(family.config->edition.TouchHelp);
  EXPECT_EQ(family.config->edition.Locks, EditionOptions::LockMode::Open);
  EXPECT_TRUE(family.config->edition.GeneralAdsOnly);
  EXPECT_TRUE(family.config->edition.UndoableClear);
  EXPECT_EQ(family.config->edition.UndoDepth, 20);
  // The same switches are off in the book, so the family edition is what turns them on.
  EXPECT_FALSE(book.config->edition.ParentGate || book.config->edition.TouchHelp);
  // No promotion among the pictures and no banner.
  EXPECT_TRUE(family.config->edition.NoPromotionTiles && family.config->edition.NoBanner);
  EXPECT_FALSE(book.config->edition.NoPromotionTiles || book.config->edition.NoBanner);
  EXPECT_EQ(family.config->ads.InterstitialStartSeconds, 60);
  EXPECT_EQ(family.config->ads.InterstitialGapSeconds, 180);
  EXPECT_EQ(book.config->ads.InterstitialGapSeconds, 0);
}

TEST(ShippedConfig, LoadsFromTheBuiltAssets) {
  ConfigResult r = LoadGameConfig(fs::path(COLORBOOK_BINARY_DIR) / "assets" / "game.json");
  ASSERT_TRUE(r.config) << r.error;
  // Lower limits, so pictures can be added to the shipped book without changing this test.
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

// Our own SVG pictures were drawn by the build into the PNG beside them: checked by that PNG's
// checksums they need not be drawn at every start. An edition's SVG is drawn whatever lies
// beside it, and without a PNG beside it ours is too.
TEST_F(ConfigFixture, OurOwnSvgIsVouchedForByThePngTheBuildDrewFromIt) {
  // Replaces the good owl.svg from SetUp with one that cannot be drawn, so a configuration that
  // loads shows that the drawing was skipped.
  std::ofstream(dir / "pictures" / "owl.svg") << "<svg><unclosed";
  // The same good PNG passes under Checksums and does not help under Whole. A damaged PNG gives
  // "does not decode", not "does not draw": it was consulted, and its failure is final rather than
  // a reason to draw the SVG.
  const struct {
    const char* beside;  // what owl.png holds: a picture, damaged bytes, or nothing
    ArtCheck check;
    const char* error;  // empty: the configuration loads
  } cases[] = {
      {"picture", ArtCheck::Checksums, ""},
      {"picture", ArtCheck::Whole, "Catalogue[1].Picture: owl.svg does not draw"},
      {"damaged", ArtCheck::Checksums, "Catalogue[1].Picture: owl.svg does not decode"},
      {"", ArtCheck::Checksums, "Catalogue[1].Picture: owl.svg does not draw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.beside) + (c.check == ArtCheck::Whole ? " whole" : " checksums"));
    const fs::path png = dir / "pictures" / "owl.png";
    // Clears the PNG of the case before, or the last case would still find the damaged one.
    // Removing a file that is not there is no error.
    fs::remove(png);
    if (std::string(c.beside) == "picture") WritePng(png);
    if (std::string(c.beside) == "damaged") std::ofstream(png) << "\x89PNG\r\n\x1a\n then nothing";
    const ConfigResult r = ParseGameConfig(Valid().dump(), dir, c.check);
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(r.config) << r.error;
    } else {
      EXPECT_FALSE(r.config);
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
  }
}
