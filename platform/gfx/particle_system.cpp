/*
 * Simulates short-lived particles on the CPU and turns them into camera-facing quads. LateUpdate
 * feeds the frame time to Simulate, which ages, moves and removes particles before emitting new
 * ones, then requests another frame while the system is alive. The renderer finds the
 * ParticleSystem on its own object, reads its particle list and rebuilds the vertex data on each
 * Render.
 */
#include "platform/gfx/particle_system.h"
#include "platform/core/frame_demand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

float MinMaxFloat::Sample() const {
  return min == max ? max : Random::Range(min, max);
}

ColorF MinMaxColor::Sample() const {
  if (mode == Mode::Color) return colorMax;
  return ColorF::Lerp(colorMin, colorMax, Random::Value());
}

// Resets only the emission state: particles still alive are kept, and the burst waits for the next
// Simulate.
void ParticleSystem::Play() {
  playing_ = true;
  burstDone_ = false;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  Stop();
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = object().position();
  // Limits the request to the free room. If maxParticles was lowered below the live count the
  // result is negative and the loop does not run.
  count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) {
    float angle = Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    Vec3 dir{std::cos(angle), std::sin(angle), 0};
    Particle p;
    // The offset and the velocity share one direction, so with a positive speed particles fly
    // straight outward from the object.
    p.position = origin + dir * (shapeRadius * Random::Value());
    p.velocity = dir * startSpeed.Sample();
    p.startColor = p.color = startColor.Sample();
    p.size = startSize.Sample();
    p.age = 0;
    // The floor keeps Simulate from dividing by zero in age / lifetime.
    p.lifetime = std::max(startLifetime.Sample(), 1e-4f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what exists, then emit, so new particles start at the origin this frame.
  Vec3 gravity{0, -9.81f * gravityModifier, 0};
  // Fraction of speed kept this step: drag 2 with dt 0.1 keeps 0.8. The clamp stops a long frame
  // from reversing the motion.
  float keep = std::clamp(1 - drag * dt, 0.f, 1.f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    float left = std::clamp(1 - p.age / p.lifetime, 0.f, 1.f);
    // Starts again from the original colour, since fading the current one would multiply the fades
    // of successive frames.
    p.color = p.startColor;
    if (fadeOut) p.color.a *= left;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  if (!burstDone_) {
    burstDone_ = true;
    Emit(burstCount);
  }
  time_ += dt;
  if (emissionRate > 0) {
    // Fractions carry over so the rate holds at any frame rate: 25 per second at dt 0.1 gives 2.5,
    // so two are emitted and 0.5 stays; the next step reaches 3.0 and emits three.
    emitCarry_ += emissionRate * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (time_ >= duration) {
    if (loop) {
      time_ = 0;
      // Rearms the burst, which fires on the next Simulate.
      burstDone_ = false;
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  // Enabling again while already playing keeps the current progress instead of restarting it.
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::deltaTime);
  if (isAlive()) FrameDemand::Request();
}

void ParticleSystem::Reflect(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("gravityModifier", gravityModifier);
  v.Field("burstCount", burstCount);
  v.Field("emissionRate", emissionRate);
  v.Field("maxParticles", maxParticles);
}

ParticleSystemRenderer::ParticleSystemRenderer() = default;

Bounds ParticleSystemRenderer::bounds() const {
  auto* ps = object().GetComponent<ParticleSystem>();
  if (!ps || ps->particles().empty()) return {object().position(), {}};
  Vec3 lo = ps->particles()[0].position, hi = lo;
  for (const auto& p : ps->particles()) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

void ParticleSystemRenderer::Render(const RenderContext& context) {
  auto* ps = object().GetComponent<ParticleSystem>();
  if (!ps || ps->particles().empty()) return;
  vertices_.clear();
  indices_.clear();
  for (const auto& p : ps->particles()) {
    // Half the size each way along the camera's axes, so size is the full edge length.
    Vec3 r = context.right * (p.size * 0.5f), u = context.up * (p.size * 0.5f);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({p.position - r - u, {0, 0}, p.color});
    vertices_.push_back({p.position + r - u, {1, 0}, p.color});
    vertices_.push_back({p.position + r + u, {1, 1}, p.color});
    vertices_.push_back({p.position - r + u, {0, 1}, p.color});
    // Two triangles share the diagonal from corner 0 to corner 2. For the second particle base is
    // 4, giving 4, 5, 6 and 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Particles are already in world space.
  if (drawMaterial().Use(context.viewProjection))
    VertexStream::Draw(Primitive::Triangles, vertices_, indices_);
}

}  // namespace engine
