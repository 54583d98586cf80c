// PNG codec: round trips with the picture upright in the file, every colour type converted to
// RGBA8, refusals of data that is not a usable PNG, the quick path and the header.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/store/png_codec.h"
#include "platform/store/png_header.h"
#include "platform/store/png_whole_decode.h"

using namespace engine;

namespace {

// A PNG written with libpng directly, in any colour type and bit depth.
struct RawPng {
  uint32_t width = 0, height = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<std::vector<uint8_t>> rows = {};  // file order: first row is the top of the picture
  std::vector<png_color> palette = {};
  // Alpha by palette index, from entry 0. The list may be shorter than the palette, and PNG treats
  // the entries past its end as opaque.
  std::vector<uint8_t> paletteAlpha = {};
  // A flag of its own, because 0 is a valid key value (black) and can't stand for "no key".
  bool greyKey = false;
  uint16_t greyKeyValue = 0;
  bool interlaced = false;
};

// libpng hands over the file in pieces through this callback. The io pointer is the vector that
// WriteRawFrame registered, so each piece is appended to what came before.
void Append(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Kept apart from WriteRaw because a libpng error leaves by longjmp, which must not skip
// destructors. The vectors belong to the caller and arrive as pointers, and this frame holds only
// plain data. Don't add a local with a destructor here.
bool WriteRawFrame(png_structp png, png_infop info, const RawPng* p, png_bytepp rows,
                   std::vector<uint8_t>* out) {
  // Has to come before the other libpng calls here, since an error in any of them jumps back to
  // this line, where setjmp then returns non-zero.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, Append, nullptr);
  png_set_IHDR(png, info, p->width, p->height, p->bitDepth, p->colorType,
               p->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!p->palette.empty())
    png_set_PLTE(png, info, p->palette.data(), static_cast<int>(p->palette.size()));
  if (!p->paletteAlpha.empty())
    png_set_tRNS(png, info, p->paletteAlpha.data(), static_cast<int>(p->paletteAlpha.size()),
                 nullptr);
  // Without a palette, tRNS holds one sample value instead of a list of alphas, and every pixel
  // equal to it is transparent.
  png_color_16 key{};
  key.gray = p->greyKeyValue;
  if (p->greyKey) png_set_tRNS(png, info, nullptr, 0, &key);
  // Writes out the header chunks set so far, so the palette and transparency must be in place
  // before this call and the rows can only follow it.
  png_write_info(png, info);
  if (p->interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Takes the picture by value because libpng wants pointers to mutable rows. Those pointers lead
// into p.rows, which must not be resized until the frame is written.
std::vector<uint8_t> WriteRaw(RawPng p) {
  std::vector<uint8_t> out;
  std::vector<png_bytep> rows;
  for (auto& r : p.rows) rows.push_back(r.data());
  // With no error handlers given, libpng uses its default one, which ends in the longjmp that
  // WriteRawFrame catches.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = WriteRawFrame(png, info, &p, rows.data(), &out);
  // Reached after success and failure alike, since WriteRawFrame turns a libpng error into an
  // ordinary false.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return out;
}

// Copies the pixels in texture order, bottom row first, into a vector that can be compared with
// ==.
std::vector<Color8> Pixels(const PixelTexture& t) {
  return {t.pixels().begin(), t.pixels().end()};
}

// A picture whose rows and columns all differ, so any flip or shift shows.
PixelTexture Pattern(int w, int h) {
  // The casts wrap on larger pictures: red at x = 7 is 280 - 256 = 24. Alpha falls by one per row
  // from 255 at the bottom, so the round trips carry partly transparent pixels too.
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y,
                 Color8(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                        static_cast<uint8_t>(200 - x - y), static_cast<uint8_t>(255 - y)));
  return t;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted
// at the end.
uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0u - 1 is all ones and 0u - 0 is zero, so the polynomial is mixed in only when the bit about
    // to be shifted out is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Builds one chunk: length, type, data, CRC. The type must have at least four characters, as
// exactly four are copied.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length, which itself counts the data alone.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A well-formed signature and IHDR (with a valid CRC) claiming the given size, then IEND.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBigEndian(ihdr, width);
  PutBigEndian(ihdr, height);
  // Bit depth 8, RGBA, then zeros for the compression method, the filter method and no
  // interlacing. With the two sizes this makes the 13 bytes an IHDR must have.
  ihdr.insert(ihdr.end(), {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, 0});
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

TEST(PngCodec, RoundTripsWithTheTopRowFirstInTheFile) {
  PixelTexture picture = Pattern(5, 3);
  // The options may change how the bytes are packed but never the pixels, so each set has to
  // decode to the same picture.
  for (PngOptions options :
       {PngOptions::Ours(), PngOptions::LibpngDefaults(), PngOptions{0, PngRowFilter::Paeth},
        PngOptions{9, PngRowFilter::Sub}, PngOptions{42, PngRowFilter::Up}}) {
    std::vector<uint8_t> png = EncodePng(picture, options);
    ASSERT_FALSE(png.empty());
    PngDecodeResult decoded = DecodePng(png);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 5);
    EXPECT_EQ(decoded.texture->height(), 3);
    EXPECT_EQ(Pixels(*decoded.texture), Pixels(picture));

    // An independent reader sees the texture's top row (y = 2) first.
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set first.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Must be set after the begin call, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 5 * 3 pixels of 4 bytes give 60.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> file(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows from the top of the picture down, so file[0]
    // to file[3] are the top left pixel.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, file.data(), 0, nullptr));
    Color8 firstInFile(file[0], file[1], file[2], file[3]);
    EXPECT_EQ(firstInFile, picture.GetPixel(0, 2));
    // Shows that the check above can tell the two ends apart: the bottom left pixel has another
    // colour.
    EXPECT_NE(firstInFile, picture.GetPixel(0, 0));
  }
}

// Each picture drives a part of the painting writer: flat regions (copies from 16 pixels back and
// from the row above, 258-byte matches), noise (literals only: many blocks, several IDAT chunks),
// soft shading (short repeats found by the hash chain), a single column or row, rows longer than
// deflate's 32 KiB window, and transparent pixels, which must keep their colour.
TEST(PngCodec, PaintingWriterRoundTripsEveryKindOfPicture) {
  struct Case {
    const char* name;
    int width, height;
    std::function<Color8(int x, int y)> pixel;
  };
  // Scrambles the position into 32 bits and uses one byte per channel. The unsigned products wrap
  // by definition, and the same x and y give the same colour, so a failure can be repeated.
  auto noise = [](int x, int y) {
    uint32_t v = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return Color8(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24));
  };
  // Slanted bands 97 pixels wide, 3 of outline and 94 of fill, that move one pixel sideways every
  // third row. Since y / 3 is the same for rows 0, 1 and 2, these are identical, which offers the
  // writer copies from the row above.
  auto regions = [](int x, int y) {
    if ((x + y / 3) % 97 < 3) return Color8(20, 20, 20);  // outline
    // Each band is 60 brighter than the last: x = 150 in row 0 is in band 1, so shade is 60 and
    // green 195. Over wide rows the cast wraps.
    const uint8_t shade = static_cast<uint8_t>((x + y / 3) / 97 * 60);
    return Color8(shade, static_cast<uint8_t>(255 - shade), 90);
  };
  const Case cases[] = {
      {"flat regions", 301, 203, regions},
      {"noise", 257, 257, noise},
      {"soft shading", 123, 77,
       [](int x, int y) {
         // The largest product is 122 * 76 / 40 = 231, so the shading climbs smoothly without
         // wrapping.
         return Color8(static_cast<uint8_t>(x * y / 40), static_cast<uint8_t>(200 - y), 180);
       }},
      {"one column", 1, 700, [](int, int y) { return Color8(static_cast<uint8_t>(y / 9), 0, 0); }},
      {"one row", 999, 1, [](int x, int) { return Color8(0, static_cast<uint8_t>(x / 13), 7); }},
      {"rows longer than the window", 8200, 3,
       [&](int x, int y) { return x % 1000 < 900 ? regions(x, y) : noise(x, y); }},
      {"transparent", 64, 64,
       [](int x, int y) {
         // The left half is all zeros. On the right the red is kept under alpha 0 in the lower
         // rows and under alphas 32 to 63 above, so a writer that cleared invisible colours would
         // fail here.
         if (x < 32) return Color8(0, 0, 0, 0);
         return y < 32 ? Color8(200, 10, 10, 0) : Color8(200, 10, 10, static_cast<uint8_t>(x));
       }},
  };
  for (const Case& c : cases) {
    PixelTexture picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) picture.SetPixel(x, y, c.pixel(x, y));
    const std::vector<uint8_t> png = EncodePng(picture);
    ASSERT_FALSE(png.empty()) << c.name;
    // The widest case is 8200 pixels, which the default limits refuse. It needs that width because
    // 8200 * 4 = 32800 bytes just exceeds the window of 32768, putting the row above out of reach.
    PngDecodeResult decoded = DecodePng(png, PngLimits{.maxWidth = 8200});
    ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
    EXPECT_EQ(decoded.texture->width(), c.width) << c.name;
    EXPECT_EQ(decoded.texture->height(), c.height) << c.name;
    EXPECT_TRUE(Pixels(*decoded.texture) == Pixels(picture)) << c.name;
  }
}

TEST(PngCodec, RowsGivenOneAtATimeComeBackAsThePicture) {
  // Tall enough for the writer to slide its window over many bands of rows.
  for (auto [w, h] : {std::pair{301, 403}, {64, 1000}, {8200, 3}, {1, 1}}) {
    const PixelTexture picture = Pattern(w, h);
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint32_t> asked;
    // The writer asks for row i, counted from the top, and the callback must fill all w * 4 bytes
    // of it. Recording each i lets the test check the order as well as the pixels.
    const std::vector<uint8_t> png = EncodePngRows(w, h, [&](uint32_t i, uint8_t* row) {
      asked.push_back(i);
      // The file starts at the top and the texture at the bottom, so with h = 403 row 0 of the
      // file is row 402 of the texture.
      std::memcpy(row, picture.bytes().data() + (h - 1 - i) * stride, stride);
    });
    std::vector<uint32_t> inOrder(h);
    for (int i = 0; i < h; ++i) inOrder[i] = i;
    EXPECT_EQ(asked, inOrder) << w << " x " << h << ": each row once, top first";
    PngDecodeResult decoded = DecodePng(png, PngLimits{.maxWidth = 8200});
    ASSERT_TRUE(decoded.ok()) << w << " x " << h << ": " << decoded.error;
    EXPECT_EQ(Pixels(*decoded.texture), Pixels(picture)) << w << " x " << h;
  }
  // With either side at zero there is no picture, and the result is an empty vector, as for an
  // empty texture.
  EXPECT_TRUE(EncodePngRows(0, 5, [](uint32_t, uint8_t*) {}).empty());
  EXPECT_TRUE(EncodePngRows(5, 0, [](uint32_t, uint8_t*) {}).empty());
}

TEST(PngCodec, EmptyTextureEncodesToNothing) {
  EXPECT_TRUE(EncodePng(PixelTexture()).empty());
}

TEST(PngCodec, ConvertsEveryColourTypeToRgba8) {
  struct Case {
    const char* name;
    RawPng png;
    // Entries written with three numbers leave alpha to Color8's default, which has to mean opaque
    // for them to match.
    std::vector<Color8> expected;  // texture order: bottom row first
  };
  // In the 2-bit palette case 0x10 holds the indices 0 and 1: opaque red, then green with alpha
  // 128. 0xB0 holds 2 and 3, blue and white, which lie past the two alphas and so are opaque. That
  // second file row is the bottom one and comes first in the expected list. One-bit 0x80 is a
  // white pixel and a black one, and the 16-bit samples 0x1234 and 0x8000 become 18 and 128.
  const Case cases[] = {
      {"palette 2-bit with alpha",
       {.width = 2,
        .height = 2,
        .colorType = PNG_COLOR_TYPE_PALETTE,
        .bitDepth = 2,
        .rows = {{0x10}, {0xB0}},
        .palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
        .paletteAlpha = {255, 128}},
       {{0, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 128}}},
      {"palette 8-bit opaque",
       {.width = 1,
        .height = 1,
        .colorType = PNG_COLOR_TYPE_PALETTE,
        .bitDepth = 8,
        .rows = {{1}},
        .palette = {{1, 2, 3}, {4, 5, 6}}},
       {{4, 5, 6, 255}}},
      {"grey 1-bit",
       {.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .rows = {{0x80}}},
       {{255, 255, 255}, {0, 0, 0}}},
      {"grey 8-bit with a transparent key",
       {.width = 2,
        .height = 1,
        .colorType = PNG_COLOR_TYPE_GRAY,
        .bitDepth = 8,
        .rows = {{0x40, 0x80}},
        .greyKey = true,
        .greyKeyValue = 0x40},
       {{64, 64, 64, 0}, {128, 128, 128, 255}}},
      {"grey and alpha 16-bit",
       {.width = 1,
        .height = 1,
        .colorType = PNG_COLOR_TYPE_GRAY_ALPHA,
        .bitDepth = 16,
        .rows = {{0xFF, 0xFF, 0x80, 0x00}}},
       {{255, 255, 255, 128}}},
      {"rgb 16-bit",
       {.width = 1,
        .height = 1,
        .colorType = PNG_COLOR_TYPE_RGB,
        .bitDepth = 16,
        .rows = {{0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00}}},
       {{18, 255, 0, 255}}},
      {"rgb 8-bit interlaced",
       {.width = 3,
        .height = 3,
        .colorType = PNG_COLOR_TYPE_RGB,
        .bitDepth = 8,
        .rows = {{1, 1, 1, 2, 2, 2, 3, 3, 3},
                 {4, 4, 4, 5, 5, 5, 6, 6, 6},
                 {7, 7, 7, 8, 8, 8, 9, 9, 9}},
        .interlaced = true},
       {{7, 7, 7},
        {8, 8, 8},
        {9, 9, 9},
        {4, 4, 4},
        {5, 5, 5},
        {6, 6, 6},
        {1, 1, 1},
        {2, 2, 2},
        {3, 3, 3}}},
  };
  for (const Case& c : cases) {
    PngDecodeResult decoded = DecodePng(WriteRaw(c.png));
    ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error;
    EXPECT_EQ(Pixels(*decoded.texture), c.expected) << c.name;
  }
}

TEST(PngCodec, RefusesDataThatIsNotAUsablePng) {
  const std::vector<uint8_t> valid = EncodePng(Pattern(16, 16));
  // Keeps the fixed cuts below, the longest being 45 bytes, well short of the whole file.
  ASSERT_GT(valid.size(), 60u);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"signature then garbage", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5}},
  };
  // 7 breaks the signature and 8 leaves nothing after it. 20 ends inside IHDR, 33 right behind it,
  // and 45 beyond it. IEND takes the last 12 bytes, so size - 13 also loses the final byte of the
  // chunk before it, and size - 1 loses only the last byte of IEND's CRC.
  for (size_t cut : {size_t{7}, size_t{8}, size_t{20}, size_t{33}, size_t{45}, valid.size() / 2,
                     valid.size() - 13, valid.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), {valid.begin(), valid.begin() + cut}});
  std::vector<uint8_t> damaged = valid;
  damaged[valid.size() / 2] ^= 0x55;  // inside the image data: its CRC no longer matches
  cases.push_back({"damaged image data", damaged});

  for (const auto& [name, bytes] : cases) {
    PngDecodeResult decoded = DecodePng(bytes);
    EXPECT_FALSE(decoded.ok()) << name;
    // A refusal must also say why, whichever step refused.
    EXPECT_FALSE(decoded.error.empty()) << name;
  }
}

TEST(PngCodec, RefusesImagesLargerThanTheLimitFromTheHeader) {
  // 100000 x 100000 RGBA would need 40 GB; the header alone must be enough to refuse it.
  PngDecodeResult huge = DecodePng(HeaderOnly(100000, 100000));
  EXPECT_FALSE(huge.ok());
  // HeaderOnly has no image data and would fail to decode anyway, so the message is what proves
  // that the size was the reason.
  EXPECT_NE(huge.error.find("limit"), std::string::npos) << huge.error;
  EXPECT_FALSE(DecodePng(HeaderOnly(8193, 1)).ok());

  const std::vector<uint8_t> png = EncodePng(Pattern(64, 40));
  // Each side is checked on its own: 64 is wider than 32, then 40 is taller than 39. A picture
  // exactly at the limits passes.
  EXPECT_FALSE(DecodePng(png, PngLimits{32, 64}).ok());
  EXPECT_FALSE(DecodePng(png, PngLimits{64, 39}).ok());
  EXPECT_TRUE(DecodePng(png, PngLimits{64, 40}).ok());
  // A limit on the pixel count: 64 x 40 is 2560.
  EXPECT_TRUE(DecodePng(png, PngLimits{.maxPixels = 2560}).ok());
  const PngDecodeResult tooMany = DecodePng(png, PngLimits{.maxPixels = 2559});
  EXPECT_FALSE(tooMany.ok());
  EXPECT_NE(tooMany.error.find("more than the limit of 2559 pixels"), std::string::npos)
      << tooMany.error;
  // The limit is one row short of 4096 x 4096. Neither side is at fault here, only their product.
  EXPECT_FALSE(DecodePng(HeaderOnly(4096, 4096), PngLimits{.maxPixels = 4096 * 4095}).ok());
}

// The quick path takes the game's own kind of file (8-bit RGB or RGBA, not interlaced) with
// every row filter, and leaves every other file to libpng, which decodes it as before.
TEST(PngCodec, TheQuickPathDecodesTheGamesOwnFilesAndLeavesTheRestToLibpng) {
  const PixelTexture picture = Pattern(37, 23);
  for (PngOptions options :
       {PngOptions::Ours(), PngOptions{6, PngRowFilter::None}, PngOptions{6, PngRowFilter::Sub},
        PngOptions{6, PngRowFilter::Up}, PngOptions{6, PngRowFilter::Average},
        PngOptions{6, PngRowFilter::Paeth}, PngOptions::LibpngDefaults()}) {
    SCOPED_TRACE(static_cast<int>(options.filter));
    const std::optional<PixelTexture> quick = DecodePngWhole(EncodePng(picture, options));
    // DecodePngWhole has no fallback: it returns nothing for a file it leaves to libpng. A value
    // here therefore shows that the quick path itself did the work, which DecodePng would not
    // reveal.
    ASSERT_TRUE(quick);
    EXPECT_EQ(Pixels(*quick), Pixels(picture));
  }
  // RGB, each row filtered as libpng judges best: the pixels come back opaque.
  RawPng rgb{.width = 37, .height = 23, .colorType = PNG_COLOR_TYPE_RGB};
  // Runs from the top row down because RawPng wants its rows in file order.
  for (int y = 22; y >= 0; --y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < 37; ++x) {
      const Color8 c = picture.GetPixel(x, y);
      row.insert(row.end(), {c.r, c.g, c.b});
    }
    rgb.rows.push_back(row);
  }
  const std::optional<PixelTexture> quick = DecodePngWhole(WriteRaw(rgb));
  ASSERT_TRUE(quick);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      Color8 expected = picture.GetPixel(x, y);
      // The RGB file never stored the pattern's alpha, so the comparison expects 255 instead of
      // 255 - y.
      expected.a = 255;
      ASSERT_EQ(quick->GetPixel(x, y), expected) << x << "," << y;
    }

  // Left to libpng: other kinds, a transparent colour key, and a damaged file.
  std::vector<uint8_t> withKey = WriteRaw(rgb);
  // The colour key of an RGB file: three samples of two bytes each, here red 1, green 2 and blue
  // 3.
  const std::vector<uint8_t> key = {0, 1, 0, 2, 0, 3};
  std::vector<uint8_t> trns;
  PutChunk(trns, "tRNS", key);
  // 33 is the end of IHDR: 8 bytes of signature, then 4 of length, 4 of type, 13 of data and 4 of
  // CRC. tRNS must stand before the image data, or the file would not be valid.
  withKey.insert(withKey.begin() + 33, trns.begin(), trns.end());
  std::vector<uint8_t> damaged = EncodePng(picture);
  damaged[damaged.size() / 2] ^= 0x55;
  const std::pair<const char*, std::vector<uint8_t>> others[] = {
      {"palette", WriteRaw({.width = 1,
                            .height = 1,
                            .colorType = PNG_COLOR_TYPE_PALETTE,
                            .rows = {{0}},
                            .palette = {{1, 2, 3}}})},
      {"16-bit", WriteRaw({.width = 1,
                           .height = 1,
                           .colorType = PNG_COLOR_TYPE_RGB,
                           .bitDepth = 16,
                           .rows = {{0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00}}})},
      {"interlaced", WriteRaw({.width = 1,
                               .height = 1,
                               .colorType = PNG_COLOR_TYPE_RGB,
                               .rows = {{1, 2, 3}},
                               .interlaced = true})},
      {"colour key", withKey},
      {"damaged", damaged},
  };
  for (const auto& [name, bytes] : others) {
    EXPECT_FALSE(DecodePngWhole(bytes)) << name;
    // Apart from the damaged file, each of these must still decode through DecodePng, so the quick
    // path's refusal is not an error. The name becomes a std::string because comparing two char
    // pointers would compare addresses.
    EXPECT_EQ(DecodePng(bytes).ok(), std::string(name) != "damaged") << name;
  }
}

TEST(PngCodec, TheHeaderGivesTheSizeAndEveryDecodeIsCounted) {
  const std::vector<uint8_t> png = EncodePng(Pattern(64, 40));
  std::string error;
  const std::optional<PngSize> size = ReadPngSize(png, error);
  ASSERT_TRUE(size) << error;
  EXPECT_EQ(size->width, 64);
  EXPECT_EQ(size->height, 40);
  // The header alone is enough.
  EXPECT_TRUE(ReadPngSize(std::span(png).first(kPngHeaderBytes), error));

  std::vector<uint8_t> damaged = png;
  // The width is in bytes 16 to 19, so this turns 64 into 320. That is still a plausible size, and
  // only the checksum gives the damage away.
  damaged[18] ^= 1;  // inside the header: its checksum no longer holds
  // Each case must be refused for its own reason, so error holds a piece of the expected message.
  // The last case raises the limits to 200000, which leaves the bound of a texture itself to
  // refuse the width of 100000.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    PngLimits limits;
    const char* error;
  } refused[] = {
      {"not a PNG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, {}, "not a PNG"},
      {"cut in the header", {png.begin(), png.begin() + 20}, {}, "no header first"},
      {"damaged header", damaged, {}, "damaged header"},
      {"no pixels", HeaderOnly(0, 5), {}, "no pixels"},
      {"beyond the limits", png, PngLimits{.maxPixels = 100}, "more than the limit"},
      {"beyond a texture", HeaderOnly(100000, 1), PngLimits{200000, 200000}, "larger than"},
  };
  for (const auto& c : refused) {
    // Without this, a message left by the previous case could satisfy the search below.
    error.clear();
    EXPECT_FALSE(ReadPngSize(c.bytes, error, c.limits)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }

  // The count keeps running across the tests in this process, so only the difference means
  // anything.
  const uint64_t before = PngDecodeCount();
  EXPECT_TRUE(DecodePng(png).ok());
  EXPECT_FALSE(DecodePng(damaged).ok());
  EXPECT_EQ(PngDecodeCount() - before, 2u) << "failed decodes count too";
}
