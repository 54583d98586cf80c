/*
 * Works out when a paced loop should wake, from a deadline carried from one frame to the next.
 */
#include "platform/sdl/frame_pacer.h"

namespace engine {

void FramePacer::SetRefreshRate(int refreshHz) {
  const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
  period_ = std::chrono::nanoseconds(1'000'000'000 / hz);
}

FramePacer::Clock::time_point FramePacer::NextWake(Clock::time_point now) {
  if (!deadline_ || now > *deadline_ + period_) deadline_ = now;  // late: a new cadence
  *deadline_ += period_;
  // At 60 Hz a first frame ending at 0 ms wakes at about 15.7 ms.
  const Clock::time_point wake = *deadline_ - kSlack;
  return wake > now ? wake : now;
}

}  // namespace engine
