// FramePacer: keeps a real-time main loop at the display's refresh rate by sleeping, so that a
// driver without vsync (or one that ignores it) does not draw as fast as the CPU allows. The
// loop calls WaitForSlot once a frame's work is done and issued, just before presenting it.
// The cadence is a deadline that advances one period per presented frame: a frame that is done
// early sleeps to it (less a small slack, so that a swap that does wait for the display is not
// pushed to the refresh after); a frame done after it is presented at once and the cadence
// starts again from there, because sleeping on to the next slot would halve the frame rate of
// a loop whose frames cost a little more than a period.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

// What the pacer reads the time from and sleeps on; tests hand it a fake one.
class PacingClock {
public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~PacingClock() = default;
  virtual time_point Now() = 0;
  virtual void SleepUntil(time_point wake) = 0;
  // The steady clock and a real sleep.
  static PacingClock& Steady();
};

class FramePacer {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kUnknownRefreshHz = 60;
  static constexpr Clock::duration kSlack = std::chrono::milliseconds(1);

  explicit FramePacer(PacingClock& clock = PacingClock::Steady()) : clock_(clock) {}

  // refreshHz of 0 or less: the display did not say (60 Hz).
  void SetRefreshRate(int refreshHz);
  Clock::duration period() const { return period_; }

  // Sleeps until the finished frame's slot, or returns at once when the slot has passed (or
  // there is no cadence yet). Returns whether it slept.
  bool WaitForSlot();
  // Called after a pause or an idle wait: the next frame is shown at once and starts a cadence.
  void Restart() { deadline_.reset(); }

private:
  PacingClock& clock_;
  Clock::duration period_ = std::chrono::nanoseconds(1'000'000'000 / kUnknownRefreshHz);
  std::optional<Clock::time_point> deadline_;  // when the next frame is due on screen
};

}  // namespace engine
