// The painting screen's replay controls, with the edition's Replay: ReplayButton, shown while
// the picture has a record to play, and ReplayCurtain, a clear cover over the whole screen
// while a replay plays, so that a tap anywhere stops it and reaches no other control.
#include "app/game_manager.h"
#include "painter/painter.h"
#include "scene/builder.h"
#include "scene/palette_parts.h"

using engine::SceneObject;
using ui::At;

void Builder::ReplayControls(SceneObject* top, SceneObject* canvas) {
  if (!painter || !assets.config().edition.Replay) return;
  painter->ReplayEnabled = true;
  if (gm) gm->HasReplay = [](int id) { return Painter::HasRecordToPlay(id); };
  // A record names the glitter or pattern tile it painted with by its place in this list.
  for (const auto* names : {&palette_parts::kGlitters, &palette_parts::kPatterns})
    for (const auto& tile : palette_parts::Tiles(assets, *names))
      painter->ReplayTiles.push_back(tile && tile->texture ? engine::TextureRef(*tile->texture)
                                                           : engine::TextureRef());

  // Upright the top toolbar is full: the button hangs below its right end, over the picture's
  // corner, and slides away with the toolbar while a finger paints. Turned, it takes the
  // left column's third place.
  constexpr float kGap = 12;
  ui::Place hanging = At({1, 0}, {-24, -kGap}, {kTouchTarget, kTouchTarget});
  hanging.pivot = {1, 1};
  engine::Button& play = Button("ReplayButton", top, hanging, "button_replay");
  play.onClick.Bind(painter, [](Painter& p) { p.PlayReplay(); });
  Landscape(&play.object(),
            At({0, 1}, {kGap, -(3 * kGap + 2 * kTouchTarget)}, {kTouchTarget, kTouchTarget}));
  painter->onReplayReady.Bind(&play,
                              [](engine::Button& b, bool ready) { b.object().SetActive(ready); });
  play.object().SetActive(false);

  engine::Image& cover =
      ui::Image(scene, "ReplayCurtain", canvas, ui::Stretch(), nullptr, engine::ColorF::Clear());
  auto& stop = cover.object().AddComponent<engine::Button>();
  stop.onClick.Bind(painter, [](Painter& p) { p.StopReplay(); });
  painter->onReplaying.Bind(&stop, [](engine::Button& b, bool on) { b.object().SetActive(on); });
  cover.object().SetActive(false);
}
