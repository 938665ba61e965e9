/*
 * Holds the one screen and palette that drawing writes and the display shows.
 */
#include "platform/video.h"

namespace platform {

// Zero-initialised: every pixel is index 0, and generation starts at 0.
Screen screen{};
PaletteData palette{};

}  // namespace platform
