/*
 * Keeps the program's time in microseconds, either as a counter that waits advance at once or
 * through a real source that sleeps. Real delays chain onto `scheduled_end_` while a schedule runs
 * or shortly after the last wait, so drawing time between waits does not pile up; retrace and key
 * waits reset that chain.
 */
#include "platform/clock.h"

#include <utility>

namespace platform {

void Clock::start_virtual() {
  virtual_ = true;
  virtual_now_ = 0;
  real_ = {};
  scheduled_end_.reset();
  on_schedule_ = false;
}

void Clock::start_real(RealSource source) {
  virtual_ = false;
  virtual_now_ = 0;
  real_ = std::move(source);
  scheduled_end_.reset();
  on_schedule_ = false;
}

std::int64_t Clock::now_us() const { return virtual_ ? virtual_now_ : real_.now_us(); }

std::int64_t Clock::next_retrace(std::int64_t us) {
  // Example: us 20000 gives 20000*60/1000000 = 1, so n = 2 and the result is 33334; any negative
  // us gives n = 0, so 0.
  const std::int64_t n = (us < 0 ? -1 : us * 60 / 1'000'000) + 1;
  return (n * 1'000'000 + 59) / 60;
}

void Clock::sleep_until(std::int64_t target) {
  if (target > real_.now_us()) real_.sleep_until(target);
}

void Clock::delay(int ms) {
  const std::int64_t length = ms > 0 ? std::int64_t{ms} * 1000 : 0;
  if (virtual_) {
    virtual_now_ += length;
    return;
  }
  const std::int64_t now = real_.now_us();
  // Example: last end 100000, now 120000, 20000 ≤ kCatchUpUs, so this delay starts at 100000.
  const bool keep_on = scheduled_end_ && (on_schedule_ || now - *scheduled_end_ <= kCatchUpUs);
  const std::int64_t from = keep_on ? *scheduled_end_ : now;
  scheduled_end_ = from + length;
  sleep_until(*scheduled_end_);
}

void Clock::begin_schedule() {
  on_schedule_ = true;
  if (!virtual_) scheduled_end_ = real_.now_us();
}

void Clock::end_schedule() { on_schedule_ = false; }

void Clock::wait_retrace() {
  if (virtual_) {
    virtual_now_ = next_retrace(virtual_now_);
    return;
  }
  // A delay right after a retrace is measured from the retrace moment.
  scheduled_end_ = next_retrace(real_.now_us());
  sleep_until(*scheduled_end_);
}

void Clock::wait_until(std::int64_t us) {
  if (virtual_) {
    if (us > virtual_now_) virtual_now_ = us;
    return;
  }
  // Waiting for a key is not part of a timed sequence: the next delay starts afresh.
  scheduled_end_.reset();
  on_schedule_ = false;
  sleep_until(us);
}

void Clock::pass(std::int64_t us) {
  if (virtual_ && us > 0) virtual_now_ += us;
}

}  // namespace platform
