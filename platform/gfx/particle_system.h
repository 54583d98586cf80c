// ParticleSystem: bursts of textured particles (explosions). Particles live in world space:
// once emitted they move on their own, with gravity, and fade out over their lifetime.
// ParticleSystemRenderer draws them as camera-facing quads with its material's "_MainTex".
//
// Emission: Play() starts the system; on its next update it emits burstCount particles, then
// emissionRate per second while it plays (for duration seconds, or for ever with loop). Each
// particle takes a start colour (one colour, or a random blend between two), a start
// lifetime, speed and size (each a constant or a random value between two), and flies from the
// object's position in a random direction of the xy plane. Simulation runs in LateUpdate with
// the scaled frame time, after the frame's tasks have set the system up.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

// A value that is either a constant (min == max) or uniform in [min, max].
struct MinMaxFloat {
  float min = 1, max = 1;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float constant() const { return max; }
  float Sample() const;
};

// One colour, or a random blend between two.
struct MinMaxColor {
  enum class Mode { Color, TwoColors };
  Mode mode = Mode::Color;
  ColorF colorMin = ColorF::White(), colorMax = ColorF::White();
  MinMaxColor() = default;
  MinMaxColor(ColorF c) : colorMin(c), colorMax(c) {}
  MinMaxColor(ColorF a, ColorF b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
  ColorF color() const { return colorMax; }
  ColorF Sample() const;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
  // Main settings.
  float duration = 1;  // seconds of emission per play
  bool loop = false;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{1};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{0.2f};
  MinMaxColor startColor;
  float gravityModifier = 0;  // times 9.81 units/s^2 downward
  float drag = 0;             // speed lost per second, as a fraction
  bool fadeOut = true;        // alpha goes to 0 over each particle's lifetime
  int maxParticles = 1000;
  // Emission.
  int burstCount = 30;
  float emissionRate = 0;  // particles per second while playing
  float shapeRadius = 0;   // particles start within this distance of the object

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    ColorF startColor;
    ColorF color;  // current, with the fade applied
    float size;
    float age;
    float lifetime;
  };

  void Play();
  // Stops emitting; particles alive stay until their lifetime ends.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  // Emits count particles now (within maxParticles).
  void Emit(int count);
  // Advances the simulation by dt seconds (LateUpdate calls it with the frame time).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Reflect(FieldVisitor& v) override;

protected:
  void OnEnable() override;
  void LateUpdate() override;

private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool burstDone_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
};

class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Renderer> {
public:
  ParticleSystemRenderer();
  Bounds bounds() const override;
  void Render(const RenderContext& context) override;

private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
