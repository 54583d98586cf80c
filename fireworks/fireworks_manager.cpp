// The fireworks screen's controller: the canvas quad, the per-frame pointer handling that
// creates lines and feeds them points, the pixel walk, screen pixels to world positions, and
// clearing the screen when it is left or the application pauses.
#include "fireworks/fireworks_manager.h"

#include <cmath>
#include <optional>

#include "ads/ad_manager.h"
#include "fireworks/line.h"
#include "fireworks/pixel_walk.h"
#include "palette/hsb_color.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/screen_quad.h"
#include "platform/ui/event_system.h"

using engine::Input;
using engine::Vec2;
using engine::Vec3;

void FireworksManager::Awake() {
  myRenderer = object().GetComponent<engine::Renderer>();
}

void FireworksManager::FollowScreen() {
  if (Maincam && WorldWidth > 0) Maincam->orthographicSize = WorldWidth * 0.5f / Maincam->aspect();
  CreateQuad();
}

void FireworksManager::Setup() {
  if (AdManager::instance) AdManager::instance->HideBanner();
  CreateQuad();
}

void FireworksManager::Update() {
  MousePaint();
}

void FireworksManager::OnDisable() {
  ClearScreen();
  if (AdManager::instance) AdManager::instance->ShowInterstitial();
}

void FireworksManager::OnApplicationPause(bool paused) {
  if (paused) ClearScreen();
}

void FireworksManager::ClearScreen() {
  CurrentLine = nullptr;
  engine::Scene& s = scene();
  for (size_t i = 0; i < object().childCount(); ++i) {
    engine::SceneObject* child = object().child(i);
    // A launch waiting in this frame's task phase would otherwise still take a step (and set
    // off an explosion that outlives the clearing) before the destruction at the frame's end.
    for (Line* line : child->GetComponents<Line>()) line->StopAllTasks();
    s.Destroy(child);
  }
}

void FireworksManager::CreateQuad() {
  auto* filter = object().GetComponent<engine::MeshFilter>();
  if (filter && filter->mesh) engine::SetScreenQuad(*filter->mesh, Maincam);
  engine::EnsureMeshCollider(object());
}

void FireworksManager::MousePaint() {
  // 1. Press: a new line, unless the press landed on a control or off the canvas.
  if (Input::pressedThisFrame()) {
    if (IsPointerOverUIObject()) {
      engine::Log("IsPointerOverUIObject");
      return;
    }
    if (!RayTest()) {
      ClickOutside = true;
      return;
    }
    NewPos = Input::position();
    OldPos = NewPos;
    ClickOutside = false;
    CurrentLine = NewLine();
    DrawColor = RandomBrightColor();
    if (CurrentLine) StyleLine(*CurrentLine, DrawColor.ToColorF(), Size);
  }
  // 2. Hold (the press frame included): walk from the last sample to this one.
  if (Input::held()) {
    if (!RayTest()) {
      ClickOutside = true;
      return;
    }
    OldPos = NewPos;
    NewPos = Input::position();
    // Coming back onto the canvas starts afresh: the part outside is not bridged.
    if (ClickOutside) {
      OldPos = NewPos;
      ClickOutside = false;
    }
    if (CurrentLine)
      DrawLine(static_cast<int>(OldPos.x), static_cast<int>(OldPos.y), static_cast<int>(NewPos.x),
               static_cast<int>(NewPos.y));
    OldPos = NewPos;
  }
  // 3. Release: the line is handed to its launch.
  if (Input::releasedThisFrame() && CurrentLine) {
    Line* line = CurrentLine;
    CurrentLine = nullptr;
    Launch(*line, DrawColor.ToColorF());
  }
}

Line* FireworksManager::NewLine() {
  if (!LineTemplate) return nullptr;
  engine::SceneObject* line = scene().Instantiate(*LineTemplate, &object());
  line->SetName("Fire line ");
  line->SetActive(true);
  return line->GetComponent<Line>();
}

engine::Color8 FireworksManager::RandomBrightColor() {
  const float h = engine::Random::Range(0.f, 360.f);
  return HSBColor(h, 1, 1).ToColor().ToColor8();
}

void FireworksManager::StyleLine(Line& line, engine::ColorF color, float width) {
  if (auto* r = line.object().GetComponent<engine::LineRenderer>()) {
    r->startColor = r->endColor = color;
    r->startWidth = r->endWidth = width;
  }
}

void FireworksManager::Walk(Line& line, int startX, int startY, int endX, int endY) {
  WalkPixels(startX, startY, endX, endY, Offset,
             [&](int x, int y) { line.UpdateLine(PixelToWorld(x, y), true, Scale); });
}

void FireworksManager::Launch(Line& line, engine::ColorF color) {
  line.Check();
  line.BezierInterpolate();
  line.FireWorksSetting(Speed, color);
}

void FireworksManager::DrawLine(int startX, int startY, int endX, int endY) {
  if (CurrentLine) Walk(*CurrentLine, startX, startY, endX, endY);
}

void FireworksManager::DrawLine(Vec2 start, Vec2 end) {
  DrawLine(static_cast<int>(start.x), static_cast<int>(start.y), static_cast<int>(end.x),
           static_cast<int>(end.y));
}

Vec3 FireworksManager::PixelToWorld(int x, int y) const {
  const Vec3 S = myRenderer ? myRenderer->bounds().size : Vec3{};
  const float W = static_cast<float>(engine::Screen::width);
  const float H = static_cast<float>(engine::Screen::height);
  return {S.x * (static_cast<float>(x) / W - 0.5f), S.y * (static_cast<float>(y) / H - 0.5f), 0};
}

bool FireworksManager::IsPointerOverUIObject() const {
  return Pointer().overInterface();
}

bool FireworksManager::RayTest() {
  const std::optional<engine::RaycastHit> h = Pointer().world();
  if (!h) return false;
  hit = *h;
  return true;
}

engine::PointerTarget FireworksManager::Pointer() const {
  return {scene(), Input::position(), Maincam, static_cast<uint32_t>(paintLayerMask)};
}

void FireworksManager::Reflect(engine::FieldVisitor& v) {
  v.Ref("Maincam", Maincam);
  v.Ref("LineTemplate", LineTemplate);
  v.Ref("Mecha", Mecha);
  v.Refs("Fire", Fire);
  // Written for dumps only: the field itself stays a byte colour.
  engine::ColorF drawColor = DrawColor.ToColorF();
  v.Field("DrawColor", drawColor);
  v.Field("Size", Size);
  v.Ref("CurrentLine", CurrentLine);
  v.Field("ClickOutside", ClickOutside);
  v.Field("paintLayerMask", paintLayerMask);
  v.Field("NewPos", NewPos);
  v.Field("OldPos", OldPos);
  v.Field("Speed", Speed);
  v.Field("Scale", Scale);
  v.Field("Offset", Offset);
  v.Field("WorldWidth", WorldWidth);
}
