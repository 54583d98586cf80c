// PixelTexture: a CPU-side RGBA8 image with the sampling settings the GPU copy will use.
// Pixels are row-major, index y * width + x, row 0 at the BOTTOM of the picture. The GPU layer
// uploads a texture when version() has changed since its last upload; Apply() gives it a new
// one. Versions are unique across all textures, so a copy or move carries its pixels' version
// and never matches another texture's.
//
// Drawn-only textures: interface art and pictures are never read on the CPU once uploaded, so
// SetPixelSource lets the GPU layer free their CPU pixels after each upload (DropPixels). The
// source puts the very same pixels back (it decodes the file again) whenever they are needed:
// a read here, or a fresh GPU copy after the copies were dropped. A write (SetPixel, Fill,
// SetPixels, Reinitialize, the mutable pixels() or bytes()) makes it an ordinary texture again,
// since the source would no longer give its pixels back.
//
// Limits: each side is at most kMaxSide pixels; a request for more (or a negative side) is
// refused and leaves the texture unchanged. Out-of-range reads follow the wrap mode (Clamp gives
// the nearest edge pixel, Repeat wraps around); an empty texture reads transparent black.
// Out-of-range writes are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class PixelTexture {
public:
  static constexpr int kMaxSide = 16384;

  PixelTexture() = default;
  // A width x height texture of transparent black; an invalid size gives an empty texture.
  PixelTexture(int width, int height, std::string name = {});
  PixelTexture(const PixelTexture&) = default;
  PixelTexture(PixelTexture&&) = default;
  PixelTexture& operator=(const PixelTexture&) = default;
  PixelTexture& operator=(PixelTexture&&) = default;
  // Tells the release hook, so that a GPU copy never outlives its texture.
  ~PixelTexture();

  // Called with each texture as it is destroyed; the GPU layer installs one that frees the
  // texture's GPU copy. Null (the default) when nothing keeps copies.
  using ReleaseHook = void (*)(const PixelTexture&);
  static void SetReleaseHook(ReleaseHook hook);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode) { wrap_ = mode; }

  // New size, every pixel transparent black. Refused (false, nothing changes) when a side is
  // negative or above kMaxSide.
  bool Reinitialize(int width, int height);

  Color8 GetPixel(int x, int y) const;
  ColorF GetPixelF(int x, int y) const { return GetPixel(x, y).ToColorF(); }
  void SetPixel(int x, int y, Color8 c);
  void SetPixel(int x, int y, ColorF c) { SetPixel(x, y, c.ToColor8()); }

  void Fill(Color8 c);
  void Fill(ColorF c) { Fill(c.ToColor8()); }

  // Whole-image access. The Set forms need exactly width * height colours and refuse anything
  // else (false, nothing changes).
  std::span<Color8> pixels();
  std::span<const Color8> pixels() const;
  std::span<uint8_t> bytes();
  std::span<const uint8_t> bytes() const;
  std::vector<ColorF> GetPixelsF() const;
  bool SetPixels(std::span<const Color8> colors);
  bool SetPixels(std::span<const ColorF> colors);

  // Marks the pixels as changed so that the GPU copy is refreshed.
  void Apply() { version_ = NextVersion(); }
  uint64_t version() const { return version_; }

  // The pixels again, width * height of them in the usual order, or nothing when they cannot
  // be had any more (a file gone): the texture then reads transparent black, with a log line.
  using PixelSource = std::function<std::optional<std::vector<Color8>>()>;
  // Marks a texture as drawn only; its current pixels must be what source gives back.
  void SetPixelSource(PixelSource source) { source_ = std::move(source); }
  // Makes this a drawn-only texture of width x height whose pixels are not made until they
  // are first needed (its first upload, for art that is only drawn): a file known by its
  // header is decoded when it is first shown, and never if it is not. Refused (false, nothing
  // changes) for a size Reinitialize refuses.
  bool SetPixelsLater(int width, int height, PixelSource source);
  // Hands the pixels over (brought back first if they were dropped), leaving the texture
  // empty: a decoded picture moves into a source's answer without a copy.
  std::vector<Color8> TakePixels() &&;
  // Brings back the pixels of several drawn-only textures side by side, on a few threads (one
  // where the build has none): art about to be shown is decoded at once rather than one file
  // after another inside a frame. Nothing else may use the textures until it returns, and
  // their sources must be safe to run on another thread (decoding a file is).
  static void RestoreAll(std::span<const PixelTexture* const> textures);
  bool drawnOnly() const { return static_cast<bool>(source_); }
  // Whether the CPU pixels are in memory now (false only for a drawn-only texture whose
  // pixels were dropped).
  bool hasPixels() const { return empty() || !pixels_.empty(); }
  // Frees the CPU pixels of a drawn-only texture (nothing for any other). This changes nothing
  // a caller can see: any read brings them back from the source.
  void DropPixels() const;

private:
  static uint64_t NextVersion();
  // Maps a coordinate into [0, size) by the wrap mode; size must be positive.
  int Wrap(int v, int size) const;
  // Brings back dropped pixels before a read.
  void Restore() const;
  // Before a write: the pixels are back and the texture is an ordinary one.
  void Own();

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<Color8> pixels_;  // empty while dropped (drawn-only textures)
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  uint64_t version_ = NextVersion();
  PixelSource source_;
};

static_assert(sizeof(Color8) == 4, "pixels are handed out as tightly packed RGBA bytes");

}  // namespace engine
