#include "platform/core/frame_pacer.h"

#include <thread>

namespace engine {
namespace {
class SteadyClock final : public PacingClock {
public:
  time_point Now() override { return std::chrono::steady_clock::now(); }
  void SleepUntil(time_point wake) override { std::this_thread::sleep_until(wake); }
};
}  // namespace

PacingClock& PacingClock::Steady() {
  static SteadyClock clock;
  return clock;
}

void FramePacer::SetRefreshRate(int refreshHz) {
  const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
  period_ = std::chrono::nanoseconds(1'000'000'000 / hz);
}

bool FramePacer::WaitForSlot() {
  const Clock::time_point now = clock_.Now();
  if (!deadline_ || now >= *deadline_ - kSlack) {
    // Late, or the first frame of a cadence: shown now, the next one period from now.
    deadline_ = now + period_;
    return false;
  }
  clock_.SleepUntil(*deadline_ - kSlack);
  *deadline_ += period_;
  return true;
}

}  // namespace engine
