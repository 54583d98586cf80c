// The edition's switches for the painting screen's extras, read from the "Edition" object of
// game.json. Extras that add a control (redo, the copy for the fridge, pinch zoom) are on
// unless an edition turns them off; those that change the book as designed (closing small gaps
// in outlines, help for small fingers, the grown-ups' gate, no promotion tiles, no banner,
// general ads only, an undoable Clear, the crayon box, the blank page, stickers, the fireworks
// hint, pages from photos, replay) are off, and the undo
// depth is the designed 4.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

struct EditionOptions {
  bool Redo = true;        // a Redo button beside Undo
  bool FridgeCopy = true;  // a control that saves the painting as a PNG picture file
  bool PinchZoom = true;   // two fingers zoom (1x to 4x) and pan the painting
  // The catalogue's "Ads" entries (tiles that open another game's page) get no tile in the
  // gallery; every other picture keeps its number.
  bool NoPromotionTiles = false;
  // No bottom banner advertisement: none is requested and no screen keeps room for one.
  bool NoBanner = false;
  // Breaks in outlines up to this many pixels are closed for the area lock and the bucket
  // fill (0: the outlines are read as drawn).
  int CloseGaps = 0;
  bool TouchHelp = false;   // a press on an outline paints the nearest region
  bool ParentGate = false;  // outside links, consent and the copy wait for a grown-up's task
  // Only non-personalised ads: the consent panel is a notice with one OK and every request asks
  // for non-personalised ads, so no control lets anyone allow personalised ones.
  bool GeneralAdsOnly = false;
  // How a locked picture opens: a rewarded video (as designed), not at all because no picture
  // is locked, or a grown-up's unlock through the gate (needs ParentGate).
  enum class LockMode { Video, Open, Gate };
  LockMode Locks = LockMode::Video;
  // Clear is one more undo step, and fires only once the finger has held ClearButton for a
  // second (a short tap clears nothing).
  bool UndoableClear = false;
  // An EraserButton among the tools: its stroke stays in the region it starts in, like the
  // brush's, and puts the line art's own pixels back there (paper, and the outline's edge).
  bool Eraser = false;
  // The bucket fills with glitter, animated glitter or a pattern: an effect chosen while the
  // bucket is the tool keeps the bucket, and the bucket chosen while an effect is on keeps it.
  bool EffectFills = false;
  // The palette is a box of 24 distinct crayons all on screen at once in a grid (the effects'
  // swatches too), instead of the strip of swatches that scrolls.
  bool CrayonBox = false;
  // A first gallery tile, BlankPageTile, of a white page without line art: the whole canvas
  // is one region, so the brush and the bucket reach all of it. Its painting is stored under a
  // key of its own, so every picture keeps its number.
  bool BlankPage = false;
  // A tray of stickers on the painting screen: a tap puts one on the painting at the finger,
  // the finger drags it while down, and it is kept with the painting and undone like a stroke.
  bool Stickers = false;
  // After a few seconds without a touch, the fireworks screen shows a ghost finger drawing a
  // dotted line that launches a small rocket.
  bool FireworksHint = false;
  // A "+" tile, AddPictureTile, at the gallery's end makes a colouring page from a photo or an
  // image file (through the gate, when it is on); the pages (at most 24) are kept in the store
  // like paintings, each with a tile of its own that a long press deletes.
  bool OwnPictures = false;
  // Each painting keeps a record of its presses, and a play button replays it from the bare
  // line art, quickly, without changing it.
  bool Replay = false;
  // How many presses undo walks back: 1 to kMaxUndoDepth (the book's own is 4).
  static constexpr int kMaxUndoDepth = 50;
  int UndoDepth = 4;
};

// Reads root["Edition"] (absent: the defaults above). On a bad entry returns false and sets
// `error` to "Edition.<key>: why".
bool ReadEditionOptions(const nlohmann::json& root, EditionOptions& out, std::string& error);
