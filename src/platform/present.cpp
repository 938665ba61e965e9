// Showing the screen: the window, the recording, the screenshot.
#include <cstring>

#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/state.h"
#include "platform/video.h"

namespace platform {

namespace {
PresentHook g_hook = nullptr;
}  // namespace

PresentHook set_present_hook(PresentHook hook) {
  const PresentHook before = g_hook;
  g_hook = hook;
  return before;
}

void present() {
  auto& s = detail::state();
  const bool changed = !s.shown_any || screen.generation != s.shown_generation ||
                       std::memcmp(&palette, &s.shown_palette, sizeof palette) != 0;
  detail::window_present(changed);
  if (!changed) return;
  s.shown_any = true;
  s.shown_generation = screen.generation;
  s.shown_palette = palette;
  s.recorder.add(screen.pixels, palette, s.clock.now_us());
  if (g_hook != nullptr) g_hook(clock_ms());
}

bool write_screenshot(const std::string& path) {
  return write_png_indexed(path, screen.pixels, kWidth, kHeight, palette);
}

}  // namespace platform
