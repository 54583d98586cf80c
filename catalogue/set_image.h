// SetImage: the component on each gallery tile. It shows the tile's picture with its lock and
// ad icons and decides what a tap does: an ad tile opens its web address, any other tile
// announces its choice (the scene binds it: a locked picture offers the watch-a-video panel,
// a plain picture opens the painting screen behind an interstitial).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/value_animation.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/ui/ui_event.h"

namespace engine {
class Image;
class SceneObject;
struct SpriteImage;
}  // namespace engine

// A tap on a picture's tile: the picture widget, its catalogue index and whether it is locked.
struct TileChoice {
  engine::Image* image = nullptr;
  int32_t id = 0;
  bool locked = false;
  bool replay = false;  // the tap was on the tile's ReplayMark: the picture opens and replays
};

class SetImage : public engine::Cloneable<SetImage> {
public:
  int32_t ID = 0;                  // the picture's catalogue index
  engine::Image* image = nullptr;  // the picture, two levels below the tile's root
  bool Locked = false;
  engine::Image* LockedIcon = nullptr;  // shown while Locked
  bool Ad = false;                      // the tile links to another game
  engine::Image* AdIcon = nullptr;      // shown while Ad
  std::string URL;                      // what an ad tile opens
  // The blank page's pencil over its white page, shown while it holds no painting (only the
  // tiles of an edition with the blank page have one).
  engine::Image* Hint = nullptr;
  // The play mark of an edition with Replay, shown while the picture has a record to play.
  engine::SceneObject* ReplayMark = nullptr;
  // A tap on a picture that is locked, or plain (not an ad tile).
  engine::UiEvent<const TileChoice&> onChoice;
  // A page made from a photo: a finger held still on its tile for LongPressSeconds asks for
  // its deletion (onLongPress) instead of opening it; the lift that follows is no tap.
  bool Deletable = false;
  float LongPressSeconds = 0.8f;
  engine::UiEvent<const TileChoice&> onLongPress;

  // The tap: bound to the tile's button.
  void OnClick();
  // Shows the picture and sets the ad and lock state with their icons. URL changes only for
  // an ad tile, so a plain reload keeps the address it had.
  void LoadImage(std::shared_ptr<engine::SpriteImage> _sprite, bool isAd, bool isLocked,
                 const std::string& URlGame);
  // Shows or hides the blank page's pencil, where the tile has one.
  void ShowHint(bool shown);
  // Shows or hides the play mark, where the tile has one; a tap on it (OnReplayClick) chooses
  // the picture as a tap on the tile does, asking for its replay too.
  void ShowReplayMark(bool shown);
  void OnReplayClick();
  // Clears lock and ad state and shakes the tile, which comes to rest at scale 1.
  void Unlock();
  // A picture to show instead of the one loaded, made once, when the tile is first shown (its
  // Start): the gallery reads the saved paintings only when it opens. A later LoadImage drops
  // it, its picture being the newer; so does a null answer, the loaded picture staying.
  void ShowLater(std::function<std::shared_ptr<engine::SpriteImage>()> picture);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;
  // Times a held press on a deletable tile.
  void Update() override;

private:
  std::function<std::shared_ptr<engine::SpriteImage>()> later_;
  bool holding_ = false;
  bool heldLong_ = false;  // the press being lifted fired onLongPress: its click opens nothing
  float heldSeconds_ = 0;
  engine::Vec2 pressedAt_;
};

// The tile whose picture widget this is: the SetImage on the picture's parent's parent, or
// nullptr when the picture is not placed that way.
SetImage* TileOf(const engine::Image* picture);

// A tile's shake (0.3 s, strength 0.4, fading out) after `delay` seconds; the tile comes to
// rest at scale 1, whatever scale the shake started from.
engine::ValueAnimation ShakeTileToRest(engine::SceneObject* tile, float delay = 0);
