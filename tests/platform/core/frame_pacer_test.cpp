// The pacer's decision after each frame, on a fake clock: frames done before their slot sleep
// to it and keep the cadence; a frame done at or after its slot is shown at once, never
// followed by a sleep, and the cadence starts again from it.
#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono;
using Ms = duration<double, std::milli>;

class FakeClock : public PacingClock {
public:
  time_point now{};
  void Advance(Ms ms) { now += duration_cast<nanoseconds>(ms); }
  time_point Now() override { return now; }
  void SleepUntil(time_point wake) override {
    EXPECT_GT(wake, now) << "a sleep into the past";
    now = wake;
  }
};

// Plays frames of the given busy times in a loop that presents each right after the pacer
// returns; gives the time slept after each, in milliseconds.
std::vector<double> SleepsAfter(FramePacer& pacer, FakeClock& clock,
                                const std::vector<double>& busyMs) {
  std::vector<double> sleeps;
  for (double busy : busyMs) {
    clock.Advance(Ms(busy));
    const auto done = clock.now;
    const bool slept = pacer.WaitForSlot();
    sleeps.push_back(Ms(clock.now - done).count());
    EXPECT_EQ(slept, clock.now != done);
  }
  return sleeps;
}

TEST(FramePacer, SleepsOnlyWhenAFrameIsDoneBeforeItsSlot) {
  // 100 Hz: a period of 10 ms; presents are due 1 ms (the slack) before each slot.
  struct Case {
    std::string name;
    std::vector<double> busyMs;
    std::vector<double> sleepsMs;
  };
  const Case cases[] = {
      // The first frame has no cadence to keep; then presents 11, 21, 31 ms.
      {"on-time frames keep the cadence", {2, 3, 4, 2}, {0, 6, 6, 8}},
      // Sleeping to the next slot would show a frame every 20 ms instead of every 12.
      {"late frames are shown at once", {12, 12, 12}, {0, 0, 0}},
      {"a late frame starts the cadence again", {3, 12, 3, 3}, {0, 0, 6, 7}},
      {"a long stall, then on time again", {2, 500, 2}, {0, 0, 7}},
      {"done just before the slot: sleeps the rest", {2, 8.5, 2}, {0, 0.5, 8}},
      {"done right at the slot: shown at once", {2, 9, 2}, {0, 0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.SetRefreshRate(100);
    const std::vector<double> sleeps = SleepsAfter(pacer, clock, c.busyMs);
    ASSERT_EQ(sleeps.size(), c.sleepsMs.size());
    for (size_t i = 0; i < sleeps.size(); ++i)
      EXPECT_NEAR(sleeps[i], c.sleepsMs[i], 1e-6) << "after frame " << i;
  }
}

TEST(FramePacer, ARestartShowsTheNextFrameAtOnceAndAnUnknownRateIs60Hz) {
  FakeClock clock;
  FramePacer pacer(clock);
  pacer.SetRefreshRate(0);
  EXPECT_EQ(pacer.period(), nanoseconds(16'666'666));
  EXPECT_NEAR(SleepsAfter(pacer, clock, {2, 2})[1], 16.666666 - 2 - 1, 1e-6);
  // After an idle wait or a pause the old cadence means nothing.
  clock.Advance(Ms(3));
  pacer.Restart();
  EXPECT_EQ(SleepsAfter(pacer, clock, {2})[0], 0);
}

}  // namespace
}  // namespace engine
