#include "app/led_look.h"

#include <algorithm>
#include <cmath>

namespace led_look {

namespace {

using platform::RGB;

// Steps of an LED from the face to its full colour across its soft edge.
constexpr int kLevels = 32;
// Index 0 is the face; the lit LED's steps follow it, then the unlit LED's.
constexpr int kLit = 0, kUnlit = kLevels;

constexpr RGB kFace = {2, 2, 3};
constexpr RGB kUnlitColour = {13, 3, 3};  // a dark red LED that is off

RGB blend(const RGB& to, int level) {
  auto mix = [level](int face, int full) {
    return static_cast<std::uint8_t>((face * (kLevels - level) + full * level + kLevels / 2) /
                                     kLevels);
  };
  return {mix(kFace.r, to.r), mix(kFace.g, to.g), mix(kFace.b, to.b)};
}

// How much of each pixel of one LED's square (`pitch` pixels a side) the round LED covers, in
// steps 0..kLevels: a disc of 3/4 of the pitch, its edge soft over about one pixel.
std::vector<int> disc(int pitch) {
  const double radius = 0.38 * pitch;
  const double soft = std::max(1.0, 0.12 * pitch);
  const double centre = pitch / 2.0;
  std::vector<int> levels(static_cast<std::size_t>(pitch * pitch));
  for (int y = 0; y < pitch; ++y)
    for (int x = 0; x < pitch; ++x) {
      const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      const double cover = std::clamp((radius - d) / soft + 0.5, 0.0, 1.0);
      levels[static_cast<std::size_t>(y * pitch + x)] =
          static_cast<int>(std::lround(cover * kLevels));
    }
  return levels;
}

}  // namespace

platform::PaletteData palette(const RGB& lit) {
  platform::PaletteData p{};
  p.c[0] = kFace;
  for (int level = 1; level <= kLevels; ++level) {
    p.c[kLit + level] = blend(lit, level);
    p.c[kUnlit + level] = blend(kUnlitColour, level);
  }
  return p;
}

std::vector<std::uint8_t> draw(const std::uint8_t* board, int width, int height, int scale) {
  const int pitch = 3 * scale;
  const int out_width = width * scale;
  const std::vector<int> levels = disc(pitch);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(out_width * height * scale), 0);
  // Whole LEDs only: a margin beside them stays the face.
  for (int r = 0; r < height / 3; ++r)
    for (int c = 0; c < width / 3; ++c) {
      const bool lit = board[(3 * r + 1) * width + 3 * c + 1] != 0;
      const int base = lit ? kLit : kUnlit;
      for (int y = 0; y < pitch; ++y)
        for (int x = 0; x < pitch; ++x) {
          const int level = levels[static_cast<std::size_t>(y * pitch + x)];
          if (level > 0)
            out[static_cast<std::size_t>((r * pitch + y) * out_width + c * pitch + x)] =
                static_cast<std::uint8_t>(base + level);
        }
    }
  return out;
}

}  // namespace led_look
