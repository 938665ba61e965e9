// The palette in force, the default VGA palette, palette reads and writes, fades and retrace
// waits.
#include <algorithm>

#include "gfx/kit.h"
#include "gfx/retrace.h"
#include "platform/platform.h"

namespace {

// The 256-colour palette the VGA BIOS loads with mode 13h (and SVGA BIOSes with their 256-colour
// modes): the 16 EGA colours, 16 greys, 9 blocks of 24 hues, 8 blacks.
PaletteData make_default_palette() {
  PaletteData p{};
  static const std::uint8_t ega[16][3] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
      {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
      {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
      {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F}};
  for (int i = 0; i < 16; ++i) p.c[i] = {ega[i][0], ega[i][1], ega[i][2]};
  static const std::uint8_t greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                         0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int i = 0; i < 16; ++i) p.c[16 + i] = {greys[i], greys[i], greys[i]};
  // Each group: levels a0..a4 (a0 the "off" component, a4 the full one).
  static const std::uint8_t levels[9][5] = {
      {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F},
      {0x2D, 0x31, 0x36, 0x3A, 0x3F}, {0x00, 0x07, 0x0E, 0x15, 0x1C},
      {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
      {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10},
      {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
  // The hue wheel as level numbers (r, g, b): blue, magenta, red, yellow, green, cyan, back.
  static const std::uint8_t hues[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int g = 0; g < 9; ++g) {
    for (int h = 0; h < 24; ++h) {
      p.c[32 + 24 * g + h] = {levels[g][hues[h][0]], levels[g][hues[h][1]], levels[g][hues[h][2]]};
    }
  }
  // 248..255 stay black.
  return p;
}

// Clamps a range of entries; false when it is empty.
bool clamp_range(int& first, int& last) {
  first = std::clamp(first, 0, 255);
  last = std::clamp(last, 0, 255);
  return first <= last;
}

void set_level(const PaletteData& from, int first, int last, long long level) {
  for (int i = first; i <= last; ++i) {
    palette.c[i] = {static_cast<std::uint8_t>(from.c[i].r * level / 256),
                    static_cast<std::uint8_t>(from.c[i].g * level / 256),
                    static_cast<std::uint8_t>(from.c[i].b * level / 256)};
  }
  ++gfx::screen.generation;
}

}  // namespace

namespace gfx {

RetraceFn set_retrace_fn(RetraceFn fn) {
  const RetraceFn before =
      kit_state.retrace == nullptr ? &platform::wait_retrace : kit_state.retrace;
  kit_state.retrace = fn;
  return before;
}

void wait_retrace() {
  if (kit_state.retrace != nullptr) {
    kit_state.retrace();
  } else {
    platform::wait_retrace();
  }
}

}  // namespace gfx

const PaletteData& default_palette() {
  static const PaletteData p = make_default_palette();
  return p;
}

void palget(PaletteData* pal, int first, int last) {
  if (pal == nullptr || !clamp_range(first, last)) return;
  std::copy(palette.c + first, palette.c + last + 1, pal->c + first);
}

void palset(const PaletteData* pal, int first, int last) {
  if (pal == nullptr || !clamp_range(first, last)) return;
  std::copy(pal->c + first, pal->c + last + 1, palette.c + first);
  ++gfx::screen.generation;
}

void palioauto(const PaletteData* pal, int first, int last, int step) {
  if (pal == nullptr || step == 0 || !clamp_range(first, last)) return;
  const PaletteData from = *pal;  // `pal` may be `palette` itself
  if (step < 0) {
    for (long long level = 256LL + step; level > 0; level += step) {
      gfx::wait_retrace();
      set_level(from, first, last, level);
    }
    gfx::wait_retrace();
    set_level(from, first, last, 0);
  } else {
    for (long long level = step; level < 256; level += step) {
      gfx::wait_retrace();
      set_level(from, first, last, level);
    }
    gfx::wait_retrace();
    set_level(from, first, last, 256);
  }
}

void sdelay(int count) {
  for (int i = 0; i < count; ++i) gfx::wait_retrace();
}
