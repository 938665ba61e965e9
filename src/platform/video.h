#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The video memory: the 640 x 480 screen of palette indices and the palette in force, which the
// display presents. The graphics kit draws here; nothing else of the program owns a picture.
#include <cstdint>

namespace platform {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// Palette entries, 6-bit values as the VGA keeps them.
struct RGB {
  std::uint8_t r, g, b;
};
struct PaletteData {
  RGB c[256];
};

// The screen: palette indices, row by row. `generation` grows with every change the kit makes to
// the pixels or to `palette`, so the display knows when there is something new to show; code
// that writes `pixels` or `palette` directly must bump it itself.
struct Screen {
  std::uint8_t pixels[kWidth * kHeight];
  std::uint64_t generation;
};
extern Screen screen;
extern PaletteData palette;

// A 6-bit palette value as an 8-bit one.
constexpr std::uint8_t widen6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v & 63) << 2 | (v & 63) >> 4);
}

}  // namespace platform
