/*
 * Drives the platform's real SDL window under an X display by pushing synthetic SDL events and
 * reading back what the console and the painter receive. The fixture starts the platform with SDL
 * video at scale 1 and opens the display. Several tests stop it and start again with their own
 * options, and TearDown then stops that second start. The last test runs only without a display
 * and expects open_display to fail.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/kit.h"
#include "platform/platform.h"

namespace {

// A real window: only where there is an X display (the suite runs these under xvfb-run).
class Window : public ::testing::Test {
 protected:
  // Every test here needs an X display, so the test is skipped before the platform is started when
  // DISPLAY is unset or empty.
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
      GTEST_SKIP() << "no DISPLAY; the test window_under_xvfb runs them under Xvfb";
    // The last argument 0 keeps any audio driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // silent beeps
    platform::Options o;
    o.video = platform::Video::sdl;
    o.scale = 1;
    platform::start(o);
    ASSERT_TRUE(platform::open_display());
  }
  void TearDown() override { platform::stop(); }

  // Reads bytes only while the console reports one waiting, so it never blocks on an empty
  // console.
  static std::vector<int> read_all() {
    std::vector<int> bytes;
    while (platform::console_waiting()) bytes.push_back(platform::console_read());
    return bytes;
  }
  static void key(SDL_Keycode sym, SDL_Scancode code, std::uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a zero.
  static void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
};

// Expected trace: F1 gives 0 and 59, ж gives 0xA6, and Alt-X gives 0 and 45 while the text "x"
// after it is dropped. The plain y key gives nothing, and its text gives 'y'.
TEST_F(Window, PresentsAndTakesKeys) {
  gfx::screen.pixels[0] = 15;
  ++gfx::screen.generation;
  platform::present();
  platform::delay(1);

  key(SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
  text("ж");
  key(SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
  text("x");  // what SDL may send along with Alt-X: not typed
  key(SDLK_y, SDL_SCANCODE_Y, KMOD_NONE);
  text("y");
  EXPECT_TRUE(platform::console_look());
  EXPECT_EQ(read_all(), (std::vector<int>{0, 59, 0xA6, 0, 45, 'y'}));

  // A close request shows up on the console as the same two bytes as Alt-X, 0 then 45.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(platform::console_read(), 0);
  EXPECT_EQ(platform::console_read(), 45);

  platform::speaker_beep();
  EXPECT_EQ(platform::beep_count(), 1);
}

// Shows that the keys script is fed in real time: the read of 'a' returns only once the platform
// clock has reached 30 ms.
TEST_F(Window, ScriptKeysArriveInRealTime) {
  platform::stop();
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = 1;
  o.keys = "<+30>a";
  platform::start(o);
  ASSERT_TRUE(platform::open_display());
  EXPECT_EQ(platform::console_read(), 'a');
  EXPECT_GE(platform::clock_ms(), 30u);
}

TEST_F(Window, ScaleLargerThanTheDesktopIsReducedWithAWarning) {
  platform::stop();
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = 16;
  platform::start(o);
  // The warning is printed while the window opens, so stderr is captured around open_display
  // alone.
  testing::internal::CaptureStderr();
  const bool open = platform::open_display();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(open);
  SDL_Rect desktop;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0);
  // The largest whole scale at which 640 x 480 fits the usable desktop, never below 1; for
  // example, 1920 x 1050 gives min(3, 2) = 2.
  const int fits = std::max(1, std::min(desktop.w / 640, desktop.h / 480));
  if (fits >= 16) GTEST_SKIP() << "the desktop takes 16 times 640 x 480";
  EXPECT_NE(said.find("--scale=16 does not fit the desktop"), std::string::npos) << said;
  EXPECT_NE(said.find("the window is " + std::to_string(fits) + " times 640 x 480"),
            std::string::npos)
      << said;
}

// A tool's window that shows one place of the screen alone: that place at the window's scale,
// under the tool's title.
TEST_F(Window, ShowsOnlyItsPartOfTheScreenUnderItsTitle) {
  platform::stop();
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = 2;
  // The view is x, y, width, height, so at scale 2 the window should be 301 × 2 = 602 by 36 × 2 =
  // 72.
  o.view = {146, 403, 301, 36};
  o.title = "ТАБЛО: virtual board /dev/pts/9";
  platform::start(o);
  ASSERT_TRUE(platform::open_display());
  SDL_Window* shown = nullptr;
  // The platform does not hand out its window, so window ids are scanned until SDL returns one.
  for (Uint32 id = 1; id < 1000 && shown == nullptr; ++id) shown = SDL_GetWindowFromID(id);
  ASSERT_NE(shown, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(shown, &w, &h);
  EXPECT_EQ(w, 602);
  EXPECT_EQ(h, 72);
  EXPECT_STREQ(SDL_GetWindowTitle(shown), "ТАБЛО: virtual board /dev/pts/9");
}

// A painter draws the part the window shows, from that part's pixels, at the window's scale.
TEST_F(Window, APainterDrawsThePartAtTheWindowsScale) {
  platform::stop();
  // Statics let the capture-free lambda record what it was given for the checks after present.
  static std::vector<std::uint8_t> given;
  static int given_w, given_h, given_scale;
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = 3;
  o.view = {152, 409, 289, 24};
  o.painter = [](const std::uint8_t* part, int w, int h, int scale, const platform::PaletteData&,
                 std::vector<std::uint8_t>& out, platform::PaletteData& colours) {
    given.assign(part, part + w * h);
    given_w = w;
    given_h = h;
    given_scale = scale;
    // The output buffer holds one byte per window pixel, the part's size times the scale on each
    // side.
    out.assign(static_cast<std::size_t>(w * scale * h * scale), 1);
    colours = {};
  };
  platform::start(o);
  ASSERT_TRUE(platform::open_display());
  // Pixels are indexed row × 640 + column, so the last pixel of the 289 × 24 part sits at row 432,
  // column 440.
  gfx::screen.pixels[409 * 640 + 152] = 12;              // the part's first pixel
  gfx::screen.pixels[(409 + 23) * 640 + 152 + 288] = 7;  // its last
  // This pixel lies outside the part, so its value 15 must not appear anywhere in what the painter
  // got.
  gfx::screen.pixels[408 * 640 + 152] = 15;              // just above it
  ++gfx::screen.generation;
  platform::present();
  EXPECT_EQ(given_w, 289);
  EXPECT_EQ(given_h, 24);
  EXPECT_EQ(given_scale, 3);
  ASSERT_EQ(given.size(), 289u * 24u);
  EXPECT_EQ(given.front(), 12);
  EXPECT_EQ(given.back(), 7);
  EXPECT_EQ(std::count(given.begin(), given.end(), 15), 0);
}

// This test runs only when no display is set, the opposite of the Window fixture.
TEST(NoWindow, WithoutADisplayTheVideoCheckFails) {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') GTEST_SKIP() << "a display is there";
  platform::Options o;
  o.video = platform::Video::sdl;
  platform::start(o);
  EXPECT_FALSE(platform::open_display());
  platform::stop();
}

}  // namespace
