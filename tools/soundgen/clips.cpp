// Recipes of the sound effects: short, soft and friendly; each seeds its own random source so a
// change to one clip never changes another.
#include "tools/soundgen/clips.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double expFall(double u, double k) {
  return std::exp(-u * k);
}

// High notes of the major pentatonic scale (C D E G A), the friendliest for sparkles.
double pentatonic(int step, int baseNote) {
  static const int kSteps[] = {0, 2, 4, 7, 9};
  return midiToHz(baseNote + 12 * (step / 5) + kSteps[step % 5]);
}

Signal click() {
  Signal s(kRate, 0.09);
  Rng rng(101);
  glide(s, 0, 0.09, 1000, 550, 1.0, 0.001, 0.015);
  sweptNoise(s, rng, 0, 0.02, 3500, 2500, 2.0, 0.4, [](double u) { return expFall(u, 6); });
  finishOneShot(s, kPeak, 0.01);
  return s;
}

Signal slash() {
  Signal s(kRate, 0.42);
  Rng rng(102);
  // The whoosh swells, peaks past the middle and trails away while its pitch rises.
  auto swell = [](double u) { return bell(std::pow(u, 0.8)); };
  sweptNoise(s, rng, 0, 0.42, 450, 2800, 1.2, 1.0, swell);
  sweptNoise(s, rng, 0, 0.42, 250, 900, 0.8, 0.5, swell);
  finishOneShot(s, kPeak);
  return s;
}

Signal screenshots() {
  Signal s(kRate, 0.36);
  Rng rng(103);
  // Two mechanical clicks, the shutter opening and closing, each with a small body thump.
  for (double t : {0.0, 0.12}) {
    sweptNoise(s, rng, t, 0.03, 3800, 2400, 3.0, 1.0, [](double u) { return expFall(u, 5); });
    glide(s, t, 0.06, 190, 110, 0.5, 0.001, 0.015);
  }
  sweptNoise(s, rng, 0.02, 0.12, 1500, 1200, 1.0, 0.12, bell);
  finishOneShot(s, kPeak);
  return s;
}

Signal selectColor() {
  Signal s(kRate, 0.24);
  glide(s, 0, 0.2, 520, 900, 1.0, 0.004, 0.06);
  strike(s, 0.035, 0.2, 1320, 0.3, chimePartials());
  finishOneShot(s, kPeak);
  return s;
}

// Element 0 of the finishing clips is a sparkle heard with every finish, so it stays light.
Signal finishSparkle() {
  Signal s(kRate, 1.2);
  Rng rng(104);
  for (int i = 0; i < 12; ++i) {
    const double t = 0.7 * std::pow(i / 12.0, 1.3) + rng.range(0, 0.03);
    const int step = static_cast<int>(rng.range(0, 8));
    strike(s, t, 1.2 - t, pentatonic(step, 84), 0.5 * (1.0 - i / 16.0), chimePartials());
  }
  sweptNoise(s, rng, 0, 0.9, 6000, 9000, 1.0, 0.06, bell);
  finishOneShot(s, kPeak, 0.1);
  return s;
}

Signal finishArpeggio() {
  Signal s(kRate, 1.3);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double t = 0.1 * i;
    strike(s, t, 1.3 - t, midiToHz(notes[i]), i == 3 ? 0.8 : 0.6, chimePartials());
  }
  finishOneShot(s, kPeak, 0.1);
  return s;
}

Signal finishTada() {
  Signal s(kRate, 1.3);
  Rng rng(106);
  for (int n : {79, 83, 86}) strike(s, 0, 0.2, midiToHz(n), 0.35, marimbaPartials());
  for (int n : {84, 88, 91}) strike(s, 0.18, 1.12, midiToHz(n), 0.4, chimePartials());
  sweptNoise(s, rng, 0.18, 0.8, 7000, 9000, 1.0, 0.05, bell);
  finishOneShot(s, kPeak, 0.1);
  return s;
}

Signal finishWhee() {
  Signal s(kRate, 1.1);
  glide(s, 0, 0.26, 600, 1400, 0.5, 0.01, 0.5);
  strike(s, 0.24, 0.86, midiToHz(91), 0.8, chimePartials());
  strike(s, 0.24, 0.86, midiToHz(79), 0.3, chimePartials());
  finishOneShot(s, kPeak, 0.1);
  return s;
}

Signal onFill() {
  Signal s(kRate, 0.8);
  Rng rng(107);
  // Paint pouring out of a bucket: a soft gush with bubbles glugging through it.
  sweptNoise(s, rng, 0, 0.75, 900, 450, 0.7, 0.4, bell);
  for (int i = 0; i < 14; ++i) {
    bubble(s, rng.range(0.04, 0.6), rng.range(260, 700), rng.range(0.3, 0.6),
           rng.range(0.012, 0.028));
  }
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal onBrush() {
  Signal s(kRate, 0.3);
  Rng rng(108);
  sweptNoise(s, rng, 0, 0.3, 1400, 2400, 0.8, 1.0, [](double u) { return std::pow(bell(u), 0.7); });
  finishOneShot(s, kPeak);
  return s;
}

Signal saveDraw() {
  Signal s(kRate, 0.75);
  Rng rng(109);
  sweptNoise(s, rng, 0, 0.15, 800, 3000, 1.0, 0.25, bell);
  strike(s, 0.08, 0.67, midiToHz(79), 0.6, chimePartials());
  strike(s, 0.22, 0.53, midiToHz(86), 0.7, chimePartials());
  finishOneShot(s, kPeak, 0.08);
  return s;
}

Signal trashBin() {
  Signal s(kRate, 0.72);
  Rng rng(110);
  // Paper crumpling, a drop into the bin and a soft thud at the bottom.
  for (int i = 0; i < 10; ++i) {
    const double fc = rng.range(2000, 5000);
    sweptNoise(s, rng, rng.range(0, 0.28), rng.range(0.015, 0.03), fc, fc * 0.8, 2.0,
               rng.range(0.3, 0.6), [](double u) { return expFall(u, 4); });
  }
  sweptNoise(s, rng, 0.25, 0.25, 2000, 400, 1.0, 0.5, bell);
  glide(s, 0.48, 0.24, 120, 60, 0.9, 0.002, 0.06);
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal undo() {
  Signal s(kRate, 0.3);
  glide(s, 0, 0.3, 900, 450, 1.0, 0.005, 0.08);
  glide(s, 0, 0.3, 1350, 675, 0.2, 0.005, 0.05);
  finishOneShot(s, kPeak);
  return s;
}

Signal penMode() {
  Signal s(kRate, 0.42);
  Rng rng(111);
  pluck(s, rng, 0, 0.34, midiToHz(88), 1.0);
  pluck(s, rng, 0.08, 0.34, midiToHz(91), 1.0);
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal fillMode() {
  Signal s(kRate, 0.45);
  bubble(s, 0, 480, 1.0, 0.04);
  bubble(s, 0.12, 760, 0.7, 0.03);
  strike(s, 0.02, 0.4, midiToHz(72), 0.3, marimbaPartials());
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal brushMode() {
  Signal s(kRate, 0.5);
  Rng rng(113);
  sweptNoise(s, rng, 0, 0.25, 1000, 3000, 0.8, 0.5, bell);
  strike(s, 0.12, 0.38, midiToHz(81), 0.7, marimbaPartials());
  strike(s, 0.12, 0.38, midiToHz(76), 0.35, marimbaPartials());
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal patternMode() {
  Signal s(kRate, 0.58);
  const int notes[] = {72, 76, 79, 76, 79};
  for (int i = 0; i < 5; ++i) {
    strike(s, 0.075 * i, 0.58 - 0.075 * i, midiToHz(notes[i]), 0.7, marimbaPartials());
  }
  finishOneShot(s, kPeak, 0.05);
  return s;
}

Signal glitterMode() {
  Signal s(kRate, 0.8);
  Rng rng(115);
  for (int i = 0; i < 8; ++i) {
    const double t = 0.045 * i;
    strike(s, t, 0.8 - t, pentatonic(i + 1, 84), 0.45, chimePartials());
  }
  sweptNoise(s, rng, 0, 0.6, 6000, 10000, 1.0, 0.06, bell);
  finishOneShot(s, kPeak, 0.08);
  return s;
}

Signal animationGlitterMode() {
  Signal s(kRate, 1.0);
  Rng rng(116);
  // Sparkles that swirl up and down over a shimmering tone: glitter that moves.
  const int steps[] = {0, 2, 4, 6, 4, 2, 0, 2, 4, 7};
  for (int i = 0; i < 10; ++i) {
    const double t = 0.06 * i;
    strike(s, t, 1.0 - t, pentatonic(steps[i], 84), 0.4, chimePartials());
  }
  const long count = static_cast<long>(0.8 * kRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (1760 + 40 * std::sin(kTwoPi * 7 * t)) / kRate;
    const double trem = 0.5 + 0.5 * std::sin(kTwoPi * 9 * t);
    s.add(i, 0.12 * bell(t / 0.8) * trem * std::sin(phase));
  }
  sweptNoise(s, rng, 0, 0.8, 7000, 7000, 1.0, 0.05, bell);
  finishOneShot(s, kPeak, 0.08);
  return s;
}

// A firework burst: the boom, the crack of the shell and a crackle of falling sparks.
struct Burst {
  double length, boomFrom, boomTo, boomDecay, crackles, crackleEnd, sizzle;
  std::uint64_t seed;
};

Signal explosion(const Burst& b) {
  Signal s(kRate, b.length);
  Rng rng(b.seed);
  glide(s, 0, 1.2, b.boomFrom, b.boomTo, 1.0, 0.004, b.boomDecay);
  sweptNoise(s, rng, 0, 1.4, 500, 120, 0.6, 1.3, [](double u) { return expFall(u, 6); });
  sweptNoise(s, rng, 0, 0.09, 2600, 1000, 0.7, 0.6, [](double u) { return expFall(u, 4); });
  const int count = static_cast<int>(b.crackles);
  for (int i = 0; i < count; ++i) {
    // Sparks crackle densely at first and then thin out.
    const double u = std::pow(rng.uniform(), 1.6);
    const double t = 0.25 + u * (b.crackleEnd - 0.25);
    const double fc = rng.range(1800, 6000);
    sweptNoise(s, rng, t, rng.range(0.002, 0.006), fc, fc, 1.5,
               rng.range(0.2, 0.5) * (1.0 - 0.7 * u), [](double v) { return expFall(v, 3); });
  }
  if (b.sizzle > 0) {
    sweptNoise(s, rng, 0.2, b.length - 0.3, 6000, 2500, 0.8, b.sizzle,
               [](double u) { return bell(std::sqrt(u)) * expFall(u, 1.5); });
  }
  finishOneShot(s, kPeak, 0.2);
  return s;
}

// An endlessly rising whistle: partials an octave apart climb one octave per loop under a fixed
// window over log-frequency, so the end of the loop is exactly its start.
Signal rocketWhistle() {
  const double period = 2.0;
  constexpr int kOctaves = 5;
  const double base = 250;
  Rng rng(120);
  // The hiss is rendered a little longer and folded so its noise also loops without a seam.
  const double overlap = 0.25;
  Signal s(kRate, period + overlap);
  Svf hiss;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double flutter = 1.0 + 0.3 * std::sin(kTwoPi * 3 * t / period);
    s.samples[i] = 0.25 * flutter * hiss.process(rng.noise(), 3200, 0.5, kRate).band;
  }
  foldLoop(s, overlap);
  double phase0 = 0;  // cycles
  for (int k = 0; k < kOctaves; ++k) {
    const double fk = base * std::pow(2.0, k);
    const double sweep = fk * period / std::numbers::ln2;  // cycles a partial makes in one loop
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double pos = k + t / period;
      const double w = std::sin(std::numbers::pi * pos / kOctaves);
      const double cycles = phase0 + sweep * (std::pow(2.0, t / period) - 1.0);
      s.samples[i] += 0.2 * w * w * std::sin(kTwoPi * (cycles - std::floor(cycles)));
    }
    // The next partial starts where this one ends, so the phases meet at the seam too.
    phase0 = std::fmod(phase0 + sweep, 1.0);
  }
  normalise(s, kPeak);
  return s;
}

// A fizzing fuse: hiss with a soft rumble and a sprinkle of sparks, folded into a loop.
Signal rocketFizz() {
  const double period = 1.5;
  const double overlap = 0.2;
  Signal s(kRate, period + overlap);
  Rng rng(121);
  Svf hiss, rumble;
  for (std::size_t i = 0; i < s.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble = 1.0 + 0.25 * std::sin(kTwoPi * 4 * t / period);
    s.samples[i] = 0.3 * wobble * hiss.process(rng.noise(), 2800, 0.5, kRate).band +
                   0.35 * rumble.process(rng.noise(), 180, 0.7, kRate).band;
  }
  for (int i = 0; i < 40; ++i) {
    const double fc = rng.range(2500, 6000);
    sweptNoise(s, rng, rng.range(0, period), 0.004, fc, fc, 1.5, rng.range(0.1, 0.25),
               [](double u) { return expFall(u, 3); });
  }
  foldLoop(s, overlap);
  normalise(s, kPeak);
  return s;
}

}  // namespace

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> all = {
      {"click", click},
      {"slash", slash},
      {"screenshots", screenshots},
      {"select_color", selectColor},
      {"finish_drawing_0", finishSparkle},
      {"finish_drawing_1", finishArpeggio},
      {"finish_drawing_2", finishTada},
      {"finish_drawing_3", finishWhee},
      {"fill", onFill},
      {"brush", onBrush},
      {"save", saveDraw},
      {"trash_bin", trashBin},
      {"undo", undo},
      {"pen_mode", penMode},
      {"fill_mode", fillMode},
      {"brush_mode", brushMode},
      {"pattern_mode", patternMode},
      {"glitter_mode", glitterMode},
      {"animated_glitter_mode", animationGlitterMode},
      {"explosion_0",
       [] {
         return explosion({2.6, 90, 45, 0.35, 140, 2.3, 0.0, 130});
       }},
      {"explosion_1",
       [] {
         return explosion({2.2, 130, 60, 0.2, 200, 1.8, 0.08, 131});
       }},
      {"explosion_2",
       [] {
         return explosion({2.9, 75, 40, 0.45, 110, 2.6, 0.12, 132});
       }},
      {"rocket_loop_0", rocketWhistle},
      {"rocket_loop_1", rocketFizz},
      {"music", makeMusic},
  };
  return all;
}

}  // namespace soundgen
