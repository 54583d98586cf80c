// Picture files handed in by a grown-up: read within a size, told apart by their first bytes,
// and decoded by the codec of their kind under the same limits.
#include "platform/imaging/image_decode.h"

#include <fstream>
#include <vector>

#include "platform/imaging/jpeg_decode.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_header.h"

namespace engine {
namespace image_decode {

std::string TooLarge(uint64_t width, uint64_t height, const ImageLimits& limits) {
  return "The picture is too large: " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels (at most " + std::to_string(limits.maxHeaderPixels >> 20) + " megapixels, and " +
         std::to_string(limits.maxSide) + " pixels a side).";
}

std::string Damaged(const std::string& why) {
  return "The picture is damaged and cannot be read (" + why + ").";
}

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool LooksLikePng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin());
}

ImageDecodeResult DecodePngPicture(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  // The header first, with no pixel limit, so that a huge picture is named as huge.
  PngLimits headerLimits{.maxWidth = UINT32_MAX, .maxHeight = UINT32_MAX};
  std::string error;
  // The header's sides are read by hand when ReadPngSize refuses them, to say how large.
  std::optional<PngSize> size = ReadPngSize(bytes, error, headerLimits);
  if (!size) {
    if (bytes.size() >= 24 && error.find("limit") != std::string::npos) {
      auto be = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
      };
      return {std::nullopt, image_decode::TooLarge(be(16), be(20), limits)};
    }
    if (error.find("no pixels") != std::string::npos)
      return {std::nullopt, image_decode::kNoPixels};
    return {std::nullopt, image_decode::Damaged(error)};
  }
  const uint64_t w = static_cast<uint64_t>(size->width), h = static_cast<uint64_t>(size->height);
  // A PNG has no reduced decode: it must fit the decoded limit as it is.
  if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxHeaderPixels ||
      w * h > limits.maxPngPixels)
    return {std::nullopt, image_decode::TooLarge(w, h, limits)};
  PngDecodeResult decoded = DecodePng(
      bytes,
      {.maxWidth = limits.maxSide, .maxHeight = limits.maxSide, .maxPixels = limits.maxPngPixels});
  if (!decoded.ok()) return {std::nullopt, image_decode::Damaged(decoded.error)};
  return {std::move(decoded.texture), {}};
}
}  // namespace
}  // namespace image_decode

ImageDecodeResult DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  if (bytes.empty()) return {std::nullopt, "The file is empty."};
  if (bytes.size() > limits.maxFileBytes)
    return {std::nullopt, "The file is too large (more than " +
                              std::to_string(limits.maxFileBytes >> 20) + " MB)."};
  if (image_decode::LooksLikeJpeg(bytes)) return image_decode::DecodeJpeg(bytes, limits);
  if (image_decode::LooksLikePng(bytes)) return image_decode::DecodePngPicture(bytes, limits);
  return {std::nullopt, "This file is not a picture the game can read (a JPEG or PNG photo)."};
}

ImageDecodeResult DecodeImageFile(const std::filesystem::path& file, const ImageLimits& limits) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status))
    return {std::nullopt, "There is no file " + file.string() + "."};
  if (!std::filesystem::is_regular_file(status))
    return {std::nullopt, file.string() + " is not a file."};
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return {std::nullopt, "The file " + file.string() + " cannot be read."};
  if (size > limits.maxFileBytes)
    return {std::nullopt, "The file is too large (more than " +
                              std::to_string(limits.maxFileBytes >> 20) + " MB)."};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return {std::nullopt, "The file " + file.string() + " cannot be read."};
  return DecodeImage(bytes, limits);
}

}  // namespace engine
