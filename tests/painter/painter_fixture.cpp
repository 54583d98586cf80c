/*
 * Draws a known test picture, opens the painter on it and turns canvas pixels into window
 * positions for simulated input. The constructor and Reopen share one order: fill customTex from
 * art while the painter is inactive, enable it, then step frames until loading is done. Gestures
 * go through WindowOf and CanvasToWindow to the harness, and the painted result comes back from
 * finalTex through Canvas. The remaining functions work on such textures alone: they trace a
 * region, count differing pixels or write an enlarged PNG.
 */
#include "tests/painter/painter_fixture.h"

#include <deque>
#include <fstream>

#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/renderer.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using engine::Vec3;

namespace painter_test {

PixelTexture MakeLineArt() {
  PixelTexture t(120, 120, "line art");
  t.Fill(kPaper);
  // Both ends are inclusive, so rect(1, 80, 1, 119) is one column of 40 rows.
  auto rect = [&](int x0, int y0, int x1, int y1, Color8 c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) t.SetPixel(x, y, c);
  };
  auto ring = [&](int x0, int y0, int x1, int y1, Color8 c) {
    rect(x0, y0, x1, y0, c);
    rect(x0, y1, x1, y1, c);
    rect(x0, y0, x0, y1, c);
    rect(x1, y0, x1, y1, c);
  };
  // Box A: grey rim, 2-pixel ink ring, light inner rim.
  ring(17, 17, 62, 62, {128, 128, 128, 255});
  ring(18, 18, 61, 61, kInk);
  ring(19, 19, 60, 60, kInk);
  ring(20, 20, 59, 59, {220, 220, 220, 255});
  // The pocket behind column 1.
  rect(1, 80, 1, 119, kInk);
  t.SetPixel(1, 100, kPaper);
  ring(1, 94, 11, 106, kInk);
  // The ring's left side runs over column 1, rows 94 to 106, and inks the gap at row 100, so the
  // gap has to be opened after the ring is drawn.
  t.SetPixel(1, 100, kPaper);
  t.Apply();
  return t;
}

PainterScene::PainterScene(PixelTexture lineArt, const std::string& storedValue)
    : art(std::move(lineArt)) {
  harness::HarnessOptions options;
  options.windowWidth = kWindowW;
  options.windowHeight = kWindowH;
  // Set by reference inside the builder and used again after the first step to enable the painter.
  engine::SceneObject* painterObject = nullptr;
  h = std::make_unique<harness::Harness>(
      [&](engine::Scene& s) {
        engine::SceneObject* cam = s.CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = &cam->AddComponent<engine::Camera>();
        camera->orthographicSize = kWindowH / 2.f;  // one world unit per screen pixel
        camera->backgroundColor = {0.3f, 0.3f, 0.3f, 1};

        engine::SceneObject* root = s.CreateObject("Canvas");
        auto& rootRect = root->AddComponent<engine::RectTransform>();
        auto& canvas = root->AddComponent<engine::Canvas>();
        canvas.referenceHeight = kWindowH;
        // On the screen before the painter wakes: it reads the drawing area's screen position.
        canvas.Refresh();
        s.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();

        auto makeRect = [&](const char* name, Vec2 anchor, Vec2 pivot, Vec2 size) {
          auto& r = s.CreateObject(name, root)->AddComponent<engine::RectTransform>();
          r.Place(anchor, anchor, pivot, {0, 0}, size);
          return &r;
        };
        // The drawing area: 120 x 152 centred; the banner (32 px here) takes the bottom 32.
        engine::RectTransform* area = makeRect("DrawArea", {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 152});
        // In the 200-high window this strip covers heights 180 to 200, clear of the centred
        // drawing area at 24 to 176.
        topTools = makeRect("TopTools", {0.5f, 1}, {0.5f, 1}, {120, 20});
        engine::RectTransform* control = makeRect("Button", {0, 1}, {0, 1}, {30, 20});
        control->object().AddComponent<engine::Image>();
        button = &control->object();

        painterObject = s.CreateObject("Painter");
        // Inactive while its fields are set and until customTex holds the line art, because
        // enabling it starts the loading routine.
        painterObject->SetActive(false);
        painterObject->AddComponent<engine::MeshFilter>();
        auto& renderer = painterObject->AddComponent<engine::MeshRenderer>();
        renderer.SetMaterial(CreateCanvasMaterial(COLORBOOK_SOURCE_DIR "/assets"));
        painter = &painterObject->AddComponent<Painter>();
        painter->MainCanvas = &rootRect;
        painter->CustomSize = area;
        painter->TopTools = topTools;
        painter->Maincam = camera;
        // The painter keeps pointers to these members, so a PainterScene must not be moved while
        // in use.
        painter->CustomRenderTex = &customTex;
        painter->FinalRendererTexture = &finalTex;
        painter->OriginalRendererTexture = &originalTex;
        painter->Mat = CreateBrushMaterial(COLORBOOK_SOURCE_DIR "/assets");
        // Picture 3 of the catalogue: its painting is stored as "image_3".
        PictureToPaint picture;
        picture.id = 3;
        painter->Open(picture);
      },
      options);
  if (!storedValue.empty()) engine::SettingsStore::Current().SetString("image_3", storedValue);
  h->Step();  // creation: the targets take the drawing area's size
  // What the picture camera would have rendered: the line art at the drawing area's size.
  engine::Graphics::Blit(art, customTex);
  painterObject->SetActive(true);
  h->Step(3);
}

// Uses art and the target sizes as they are now, so a test can change them first to open another
// picture. It does not call Back, so by itself it saves nothing and keeps the undo history.
void PainterScene::Reopen() {
  painter->object().SetActive(false);
  h->Step();
  engine::Graphics::Blit(art, customTex);
  painter->object().SetActive(true);
  h->Step(3);
}

Vec2 PainterScene::WindowOf(float x, float y) const {
  return CanvasToWindow(*h, *painter, *camera, x, y);
}

// Breadth-first fill. The start must lie inside the picture and is included without a test of its
// own colour.
std::vector<bool> LightRegionOf(const PixelTexture& art, int x, int y) {
  const int w = art.width(), h = art.height();
  std::vector<bool> in(static_cast<size_t>(w) * h, false);
  std::deque<std::pair<int, int>> todo{{x, y}};
  // Pixels are flagged when queued, not when taken out, so none enters the queue twice.
  in[y * w + x] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.front();
    todo.pop_front();
    const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || in[ny * w + nx]) continue;
      // Box A's inner rim sums to 3 * 220 = 660, below the 690 limit, so a fill from (40, 40)
      // stops there and covers 21 to 58 on both axes.
      if (!Light(art.GetPixel(nx, ny))) continue;
      in[ny * w + nx] = true;
      todo.push_back({nx, ny});
    }
  }
  return in;
}

Vec2 CanvasToWindow(const harness::Harness& h, const Painter& painter, const engine::Camera& camera,
                    float x, float y) {
  // The quad's corners in the order of its mesh: bottom-left, top-left, top-right.
  const auto& v = painter.object().GetComponent<engine::MeshFilter>()->mesh->vertices;
  const engine::Mat4 m = painter.object().localToWorld();
  // Two opposite corners are enough as long as the quad appears as an upright rectangle on screen;
  // a rotated quad or a perspective view would need more.
  const Vec3 bl = camera.WorldToScreenPoint(m.TransformPoint(v[0]));
  const Vec3 tr = camera.WorldToScreenPoint(m.TransformPoint(v[2]));
  // The half aims at the pixel's centre: on a 120-wide canvas, x = 0 gives 0.5 / 120, half a pixel
  // in from the left edge.
  const float u = (x + 0.5f) / PainterAccess::texWidth(painter);
  const float w = (y + 0.5f) / PainterAccess::texHeight(painter);
  return h.ToWindow({bl.x + u * (tr.x - bl.x), bl.y + w * (tr.y - bl.y)});
}

void PainterScene::Drag(Vec2 a, Vec2 b, int steps) {
  Press(a.x, a.y);
  // Starts at 1 because the press already covers a; the last move has t = 1 and lands on b before
  // the release. From x = 70 to 110 in 4 steps, the moves go to 80, 90, 100 and 110.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  Release(b.x, b.y);
}

PixelTexture PainterScene::Canvas() {
  return h->ReadTarget(finalTex);
}

int CountDifferences(const PixelTexture& a, const PixelTexture& b) {
  // A negative count keeps a size mismatch apart from zero differences, so SamePixels reports
  // false for it.
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += !(a.GetPixel(x, y) == b.GetPixel(x, y));
  return n;
}

bool SamePixels(const PixelTexture& a, const PixelTexture& b) {
  return CountDifferences(a, b) == 0;
}

std::string WritePng(const PixelTexture& texture, const std::string& name, int scale) {
  const std::string path = std::string(COLORBOOK_BINARY_DIR) + "/" + name + ".png";
  PixelTexture big(texture.width() * scale, texture.height() * scale);
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x) {
      // Integer division repeats each source pixel as a scale x scale block without blending: at
      // scale 4, columns 0 to 3 all read column 0.
      Color8 c = texture.GetPixel(x / scale, y / scale);
      c.a = 255;  // the canvas alpha carries the glitter marker; show the colours
      big.SetPixel(x, y, c);
    }
  const std::vector<uint8_t> bytes = engine::EncodePng(big);
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace painter_test
