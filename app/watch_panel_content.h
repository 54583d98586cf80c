// WatchPanelContent: what the watch-a-video panel shows besides its buttons: the locked picture
// that the video would unlock, and a no-network sign while the video cannot come (no network,
// or its last load failed). It sits on the panel, so it runs only while the panel is open.
#pragma once

#include <memory>

#include "platform/core/component.h"

namespace engine {
class Image;
class SceneObject;
struct SpriteImage;
}  // namespace engine

class WatchPanelContent : public engine::Cloneable<WatchPanelContent> {
public:
  engine::Image* Preview = nullptr;              // the picture the video unlocks
  engine::SceneObject* NoNetworkSign = nullptr;  // shown while no video can be had

  // The picture of the tile that opened the panel; none hides the preview.
  void ShowPicture(std::shared_ptr<engine::SpriteImage> picture);
  // No video is loaded and none can come now: no network, or the last load failed.
  static bool VideoUnavailable();

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void Update() override;

private:
  void ShowSign();
  bool wasReachable_ = true;
};
