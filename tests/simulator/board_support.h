#pragma once
// What the simulator's tests share: a fresh headless run with the fonts read, the board read
// back from the screen LED by LED, and pictures worked out from the font files themselves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "support/run.h"
#include "support/screen.h"

namespace simtest {

constexpr std::uint8_t kLit = 12;
constexpr std::uint8_t kOffGrid = 0xFF;  // the LED's 3 x 3 square is not one colour

// A board picture, [row][column], each LED 0 or 12 (or kOffGrid when read from the screen).
using Picture = std::array<std::array<std::uint8_t, 96>, 8>;

inline Picture dark_picture() {
  Picture p{};
  return p;
}

// The bytes of fonN.fon as they lie in the file.
inline const std::vector<std::uint8_t>& font_file(int n) {
  static std::vector<std::uint8_t> files[4];
  auto& f = files[n];
  if (f.empty()) {
    f = test::read_bytes(test::data_dir() + "/fon" + std::to_string(n) + ".fon");
  }
  return f;
}

inline std::uint8_t glyph_row(int font, std::uint8_t code, int row) {
  return font_file(font).at(8 * code + row);
}

// Twelve characters as the board shows them in `font`, upright on the LED grid.
inline Picture text_picture(int font, const std::uint8_t* text) {
  Picture p{};
  for (int n = 0; n < 12; ++n)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        p[r][8 * n + c] = (glyph_row(font, text[n], r) >> (7 - c)) & 1 ? kLit : 0;
  return p;
}
inline Picture text_picture(int font, const char* text) {
  return text_picture(font, reinterpret_cast<const std::uint8_t*>(text));
}

using test::px;

// LED (c, r) as the screen shows it; `shift` moves the square right by that many pixels.
inline std::uint8_t led(int c, int r, int shift = 0) {
  const int x0 = 152 + 3 * c + shift, y0 = 409 + 3 * r;
  const int v = px(x0, y0);
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy)
      if (px(x0 + dx, y0 + dy) != v) return kOffGrid;
  return static_cast<std::uint8_t>(v);
}

inline Picture board() {
  Picture p{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 96; ++c) p[r][c] = led(c, r);
  return p;
}

// Puts a picture on the board the way the program draws LEDs (3 x 3 squares).
inline void show(const Picture& p) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 96; ++c)
      drwfillbox(1, p[r][c], 152 + 3 * c, 409 + 3 * r, 154 + 3 * c, 411 + 3 * r);
}

// The picture's cells `first`..`last` only, the others taken from `rest`.
inline Picture cells(const Picture& p, int first, int last, const Picture& rest) {
  Picture out = rest;
  for (int r = 0; r < 8; ++r)
    for (int c = 8 * first; c < 8 * last + 8; ++c) out[r][c] = p[r][c];
  return out;
}

// Readable differences for a failed comparison: '#' lit, '.' dark, '?' off the grid.
inline std::string draw(const Picture& p) {
  std::string s;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 96; ++c) s += p[r][c] == kLit ? '#' : p[r][c] == 0 ? '.' : '?';
    s += '\n';
  }
  return s;
}

#define EXPECT_BOARD(actual, expected) EXPECT_EQ(::simtest::draw(actual), ::simtest::draw(expected))

// Calls `watch` with the clock each time the screen is shown changed (at a wait or a look for
// a key), while it lives. Several may watch at once.
class PresentWatch {
 public:
  explicit PresentWatch(std::function<void(std::uint32_t)> watch) : watch_(std::move(watch)) {
    if (watchers().empty())
      platform::set_present_hook([](std::uint32_t ms) {
        for (PresentWatch* w : watchers()) w->watch_(ms);
      });
    watchers().push_back(this);
  }
  ~PresentWatch() {
    std::erase(watchers(), this);
    if (watchers().empty()) platform::set_present_hook(nullptr);
  }
  PresentWatch(const PresentWatch&) = delete;
  PresentWatch& operator=(const PresentWatch&) = delete;

 private:
  static std::vector<PresentWatch*>& watchers() {
    static std::vector<PresentWatch*> all;
    return all;
  }
  std::function<void(std::uint32_t)> watch_;
};

// The board as shown through the wait that begins `ms` after the snapshot was set up: the
// last picture shown at or before that moment.
class SnapshotAt {
 public:
  explicit SnapshotAt(std::uint32_t ms)
      : start_(platform::clock_ms()), watch_([this, ms](std::uint32_t now) {
          if (now - start_ <= ms) {
            picture_ = board();
            taken_ = true;
          }
        }) {}
  bool taken() const { return taken_; }
  const Picture& picture() const { return picture_; }

 private:
  std::uint32_t start_;
  bool taken_ = false;
  Picture picture_{};
  PresentWatch watch_;
};

// A fresh headless run in virtual time, the fonts read, a dark screen, an empty message.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Options options;
    options.video = platform::Video::headless;
    platform::start(options);
    read_fonts();
    set_font(0);
  }
  void TearDown() override { platform::stop(); }

  // Puts `text` into the buffer at `at`.
  static void put(int at, const char* text) { std::memcpy(text_buf + at, text, std::strlen(text)); }
};

}  // namespace simtest
