/*
 * Draws small line-art pictures in memory, each built around one feature that is hard for outline
 * handling, and writes them out as PNG or SVG files. Each builder sizes its picture from the
 * canvas it is given and returns a Fixture holding the pixels, and for the SVG variant the
 * matching markup too. Pictures shown unscaled pass through Exact, which works out their centring
 * offsets; the soft rings are made at half size and skip it. All gathers the fixtures, and Write
 * saves one and returns its path.
 */
#include "tests/painter/line_art_fixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/store/png_codec.h"

using engine::Color8;
using engine::PixelTexture;

namespace fixtures {
namespace {

// 3 spare rows: the picture sits 1.5 rows from either edge.
int ExactHeight(Canvas c) {
  return c.height - 3;
}

Color8 Grey(int v, int a = 255) {
  const auto b = static_cast<uint8_t>(v);
  return {b, b, b, static_cast<uint8_t>(a)};
}

// Rows y0..y1 and columns x0..x1 inclusive, row 0 at the bottom.
void FillRect(PixelTexture& t, int x0, int y0, int x1, int y1, Color8 c) {
  // Limits are clamped to the picture, and an inverted rectangle draws nothing. Pixels are
  // replaced, alpha included, not blended, so callers layer shapes from the outside in.
  for (int y = std::max(y0, 0); y <= std::min(y1, t.height() - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, t.width() - 1); ++x) t.SetPixel(x, y, c);
}

// The same rectangle as an SVG element (SVG rows run from the top).
std::string SvgRect(int height, int x0, int y0, int x1, int y1, int grey) {
  std::ostringstream s;
  // The top edge is row y1 counted from the bottom. With height 10, rows 2..4 become y = 10 - 1 -
  // 4 = 5 and height 3. Nothing is clamped here, unlike in FillRect.
  s << "<rect x='" << x0 << "' y='" << height - 1 - y1 << "' width='" << x1 - x0 + 1 << "' height='"
    << y1 - y0 + 1 << "' fill='rgb(" << grey << "," << grey << "," << grey << ")'/>\n";
  return s.str();
}

Fixture Exact(Canvas c, std::string name, std::string ext, PixelTexture px) {
  Fixture f{std::move(name), std::move(ext), std::move(px), {}, true, 0, 0};
  // Measured on f.pixels because px has been moved from. A full-width picture gets x0 = 0, and 3
  // spare rows give y0 = 3 / 2 = 1.
  f.x0 = (c.width - f.pixels.width()) / 2;
  f.y0 = (c.height - f.pixels.height()) / 2;
  return f;
}
}  // namespace

Fixture TransparentRing(Canvas c) {
  PixelTexture t(c.width, ExactHeight(c), "transparent_ring");
  t.Fill(Color8{0, 0, 0, 0});
  // Every pixel is black, so only alpha separates ring from background. Going in from the left,
  // column 99 is half transparent, 100..107 opaque, 108 half transparent, and 109 onwards clear.
  // Each fill replaces the middle of the one before, so their order matters.
  const int x0 = 100, y0 = 100, x1 = c.width - 101, y1 = t.height() - 101, width = 8;
  // Half-transparent black on the ring's outer and inner borders: its soft edge.
  FillRect(t, x0 - 1, y0 - 1, x1 + 1, y1 + 1, Color8{0, 0, 0, 128});
  FillRect(t, x0, y0, x1, y1, Color8{0, 0, 0, 255});
  FillRect(t, x0 + width, y0 + width, x1 - width, y1 - width, Color8{0, 0, 0, 128});
  FillRect(t, x0 + width + 1, y0 + width + 1, x1 - width - 1, y1 - width - 1, Color8{0, 0, 0, 0});
  return Exact(c, "transparent_ring", ".png", std::move(t));
}

Fixture PaleLineAndGap(Canvas c, bool svg) {
  const int w = c.width, h = ExactHeight(c);
  PixelTexture t(w, h, "pale_line_and_gap");
  t.Fill(Grey(255));
  std::string body;
  // Draws each shape into the pixels and the SVG body alike, so both forms show the same picture.
  // Later shapes cover earlier ones in both, which is why the band comes before its rooms.
  auto rect = [&](int x0, int y0, int x1, int y1, int grey) {
    FillRect(t, x0, y0, x1, y1, Grey(grey));
    body += SvgRect(h, x0, y0, x1, y1, grey);
  };
  const int line = h * 3 / 8, band = h * 5 / 8, mid = w / 2;
  rect(0, line, w - 1, line, 180);                        // the pale line across the picture
  rect(0, band, w - 1, band + 240, 30);                   // a dark band holding two rooms
  rect(100, band + 20, mid - 91, band + 220, 255);        // the left room
  rect(mid + 91, band + 20, w - 101, band + 220, 255);    // the right room
  // Spans 181 columns, starting right after the left room's last column, mid - 91, and ending
  // right before the right room's first, mid + 91, so the rooms join through a single row.
  rect(mid - 90, band + 120, mid + 90, band + 120, 255);  // the 1-pixel passage between them
  Fixture f = Exact(c, svg ? "pale_line_and_gap_svg" : "pale_line_and_gap", svg ? ".svg" : ".png",
                    std::move(t));
  if (svg) {
    std::ostringstream s;
    // One unit is one pixel, and crispEdges asks the renderer not to smooth edges, which would add
    // greys that the bitmap lacks.
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
      << "' viewBox='0 0 " << w << " " << h << "' shape-rendering='crispEdges'>\n"
      << "<rect width='" << w << "' height='" << h << "' fill='white'/>\n"
      << body << "</svg>\n";
    f.svg = s.str();
  }
  return f;
}

Fixture SoftRingsHalfSize(Canvas c) {
  const int w = c.width / 2, h = (c.height - 4) / 2;  // enlarged 2 times
  PixelTexture t(w, h, "soft_rings");
  const float cx = w * 0.5f, cy = h * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      float ink = 0;
      // Rings 3 pixels wide whose ink fades out over 2 pixels on either side.
      for (float r : {110.f, 220.f})
        ink = std::max(ink, std::clamp((2.5f - std::abs(d - r)) / 2.f, 0.f, 1.f));
      t.SetPixel(x, y, Grey(static_cast<int>(std::lround(255 * (1 - ink)))));
    }
  Fixture f{"soft_rings", ".png", std::move(t), {}, false, 0, 0};
  return f;
}

Fixture JoinedThroughColumnZero(Canvas c) {
  PixelTexture t(c.width, ExactHeight(c), "column_zero");
  t.Fill(Grey(255));
  // The bar is 16 rows high and reaches the right edge but starts at column 1, so the white above
  // and below it meet only in column 0.
  FillRect(t, 1, t.height() / 2, c.width - 1, t.height() / 2 + 15, Grey(0));
  return Exact(c, "column_zero", ".png", std::move(t));
}

std::vector<Fixture> All(Canvas c) {
  std::vector<Fixture> all;
  all.push_back(TransparentRing(c));
  all.push_back(PaleLineAndGap(c, false));
  all.push_back(PaleLineAndGap(c, true));
  all.push_back(SoftRingsHalfSize(c));
  all.push_back(JoinedThroughColumnZero(c));
  return all;
}

std::string Write(const Fixture& f, const std::string& folder) {
  const std::string path = folder + "/" + f.name + f.extension;
  // Binary mode keeps the PNG bytes from newline translation. The folder must already exist, and a
  // file of the same name is replaced.
  std::ofstream out(path, std::ios::binary);
  if (f.extension == ".svg") {
    out << f.svg;
  } else {
    const std::vector<uint8_t> png = engine::EncodePng(f.pixels);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return path;
}

}  // namespace fixtures
