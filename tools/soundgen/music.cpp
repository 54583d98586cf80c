// The background music: twelve bars in C major at 90 beats per minute (32 s) with a soft pad, a
// round bass, a music-box melody and a light echo. Every voice is written into the loop modulo its
// length and the echo is circular, so tails that run past the last bar sound at the start: the
// loop is seamless by construction.
#include <cmath>
#include <numbers>

#include "tools/soundgen/clips.h"

namespace soundgen {

namespace {

constexpr int kRate = 22050;  // mono 22.05 kHz keeps the 32 s loop near 1.4 MB
constexpr double kBeat = 60.0 / 90.0;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Chord {
  int root;      // bass note
  int tones[3];  // pad notes
};

// | C | Am | F | G | C | Em | F | G | Am | F | C | G |, ending on G so it leans back into C.
const Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {45, {60, 64, 69}}, {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
};

struct Note {
  int bar;
  double beat, length;  // in beats
  int pitch;            // MIDI note
};

const Note kMelody[] = {
    {0, 0, 1, 76},   {0, 1, 1, 79},     {0, 2, 0.5, 81}, {0, 2.5, 0.5, 79}, {0, 3, 1, 76},
    {1, 0, 1.5, 72}, {1, 1.5, 0.5, 74}, {1, 2, 2, 76},   {2, 0, 1, 77},     {2, 1, 1, 81},
    {2, 2, 1, 79},   {2, 3, 1, 77},     {3, 0, 1.5, 74}, {3, 1.5, 0.5, 76}, {3, 2, 2, 74},
    {4, 0, 1, 79},   {4, 1, 1, 76},     {4, 2, 0.5, 79}, {4, 2.5, 0.5, 81}, {4, 3, 1, 79},
    {5, 0, 1, 76},   {5, 1, 1, 79},     {5, 2, 2, 83},   {6, 0, 1, 81},     {6, 1, 1, 79},
    {6, 2, 1, 77},   {6, 3, 1, 76},     {7, 0, 2, 74},   {7, 2, 1, 67},     {7, 3, 1, 71},
    {8, 0, 1, 72},   {8, 1, 1, 76},     {8, 2, 1.5, 81}, {8, 3.5, 0.5, 79}, {9, 0, 1, 77},
    {9, 1, 1, 76},   {9, 2, 2, 72},     {10, 0, 1, 76},  {10, 1, 1, 74},    {10, 2, 1, 72},
    {10, 3, 1, 76},  {11, 0, 2, 74},    {11, 2, 1, 71},  {11, 3, 1, 74},
};

double at(int bar, double beat) {
  return (bar * kBeatsPerBar + beat) * kBeat;
}

// A warm pad note: two slightly detuned soft tones with a slow swell and release.
void padNote(Signal& s, double t0, double hold, double freq, double amp) {
  const double attack = 0.5, release = 0.9;
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround((hold + release) * s.rate);
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / s.rate;
    double env = std::min(1.0, t / attack);
    if (t > hold) env *= std::cos((t - hold) / release * std::numbers::pi / 2);
    double v = 0;
    for (double detune : {0.997, 1.003}) {
      const double p = kTwoPi * freq * detune * t;
      v += std::sin(p) + 0.25 * std::sin(2 * p) + 0.06 * std::sin(3 * p);
    }
    s.add(start + i, amp * env * v, true);
  }
}

// A round bass note: sine with a touch of second harmonic, plucked softly.
void bassNote(Signal& s, double t0, double length, double freq, double amp) {
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround(length * s.rate);
  const double release = 0.15;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / s.rate;
    double env = attackDecay(t, 0.015, 1.2);
    if (t > length - release) env *= (length - t) / release;
    const double p = kTwoPi * freq * t;
    s.add(start + i, amp * env * (std::sin(p) + 0.2 * std::sin(2 * p)), true);
  }
}

const std::vector<Partial>& musicBox() {
  static const std::vector<Partial> p = {
      {1.0, 1.0, 0.7}, {2.0, 0.22, 0.3}, {3.0, 0.06, 0.15}, {5.02, 0.02, 0.06}};
  return p;
}

}  // namespace

Signal makeMusic() {
  const double length = kBars * kBeatsPerBar * kBeat;
  Signal mix(kRate, length);
  Signal melody(kRate, length);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    for (int tone : c.tones) padNote(mix, at(bar, 0), kBeatsPerBar * kBeat, midiToHz(tone), 0.035);
    for (double beat : {0.0, 2.0}) bassNote(mix, at(bar, beat), 2 * kBeat, midiToHz(c.root), 0.16);
    // From the fifth bar a soft broken chord in eighths adds gentle movement.
    if (bar >= 4) {
      const int order[] = {0, 1, 2, 1};
      for (int i = 0; i < 8; ++i) {
        const int tone = c.tones[order[i % 4]] + 12;
        strike(mix, at(bar, 0.5 * i), 0.9, midiToHz(tone), 0.035, musicBox(), 0.004, true);
      }
    }
  }
  for (const Note& n : kMelody) {
    strike(melody, at(n.bar, n.beat), n.length * kBeat + 1.2, midiToHz(n.pitch), 0.22, musicBox(),
           0.003, true);
  }

  // Circular echo of the melody, a dotted eighth apart, mixed in with the dry melody.
  const long delay = std::lround(0.75 * kBeat * kRate);
  const long n = static_cast<long>(mix.samples.size());
  const double taps[] = {1.0, 0.3, 0.1, 0.03};
  for (long i = 0; i < n; ++i) {
    double v = 0;
    for (int k = 0; k < 4; ++k) {
      long j = (i - k * delay) % n;
      if (j < 0) j += n;
      v += taps[k] * melody.samples[static_cast<std::size_t>(j)];
    }
    mix.samples[static_cast<std::size_t>(i)] += v;
  }
  normalise(mix, kPeak);
  return mix;
}

}  // namespace soundgen
