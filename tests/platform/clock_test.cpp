#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace {

using platform::Clock;

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Options o;
    o.video = platform::Video::headless;
    platform::start(o);
  }
  void TearDown() override { platform::stop(); }
};

TEST_F(VirtualClock, DelayMovesTheClockAtOnce) {
  EXPECT_EQ(platform::clock_ms(), 0u);
  platform::delay(250);
  EXPECT_EQ(platform::clock_ms(), 250u);
  platform::delay(0);
  platform::delay(-5);
  EXPECT_EQ(platform::clock_ms(), 250u);
  for (int i = 0; i < 100; ++i) platform::delay(20);
  EXPECT_EQ(platform::clock_ms(), 2250u);
}

TEST_F(VirtualClock, SixtyRetracesMakeExactlyOneSecond) {
  for (int i = 0; i < 60; ++i) platform::wait_retrace();
  EXPECT_EQ(platform::clock_ms(), 1000u);
  for (int i = 0; i < 600; ++i) platform::wait_retrace();
  EXPECT_EQ(platform::clock_ms(), 11000u);
}

TEST_F(VirtualClock, RetraceWaitsForTheNextOne) {
  platform::delay(250);  // 15 retraces exactly: the wait goes on to the 16th
  platform::wait_retrace();
  EXPECT_EQ(platform::clock_ms(), 266u);
  platform::delay(10);  // 276.7 ms: the 17th comes at 283.3 ms
  platform::wait_retrace();
  EXPECT_EQ(platform::clock_ms(), 283u);
}

TEST(ClockRetrace, NextRetraceIsStrictlyLater) {
  struct Case {
    std::int64_t at, next;
  };
  const Case cases[] = {{0, 16667},       {1, 16667},        {16666, 16667},     {16667, 33334},
                        {983333, 983334}, {983334, 1000000}, {1000000, 1016667}, {999999, 1000000}};
  for (const auto& c : cases) EXPECT_EQ(Clock::next_retrace(c.at), c.next) << c.at;
}

// A real clock made up for the test: sleeping moves it to the moment asked for, and the
// program's drawing between waits is a step of `work`.
struct FakeTime {
  std::int64_t now = 0;
  std::vector<std::int64_t> sleeps;  // the lengths slept
  Clock clock;
  FakeTime() {
    clock.start_real({[this] { return now; },
                      [this](std::int64_t until) {
                        sleeps.push_back(until - now);
                        now = until;
                      }});
  }
  void work(std::int64_t us) { now += us; }
};

TEST(RealClock, DrawingBetweenDelaysDoesNotLengthenThePlay) {
  FakeTime t;
  t.clock.delay(100);
  t.work(10'000);
  t.clock.delay(100);  // measured from where the last one was due to end
  t.work(25'000);
  t.clock.delay(100);
  EXPECT_EQ(t.now, 300'000);
  EXPECT_EQ(t.sleeps, (std::vector<std::int64_t>{100'000, 90'000, 75'000}));
}

TEST(RealClock, LongPauseStartsTheNextDelayAfresh) {
  FakeTime t;
  t.clock.delay(100);
  t.work(31'000);  // beyond the catch-up margin: something else held the program
  t.clock.delay(100);
  EXPECT_EQ(t.now, 231'000);
  EXPECT_EQ(t.sleeps.back(), 100'000);
}

TEST(RealClock, DelayShorterThanTheDrawingDoesNotSleep) {
  FakeTime t;
  t.clock.delay(20);
  t.work(25'000);
  t.clock.delay(20);  // due at 40 ms, it is 45 ms already
  EXPECT_EQ(t.now, 45'000);
  EXPECT_EQ(t.sleeps.size(), 1u);
  t.work(1'000);
  t.clock.delay(20);  // still on schedule: due at 60 ms
  EXPECT_EQ(t.now, 60'000);
}

TEST(RealClock, RetraceSleepsToTheNextSixtieth) {
  FakeTime t;
  t.work(5'000);
  t.clock.wait_retrace();
  EXPECT_EQ(t.now, 16'667);
  t.work(3'000);
  t.clock.delay(10);  // after a retrace too, a delay counts from the scheduled end
  EXPECT_EQ(t.now, 26'667);
}

// The board's play: however late a frame comes, the play ends when its waits add up to.
TEST(RealClock, AScheduleEndsThePlayAtTheSumOfItsWaits) {
  FakeTime t;
  t.work(7'000);
  t.clock.begin_schedule();
  t.clock.delay(20);
  t.work(50'000);  // a frame far beyond the catch-up margin: shown late, 77 ms
  t.clock.delay(20);
  EXPECT_EQ(t.now, 77'000);
  t.clock.delay(100);  // the lateness comes out of this wait
  EXPECT_EQ(t.now, 147'000);
  t.work(2'000);
  t.clock.delay(0);
  t.clock.delay(30);
  EXPECT_EQ(t.now, 177'000);
  t.clock.end_schedule();
  t.work(40'000);  // off the schedule a long pause starts the next delay afresh again
  t.clock.delay(10);
  EXPECT_EQ(t.now, 227'000);
}

TEST(RealClock, AScheduleStartsWhereItBegins) {
  FakeTime t;
  t.clock.delay(100);
  t.work(20'000);  // within the catch-up margin of the last delay, but a new schedule begins
  t.clock.begin_schedule();
  t.clock.delay(50);
  EXPECT_EQ(t.now, 170'000);
}

TEST(RealClock, WaitingForAKeyIsNotPartOfASchedule) {
  FakeTime t;
  t.clock.delay(100);
  t.clock.wait_until(110'000);
  t.work(5'000);
  t.clock.delay(100);
  EXPECT_EQ(t.now, 215'000);
}

}  // namespace
