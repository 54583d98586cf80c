// FramePacer: keeps a real-time main loop at the display's refresh rate by sleeping, so that a
// driver without vsync (or one that ignores it) does not draw as fast as the CPU allows. The
// cadence is kept by a deadline that advances one period per frame: a frame that ends early
// sleeps to it (less a small slack, so that a swap that does wait for the display is not
// pushed to the refresh after); a frame that ends late starts a new cadence.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kUnknownRefreshHz = 60;

  // refreshHz of 0 or less: the display did not say (60 Hz).
  void SetRefreshRate(int refreshHz);
  Clock::duration period() const { return period_; }

  // The time to sleep until after a frame that ended at now (now itself when late).
  Clock::time_point NextWake(Clock::time_point now);
  // Called after a pause or an idle wait: the next frame starts a new cadence.
  void Restart() { deadline_.reset(); }

private:
  static constexpr Clock::duration kSlack = std::chrono::milliseconds(1);
  Clock::duration period_ = std::chrono::nanoseconds(1'000'000'000 / kUnknownRefreshHz);
  std::optional<Clock::time_point> deadline_;
};

}  // namespace engine
