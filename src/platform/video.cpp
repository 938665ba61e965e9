#include "platform/video.h"

#include <cstring>

namespace platform {

Screen screen{};
PaletteData palette{};

void reset_video() {
  std::memset(screen.pixels, 0, sizeof screen.pixels);
  palette = PaletteData{};
  ++screen.generation;
}

}  // namespace platform
