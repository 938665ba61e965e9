// The start-up queries: thin calls into the platform layer.
#include <cstring>

#include "gfx/kit.h"
#include "platform/platform.h"

int whichcpu() { return platform::machine().cpu; }

int whichvga() { return platform::open_display() ? 1 : 0; }

int whichmem() { return platform::machine().video_memory_kb; }

int res640() {
  // When the mode switch does not work, the screen and palette are left as they were.
  if (!platform::machine().mode_switch_works) return 0;
  std::memset(gfx::screen.pixels, 0, sizeof gfx::screen.pixels);
  palette = default_palette();
  // One generation step covers both the cleared pixels and the new palette.
  ++gfx::screen.generation;
  return 1;
}

int videomodeget() { return 3; }

void videomodeset(int mode) {
  // Only mode 3 has an effect; any other mode is ignored.
  if (mode == 3) platform::close_display();
}
