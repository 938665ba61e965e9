// The default palette, palette reads and writes, the fades level by level, retrace waits.
#include <climits>
#include <vector>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"
#include "gfx/retrace.h"

namespace {

// Compares all three channels. is() below also prints the channels it got when they do not match.
bool same(const RGB& a, const RGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
::testing::AssertionResult is(const RGB& got, int r, int g, int b) {
  if (got.r == r && got.g == g && got.b == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ")";
}

// The palette as each retrace wait found it.
std::vector<PaletteData> g_seen;
// SetUp installs this as the retrace function, so every wait in sdelay or palioauto stores a copy
// of the palette at that moment. A test can then see each fade level as it was shown.
void record_retrace() { g_seen.push_back(palette); }

class KitPalette : public gfxtest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // g_seen is global, so it is emptied for each test and the wait counts start from zero.
    g_seen.clear();
    gfx::set_retrace_fn(&record_retrace);
  }

  // Every entry a different colour: (i % 64, (i * 3) % 64, 63 - i % 64).
  static PaletteData rainbow() {
    // Entry 63, for example, is (63, 189 % 64, 0) = (63, 61, 0), the entry the fade checks use.
    PaletteData p{};
    for (int i = 0; i < 256; ++i)
      p.c[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i * 3 % 64),
                static_cast<std::uint8_t>(63 - i % 64)};
    return p;
  }
};

// The first 16 entries against the 8-bit palette of shared/reference/main-screen.png, a screen
// of the original program (8-bit value = v << 2 | v >> 4).
TEST_F(KitPalette, DefaultFirstSixteenMatchTheReferenceScreen) {
  const std::uint32_t reference[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa,
                                       0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                                       0xff5555, 0xff55ff, 0xffff55, 0xffffff};
  // Widens a 6-bit channel to 8 bits by copying its top bits into the two low bits: 63 becomes 252
  // | 3 = 255 and 0 stays 0.
  auto to8 = [](int v) { return (v << 2) | (v >> 4); };
  for (int i = 0; i < 16; ++i) {
    const RGB& c = default_palette().c[i];
    EXPECT_EQ(static_cast<std::uint32_t>(to8(c.r) << 16 | to8(c.g) << 8 | to8(c.b)), reference[i])
        << i;
  }
}

TEST_F(KitPalette, DefaultIsTheVgaPalette) {
  const PaletteData& d = default_palette();
  const int greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                         0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  // Entries 16..31 form a ramp of greys, with all three channels equal.
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(is(d.c[16 + i], greys[i], greys[i], greys[i])) << 16 + i;
  // A sample of the hue blocks, as the VGA BIOS has them.
  EXPECT_TRUE(is(d.c[32], 0, 0, 63));
  EXPECT_TRUE(is(d.c[33], 16, 0, 63));
  EXPECT_TRUE(is(d.c[36], 63, 0, 63));
  EXPECT_TRUE(is(d.c[40], 63, 0, 0));
  EXPECT_TRUE(is(d.c[44], 63, 63, 0));
  EXPECT_TRUE(is(d.c[48], 0, 63, 0));
  EXPECT_TRUE(is(d.c[52], 0, 63, 63));
  EXPECT_TRUE(is(d.c[55], 0, 16, 63));
  EXPECT_TRUE(is(d.c[56], 31, 31, 63));
  EXPECT_TRUE(is(d.c[64], 63, 31, 31));
  EXPECT_TRUE(is(d.c[80], 45, 45, 63));
  EXPECT_TRUE(is(d.c[81], 49, 45, 63));
  EXPECT_TRUE(is(d.c[104], 0, 0, 28));
  EXPECT_TRUE(is(d.c[128], 14, 14, 28));
  EXPECT_TRUE(is(d.c[152], 20, 20, 28));
  EXPECT_TRUE(is(d.c[176], 0, 0, 16));
  EXPECT_TRUE(is(d.c[200], 8, 8, 16));
  EXPECT_TRUE(is(d.c[224], 11, 11, 16));
  EXPECT_TRUE(is(d.c[233], 16, 12, 11));
  EXPECT_TRUE(is(d.c[247], 11, 12, 16));
  // The last eight entries are black.
  for (int i = 248; i < 256; ++i) EXPECT_TRUE(is(d.c[i], 0, 0, 0)) << i;
}

TEST_F(KitPalette, GetAndSetCopyTheClampedRange) {
  const PaletteData r = rainbow();
  const auto gen = gfx::screen.generation;
  // A start of -5 is clamped to 0, so entries 0..3 are copied and entry 4 keeps its default.
  palset(&r, -5, 3);
  EXPECT_GT(gfx::screen.generation, gen);
  for (int i = 0; i <= 3; ++i) EXPECT_TRUE(same(palette.c[i], r.c[i])) << i;
  EXPECT_TRUE(same(palette.c[4], default_palette().c[4]));
  // An end of 1000 is clamped to 255, so 250..255 are copied and 249 is untouched.
  palset(&r, 250, 1000);
  for (int i = 250; i < 256; ++i) EXPECT_TRUE(same(palette.c[i], r.c[i])) << i;
  EXPECT_TRUE(same(palette.c[249], default_palette().c[249]));
  // A start past the end copies nothing, and a null source is ignored. Entry 15 still holds its
  // default afterwards.
  palset(&r, 20, 10);  // empty
  palset(nullptr, 0, 255);
  EXPECT_TRUE(same(palette.c[15], default_palette().c[15]));

  PaletteData got{};
  // Only 2..5 are filled in. got was zeroed, so entries 1 and 6 must still read black.
  palget(&got, 2, 5);
  for (int i = 2; i <= 5; ++i) EXPECT_TRUE(same(got.c[i], palette.c[i])) << i;
  EXPECT_TRUE(is(got.c[1], 0, 0, 0));
  EXPECT_TRUE(is(got.c[6], 0, 0, 0));
  palget(&got, 0, 255);
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(same(got.c[i], palette.c[i])) << i;
  palget(nullptr, 0, 255);
}

TEST_F(KitPalette, FadeDownTakesFiftyTwoRetraceStepsToBlack) {
  const PaletteData r = rainbow();
  // With a step of -5 from 256, the levels are 251, 246, ... 1, which is 51 of them. There is one
  // wait before each level and one before the final black, so 52 waits in all.
  palioauto(&r, 0, 255, -5);
  ASSERT_EQ(g_seen.size(), 52u);
  // Wait k comes before level k is set: what wait k + 1 saw is level k.
  for (int k = 1; k < 52; ++k) {
    const int level = 256 - 5 * k;  // 251, 246, ... 1
    for (int i : {0, 17, 63, 100, 255}) {
      EXPECT_TRUE(is(g_seen[k].c[i], r.c[i].r * level / 256, r.c[i].g * level / 256,
                     r.c[i].b * level / 256))
          << "level " << level << " entry " << i;
    }
  }
  EXPECT_TRUE(is(g_seen[1].c[63], 61, 59, 0));  // (63, 61, 0) * 251 / 256
  EXPECT_TRUE(is(g_seen[51].c[63], 0, 0, 0));   // level 1
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(is(palette.c[i], 0, 0, 0)) << i;
}

TEST_F(KitPalette, FadeUpTakesFiftyTwoRetraceStepsToExactlyThePalette) {
  const PaletteData r = rainbow();
  // The levels run 5, 10, ... 255. The last step sets the palette exactly rather than 255/256 of
  // it, so entry 63 ends at (63, 61, 0), not (62, 60, 0).
  palioauto(&r, 0, 255, 5);
  ASSERT_EQ(g_seen.size(), 52u);
  for (int k = 1; k < 52; ++k) {
    const int level = 5 * k;  // 5, 10, ... 255
    for (int i : {0, 17, 63, 100, 255}) {
      EXPECT_TRUE(is(g_seen[k].c[i], r.c[i].r * level / 256, r.c[i].g * level / 256,
                     r.c[i].b * level / 256))
          << "level " << level << " entry " << i;
    }
  }
  EXPECT_TRUE(is(g_seen[51].c[63], 62, 60, 0));  // (63, 61, 0) * 255 / 256
  for (int i = 0; i < 256; ++i) EXPECT_TRUE(same(palette.c[i], r.c[i])) << i;
}

TEST_F(KitPalette, FadeOfThePaletteInForceItself) {
  // Here the source is the live palette itself. Each level must scale the starting values, because
  // scaling the already dimmed entries would compound. For example, wait 26 saw level 256 - 130 =
  // 126, and 63 * 126 / 256 = 31.
  palioauto(&palette, 0, 255, -5);
  ASSERT_EQ(g_seen.size(), 52u);
  EXPECT_TRUE(is(g_seen[1].c[15], 61, 61, 61));  // 63 * 251 / 256 of the original, not compounded
  EXPECT_TRUE(is(g_seen[26].c[15], 63 * 126 / 256, 63 * 126 / 256, 63 * 126 / 256));
  EXPECT_TRUE(is(palette.c[15], 0, 0, 0));
}

TEST_F(KitPalette, FadeTouchesOnlyItsRange) {
  const PaletteData r = rainbow();
  // With a step of 64, wait 0 saw the untouched palette and wait 1 saw level 64. Waits 2 and 3
  // came before 128 and 192, and the range then got the exact colours.
  palioauto(&r, 10, 12, 64);  // levels 64, 128, 192 and the palette
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_TRUE(
      is(g_seen[1].c[11], r.c[11].r * 64 / 256, r.c[11].g * 64 / 256, r.c[11].b * 64 / 256));
  for (int i = 0; i < 256; ++i) {
    if (i >= 10 && i <= 12) {
      EXPECT_TRUE(same(palette.c[i], r.c[i])) << i;
    } else {
      EXPECT_TRUE(same(palette.c[i], default_palette().c[i])) << i;
    }
  }
}

TEST_F(KitPalette, BigAndZeroSteps) {
  const PaletteData r = rainbow();
  // The first level would be 256 - 300 = -44, so there is a single wait and then black.
  palioauto(&r, 0, 255, -300);  // no level above 0: straight to black
  EXPECT_EQ(g_seen.size(), 1u);
  EXPECT_TRUE(is(palette.c[15], 0, 0, 0));
  g_seen.clear();
  palioauto(&r, 0, 255, 256);  // no level below 256: straight to the palette
  EXPECT_EQ(g_seen.size(), 1u);
  EXPECT_TRUE(same(palette.c[15], r.c[15]));
  g_seen.clear();
  // Even the extreme steps each give exactly one wait, which makes two in all.
  palioauto(&r, 0, 255, INT_MIN);
  palioauto(&r, 0, 255, INT_MAX);
  EXPECT_EQ(g_seen.size(), 2u);
  g_seen.clear();
  // A step of 0 and a null source both wait for nothing and change nothing. The palette still
  // holds r from the step of 256.
  palioauto(&default_palette(), 0, 255, 0);  // does nothing
  palioauto(nullptr, 0, 255, 5);
  EXPECT_EQ(g_seen.size(), 0u);
  EXPECT_TRUE(same(palette.c[15], r.c[15]));
}

TEST_F(KitPalette, SdelayWaitsCountRetraces) {
  // sdelay(n) waits n retraces. A count of zero or below waits none.
  sdelay(3);
  EXPECT_EQ(g_seen.size(), 3u);
  sdelay(0);
  sdelay(-4);
  EXPECT_EQ(g_seen.size(), 3u);
}

}  // namespace
