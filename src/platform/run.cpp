// A run of the program on the platform: its start, its end, the machine it runs on.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

Machine g_machine;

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
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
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

// Why no file can be written at `path`, or "" when one can: the file is opened for writing as it
// is, or made and removed again when there was none.
std::string why_unwritable(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return {};
  }
  if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return {};
    }
  }
  return std::strerror(errno);
}

// Files named on the command line are the user's: they are taken from the directory the
// program was started in, before the program changes to the directory of its message file.
std::string from_start_directory(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

}  // namespace

Machine& machine() { return g_machine; }
void reset() {
  g_machine = Machine{};
  std::memset(screen.pixels, 0, sizeof screen.pixels);
  palette = PaletteData{};
  ++screen.generation;
  set_present_hook(nullptr);
}

void start(const Options& options) {
  stop();
  auto& s = state();
  // The script first: a bad one leaves the platform as it was.
  std::vector<ScriptKey> script = parse_key_script(options.keys);
  Options o = options;
  o.screenshot = from_start_directory(options.screenshot);
  o.record = from_start_directory(options.record);
  // A screenshot that could not be written is refused now, not after the whole run.
  if (!o.screenshot.empty())
    if (const std::string why = why_unwritable(o.screenshot); !why.empty())
      throw std::invalid_argument("cannot write the screenshot " + options.screenshot + ": " + why);
  s.options = o;
  s.script = std::move(script);
  s.next_key = 0;
  s.screenshot_taken = false;
  s.console.clear();
  s.beeps = 0;
  s.close_requested = false;
  s.shown_any = false;
  if (options.video == Video::sdl || options.realtime)
    s.clock.start_real(real_time());
  else
    s.clock.start_virtual();
  if (!o.record.empty() && !s.recorder.open(o.record, kWidth, kHeight))
    throw std::invalid_argument("cannot write the recording " + options.record + ": " +
                                std::strerror(errno));
  s.started = true;
}

bool stop() {
  auto& s = state();
  detail::window_close();
  s.lines.clear();
  const bool recorded = s.recorder.close();
  if (!recorded)
    std::fprintf(stderr, "tablo: the recording %s could not be written completely\n",
                 s.options.record.c_str());
  s.started = false;
  return recorded;
}

const Options& options() { return state().options; }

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
