// A fireworks line: point capture with a minimum spacing, the smoothed copy made at release,
// and the launch routine (the rocket hops two points per step, explosions at the last two).
#include "fireworks/line.h"

#include <span>

#include "fireworks/bezier_path.h"
#include "fireworks/fireworks_manager.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/sprite.h"
#include "sound/sound_manager.h"

using engine::Vec3;

void Line::Start() {
  lineRenderer = object().GetComponent<engine::LineRenderer>();
}

void Line::UpdateLine(Vec3 mousePos, bool addPoint, float Scale) {
  if (!points) {
    // The first point is stored twice, so a tap already makes a line of two points.
    points.emplace();
    SetPoint(mousePos, addPoint);
    SetPoint(mousePos, addPoint);
    return;
  }
  const engine::Vec2 d = points->back().xy() - mousePos.xy();
  if (d.Length() > kMinimumSpacing) SetPoint(mousePos, addPoint);
  m_Scale = Scale;
}

void Line::SetPoint(Vec3 point, bool addPoint) {
  if (addPoint) points->push_back(point);
  // In its first frame the line has no renderer yet; the points wait in the list.
  if (!lineRenderer) return;
  ShowPoints(*points);
}

void Line::ShowPoints(const std::vector<Vec3>& shown) {
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(static_cast<int>(shown.size()));
  lineRenderer->SetPositions(shown);
}

void Line::Check() {
  if (!points) scene().Destroy(&object());
}

void Line::BezierInterpolate() {
  BezierPath path;
  path.Interpolate(points ? std::span<const Vec3>(*points) : std::span<const Vec3>(), m_Scale);
  bezierDrawingPoints = path.GetDrawingPoints2();
  ShowPoints(bezierDrawingPoints);
}

void Line::FireWorksSetting(float _time, engine::ColorF _color) {
  StartTask(StarFireWorks(_time, _color));
}

engine::FrameTask Line::StarFireWorks(float _time, engine::ColorF _color) {
  if (!points) co_return;
  FireworksManager* fm = FireworksManager::instance;
  engine::Scene& s = scene();
  engine::SceneObject* rocket = nullptr;
  if (fm && fm->Mecha) {
    rocket = s.Instantiate(*fm->Mecha, &object());
    rocket->SetPosition(points->front());
    if (rocketScale != 1) {
      const Vec3 size = rocket->localScale();
      rocket->SetLocalScale({size.x * rocketScale, size.y * rocketScale, size.z});
    }
    rocket->SetActive(true);
    // The loop is a child of the rocket: it stops when the rocket goes.
    SoundManager::Play(SoundManager::Sound::Mecha, rocket);
  }
  for (bool first = true;; first = false) {
    if (!first) {
      co_await engine::Seconds{_time};
      // The rocket lands on every second point, and on each of the last two.
      const size_t eat = points->size() >= 3 ? 2 : 1;
      points->erase(points->begin(), points->begin() + static_cast<std::ptrdiff_t>(eat));
    }
    if (points->empty()) {
      if (rocket) s.Destroy(rocket);
      s.Destroy(&object());
      co_return;
    }
    if (rocket) rocket->SetPosition(points->front());
    // The line shrinks from its start, behind the rocket.
    ShowPoints(*points);
    if (points->size() <= 2) Explode(points->front(), _color);
  }
}

void Line::Explode(Vec3 at, engine::ColorF _color) {
  FireworksManager* fm = FireworksManager::instance;
  // Without templates there is nothing to set off; the line still runs to its end.
  if (!fm || fm->Fire.empty()) return;
  engine::SceneObject* templ =
      fm->Fire[engine::Random::Range(0, static_cast<int>(fm->Fire.size()))];
  if (!templ) return;
  engine::Scene& s = scene();
  // Under the canvas, not the line, so that the burst outlives the line.
  engine::SceneObject* explosion = s.Instantiate(*templ, object().parent());
  explosion->SetPosition(at);
  explosion->SetActive(true);
  SoundManager::Play(SoundManager::Sound::Explosion);
  auto* ps = explosion->GetComponentInChildren<engine::ParticleSystem>(true);
  if (!fm->FireImage.empty()) {
    const auto& sprite =
        fm->FireImage[engine::Random::Range(0, static_cast<int>(fm->FireImage.size()))];
    auto* r = explosion->GetComponent<engine::ParticleSystemRenderer>();
    // The renderer's own material: each explosion keeps the image it drew.
    if (r && sprite)
      r->material().SetTexture("_MainTex", engine::TextureRef(sprite->texture.get()));
  }
  if (!ps) {
    s.Destroy(explosion);  // nothing would ever end it
    return;
  }
  ps->startColor = engine::MinMaxColor(_color, engine::ColorF::White());
  s.Destroy(explosion, ps->startLifetime.constant());
}

void Line::Reflect(engine::FieldVisitor& v) {
  int count = points ? static_cast<int>(points->size()) : -1;
  v.Field("points", count);  // -1 while the line has no point list
  v.Field("m_Scale", m_Scale);
  v.Field("rocketScale", rocketScale);
}
