// A run of the program on the platform: its start, its end, the machine it runs on.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "platform/state.h"
#include "platform/video.h"

namespace platform {

namespace detail {

State& state() {
  static State s;
  return s;
}

}  // namespace detail

namespace {

using detail::state;

Clock::RealSource real_time() {
  const auto epoch = std::chrono::steady_clock::now();
  auto since_start = [epoch] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 epoch)
        .count();
  };
  auto sleep_until = [epoch](std::int64_t us) {
    // In a window the sleep is the window's event wait, so it keeps answering while the
    // program waits; the last fraction of a millisecond is an ordinary sleep.
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      const auto left = epoch + std::chrono::microseconds(us) - now;
      if (left <= std::chrono::steady_clock::duration::zero()) return;
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
#ifdef __EMSCRIPTEN__
      // The page has one thread, and a sleep there spins it: the last fraction is a yield to
      // the browser too. The play's schedule takes the overshoot out of the next wait.
      ms = std::max<std::int64_t>(ms, 1);
#endif
      if (detail::window_is_open() && ms >= 1) {
        detail::window_wait(static_cast<int>(ms));
      } else {
        std::this_thread::sleep_until(epoch + std::chrono::microseconds(us));
        return;
      }
    }
  };
  return {since_start, sleep_until};
}

}  // namespace

Machine& machine() { return state().kept.machine; }
void reset() {
  state().kept = detail::State::Kept{};
  std::memset(screen.pixels, 0, sizeof screen.pixels);
  palette = PaletteData{};
  ++screen.generation;
}

void start(const Options& options) {
  stop();
  auto& s = state();
  // The script first: a bad one leaves the platform as it was.
  std::vector<dos::ScriptKey> script = dos::parse_key_script(options.keys);
  s.options = options;
  s.script = std::move(script);
  s.next_key = 0;
  s.script_end_called = false;
  s.console.clear();
  s.beeps = 0;
  s.close_requested = false;
  s.shown_any = false;
  if (options.video == Video::sdl || options.realtime)
    s.clock.start_real(real_time());
  else
    s.clock.start_virtual();
  s.started = true;
}

void stop() {
  auto& s = state();
  detail::window_close();
  s.started = false;
}

const Options& options() { return state().options; }

bool open_display() {
  if (state().options.video == Video::headless) return true;
  return detail::window_open(state().options);
}

void close_display() { detail::window_close(); }

void exit_program(int code) { throw ProgramExit{code}; }

std::uint32_t clock_ms() { return static_cast<std::uint32_t>(state().clock.now_us() / 1000); }

void delay(int ms) {
  present();
  state().clock.delay(ms);
}

Schedule::Schedule() { state().clock.begin_schedule(); }
Schedule::~Schedule() { state().clock.end_schedule(); }

void wait_retrace() {
  present();
  state().clock.wait_retrace();
}

}  // namespace platform
