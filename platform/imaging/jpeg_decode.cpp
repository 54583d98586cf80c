// JPEG decoding through libjpeg-turbo. libjpeg reports a fatal error by calling error_exit,
// which here longjmps back to DecodeJpeg: every object with a destructor in that function is
// made before the setjmp, so the jump skips none. Its warnings go to the log, except a file
// that ends early, which libjpeg would fill with grey and which is refused as damaged. A photo
// comes out turned as its Exif orientation says (photo_orientation.h).
#include "platform/imaging/jpeg_decode.h"

#include "platform/imaging/photo_orientation.h"

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace engine::image_decode {
namespace {

// Beyond this many scans a progressive file is refused: each scan revisits every coefficient,
// so a file of many tiny scans would take minutes.
constexpr int kMaxScans = 256;
// libjpeg's own working memory (a progressive picture keeps every coefficient).
constexpr long kMaxWorkingMemory = 512L << 20;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  bool endedEarly = false;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // Warnings only (level -1); traces are ignored.
  if (level >= 0) return;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->endedEarly = true;
}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
    std::longjmp(err->jump, 1);
  }
}

// The largest of libjpeg's scales, n / 8, at which the picture has at most `most` pixels;
// 0 when even an eighth is too many.
int ScaleFor(uint64_t width, uint64_t height, uint64_t most) {
  for (int n = 8; n >= 1; --n) {
    const uint64_t w = (width * n + 7) / 8, h = (height * n + 7) / 8;
    if (w * h <= most) return n;
  }
  return 0;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

ImageDecodeResult DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits) {
  // Everything with a destructor, before the setjmp.
  ImageDecodeResult result;
  std::vector<uint8_t> row;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  if (setjmp(err.jump)) {
    const std::string why = err.message;
    jpeg_destroy_decompress(&cinfo);
    result.texture.reset();
    if (err.pub.msg_code == JERR_EMPTY_IMAGE || err.pub.msg_code == JERR_IMAGE_TOO_BIG)
      result.error = err.pub.msg_code == JERR_EMPTY_IMAGE ? kNoPixels : why;
    else
      result.error = Damaged(why);
    return result;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxWorkingMemory;
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // The Exif segment says how the camera was held.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  int orientation = 1;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && orientation == 1)
      orientation = photo_orientation::FromExif({m->data, m->data_length});

  const uint64_t w = cinfo.image_width, h = cinfo.image_height;
  if (w == 0 || h == 0) {
    jpeg_destroy_decompress(&cinfo);
    return {std::nullopt, kNoPixels};
  }
  const int scale = ScaleFor(w, h, limits.maxDecodedPixels);
  if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxHeaderPixels || scale == 0) {
    jpeg_destroy_decompress(&cinfo);
    return {std::nullopt, TooLarge(w, h, limits)};
  }
  cinfo.scale_num = static_cast<unsigned>(scale);
  cinfo.scale_denom = 8;
  // CMYK stays CMYK (libjpeg converts it to nothing else); everything else comes out as RGBA.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);

  const int outW = static_cast<int>(cinfo.output_width),
            outH = static_cast<int>(cinfo.output_height);
  result.texture.emplace(outW, outH, "photo");
  row.resize(static_cast<size_t>(outW) * 4);
  std::span<uint8_t> pixels = result.texture->bytes();
  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg gives the top row first; a texture's row 0 is its bottom.
    const int y = outH - 1 - static_cast<int>(cinfo.output_scanline);
    JSAMPROW out = row.data();
    if (jpeg_read_scanlines(&cinfo, &out, 1) != 1) break;
    uint8_t* dst = pixels.data() + static_cast<size_t>(y) * outW * 4;
    if (!cmyk) {
      std::copy(row.begin(), row.end(), dst);
      continue;
    }
    // Photo editors store CMYK JPEGs inverted (Adobe's convention): 255 is no ink.
    for (int x = 0; x < outW; ++x) {
      const uint8_t* p = &row[static_cast<size_t>(x) * 4];
      const int k = p[3];
      dst[x * 4 + 0] = static_cast<uint8_t>(p[0] * k / 255);
      dst[x * 4 + 1] = static_cast<uint8_t>(p[1] * k / 255);
      dst[x * 4 + 2] = static_cast<uint8_t>(p[2] * k / 255);
      dst[x * 4 + 3] = 255;
    }
  }
  const bool endedEarly = err.endedEarly || cinfo.output_scanline < cinfo.output_height;
  if (!endedEarly) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (endedEarly) return {std::nullopt, Damaged("the file ends too early")};
  if (orientation != 1) result.texture = photo_orientation::Oriented(*result.texture, orientation);
  return result;
}

}  // namespace engine::image_decode
