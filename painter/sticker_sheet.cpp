/*
 * Keeps the stickers in the order they were added and turns a sticker number and a side into a
 * finished texture, running the sticker's source only when no kept picture matches both.
 */
#include "painter/sticker_sheet.h"

#include <algorithm>
#include <utility>

void StickerSheet::Add(std::string name, Source source) {
  stickers_.push_back({std::move(name), std::move(source)});
}

const std::string& StickerSheet::Name(int sticker) const {
  static const std::string none;
  return Has(sticker) ? stickers_[static_cast<size_t>(sticker)].name : none;
}

std::shared_ptr<const engine::PixelTexture> StickerSheet::Picture(int sticker, int side) {
  if (!Has(sticker)) return nullptr;
  side = std::clamp(side, 1, kMaxSide);
  const auto found = std::find_if(drawn_.begin(), drawn_.end(), [&](const Drawn& d) {
    return d.sticker == sticker && d.side == side;
  });
  if (found != drawn_.end()) {
    // Asked again: it becomes the most recent.
    Drawn kept = std::move(*found);
    // The entry is moved out first because erasing invalidates `found`; it then returns at the
    // back, the newest end.
    drawn_.erase(found);
    drawn_.push_back(std::move(kept));
    return drawn_.back().picture;
  }
  const Source& source = stickers_[static_cast<size_t>(sticker)].source;
  std::optional<engine::PixelTexture> picture = source ? source(side) : std::nullopt;
  // A failure is not kept, so the next request runs the source again.
  if (!picture || picture->empty()) return nullptr;
  picture->SetFilterMode(engine::FilterMode::Bilinear);
  picture->SetWrapMode(engine::WrapMode::Clamp);
  picture->Apply();
  auto shared = std::make_shared<const engine::PixelTexture>(std::move(*picture));
  // The front entry was asked for longest ago; a caller still holding that picture keeps it alive.
  if (drawn_.size() >= kKept) drawn_.erase(drawn_.begin());
  drawn_.push_back({sticker, side, shared});
  return shared;
}
