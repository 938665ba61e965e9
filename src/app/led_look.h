#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// The board as people see a real one, for previews: round LEDs with a soft edge, the lit ones
// bright, the unlit ones dimly visible on a dark face. The editor's own picture (square LEDs of
// 3 x 3 pixels) is the other look, and the exact one.
#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace led_look {

// The colours of the look: the face, and the lit and the unlit LED in steps from the face to
// their full colour; `lit` is the colour of a lit LED.
platform::PaletteData palette(const platform::RGB& lit);

// Draws a picture of the board rectangle (`width` x `height` palette indices, LED (c, r) the 3 x 3
// square at (3c, 3r), 0 an unlit LED) at `scale` times its size, in the colours of `palette`.
std::vector<std::uint8_t> draw(const std::uint8_t* board, int width, int height, int scale);

}  // namespace led_look
