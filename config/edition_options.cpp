// Reading the "Edition" object of the configuration: booleans, CloseGaps a whole number of
// pixels from 0 to 8 (wider gaps would swallow the thin parts of a picture's regions),
// UndoDepth a whole number of steps from 1 to 50 (each step holds a compressed copy of the
// canvas), and Locks one of "Video", "Open" and "Gate".
#include "config/edition_options.h"

#include <nlohmann/json.hpp>

namespace {
constexpr int kMaxCloseGaps = 8;
}

bool ReadEditionOptions(const nlohmann::json& root, EditionOptions& out, std::string& error) {
  out = {};
  if (!root.is_object() || !root.contains("Edition")) return true;
  const nlohmann::json& e = root.at("Edition");
  if (!e.is_object()) {
    error = "Edition: must be an object";
    return false;
  }
  struct Flag {
    const char* key;
    bool* value;
  };
  const Flag flags[] = {{"Redo", &out.Redo},
                        {"FridgeCopy", &out.FridgeCopy},
                        {"PinchZoom", &out.PinchZoom},
                        {"NoPromotionTiles", &out.NoPromotionTiles},
                        {"NoBanner", &out.NoBanner},
                        {"TouchHelp", &out.TouchHelp},
                        {"ParentGate", &out.ParentGate},
                        {"GeneralAdsOnly", &out.GeneralAdsOnly},
                        {"UndoableClear", &out.UndoableClear},
                        {"Eraser", &out.Eraser},
                        {"EffectFills", &out.EffectFills},
                        {"CrayonBox", &out.CrayonBox},
                        {"BlankPage", &out.BlankPage},
                        {"Stickers", &out.Stickers},
                        {"FireworksHint", &out.FireworksHint},
                        {"OwnPictures", &out.OwnPictures},
                        {"Replay", &out.Replay}};
  for (const Flag& f : flags) {
    if (!e.contains(f.key)) continue;
    if (!e.at(f.key).is_boolean()) {
      error = std::string("Edition.") + f.key + ": must be true or false";
      return false;
    }
    *f.value = e.at(f.key).get<bool>();
  }
  // A whole number from lo to hi; `what` names its unit in the error.
  auto whole = [&](const char* key, int lo, int hi, const char* what, int& value) {
    if (!e.contains(key)) return true;
    const nlohmann::json& g = e.at(key);
    const bool integer = g.is_number_integer();
    const long long n = integer ? g.get<long long>() : lo - 1;
    if (!integer || n < lo || n > hi) {
      error = std::string("Edition.") + key + ": must be a whole number of " + what + " between " +
              std::to_string(lo) + " and " + std::to_string(hi);
      return false;
    }
    value = static_cast<int>(n);
    return true;
  };
  if (!whole("CloseGaps", 0, kMaxCloseGaps, "pixels", out.CloseGaps)) return false;
  if (!whole("UndoDepth", 1, EditionOptions::kMaxUndoDepth, "steps", out.UndoDepth)) return false;
  if (e.contains("Locks")) {
    const nlohmann::json& l = e.at("Locks");
    const std::string mode = l.is_string() ? l.get<std::string>() : "";
    if (mode == "Video")
      out.Locks = EditionOptions::LockMode::Video;
    else if (mode == "Open")
      out.Locks = EditionOptions::LockMode::Open;
    else if (mode == "Gate")
      out.Locks = EditionOptions::LockMode::Gate;
    else {
      error = "Edition.Locks: must be \"Video\", \"Open\" or \"Gate\"";
      return false;
    }
    // Without the gate a child's tap would unlock the picture.
    if (out.Locks == EditionOptions::LockMode::Gate && !out.ParentGate) {
      error = "Edition.Locks: \"Gate\" needs ParentGate on";
      return false;
    }
  }
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    bool known = k == "CloseGaps" || k == "UndoDepth" || k == "Locks";
    for (const Flag& f : flags) known = known || k == f.key;
    if (!known) {
      error = "Edition." + k + ": unknown option";
      return false;
    }
  }
  return true;
}
