/*
 * Turns the text of a configuration file into a checked GameConfig, or into one message that names
 * the entry at fault. Loading reads the file with a size bound, parses the JSON, lays an extending
 * edition over its base, and then Parse walks the tree entry by entry. The small readers fetch one
 * value each, check its type and range, and throw ConfigError at the first problem;
 * ParseGameConfig turns that into the result's error text, so no half-filled configuration gets
 * out. The base must be merged in before Parse runs, because required entries may come from either
 * file.
 */
#include "config/game_config.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "config/asset_checks.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Bounds of sizes in canvas units: far beyond them the layout has nothing left to show.
constexpr float kMaxReference = 16384;
// Bounds both the cell size and the spacing of the gallery, each axis on its own.
constexpr float kMaxCell = 4096;
// The largest configuration file read; an edition's catalogue is a few kilobytes.
constexpr std::streamsize kMaxConfigBytes = 4 << 20;
// The most pictures and promoted games an edition may list. Every picture and icon is decoded
// to be checked and each becomes a tile or a page at start-up, so the start grows with the
// count. Measured on a release build: 500 pictures start in 0.5 s (16: 0.4 s), 10,000 in 4.4 s;
// 100 promoted games in 0.6 s (2: 0.4 s), 10,000 in 17 s. Books have a few dozen of each.
constexpr size_t kMaxPictures = 500;
// Compared with the list's size before an icon is opened, so an overlong list is refused without
// the cost of decoding it.
constexpr size_t kMaxMoreGames = 100;

// Raised by the readers below with the entry's path; caught once in ParseGameConfig.
struct ConfigError {
  // The whole text shown for the entry, path included, for example "Snap.Duration: must be a
  // number".
  std::string message;
};

// Marked noreturn because the readers rely on it: after a failed check they go straight on to use
// the value, with no return of their own.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ConfigError{where + ": " + what};
}

// Builds the dotted path used in messages: "Canvas" and "CellSize" give "Canvas.CellSize". At the
// top level `where` is empty and the key stands alone, without a leading dot.
std::string Join(const std::string& where, const std::string& key) {
  return where.empty() ? key : where + "." + key;
}

// Null comes back only for an absent optional key; with `required` set the pointer can be used
// unchecked, as Parse does for its lists. A key present with the value null counts as present, so
// it fails the reader's type check instead of taking the fallback. The pointer leads into `obj`,
// which must outlive it.
const json* Member(const json& obj, const std::string& where, const std::string& key,
                   bool required) {
  if (!obj.contains(key)) {
    if (required) Fail(Join(where, key), "missing");
    return nullptr;
  }
  return &obj.at(key);
}

// An empty string that is present is returned as it is, not replaced by the fallback; callers that
// need text check for that themselves.
std::string ReadString(const json& obj, const std::string& where, const std::string& key,
                       bool required, std::string fallback = {}) {
  const json* v = Member(obj, where, key, required);
  if (!v) return fallback;
  if (!v->is_string()) Fail(Join(where, key), "must be a string");
  return v->get<std::string>();
}

bool ReadBool(const json& obj, const std::string& where, const std::string& key, bool fallback) {
  const json* v = Member(obj, where, key, false);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(Join(where, key), "must be true or false");
  return v->get<bool>();
}

// Both bounds are inclusive, and the fallback is returned without being checked against them, so a
// default has to be chosen within its own range.
float ReadFloat(const json& obj, const std::string& where, const std::string& key, float fallback,
                float min = -1e30f, float max = 1e30f, bool required = false) {
  const json* v = Member(obj, where, key, required);
  if (!v) return fallback;
  if (!v->is_number()) Fail(Join(where, key), "must be a number");
  // Compared as a double and narrowed only afterwards: 1e300 is refused here by the default bound
  // of 1e30 and never reaches a float that cannot hold it.
  const double d = v->get<double>();
  if (d < min || d > max)
    Fail(Join(where, key),
         "must be between " + std::to_string(min) + " and " + std::to_string(max));
  return static_cast<float>(d);
}

// A number written with a fraction is refused even when it is whole: 3 passes, 3.0 is stored by
// the JSON library as floating point and does not.
int ReadInt(const json& obj, const std::string& where, const std::string& key, int fallback,
            int min, int max) {
  const json* v = Member(obj, where, key, false);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(Join(where, key), "must be a whole number");
  // Read wider than int so that 3000000000 meets the range check as itself; the bounds are ints,
  // so the cast after the check cannot lose anything.
  const long long n = v->get<long long>();
  if (n < min || n > max)
    Fail(Join(where, key),
         "must be between " + std::to_string(min) + " and " + std::to_string(max));
  return static_cast<int>(n);
}

const json& ReadObject(const json& obj, const std::string& where, const std::string& key,
                       bool required) {
  // Static because a reference to it is returned. An absent optional section thus reads as an
  // object without keys, and each reader called on it gives its fallback, with no special case in
  // Parse.
  static const json empty = json::object();
  const json* v = Member(obj, where, key, required);
  if (!v) return empty;
  if (!v->is_object()) Fail(Join(where, key), "must be an object");
  return *v;
}

// Reads a fixed-length list into a Vec2 (count 2) or a four-channel colour (count 4). The count
// must match the type and may not exceed 4, the size of the buffer. Only the length and the
// element types are checked here; ranges are left to the caller.
template <class Vec>
Vec ReadFloats(const json& obj, const std::string& where, const std::string& key, Vec fallback,
               size_t count) {
  const json* v = Member(obj, where, key, false);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != count)
    Fail(Join(where, key), "must be a list of " + std::to_string(count) + " numbers");
  float f[4] = {};
  for (size_t i = 0; i < count; ++i) {
    if (!(*v)[i].is_number()) Fail(Join(where, key), "must be a list of numbers");
    f[i] = (*v)[i].get<float>();
  }
  // Decided at compile time, so for each type only the initialiser with the right number of values
  // is compiled.
  if constexpr (std::is_same_v<Vec, engine::Vec2>)
    return {f[0], f[1]};
  else
    return {f[0], f[1], f[2], f[3]};
}

// Channels are fractions, alpha included: [1, 0.5, 0, 1] passes, while [255, 128, 0, 255] is
// refused at its first channel.
engine::ColorF ReadColor(const json& obj, const std::string& where, const std::string& key,
                         engine::ColorF fallback) {
  const engine::ColorF c = ReadFloats(obj, where, key, fallback, 4);
  for (float ch : {c.r, c.g, c.b, c.a})
    if (ch < 0 || ch > 1) Fail(Join(where, key), "colour channels must be between 0 and 1");
  return c;
}

// Web addresses in the configuration must be plain http(s) addresses (or empty where allowed),
// checked here as the opener checks them, so a refusal shows now and not at a tap.
void CheckWebAddress(const std::string& where, const std::string& url, bool allowEmpty) {
  if (url.empty()) {
    if (!allowEmpty) Fail(where, "must not be empty");
    return;
  }
  if (const std::string problem = WebAddressProblem(url); !problem.empty()) Fail(where, problem);
}

// Resolves and checks one art file, from the cheapest test to the dearest: text, extension,
// existence, then decoding. `pictures` allows SVG as well as PNG; icons are PNG only.
fs::path ReadAssetPath(const json& obj, const std::string& where, const std::string& key,
                       const fs::path& folder, bool pictures, ArtCheck check) {
  const std::string rel = ReadString(obj, where, key, true);
  if (rel.empty()) Fail(Join(where, key), "must not be empty");
  // An absolute path is taken as it stands; a relative one starts at the configuration's folder,
  // not at the working directory.
  fs::path p = fs::path(rel).is_absolute() ? fs::path(rel) : folder / rel;
  std::string ext = p.extension().string();
  // Lower-cased so that "Cat.PNG" passes as well. The cast to unsigned char is needed because
  // tolower is undefined for negative values, which bytes of non-English names can be.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext != ".png" && !(pictures && ext == ".svg"))
    Fail(Join(where, key), pictures ? "must be a .png or .svg file" : "must be a .png file");
  // With an error code the test does not throw: a path that cannot be examined is reported as not
  // found, under its entry's name.
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) Fail(Join(where, key), "file not found: " + p.string());
  // A file that does not decode would show as magenta art, and once painted be saved so.
  if (const std::string problem = ArtProblem(p, check); !problem.empty())
    Fail(Join(where, key), p.filename().string() + " " + problem);
  return p;
}

// Fills the configuration from the merged tree, stopping at the first bad entry. Keys it does not
// ask for are ignored, except inside "Edition", so a misspelt optional key quietly leaves the
// default in force.
GameConfig Parse(const json& root, const fs::path& folder, ArtCheck check) {
  if (!root.is_object()) Fail("(top level)", "must be an object");
  GameConfig c;
  c.folder = folder;
  c.ProductName = ReadString(root, "", "ProductName", true);
  if (c.ProductName.empty()) Fail("ProductName", "must not be empty");
  c.ApplicationId = ReadString(root, "", "ApplicationId", true);
  if (c.ApplicationId.empty()) Fail("ApplicationId", "must not be empty");
  // These characters need no escaping in a web address, so the identifier can be put into
  // StoreUrlForm as it is. The loop variable is unsigned because isalnum is undefined for negative
  // values.
  for (unsigned char ch : c.ApplicationId)
    if (!std::isalnum(ch) && ch != '.' && ch != '_')
      Fail("ApplicationId", "may hold only letters, digits, '.' and '_'");
  c.StoreUrlForm = ReadString(root, "", "StoreUrlForm", true);
  // Tried with a sample identifier in place of "{id}", so the form is judged as a complete
  // address.
  if (const std::string problem = StoreFormProblem(c.StoreUrlForm); !problem.empty())
    Fail("StoreUrlForm", problem);
  c.UrlPrivacyPolicy = ReadString(root, "", "UrlPrivacyPolicy", false);
  CheckWebAddress("UrlPrivacyPolicy", c.UrlPrivacyPolicy, true);
  c.UrlNewGame = ReadString(root, "", "UrlNewGame", false);
  CheckWebAddress("UrlNewGame", c.UrlNewGame, true);

  const json* notes = Member(root, "", "Notification", true);
  if (!notes->is_array() || notes->empty())
    Fail("Notification", "must be a list of at least one text");
  for (size_t i = 0; i < notes->size(); ++i) {
    const std::string where = "Notification[" + std::to_string(i) + "]";
    if (!(*notes)[i].is_string() || (*notes)[i].get<std::string>().empty())
      Fail(where, "must be a non-empty text");
    c.Notification.push_back((*notes)[i].get<std::string>());
  }

  const json& ads = ReadObject(root, "", "Ads", true);
  c.ads.BannerId = ReadString(ads, "Ads", "BannerId", true);
  c.ads.InterstitialId = ReadString(ads, "Ads", "InterstitialId", true);
  c.ads.RewardBasedVideoadId = ReadString(ads, "Ads", "RewardBasedVideoadId", true);
  c.ads.LoadDelaySeconds = ReadFloat(ads, "Ads", "LoadDelaySeconds", 1.f, 0, 60);
  c.ads.RewardSeconds = ReadFloat(ads, "Ads", "RewardSeconds", 5.f, 0.5f, 120);
  c.ads.InterstitialStartSeconds = ReadFloat(ads, "Ads", "InterstitialStartSeconds", 0, 0, 3600);
  c.ads.InterstitialGapSeconds = ReadFloat(ads, "Ads", "InterstitialGapSeconds", 0, 0, 3600);
  c.ads.InterstitialsPerHour = ReadInt(ads, "Ads", "InterstitialsPerHour", 0, 0, 3600);

  const json* cat = Member(root, "", "Catalogue", true);
  if (!cat->is_array() || cat->empty()) Fail("Catalogue", "must be a list of at least one picture");
  // Checked before the loop, since each pass decodes a picture. The message names the first entry
  // too many: with a limit of 500 that is Catalogue[500], as counting starts at 0.
  if (cat->size() > kMaxPictures)
    Fail("Catalogue[" + std::to_string(kMaxPictures) + "]",
         "too many pictures: an edition may have at most " + std::to_string(kMaxPictures));
  for (size_t i = 0; i < cat->size(); ++i) {
    const std::string where = "Catalogue[" + std::to_string(i) + "]";
    const json& e = (*cat)[i];
    if (!e.is_object()) Fail(where, "must be an object");
    PictureEntry p;
    p.Picture = ReadAssetPath(e, where, "Picture", folder, true, check);
    // Read before URL, because it decides whether URL is required: a tile that links out must say
    // where to, while a plain picture gets the placeholder, which passes the address check below.
    // An empty URL is refused for both.
    p.Ads = ReadBool(e, where, "Ads", false);
    p.URL = ReadString(e, where, "URL", p.Ads, "https://example.com/");
    CheckWebAddress(Join(where, "URL"), p.URL, false);
    p.Locked = ReadBool(e, where, "Locked", false);
    c.catalogue.push_back(std::move(p));
  }

  // Optional, unlike the catalogue: an absent or empty list simply leaves no promoted games.
  if (const json* more = Member(root, "", "MoreGames", false)) {
    if (!more->is_array()) Fail("MoreGames", "must be a list");
    if (more->size() > kMaxMoreGames)
      Fail("MoreGames[" + std::to_string(kMaxMoreGames) + "]",
           "too many games: an edition may promote at most " + std::to_string(kMaxMoreGames));
    for (size_t i = 0; i < more->size(); ++i) {
      const std::string where = "MoreGames[" + std::to_string(i) + "]";
      const json& e = (*more)[i];
      if (!e.is_object()) Fail(where, "must be an object");
      MoreGameEntry g;
      g.Icon = ReadAssetPath(e, where, "Icon", folder, false, check);
      g.GameName = ReadString(e, where, "GameName", true);
      g.GameURL = ReadString(e, where, "GameURL", true);
      CheckWebAddress(Join(where, "GameURL"), g.GameURL, false);
      c.moreGames.push_back(std::move(g));
    }
  }

  const json& fade = ReadObject(root, "", "Fade", true);
  // The only number that must be given: the fallback 0.5 is never used, since a missing Speed is
  // refused.
  c.FadeSpeed = ReadFloat(fade, "Fade", "Speed", 0.5f, 0.01f, 10, true);
  c.FadeColor = ReadColor(fade, "Fade", "Color", c.FadeColor);

  const json& canvas = ReadObject(root, "", "Canvas", false);
  c.ReferenceResolution =
      ReadFloats(canvas, "Canvas", "ReferenceResolution", c.ReferenceResolution, 2);
  // Far larger than any screen, the interface would shrink to nothing.
  if (!(c.ReferenceResolution.x >= 100 && c.ReferenceResolution.y >= 100 &&
        c.ReferenceResolution.x <= kMaxReference && c.ReferenceResolution.y <= kMaxReference))
    Fail("Canvas.ReferenceResolution", "must be between 100 x 100 and " +
                                           std::to_string(int(kMaxReference)) + " x " +
                                           std::to_string(int(kMaxReference)));

  // PaintColor falls back to the value set in PainterConfig, but the numbers below fall back to
  // the literals written here, which overwrite the struct's own. To change such a default, change
  // it in both places.
  const json& painter = ReadObject(root, "", "Painter", false);
  c.painter.PaintColor = ReadColor(painter, "Painter", "PaintColor", c.painter.PaintColor);
  c.painter.BrushSize = ReadFloat(painter, "Painter", "BrushSize", 24, 1, 200);
  c.painter.Hardness = ReadFloat(painter, "Painter", "Hardness", 10, 0, 1000);
  c.painter.tolerance = ReadFloat(painter, "Painter", "tolerance", 200, 0, 255);
  c.painter.mode = ReadInt(painter, "Painter", "mode", 0, 0, 3);
  c.painter.DrawMode = ReadInt(painter, "Painter", "DrawMode", 0, 0, 3);
  // The upper bound is the largest 32-bit int, so any mask without the sign bit is accepted.
  c.painter.paintLayerMask = ReadInt(painter, "Painter", "paintLayerMask", 1, 0, 0x7fffffff);

  const json& gallery = ReadObject(root, "", "Gallery", false);
  c.gallery.CellSize = ReadFloats(gallery, "Gallery", "CellSize", c.gallery.CellSize, 2);
  // A cell of no size is an empty gallery.
  if (!(c.gallery.CellSize.x >= 1 && c.gallery.CellSize.y >= 1 &&
        c.gallery.CellSize.x <= kMaxCell && c.gallery.CellSize.y <= kMaxCell))
    Fail("Gallery.CellSize", "must be between 1 and " + std::to_string(int(kMaxCell)));
  c.gallery.Spacing = ReadFloats(gallery, "Gallery", "Spacing", c.gallery.Spacing, 2);
  if (!(c.gallery.Spacing.x >= 0 && c.gallery.Spacing.y >= 0 && c.gallery.Spacing.x <= kMaxCell &&
        c.gallery.Spacing.y <= kMaxCell))
    Fail("Gallery.Spacing", "must be between 0 and " + std::to_string(int(kMaxCell)));
  c.gallery.PaddingLeft = ReadInt(gallery, "Gallery", "PaddingLeft", 20, 0, 2000);
  c.gallery.PaddingRight = ReadInt(gallery, "Gallery", "PaddingRight", 20, 0, 2000);
  c.gallery.PaddingTop = ReadInt(gallery, "Gallery", "PaddingTop", 20, 0, 2000);
  c.gallery.PaddingBottom = ReadInt(gallery, "Gallery", "PaddingBottom", 20, 0, 2000);
  c.gallery.Columns = ReadInt(gallery, "Gallery", "Columns", 3, 1, 12);

  const json& snap = ReadObject(root, "", "Snap", false);
  c.snap.VelocityThreshold = ReadFloat(snap, "Snap", "VelocityThreshold", 200, 0, 1e6f);
  c.snap.Duration = ReadFloat(snap, "Snap", "Duration", 0.3f, 0, 10);
  c.snap.Easing = ReadString(snap, "Snap", "Easing", false, "OutQuad");
  c.snap.outOfBoundsThreshold = ReadFloat(snap, "Snap", "outOfBoundsThreshold", 100, 0, 1e5f);
  c.snap.DecelerationRate = ReadFloat(snap, "Snap", "DecelerationRate", 0.135f, 0, 1);

  const json& fw = ReadObject(root, "", "Fireworks", false);
  c.fireworks.Speed = ReadFloat(fw, "Fireworks", "Speed", 0.015f, 0.001f, 60);
  c.fireworks.Scale = ReadFloat(fw, "Fireworks", "Scale", 0.33f, 0, 10);
  c.fireworks.Offset = ReadInt(fw, "Fireworks", "Offset", 0, 0, 10000);
  c.fireworks.Size = ReadFloat(fw, "Fireworks", "Size", 0.3f, 0.001f, 10);

  // Thrown directly and not through Fail, because the message already begins with "Edition." and
  // the key.
  if (std::string why; !ReadEditionOptions(root, c.edition, why)) throw ConfigError{why};
  return c;
}
}  // namespace

std::string GameConfig::StorePageUrl() const {
  std::string url = StoreUrlForm;
  // Replaces the first "{id}" only, just as StoreFormProblem does when it checks the form.
  if (auto pos = url.find("{id}"); pos != std::string::npos) url.replace(pos, 4, ApplicationId);
  return url;
}

namespace {
// Reads a file of at most kMaxConfigBytes into `text`; false with the reason otherwise.
bool ReadBounded(const fs::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // Read with a bound, so that an endless file (a device, a pipe) cannot take all memory; a
  // piece at a time, so that a small file costs only its size.
  text.clear();
  char piece[1 << 16];
  // The limit itself is allowed: after 64 full pieces the text is exactly 4 MB and the loop reads
  // once more, and one further byte makes the file too large. The text therefore never grows past
  // the limit by more than one piece.
  while (text.size() <= static_cast<size_t>(kMaxConfigBytes) && in) {
    in.read(piece, sizeof piece);
    // The last read usually comes up short and sets the fail state, yet its bytes count; gcount
    // tells how many arrived.
    text.append(piece, static_cast<size_t>(in.gcount()));
  }
  if (text.size() > static_cast<size_t>(kMaxConfigBytes)) {
    error = file.string() + ": larger than " + std::to_string(kMaxConfigBytes >> 20) +
            " MB, not a configuration";
    return false;
  }
  return true;
}

// An edition that names "Extends" is that configuration (a file in the same folder) with the
// edition's entries laid over it: objects merge key by key, anything else replaces (a JSON
// merge patch). One level only, so a file cannot extend itself round a circle.
void ApplyExtends(json& root, const fs::path& folder) {
  // A root that is not an object is left alone here, so that Parse reports it.
  if (!root.is_object() || !root.contains("Extends")) return;
  const json& name = root["Extends"];
  if (!name.is_string()) Fail("Extends", "must be the name of a configuration file");
  const fs::path base = name.get<std::string>();
  // "." and ".." have no parent path, so the first test alone would let them through. Keeping the
  // base in the same folder also means that relative art paths in both files start from one place.
  if (base.empty() || base.has_parent_path() || base.filename() == "." || base.filename() == "..")
    Fail("Extends", "must name a file in the same folder, without a path");
  std::string text, error;
  if (!ReadBounded(folder / base, text, error)) Fail("Extends", error);
  json merged = json::parse(text, nullptr, false);
  if (merged.is_discarded() || !merged.is_object())
    Fail("Extends", base.string() + " is not a configuration");
  if (merged.contains("Extends"))
    Fail("Extends", base.string() + " extends another configuration; only one level is allowed");
  // Removed first so that it is not merged into the result. `name` refers into `root` and is dead
  // from here on.
  root.erase("Extends");
  // The base is patched with the edition, so the edition wins. With a base Snap of Duration 0.3
  // and Easing "OutQuad", an edition giving only Duration 0.5 keeps the easing; a Catalogue of its
  // own replaces the base's list whole. A null removes the base's key, which then counts as
  // missing.
  merged.merge_patch(root);
  root = std::move(merged);
}
}  // namespace

// Either `config` is set or `error` is, never both: the configuration is assigned only once Parse
// has returned. ConfigError and the JSON library's exceptions become messages; other kinds pass on
// to the caller.
ConfigResult ParseGameConfig(const std::string& text, const fs::path& folder, ArtCheck check) {
  ConfigResult r;
  // Without exceptions: bad syntax gives a discarded value, tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    r.error = "the file is not valid JSON";
    return r;
  }
  try {
    ApplyExtends(root, folder);
    r.config = Parse(root, folder, check);
  } catch (const ConfigError& e) {
    r.error = e.message;
  } catch (const json::exception& e) {
    r.error = std::string("malformed entry: ") + e.what();
  }
  return r;
}

ConfigResult LoadGameConfig(const fs::path& file, ArtCheck check) {
  std::string text, error;
  // This error already begins with the file's name, so it is returned without the prefix added
  // below.
  if (!ReadBounded(file, text, error)) return {std::nullopt, error};
  // Made absolute before the parent is taken: a bare "game.json" has an empty parent path. It also
  // makes the art paths absolute, so a later change of working directory does not affect them.
  ConfigResult r = ParseGameConfig(text, fs::absolute(file).parent_path(), check);
  if (r.config)
    r.config->file = fs::absolute(file);
  else
    r.error = file.string() + ": " + r.error;
  return r;
}
