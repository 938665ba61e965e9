// Showing the screen: the window, and whoever keeps the frames (the present hook).
#include <cstring>

#include "platform/platform.h"
#include "platform/state.h"
#include "platform/video.h"

namespace platform {

// Hands back the hook it replaces, so a caller can put that hook back afterwards.
PresentHook set_present_hook(PresentHook hook) {
  auto& s = detail::state();
  const PresentHook before = s.kept.present_hook;
  s.kept.present_hook = hook;
  return before;
}

void present() {
  auto& s = detail::state();
  // A frame counts as new when nothing has been shown since start, the screen's generation has
  // moved, or the palette bytes differ; only then is the hook called, with the current clock_ms.
  const bool changed = !s.shown_any || screen.generation != s.shown_generation ||
                       std::memcmp(&palette, &s.shown_palette, sizeof palette) != 0;
  detail::window_present(changed);
  if (!changed) return;
  s.shown_any = true;
  s.shown_generation = screen.generation;
  s.shown_palette = palette;
  if (s.kept.present_hook != nullptr) s.kept.present_hook(clock_ms());
}

}  // namespace platform
