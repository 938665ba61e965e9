// The start-up queries answer through the platform's machine description.
#include "gfx/gfx_util.h"
#include "gfx/kit.h"
#include "platform/platform.h"

namespace {

class KitModes : public gfxtest::KitTest {};

TEST_F(KitModes, QueriesAnswerForTheMachine) {
  // The queries read the machine description at each call. Changing cpu and video_memory_kb
  // between calls changes their answers, so neither answer is cached.
  platform::machine().cpu = 286;
  platform::machine().video_memory_kb = 256;
  EXPECT_EQ(whichcpu(), 286);
  EXPECT_EQ(whichmem(), 256);
  platform::machine().cpu = 486;
  platform::machine().video_memory_kb = 1024;
  EXPECT_EQ(whichcpu(), 486);
  EXPECT_EQ(whichmem(), 1024);
  // The video mode query answers 3 here, with either machine set above.
  EXPECT_EQ(videomodeget(), 3);
}

TEST_F(KitModes, Res640ClearsTheScreenAndLoadsTheDefaultPalette) {
  gfxtest::clear_screen(9);
  palette = PaletteData{};
  // With mode switching made to fail, res640 returns 0 and the screen keeps its painted 9s.
  platform::machine().mode_switch_works = false;
  EXPECT_EQ(res640(), 0);
  EXPECT_EQ(gfxtest::px(100, 100), 9);
  platform::machine().mode_switch_works = true;
  const auto gen = gfx::screen.generation;
  // A working switch returns 1, bumps the screen generation, blanks every pixel and restores the
  // default palette.
  EXPECT_EQ(res640(), 1);
  EXPECT_GT(gfx::screen.generation, gen);
  for (std::uint8_t v : test::screen_copy()) ASSERT_EQ(v, 0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(palette.c[i].r, default_palette().c[i].r) << i;
    EXPECT_EQ(palette.c[i].g, default_palette().c[i].g) << i;
    EXPECT_EQ(palette.c[i].b, default_palette().c[i].b) << i;
  }
}

}  // namespace
