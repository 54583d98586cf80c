// Building blocks of the sound generator: a seeded random source, filters, envelopes and the
// voices the clips are made of. Everything is deterministic, so every build writes the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

// A mono signal in floating point; `rate` samples per second.
struct Signal {
  int rate = 44100;
  std::vector<double> samples;

  Signal(int sampleRate, double seconds);
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
  // Adds `value` at sample `index`; outside the signal it is dropped, or wrapped when `wrap`.
  void add(long index, double value, bool wrap = false);
};

// SplitMix64: tiny, fast and identical on every platform (the standard distributions are not).
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  double noise() { return uniform() * 2.0 - 1.0; }

private:
  std::uint64_t state_;
};

// Topology-preserving state-variable filter; the cutoff may change every sample without blowing up.
class Svf {
public:
  struct Out {
    double low, band, high;
  };
  Out process(double in, double cutoffHz, double q, int rate);

private:
  double ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass, for gentle smoothing of noise.
class OnePole {
public:
  double process(double in, double cutoffHz, int rate);

private:
  double z_ = 0;
};

// Envelope shapes over normalised time u in [0, 1].
double attackDecay(double t, double attack, double decay);  // linear rise, exponential fall
double bell(double u);                                      // smooth 0 -> 1 -> 0 (sin^2)

// Voices. `t0` and `dur` in seconds; `amp` is the peak before the clip is normalised.
struct Partial {
  double ratio, gain, decay;  // frequency ratio, relative gain, decay time constant in seconds
};
// A struck tone: decaying partials of `base` Hz (chimes, marimba, music box, electric piano).
void strike(Signal& s, double t0, double dur, double base, double amp,
            const std::vector<Partial>& partials, double attack = 0.002, bool wrap = false);
// A sine whose frequency moves exponentially from f0 to f1, under an attack-decay envelope.
void glide(Signal& s, double t0, double dur, double f0, double f1, double amp, double attack,
           double decay);
// Noise through a band-pass whose centre moves exponentially from fc0 to fc1, under `env(u)`.
void sweptNoise(Signal& s, Rng& rng, double t0, double dur, double fc0, double fc1, double q,
                double amp, const std::function<double(double)>& env);
// A water bubble: a sine that rises quickly in pitch while it fades.
void bubble(Signal& s, double t0, double freq, double amp, double decay);
// A plucked string (Karplus-Strong), soft and round.
void pluck(Signal& s, Rng& rng, double t0, double dur, double freq, double amp);

// Timbres shared by several clips.
const std::vector<Partial>& chimePartials();
const std::vector<Partial>& marimbaPartials();

// One-shot finishing: removes DC, fades the first millisecond and the last `fadeOut` seconds so no
// clip starts or ends with a click, and scales the peak to `peak` of full scale.
void finishOneShot(Signal& s, double peak, double fadeOut = 0.02);
// Scales the peak to `peak` of full scale, touching nothing else (for loops, whose ends must meet).
void normalise(Signal& s, double peak);
// Makes a loop of a signal rendered `overlap` seconds too long: the extra tail is cross-faded into
// the start, so the last sample flows into the first one.
void foldLoop(Signal& s, double overlap);

double midiToHz(double note);

}  // namespace soundgen
