// Stickers on the painting screen (an edition's extra): the painter's sheet of stickers from
// assets/stickers, in the order below (a sticker's number, "Sticker <n>", is its place there),
// the preview a held sticker shows, and the tray that lies over the palette while the sticker
// tool is chosen: a row of stickers that scrolls on the strip, or a grid that fits the crayon
// box's place, upright and turned, each sticker drawn at the size it is shown.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "painter/sticker_sheet.h"
#include "painter/sticker_tray.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/imaging/svg_raster.h"
#include "platform/store/png_codec.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/builder.h"
#include "scene/palette_parts.h"

using engine::ColorF;
using engine::SceneObject;
using engine::Vec2;
using ui::At;
using ui::Stretch;

namespace {
const char* const kStickers[] = {"star",      "heart",    "sun",   "flower", "rainbow",
                                 "balloon",   "cat",      "puppy", "fish",   "bird",
                                 "butterfly", "ladybird", "apple", "moon"};
constexpr float kCell = Builder::kTouchTarget;  // a sticker in the tray, a control's size
constexpr float kPitch = kCell + 24;
constexpr float kRing = kCell + 20;
constexpr float kInset = 12;  // the tray's edge round its stickers
constexpr ColorF kTrayColour{1, 0.99f, 0.96f, 1};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows and columns of the tray's grid in an area: as many rows as fit, then as few columns as
// they need; wider than the area, the row scrolls.
struct TrayGrid {
  int columns, rows;
  Vec2 size() const { return {columns * kPitch, rows * kPitch}; }
};
TrayGrid GridFor(Vec2 area, int count) {
  const int rows = std::clamp(static_cast<int>(std::floor((area.y - 2 * kInset) / kPitch)), 1,
                              std::max(count, 1));
  return {(count + rows - 1) / rows, rows};
}
// Sticker i's cell, from the grid's top-left corner, column by column.
ui::Place CellPlace(int i, const TrayGrid& g) {
  const int column = i / g.rows, row = i % g.rows;
  ui::Place p = At({0, 1}, {(column + 0.5f) * kPitch, -(row + 0.5f) * kPitch}, {kCell, kCell});
  p.pivot = {0.5f, 0.5f};
  return p;
}
}  // namespace

void Builder::StickerSheetFor(Painter& p, SceneObject* drawingArea) {
  auto sheet = std::make_shared<StickerSheet>();
  const std::filesystem::path dir = assets.assetDir() / "stickers";
  const bool svg = engine::SvgRasterAvailable();
  for (const char* name : kStickers) {
    if (svg) {
      auto bytes =
          std::make_shared<std::vector<uint8_t>>(ReadBytes(dir / (std::string(name) + ".svg")));
      sheet->Add(name, [bytes, name](int side) -> std::optional<engine::PixelTexture> {
        engine::SvgRasterResult r = engine::RasterizeSvg(*bytes, side, side);
        if (!r.ok()) engine::Log(std::string("Sticker ") + name + ": " + r.error);
        return std::move(r.texture);
      });
    } else {
      // Without an SVG renderer the sticker's PNG is drawn, scaled to each size by the GPU.
      auto png = std::make_shared<std::optional<engine::PixelTexture>>();
      const std::filesystem::path file = dir / (std::string(name) + ".png");
      sheet->Add(name, [png, file](int) -> std::optional<engine::PixelTexture> {
        if (!*png) {
          engine::PngDecodeResult r = engine::DecodePng(ReadBytes(file));
          if (r.texture) *png = std::move(*r.texture);
        }
        return *png;
      });
    }
  }
  p.Stickers = std::move(sheet);
  p.StickerMat = CreateStickerMaterial(assets.assetDir());
  SceneObject* held =
      ui::Rect(scene, "StickerPreview", drawingArea, At({0, 0}, {}, {kCell, kCell}));
  auto& preview = held->AddComponent<engine::RawImage>();
  preview.raycastTarget = false;
  preview.object().SetActive(false);
  p.StickerPreview = &preview;
}

void Builder::StickerTrayOver(SceneObject* palette, Vec2 upright, Vec2 turned) {
  if (!palette || !painter || !painter->Stickers) return;
  StickerSheet& sheet = *painter->Stickers;
  const int count = sheet.size();
  // Screen pixels per canvas unit, the same either way (the canvas turns).
  const float W = static_cast<float>(std::max(engine::Screen::width, 1));
  const float H = static_cast<float>(std::max(engine::Screen::height, 1));
  const Vec2 reference = assets.config().ReferenceResolution;
  const float scale = std::min(std::min(W, H) / reference.x, std::max(W, H) / reference.y);
  const int side = std::max(1, static_cast<int>(std::lround(kCell * scale)));

  // Opaque and catching every tap: the palette under it is out of reach while it shows.
  engine::Image& back = ui::Image(scene, "StickerTray", palette, Stretch(), nullptr, kTrayColour);
  SceneObject* tray = &back.object();
  auto& scroll = tray->AddComponent<engine::ScrollRect>();
  scroll.vertical = false;
  SceneObject* viewport =
      ui::Rect(scene, "Viewport", tray, Stretch(kInset, kInset, kInset, kInset));
  viewport->AddComponent<engine::RectMask>();
  scroll.viewport = viewport->GetComponent<engine::RectTransform>();

  const Vec2 inside{2 * kInset, 2 * kInset};
  const TrayGrid up = GridFor(upright, count), down = GridFor(turned, count);
  const bool scrollsUp = up.size().x > upright.x - inside.x;
  const bool scrollsTurned = down.size().x > turned.x - inside.x;
  scroll.horizontal = scrollsUp || scrollsTurned;
  // A row that scrolls starts at the viewport's left end; one that fits is centred.
  const auto contentPlace = [](const TrayGrid& g, bool scrolls) {
    ui::Place p = At({scrolls ? 0.f : 0.5f, 0.5f}, {}, g.size());
    p.pivot = {scrolls ? 0.f : 0.5f, 0.5f};
    return p;
  };
  SceneObject* content =
      ui::Rect(scene, "StickerTrayContent", viewport, contentPlace(up, scrollsUp));
  Landscape(content, contentPlace(down, scrollsTurned));
  scroll.content = content->GetComponent<engine::RectTransform>();

  auto& tool = palette->parent()->AddComponent<StickerTray>();
  tool.painter = painter;
  tool.tray = tray;
  const auto ringArt = assets.Ui("swatch_frame");
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<engine::SpriteImage> art;
    if (auto picture = sheet.Picture(i, side))
      art = engine::SpriteImage::FromTexture(std::make_shared<engine::PixelTexture>(*picture));
    engine::Button& button =
        ui::Button(scene, "Sticker " + std::to_string(i), content, CellPlace(i, up), art);
    Landscape(&button.object(), CellPlace(i, down));
    button.pressedScale = 0.9f;
    button.onClick.Bind(&tool, [i](StickerTray& t) { t.Choose(i); });
    engine::Image& ring =
        ui::Image(scene, "Ring", &button.object(), At({0.5f, 0.5f}, {}, {kRing, kRing}), ringArt,
                  palette_parts::kSelectedTint);
    ring.raycastTarget = false;
    ring.object().SetActive(false);
    tool.rings.push_back(&ring.object());
  }
  painter->onShowPalette.Bind(&tool, [](StickerTray& t, ::Mode m, ::DrawMode) { t.ShowTool(m); });
  tool.ShowTool(painter->mode);
}
