#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The program's clock and its waits, in microseconds since the run started, so that 60
// retraces make exactly one second. Virtual in headless runs (a wait moves the clock at once),
// real otherwise. The real clock's source is handed in, so its arithmetic can be checked
// against a made-up clock.
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class Clock {
 public:
  struct RealSource {
    std::function<std::int64_t()> now_us;           // microseconds since the run started
    std::function<void(std::int64_t)> sleep_until;  // returns at (or after) that moment
  };

  // A wait that starts this close after the last one's scheduled end is measured from that end,
  // so the drawing done between two waits does not lengthen a timed sequence.
  static constexpr std::int64_t kCatchUpUs = 30'000;

  void start_virtual();
  void start_real(RealSource source);
  bool is_virtual() const { return virtual_; }

  std::int64_t now_us() const;
  void delay(int ms);
  void wait_retrace();
  // A timed sequence that keeps one schedule from here (the board's play): each delay ends at
  // the sum of the delays since `begin_schedule`, however long the drawing between them took,
  // so a late frame is shown late but the sequence does not end late. The virtual clock needs
  // no schedule.
  void begin_schedule();
  void end_schedule();
  // Waits until `us` (a held key of a script): the virtual clock moves there, the real one sleeps.
  void wait_until(std::int64_t us);
  // Real time that went by in a wait outside the clock (the serial line's, which is always
  // real): a virtual clock moves by it, the real one has moved with it already.
  void pass(std::int64_t us);

  // The moment of the first retrace strictly after `us`: retrace n is at n / 60 s, rounded up
  // to the microsecond.
  static std::int64_t next_retrace(std::int64_t us);

 private:
  void sleep_until(std::int64_t target);

  bool virtual_ = true;
  std::int64_t virtual_now_ = 0;
  RealSource real_;
  std::optional<std::int64_t> scheduled_end_;
  bool on_schedule_ = false;
};

}  // namespace platform
