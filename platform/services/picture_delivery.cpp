// How a picture reaches the game, the same on every platform: it is decoded (a file) or
// handed over (the page's input) and delivered to the handler, or kept until one is set.
#include "platform/services/picture_source.h"

#include <vector>

#include "platform/core/frame_demand.h"
#include "platform/core/log.h"
#include "platform/imaging/image_decode.h"

namespace engine::picture_source {
namespace {
std::function<void(Picked)>& Handler() {
  static std::function<void(Picked)> handler;
  return handler;
}
std::vector<Picked>& Waiting() {
  static std::vector<Picked> waiting;
  return waiting;
}
}  // namespace

void SetHandler(std::function<void(Picked)> handler) {
  Handler() = std::move(handler);
  if (!Handler()) return;
  std::vector<Picked> waiting = std::move(Waiting());
  Waiting().clear();
  for (Picked& p : waiting) Handler()(std::move(p));
}

void Deliver(Picked picked) {
  // It arrives between frames (a drop, the page's callback): the screen shows its answer.
  FrameDemand::Request();
  if (!picked.error.empty()) Log("Picture: " + picked.name + " refused: " + picked.error);
  if (Handler())
    Handler()(std::move(picked));
  else
    Waiting().push_back(std::move(picked));
}

Picked FromFile(const std::filesystem::path& file) {
  ImageDecodeResult decoded = DecodeImageFile(file);
  return {std::move(decoded.texture), std::move(decoded.error), file.filename().string()};
}

}  // namespace engine::picture_source
