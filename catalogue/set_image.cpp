/*
 * Turns presses on a gallery tile into events for the scene. LoadImage and Unlock set the lock and
 * ad flags together with their icons, and OnClick reads those flags to choose between announcing
 * the tile and opening its address. Update times a held press frame by frame and leaves its
 * outcome in heldLong_, which the click that follows uses up. A picture given to ShowLater waits
 * in later_ until Start, unless LoadImage clears it first.
 */
#include "catalogue/set_image.h"

#include <algorithm>
#include "platform/anim/animations.h"

#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite.h"
#include "platform/services/open_url.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

using engine::Animations;
using engine::SceneObject;

namespace {
// The tile's shakes: 0.3 s, strength 0.4, vibrato 10, randomness 90, fading out.
constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeStrength = 0.4f;
constexpr float kUnlockDelay = 0.2f;

void ShowIcon(engine::Image* icon, bool shown) {
  if (icon) icon->object().SetActive(shown);
}
}  // namespace

engine::ValueAnimation ShakeTileToRest(SceneObject* tile, float delay) {
  // The tile may be gone when the shake ends (0.5 s after Unlock: 0.2 delay, 0.3 shake), so the
  // callback holds a handle, not the pointer.
  return Animations::ShakeScale(tile, kShakeSeconds, kShakeStrength)
      .SetDelay(delay)
      .OnComplete([handle = engine::ObjectHandle(tile)] {
        if (SceneObject* t = handle.get()) t->SetLocalScale({1, 1, 1});
      });
}

SetImage* TileOf(const engine::Image* picture) {
  if (!picture) return nullptr;
  SceneObject* frame = picture->object().parent();
  SceneObject* root = frame ? frame->parent() : nullptr;
  return root ? root->GetComponent<SetImage>() : nullptr;
}

void SetImage::OnClick() {
  if (heldLong_) {
    heldLong_ = false;
    return;
  }
  // The lock comes first: a locked ad tile behaves as locked.
  if (Locked) {
    onChoice.Invoke({image, ID, true});
    engine::Log("Image Locked");
    return;
  }
  if (!Ad) {
    onChoice.Invoke({image, ID, false});
    return;
  }
  // An ad tile leaves the selection alone; a refused address is logged by OpenURL.
  engine::OpenURL(URL);
}

void SetImage::LoadImage(std::shared_ptr<engine::SpriteImage> _sprite, bool isAd, bool isLocked,
                         const std::string& URlGame) {
  later_ = nullptr;
  if (image) image->sprite = std::move(_sprite);
  // Both icons go first, so a reused tile keeps none from its last picture; a locked ad tile shows
  // both.
  ShowIcon(AdIcon, false);
  ShowIcon(LockedIcon, false);
  Locked = isLocked;
  Ad = isAd;
  if (isAd) {
    ShowIcon(AdIcon, true);
    URL = URlGame;
  }
  if (isLocked) ShowIcon(LockedIcon, true);
}

void SetImage::ShowHint(bool shown) {
  ShowIcon(Hint, shown);
}

void SetImage::ShowReplayMark(bool shown) {
  if (ReplayMark) ReplayMark->SetActive(shown);
}

void SetImage::OnReplayClick() {
  // A locked picture or an ad tile shows no mark; should one be tapped, it is a plain tap.
  if (Locked || Ad) return OnClick();
  onChoice.Invoke({image, ID, false, true});
}

void SetImage::ShowLater(std::function<std::shared_ptr<engine::SpriteImage>()> picture) {
  later_ = std::move(picture);
}

void SetImage::Start() {
  if (!later_) return;
  const auto make = std::move(later_);
  // Emptied before the call, since a moved-from std::function need not test as empty.
  later_ = nullptr;
  if (std::shared_ptr<engine::SpriteImage> picture = make(); picture && image)
    image->sprite = std::move(picture);
}

void SetImage::Update() {
  if (!Deletable) return;
  auto* button = object().GetComponent<engine::Button>();
  const bool pressed = button && button->isPressed();
  if (!pressed) {
    holding_ = false;
    return;
  }
  engine::FrameDemand::Request();
  if (!holding_) {
    // A new press: whatever the last one did is done.
    holding_ = true;
    // A long press whose lift brought no click leaves this set, and it would swallow the next tap.
    heldLong_ = false;
    heldSeconds_ = 0;
    pressedAt_ = engine::Input::position();
    return;
  }
  if (heldLong_) return;
  // A finger that moves (scrolling the gallery) is no long press.
  const engine::Vec2 moved = engine::Input::position() - pressedAt_;
  // At 400 dpi this allows 48 pixels; the floor of 8 serves screens below about 67 dpi, or a dpi
  // of 0.
  const float slop = std::max(8.0f, engine::Screen::dpi * 0.12f);  // some 3 mm
  if (moved.x * moved.x + moved.y * moved.y > slop * slop) {
    // So far below zero that frame times cannot bring it back: the press stays cancelled even if
    // the finger returns to its start.
    heldSeconds_ = -1e9f;
    return;
  }
  heldSeconds_ += engine::Time::unscaledDeltaTime;
  // The small allowance keeps rounding in the summed frame times from costing an extra frame.
  if (heldSeconds_ + 1e-4f >= LongPressSeconds) {
    // Set before the handlers run; it also limits the event to one per press.
    heldLong_ = true;
    onLongPress.Invoke({image, ID, Locked});
  }
}

void SetImage::Unlock() {
  ShowIcon(AdIcon, false);
  ShowIcon(LockedIcon, false);
  Locked = false;
  Ad = false;
  ShakeTileToRest(&object(), kUnlockDelay);
}

// The press state and later_ are left out, being of use only while the tile runs.
void SetImage::Reflect(engine::FieldVisitor& v) {
  v.Field("ID", ID);
  v.Ref("image", image);
  v.Field("Locked", Locked);
  v.Ref("LockedIcon", LockedIcon);
  v.Field("Ad", Ad);
  v.Ref("AdIcon", AdIcon);
  v.Field("URL", URL);
  v.Ref("Hint", Hint);
  v.Field("Deletable", Deletable);
  v.Field("LongPressSeconds", LongPressSeconds);
  v.Ref("ReplayMark", ReplayMark);
  onChoice.Reflect(v, "onChoice");
  onLongPress.Reflect(v, "onLongPress");
}
