// Building blocks of the sound generator (see synth.h).
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

// The length rounds to the nearest whole sample and the buffer starts silent: 0.09 s at 44100 Hz
// gives 3969 zeros.
Signal::Signal(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0) {}

// Voices are summed into what is already there, so they can overlap in any order. Without `wrap`,
// whatever falls outside the buffer is dropped, which lets a voice run past the end of a clip.
void Signal::add(long index, double value, bool wrap) {
  const long n = static_cast<long>(samples.size());
  if (n == 0) return;
  if (wrap) {
    // The remainder keeps the sign of the index, so with n = 10 an index of -3 stays -3 and needs
    // n added to become 7.
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples[static_cast<std::size_t>(index)] += value;
}

// SplitMix64: the state steps by an odd constant and the shifts and multiplies scramble a copy of
// it. It relies on unsigned wraparound, and one seed gives one fixed sequence.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // The top 53 bits fill a double exactly, so the result can be 0 but never reaches 1.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::range(double lo, double hi) {
  return lo + (hi - lo) * uniform();
}

// A state-variable filter that returns low, band and high outputs together. Its two integrator
// states carry over between calls, so each voice needs its own filter, fed once per sample in
// order.
Svf::Out Svf::process(double in, double cutoffHz, double q, int rate) {
  // Keep the cutoff below Nyquist; tan() explodes at half the sample rate.
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * rate);
  const double g = std::tan(std::numbers::pi * fc / rate);
  // The floor on q avoids a division by zero and caps the damping at 20.
  const double k = 1.0 / std::max(q, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = in - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, in - k * v1 - v2};
}

double OnePole::process(double in, double cutoffHz, int rate) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
  z_ += a * (in - z_);
  return z_;
}

// A linear rise to 1, then an exponential fall in which `decay` is the time to drop to about 37%.
// An attack of 0 skips the rise without dividing by it.
double attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double bell(double u) {
  if (u <= 0 || u >= 1) return 0;
  const double s = std::sin(std::numbers::pi * u);
  return s * s;
}

void strike(Signal& s, double t0, double dur, double base, double amp,
            const std::vector<Partial>& partials, double attack, bool wrap) {
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround(dur * s.rate);
  // A short release at the end of `dur` so a cut-off tail never clicks.
  const double release = std::min(0.05, dur * 0.3);
  for (const Partial& p : partials) {
    const double f = base * p.ratio;
    // Partials too close to half the sample rate would alias into false low tones, so they are
    // left out; at 22050 Hz the limit is 9922.5 Hz.
    if (f >= 0.45 * s.rate) continue;
    for (long i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / s.rate;
      double env = attackDecay(t, attack, p.decay);
      if (t > dur - release) env *= std::max(0.0, (dur - t) / release);
      s.add(start + i, amp * p.gain * env * std::sin(kTwoPi * f * t), wrap);
    }
  }
}

void glide(Signal& s, double t0, double dur, double f0, double f1, double amp, double attack,
           double decay) {
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround(dur * s.rate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    const double t = static_cast<double>(i) / s.rate;
    // The ratio is spread evenly in pitch, not in hertz: 1000 to 550 passes about 742 Hz halfway.
    // Both frequencies must be positive.
    const double f = f0 * std::pow(f1 / f0, u);
    // Summing the phase step by step keeps the wave continuous while the frequency changes.
    phase += kTwoPi * f / s.rate;
    // A little second harmonic makes the tone round rather than thin.
    const double v = std::sin(phase) + 0.15 * std::sin(2 * phase);
    // (1 - u) * count is the number of samples left, so the last 10 ms ramp down however slow the
    // decay is.
    const double tail = std::min(1.0, (1.0 - u) * count / (0.01 * s.rate));
    s.add(start + i, amp * attackDecay(t, attack, decay) * tail * v);
  }
}

// `env` receives progress from 0 up to, but not including, 1. Noise is drawn from the caller's
// generator for each sample, so a new duration also changes whatever is drawn after this call.
void sweptNoise(Signal& s, Rng& rng, double t0, double dur, double fc0, double fc1, double q,
                double amp, const std::function<double(double)>& env) {
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround(dur * s.rate);
  Svf a, b;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    const double fc = fc0 * std::pow(fc1 / fc0, u);
    // Two band-passes in series: a steeper skirt, so the noise sounds airy instead of hissy.
    const double v = b.process(a.process(rng.noise(), fc, q, s.rate).band, fc, q, s.rate).band;
    s.add(start + i, amp * env(u) * v);
  }
}

void bubble(Signal& s, double t0, double freq, double amp, double decay) {
  const long start = std::lround(t0 * s.rate);
  // Six decay times bring the level down to about 0.25%, so the end needs no separate fade.
  const long count = std::lround(decay * 6 * s.rate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / s.rate;
    // The pitch of a resonating bubble climbs as it rises to the surface.
    const double f = freq * (1.0 + 8.0 * t);
    phase += kTwoPi * f / s.rate;
    s.add(start + i, amp * attackDecay(t, 0.002, decay) * std::sin(phase));
  }
}

// Karplus-Strong string: a line of noise one period long is replayed over and over, losing its
// high frequencies first. The period is a whole number of samples, so MIDI note 88 at 44100 Hz
// uses 33.
void pluck(Signal& s, Rng& rng, double t0, double dur, double freq, double amp) {
  const int period = std::max(2, static_cast<int>(std::lround(s.rate / freq)));
  std::vector<double> line(static_cast<std::size_t>(period));
  // Low-passed noise as the excitation gives a soft, warm pluck.
  OnePole smooth;
  for (double& v : line) v = smooth.process(rng.noise(), freq * 4, s.rate);
  const long start = std::lround(t0 * s.rate);
  const long count = std::lround(dur * s.rate);
  std::size_t idx = 0;
  for (long i = 0; i < count; ++i) {
    const std::size_t nextIdx = (idx + 1) % line.size();
    const double out = line[idx];
    // Averaging neighbours dulls the tone on each pass and 0.996 drains a little energy. The old
    // value must be read into `out` before this overwrites it.
    line[idx] = 0.996 * 0.5 * (line[idx] + line[nextIdx]);
    idx = nextIdx;
    const double fade = std::min(1.0, static_cast<double>(count - i) / (0.02 * s.rate));
    s.add(start + i, amp * out * fade);
  }
}

const std::vector<Partial>& chimePartials() {
  static const std::vector<Partial> p = {
      {1.0, 1.0, 0.45}, {2.0, 0.35, 0.25}, {3.01, 0.18, 0.15}, {4.2, 0.08, 0.08}};
  return p;
}

// These partials die much faster than the chime's, leaving a short, dry knock.
const std::vector<Partial>& marimbaPartials() {
  static const std::vector<Partial> p = {{1.0, 1.0, 0.22}, {3.93, 0.25, 0.05}, {9.2, 0.06, 0.02}};
  return p;
}

void normalise(Signal& s, double peak) {
  double top = 0;
  for (double v : s.samples) top = std::max(top, std::abs(v));
  // A silent signal stays silent instead of being divided by zero.
  if (top <= 0) return;
  for (double& v : s.samples) v *= peak / top;
}

// Normalising comes last because the high-pass and the fades can both change the peak.
void finishOneShot(Signal& s, double peak, double fadeOut) {
  if (s.samples.empty()) return;
  // A gentle high-pass (subtracting a slow average) removes DC and sub-bass rumble.
  OnePole slow;
  for (double& v : s.samples) v -= slow.process(v, 20.0, s.rate);
  const std::size_t n = s.samples.size();
  const std::size_t in = std::min<std::size_t>(n, static_cast<std::size_t>(0.001 * s.rate));
  const std::size_t out = std::min<std::size_t>(n, static_cast<std::size_t>(fadeOut * s.rate));
  for (std::size_t i = 0; i < in; ++i) s.samples[i] *= static_cast<double>(i) / in;
  // Counting back from the end, the last sample is multiplied by 0; a zero fade skips the loop.
  for (std::size_t i = 0; i < out; ++i) s.samples[n - 1 - i] *= static_cast<double>(i) / out;
  normalise(s, peak);
}

// The samples past the loop's end fade out over its beginning. The last kept sample is thus
// followed by almost exactly the one that came next originally, which hides the seam.
void foldLoop(Signal& s, double overlap) {
  const std::size_t extra = static_cast<std::size_t>(std::lround(overlap * s.rate));
  // An overlap of zero, or of more than half the signal, leaves the signal and its length
  // untouched.
  if (extra == 0 || extra * 2 > s.samples.size()) return;
  const std::size_t n = s.samples.size() - extra;
  for (std::size_t i = 0; i < extra; ++i) {
    // Equal-power cross-fade: uncorrelated noise keeps its loudness through the seam.
    const double u = (i + 0.5) / extra * std::numbers::pi / 2;
    s.samples[i] = s.samples[i] * std::sin(u) + s.samples[n + i] * std::cos(u);
  }
  // The tail goes only after it has been mixed in: 2.25 s with a 0.25 s overlap becomes a 2 s
  // loop.
  s.samples.resize(n);
}

// Twelve steps double the frequency: note 69 is 440 Hz and 81 is 880 Hz.
double midiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace soundgen
