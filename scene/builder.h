// The scene builder's shared state and small helpers. Each screen or concern is built by the
// member functions in its own file (build_*.cpp); BuildGameScene calls them in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/scene.h"
#include "scene/scene_assets.h"
#include "scene/ui_factory.h"

class AdManager;
struct ColoringImage;
class GameManager;
class ImageManager;
class Painter;
class SoundManager;

struct Builder {
  // The smallest side of anything a child presses, in canvas units: 10 mm on a 5-inch
  // 1080 x 1920 phone, the densest screen a phone layout meets at one unit per pixel (a
  // 6.5-inch 1080 x 2340 one needs 157 units, a 6-inch one 169). The canvases turn with a
  // landscape screen, so it holds held either way.
  static constexpr float kTouchTarget = 176;
  static constexpr float kCorner = kTouchTarget;  // corner buttons
  // The toolbars' bars: opaque, so the renderer draws them without blending and nothing under
  // them. The colour is the one the earlier 95 % bar showed over the screen's paper colour.
  static constexpr engine::ColorF kToolbarColor{1, 238 / 255.f, 193 / 255.f, 1};
  // The close button in a dialog's top-right corner.
  static ui::Place DialogClose() { return ui::At({1, 1}, {20, 20}, {kTouchTarget, kTouchTarget}); }

  engine::Scene& scene;
  SceneAssets& assets;
  GameManager* gm = nullptr;      // set by Managers(); every screen binds its buttons to it
  AdManager* ads = nullptr;       // set by Advertising()
  SoundManager* sound = nullptr;  // set by Managers()
  Painter* painter = nullptr;     // set by PaintingScreen()

  // --- helpers (builder.cpp) ---
  engine::Button& Button(const std::string& name, engine::SceneObject* parent,
                         const ui::Place& place, const std::string& art);
  // Marks the control that closes or leaves its screen or panel: the system's back key
  // presses it (engine::BackAction). Returns the same button.
  static engine::Button& OnBackKey(engine::Button& button);
  // Gives o a placement of its own on a landscape screen (wider than tall); the placement it
  // was built with stays its portrait one. The interface follows the screen's shape from then
  // on (engine::OrientedPlace), starting now.
  static void Landscape(engine::SceneObject* o, const ui::Place& landscape);
  // The bottom banner's height in canvas units with this screen held portrait or landscape.
  float BannerUnits(bool landscape) const;
  // A root (or nested) interface canvas sized to the configured reference height, turned with
  // a landscape screen.
  engine::SceneObject* Canvas(const std::string& name, int order,
                              engine::SceneObject* parent = nullptr);
  // A full-screen panel: a dim backdrop that catches every tap, and its dialog as first child
  // (the panels' animations move child 0). Built hidden.
  engine::SceneObject* Panel(const std::string& name, engine::SceneObject* parent,
                             const ui::Place& dialogPlace);
  // A full-width toolbar along the parent's top (edgeY 1) or bottom (edgeY 0) edge, with a
  // coloured bar named barName filling it. Its buttons and strips go under the returned object.
  engine::SceneObject* Toolbar(const std::string& name, const std::string& barName,
                               engine::SceneObject* parent, float edgeY, float height);
  // The clips "<stem>0", "<stem>1", ... up to the first number without a file; a file that
  // does not load is skipped.
  std::vector<std::shared_ptr<engine::SoundClip>> NumberedSounds(const std::string& stem);

  // --- managers and sounds (build_managers.cpp) ---
  void Cameras();
  void Managers();
  void Catalogue(ImageManager& images);
  // The blank page's record: a white page for its tile and, at canvas size, for its line art.
  ColoringImage BlankPage() const;
  void Sounds(SoundManager& sound);

  // --- home and gallery (build_home.cpp) ---
  engine::SceneObject* Home(engine::SceneObject* canvas);
  void Gallery(engine::SceneObject* mainParent);
  // The pages made from photos (the edition's OwnPictures, build_own_pictures.cpp): the "+"
  // tile's template under the gallery, the panel of messages, the tiles' long press.
  void OwnPictures(engine::SceneObject* gallery);

  // --- panels (build_panels.cpp) ---
  void Panels(engine::SceneObject* canvas);
  void RateUsPanel(engine::SceneObject* canvas);
  void OptionsPanel(engine::SceneObject* canvas);
  void MoreGamePanel(engine::SceneObject* canvas);

  // --- advertising: the ad manager and its two panels (build_ads.cpp) ---
  void Advertising();
  // What the ad manager announces reaches the controller: the consent and watch-a-video
  // panels, the tap's feedback, the unlock, the watch button, the banner outside home.
  static void BindAds(AdManager& ads, GameManager& gm);
  void AdConsentPanel(engine::SceneObject* canvas);
  void WatchVideoPanel(engine::SceneObject* canvas);

  // --- painting screen (build_painting.cpp) ---
  void PaintingScreen();
  // The palette strip, `height` high along the top of the bottom toolbar, and the paint icons
  // of the tool buttons already under it (build_palette.cpp).
  void PaletteStrip(engine::SceneObject* bottomTools, float height);
  // The landscape tool block's width: two columns of tools, three with both the eraser and
  // stickers.
  float ToolBlockWidth() const;

  // --- stickers, an edition's extra (build_stickers.cpp) ---
  // The painter's sheet of stickers, its sticker pass and the preview a held one shows over
  // the drawing area.
  void StickerSheetFor(Painter& painter, engine::SceneObject* drawingArea);
  // The tray over the palette's object `palette` (its size upright and turned), shown while the
  // sticker tool is chosen.
  void StickerTrayOver(engine::SceneObject* palette, engine::Vec2 upright, engine::Vec2 turned);

  // With the edition's Replay: ReplayButton under the top toolbar and the curtain that stops a
  // replay (build_replay.cpp).
  void ReplayControls(engine::SceneObject* top, engine::SceneObject* canvas);

  // --- the crayon box, the palette of editions with CrayonBox (build_crayon_box.cpp) ---
  // Its grid of 24 swatches: as many columns as fit across the screen held upright, as many
  // rows as fit up it turned (above the banner's space); each cell a swatch of 170 canvas units
  // (9.6 mm on the densest phone layout) and a gap.
  struct CrayonBoxShape {
    static constexpr float kPitch = 178;    // one cell
    static constexpr float kSwatch = 170;   // the swatch in it
    static constexpr float kEdge = 6;       // round the grid, to the toolbar's edges
    int columns = 6, rows = 4;              // upright
    int turnedColumns = 4, turnedRows = 6;  // turned
    // The grid with its edge, in canvas units.
    engine::Vec2 Size(bool landscape) const;
  };
  CrayonBoxShape CrayonBoxFit() const;
  // The box across the top of the bottom toolbar upright, turned in a block beside the tools
  // (the toolbar's right `toolsWidth` units); one grid per effect, bound to the painter as the
  // carousel is.
  void CrayonBoxPalette(engine::SceneObject* bottomTools, const CrayonBoxShape& shape,
                        float toolsWidth);

  // --- fireworks and glow (build_fireworks.cpp) ---
  void FireworksScreen();
  void GlowScreen();

  // --- the grown-ups' gate (build_parent_gate.cpp) ---
  void ParentGatePanel();

  // --- overlays (build_overlays.cpp) ---
  void DrawEffect();
  void Overlay();

private:
  // The inactive page the more-games row copies for each promoted game.
  engine::SceneObject* MoreGamePageTemplate(engine::SceneObject* parent);
  void PainterTopTools(engine::SceneObject* top);
  void PainterBottomTools(engine::SceneObject* bottom);
};
