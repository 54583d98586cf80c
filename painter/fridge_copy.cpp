#include "painter/fridge_copy.h"

#include "platform/services/picture_export.h"

namespace paint {

engine::PixelTexture ComposeFridgeCopy(const engine::PixelTexture& canvas,
                                       const engine::PixelTexture& art) {
  engine::PixelTexture out(canvas.width(), canvas.height(), "FridgeCopy");
  const bool withArt = art.width() == canvas.width() && art.height() == canvas.height();
  // Adding 127 rounds to the nearest value, so 255 keeps the other byte exactly; 128 with 128
  // gives 16511 / 255 = 64.
  auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      engine::Color8 c = canvas.GetPixel(x, y);
      if (withArt) {
        const engine::Color8 a = art.GetPixel(x, y);
        c = {mul(c.r, a.r), mul(c.g, a.g), mul(c.b, a.b), 255};
      }
      // Canvas alpha can carry the glitter marker (179 to 253), which would make those pixels
      // translucent in the copy.
      c.a = 255;
      out.SetPixel(x, y, c);
    }
  return out;
}

std::string FridgeCopyName(const std::string& picture, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string time = std::string("-") + stamp;
  // The time tells copies apart, so a long picture name gives way to it: cut between
  // characters so that the whole name fits in the longest stem a copy may have.
  const std::string name = picture.empty() ? std::string("picture") : picture;
  return engine::CutUtf8(name, engine::kPictureStemMaxBytes - time.size()) + time;
}

}  // namespace paint
