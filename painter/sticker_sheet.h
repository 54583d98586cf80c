// StickerSheet: the stickers the painting screen offers, in tray order (a sticker's number is
// its place here, the same wherever it is used), and their pictures at the sizes they are
// drawn: a stamp at its canvas size, the finger's preview and the tray at their screen sizes.
// Each sticker draws itself through a source the scene gives (an SVG rasterised at exactly the
// size asked, or a fixed picture where SVG cannot be drawn); the last few pictures are kept.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"

class StickerSheet {
public:
  // Draws a sticker `side` pixels across (a square, the art fitted whole and centred on a
  // transparent ground); none when it cannot be drawn.
  using Source = std::function<std::optional<engine::PixelTexture>(int side)>;

  void Add(std::string name, Source source);
  int size() const { return static_cast<int>(stickers_.size()); }
  bool Has(int sticker) const { return sticker >= 0 && sticker < size(); }
  // The sticker's name ("" for a number the sheet does not have).
  const std::string& Name(int sticker) const;

  // The sticker drawn `side` pixels across (at least 1, at most kMaxSide), or null for a
  // number the sheet does not have or a source that fails. The picture stays valid while the
  // caller holds it; the sheet keeps the kKept most recently asked.
  std::shared_ptr<const engine::PixelTexture> Picture(int sticker, int side);

  static constexpr int kMaxSide = 2048;
  static constexpr size_t kKept = 8;

private:
  struct Sticker {
    std::string name;
    Source source;
  };
  struct Drawn {
    int sticker, side;
    std::shared_ptr<const engine::PixelTexture> picture;
  };
  std::vector<Sticker> stickers_;
  std::vector<Drawn> drawn_;  // most recently asked last
};
