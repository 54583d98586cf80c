// The "Edition" switches: defaults when absent, the built-in configuration's values, and bad
// entries refused by name.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "config/edition_options.h"
#include "config/game_config.h"

using nlohmann::json;

// Both halves read into the same options object. The second document gives each switch a value
// other than its default, so a key the reader skipped would keep its old value and fail below. A
// new switch needs a check in both halves to be covered.
TEST(EditionOptions, AbsentGivesTheDefaultsAndEveryKeyIsRead) {
  EditionOptions o;
  std::string error;
  // A document with no Edition entry is valid, so an edition file may leave it out altogether.
  ASSERT_TRUE(ReadEditionOptions(json::object(), o, error));
  EXPECT_TRUE(o.Redo && o.FridgeCopy && o.PinchZoom);
  EXPECT_FALSE(o.NoPromotionTiles || o.NoBanner || o.GeneralAdsOnly);
  EXPECT_EQ(o.CloseGaps, 0);
  EXPECT_FALSE(o.TouchHelp || o.ParentGate);
  EXPECT_EQ(o.Locks, EditionOptions::LockMode::Video);
  EXPECT_FALSE(o.UndoableClear);
  EXPECT_EQ(o.UndoDepth, 4);
  EXPECT_FALSE(o.CrayonBox);
  EXPECT_FALSE(o.BlankPage || o.Stickers || o.FireworksHint || o.OwnPictures || o.Replay);

  // Gate is accepted here only because ParentGate is true in the same object, and 50 is the
  // largest UndoDepth the reader takes. 51, or Gate without ParentGate, is refused in the next
  // test.
  ASSERT_TRUE(ReadEditionOptions(json::parse(R"({"Edition": {"Redo": false, "FridgeCopy": false,
      "PinchZoom": false, "NoPromotionTiles": true, "NoBanner": true, "CloseGaps": 3,
      "TouchHelp": true, "ParentGate": true, "GeneralAdsOnly": true, "Locks": "Gate",
      "UndoableClear": true, "UndoDepth": 50, "CrayonBox": true,
      "BlankPage": true, "Stickers": true, "FireworksHint": true, "OwnPictures": true,
      "Replay": true}})"),
                                 o, error))
      << error;
  // These three start switched on, so they are the ones read as false.
  EXPECT_FALSE(o.Redo || o.FridgeCopy || o.PinchZoom);
  EXPECT_TRUE(o.NoPromotionTiles && o.NoBanner && o.GeneralAdsOnly);
  EXPECT_EQ(o.CloseGaps, 3);
  EXPECT_TRUE(o.TouchHelp && o.ParentGate);
  EXPECT_EQ(o.Locks, EditionOptions::LockMode::Gate);
  EXPECT_TRUE(o.UndoableClear);
  EXPECT_EQ(o.UndoDepth, 50);
  EXPECT_TRUE(o.CrayonBox);
  EXPECT_TRUE(o.BlankPage && o.Stickers && o.FireworksHint && o.OwnPictures && o.Replay);
}

TEST(EditionOptions, BadEntriesAreRefusedByName) {
  // Each document has one fault, and some expected texts stop mid-sentence because only the start
  // of the message is compared. 18446744073709551615 is the largest unsigned 64-bit number:
  // narrowed to a signed int before the range check it would turn into -1, and other huge values
  // could wrap into the allowed 1 to 50.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"Edition": 3})", "Edition: must be an object"},
      {R"({"Edition": {"Redo": 1}})", "Edition.Redo: must be true or false"},
      {R"({"Edition": {"NoBanner": "no"}})", "Edition.NoBanner: must be true or false"},
      {R"({"Edition": {"GeneralAdsOnly": "no"}})", "Edition.GeneralAdsOnly: must be true or false"},
      {R"({"Edition": {"CloseGaps": 2.5}})", "Edition.CloseGaps: must be a whole number"},
      {R"({"Edition": {"CloseGaps": -1}})", "Edition.CloseGaps: must be a whole number"},
      {R"({"Edition": {"CloseGaps": 9}})", "Edition.CloseGaps: must be a whole number"},
      {R"({"Edition": {"UndoableClear": "yes"}})", "Edition.UndoableClear: must be true or"},
      {R"({"Edition": {"CrayonBox": 1}})", "Edition.CrayonBox: must be true or false"},
      {R"({"Edition": {"BlankPage": "yes"}})", "Edition.BlankPage: must be true or false"},
      // A history of none would make Undo a button that never works; each step costs memory.
      {R"({"Edition": {"UndoDepth": 0}})",
       "Edition.UndoDepth: must be a whole number of steps "
       "between 1 and 50"},
      {R"({"Edition": {"UndoDepth": 51}})", "Edition.UndoDepth: must be a whole number"},
      {R"({"Edition": {"UndoDepth": 4.5}})", "Edition.UndoDepth: must be a whole number"},
      {R"({"Edition": {"UndoDepth": "20"}})", "Edition.UndoDepth: must be a whole number"},
      {R"({"Edition": {"UndoDepth": 18446744073709551615}})",
       "Edition.UndoDepth: must be a whole number"},
      {R"({"Edition": {"Zoom": true}})", "Edition.Zoom: unknown option"},
      {R"({"Edition": {"Locks": "Never"}})", "Edition.Locks: must be \"Video\", \"Open\" or"},
      // A child's tap would unlock the picture.
      {R"({"Edition": {"Locks": "Gate"}})", "Edition.Locks: \"Gate\" needs ParentGate on"},
  };
  for (const auto& [text, expected] : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy this one.
    EditionOptions o;
    std::string error;
    EXPECT_FALSE(ReadEditionOptions(json::parse(text), o, error)) << text;
    // rfind from position 0 can match only at the very start, which makes this a starts-with test:
    // the entry's name must come first in the message.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " gave " << error;
  }
}

// The built-in edition keeps every behaviour the game has without the extras switched on.
TEST(EditionOptions, TheBuiltInConfigurationLeavesBehaviourChangesOff) {
  // Reads the assets in the build folder, so the build must have put game.json there before this
  // test runs.
  ConfigResult r =
      LoadGameConfig(std::filesystem::path(COLORBOOK_BINARY_DIR) / "assets" / "game.json");
  ASSERT_TRUE(r.config) << r.error;
  // Refers into r, which must stay alive as long as e is used.
  const EditionOptions& e = r.config->edition;
  EXPECT_EQ(e.CloseGaps, 0);
  EXPECT_FALSE(e.TouchHelp);
  EXPECT_FALSE(e.ParentGate);
  EXPECT_EQ(e.Locks, EditionOptions::LockMode::Video);
  EXPECT_TRUE(e.Redo);
  EXPECT_FALSE(e.NoPromotionTiles);
  EXPECT_FALSE(e.NoBanner);
  EXPECT_FALSE(e.GeneralAdsOnly) << "a parent may allow personalised ads, as designed";
  EXPECT_FALSE(e.UndoableClear);
  EXPECT_EQ(e.UndoDepth, 4) << "the book's own four steps";
  EXPECT_FALSE(e.CrayonBox) << "the palette is the designed strip";
  EXPECT_FALSE(e.BlankPage) << "the gallery holds the catalogue's pictures alone";
  EXPECT_FALSE(e.Stickers || e.FireworksHint || e.OwnPictures || e.Replay);
}
