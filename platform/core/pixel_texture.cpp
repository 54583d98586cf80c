/*
 * Holds an image whose pixels may be absent from memory and are brought back on demand by a stored
 * source function. Reads go through Restore, which refills pixels_ even on a const texture.
 * Partial writes go through Own, which refills and then forgets the source, so that a later
 * DropPixels keeps the edited data. Edits leave the version alone, so the caller ends a batch of
 * them with Apply.
 */
#include "platform/core/pixel_texture.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/log.h"

namespace engine {
namespace {
bool ValidSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= PixelTexture::kMaxSide &&
         height <= PixelTexture::kMaxSide;
}
}  // namespace

namespace {
PixelTexture::ReleaseHook& Hook() {
  static PixelTexture::ReleaseHook hook = nullptr;
  return hook;
}
}  // namespace

// The counter is atomic because textures may be made on several threads; no two calls get the same
// number, and the first is 1.
uint64_t PixelTexture::NextVersion() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void PixelTexture::DropPixels() const {
  // Without a source these pixels are the sole copy, so they stay.
  if (!source_ || pixels_.empty()) return;
  std::vector<Color8>().swap(pixels_);  // the memory itself goes, not just the size
}

void PixelTexture::Restore() const {
  if (!pixels_.empty() || empty()) return;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // An answer of the wrong length counts as a failure, because GetPixel indexes by width_ and
  // height_ with no further check: a 4 x 2 texture accepts exactly 8 colours.
  std::optional<std::vector<Color8>> back = source_ ? source_() : std::nullopt;
  if (back && back->size() == count) {
    pixels_ = std::move(*back);
    return;
  }
  Log("PixelTexture " + name_ + ": its pixels could not be brought back; it reads transparent");
  pixels_.assign(count, Color8(0, 0, 0, 0));
  const_cast<PixelTexture*>(this)->source_ = nullptr;  // now these are its pixels
}

// Stores the size and the source without calling the source. The old pixels are freed, so
// hasPixels() turns false for a non-empty size and the next Restore does the work.
bool PixelTexture::SetPixelsLater(int width, int height, PixelSource source) {
  if (!ValidSize(width, height)) return false;
  if (width == 0 || height == 0) width = height = 0;
  width_ = width;
  height_ = height;
  std::vector<Color8>().swap(pixels_);
  source_ = std::move(source);
  Apply();
  return true;
}

std::vector<Color8> PixelTexture::TakePixels() && {
  // Must come before source_ is cleared below, or dropped pixels would be lost.
  Restore();
  std::vector<Color8> out = std::move(pixels_);
  pixels_ = {};
  width_ = height_ = 0;
  source_ = nullptr;
  Apply();
  return out;
}

void PixelTexture::RestoreAll(std::span<const PixelTexture* const> textures) {
  // Duplicates are left out, since two threads restoring the same texture would both write its
  // pixels_.
  std::vector<const PixelTexture*> missing;
  for (const PixelTexture* t : textures)
    if (t && !t->hasPixels() && std::find(missing.begin(), missing.end(), t) == missing.end())
      missing.push_back(t);
  // Threads claim the next index from this shared counter, so one that finishes a small picture
  // moves on while another is still busy with a large one.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < missing.size(); i = next++) missing[i]->Restore();
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  work();
#else
  // A few threads: the files are few and of unequal sizes, and a phone has few fast cores.
  const size_t threads =
      std::min<size_t>({missing.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
  // The calling thread works too, hence the loop from 1: 3 missing textures on 8 cores give min(3,
  // 8, 4) = 3 threads, two of them helpers. With nothing missing no helper starts.
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
#endif
}

void PixelTexture::Own() {
  Restore();
  source_ = nullptr;
}

PixelTexture::PixelTexture(int width, int height, std::string name) : name_(std::move(name)) {
  Reinitialize(width, height);
}

PixelTexture::~PixelTexture() {
  if (ReleaseHook hook = Hook()) hook(*this);
}

void PixelTexture::SetReleaseHook(ReleaseHook hook) {
  Hook() = hook;
}

bool PixelTexture::Reinitialize(int width, int height) {
  if (!ValidSize(width, height)) return false;
  source_ = nullptr;
  // A zero side makes the whole texture empty, so both sides read as zero.
  if (width == 0 || height == 0) width = height = 0;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color8(0, 0, 0, 0));
  return true;
}

// For size 4, Repeat maps 5 to 1 and -1 to 3 (the remainder is -1, then 4 is added); Clamp maps
// them to 3 and 0.
int PixelTexture::Wrap(int v, int size) const {
  if (wrap_ == WrapMode::Repeat) {
    int m = v % size;
    return m < 0 ? m + size : m;
  }
  return std::clamp(v, 0, size - 1);
}

Color8 PixelTexture::GetPixel(int x, int y) const {
  if (empty()) return Color8(0, 0, 0, 0);
  Restore();
  if (!Contains(x, y)) {
    x = Wrap(x, width_);
    y = Wrap(y, height_);
  }
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void PixelTexture::SetPixel(int x, int y, Color8 c) {
  // Checked before Own, so an ignored write neither runs the source nor ends the drawn-only state.
  if (!Contains(x, y)) return;
  Own();
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void PixelTexture::Fill(Color8 c) {
  Own();
  std::fill(pixels_.begin(), pixels_.end(), c);
}

std::span<Color8> PixelTexture::pixels() {
  Own();
  return pixels_;
}

std::span<const Color8> PixelTexture::pixels() const {
  Restore();
  return pixels_;
}

std::span<uint8_t> PixelTexture::bytes() {
  Own();
  return {reinterpret_cast<uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color8)};
}

std::span<const uint8_t> PixelTexture::bytes() const {
  Restore();
  return {reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color8)};
}

std::vector<ColorF> PixelTexture::GetPixelsF() const {
  Restore();
  std::vector<ColorF> out(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), out.begin(),
                 [](Color8 c) { return c.ToColorF(); });
  return out;
}

bool PixelTexture::SetPixels(std::span<const Color8> colors) {
  if (colors.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
  source_ = nullptr;  // every pixel is given: nothing to bring back first
  pixels_.assign(colors.begin(), colors.end());
  return true;
}

bool PixelTexture::SetPixels(std::span<const ColorF> colors) {
  if (colors.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
  source_ = nullptr;
  pixels_.resize(colors.size());
  std::transform(colors.begin(), colors.end(), pixels_.begin(),
                 [](ColorF c) { return c.ToColor8(); });
  return true;
}

}  // namespace engine
