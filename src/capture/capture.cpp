/*
 * Records the platform's presented frames and takes a screenshot at the end of the key script by
 * putting its own functions into the platform's two hooks. start checks both paths, opens the
 * Recorder and installs keep_frame and take_screenshot, keeping the hooks they replace. Each of
 * these passes the call on to the kept hook, and stop puts the kept hooks back and closes the
 * recording. All of this shares one State; state() builds it on first use.
 */
#include "capture/capture.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "capture/png_writer.h"
#include "capture/recorder.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace capture {

namespace {

// present_before and script_end_before are the hooks replaced by start, kept so stop can restore
// them.
struct State {
  std::string screenshot;              // absolute, or empty
  std::string record;                  // absolute, or empty
  std::unique_ptr<Recorder> recorder;  // while recording
  platform::PresentHook present_before = nullptr;
  platform::ScriptEndHook script_end_before = nullptr;
};

State& state() {
  static State s;
  return s;
}

// The frame is kept after the display has shown it; whoever watched before still does.
void keep_frame(std::uint32_t clock_ms) {
  auto& s = state();
  // The clock is widened to 64 bits before the multiplication by 1000, so large millisecond counts
  // do not overflow 32 bits.
  s.recorder->add(platform::screen.pixels, platform::palette, std::int64_t{clock_ms} * 1000);
  if (s.present_before != nullptr) s.present_before(clock_ms);
}

bool take_screenshot() {
  const std::string& path = state().screenshot;
  if (write_screenshot(path)) return true;
  std::fprintf(stderr, "tablo: cannot write the screenshot %s\n", path.c_str());
  return false;
}

}  // namespace

void start(const std::string& screenshot, const std::string& record) {
  // Stopping first ends any earlier recording and restores its hooks. All checks then run on
  // fresh, so a throw leaves the state stop left, with no hooks installed.
  stop();
  State fresh;
  fresh.screenshot = platform::absolute_path(screenshot);
  fresh.record = platform::absolute_path(record);
  // Files that could not be written are refused now, not after the whole run.
  if (!fresh.screenshot.empty())
    if (const std::string why = platform::why_unwritable(fresh.screenshot); !why.empty())
      throw std::invalid_argument("cannot write the screenshot " + screenshot + ": " + why);
  if (!fresh.record.empty()) {
    if (const std::string why = platform::why_unwritable(fresh.record); !why.empty())
      throw std::invalid_argument("cannot write the recording " + record + ": " + why);
    fresh.recorder = std::make_unique<Recorder>();
    if (!fresh.recorder->open(fresh.record, platform::kWidth, platform::kHeight))
      throw std::invalid_argument("cannot write the recording " + record);
  }
  auto& s = state();
  s = std::move(fresh);
  if (s.recorder) s.present_before = platform::set_present_hook(keep_frame);
  if (!s.screenshot.empty()) s.script_end_before = platform::set_script_end_hook(take_screenshot);
}

bool stop() {
  auto& s = state();
  if (s.recorder) platform::set_present_hook(s.present_before);
  if (!s.screenshot.empty()) platform::set_script_end_hook(s.script_end_before);
  // A run without a recording counts as recorded.
  const bool recorded = !s.recorder || s.recorder->close();
  if (!recorded)
    std::fprintf(stderr, "tablo: the recording %s could not be written completely\n",
                 s.record.c_str());
  s = State{};
  return recorded;
}

bool write_screenshot(const std::string& path) {
  return write_png_indexed(path, platform::screen.pixels, platform::kWidth, platform::kHeight,
                           platform::palette);
}

}  // namespace capture
