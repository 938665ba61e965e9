// Scrolls: content moved inside the rectangle, the freed strip in the colour, counts past the
// extent, rectangles clipped to the screen first.
#include <climits>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"

namespace {

using namespace gfxtest;
using test::screen_copy;

// A 3 x 3 rectangle at (1, 1) numbered 1..9 inside a frame of 'z' (35) that must not move.
class KitScroll : public gfxtest::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    drwfillbox(1, 35, 0, 0, 4, 4);
    int v = 1;
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x) px(x, y) = static_cast<std::uint8_t>(v++);
  }
};

// In these strings colour 10 reads 'a' and 11 reads 'b', as 35 reads 'z'. Up by one moves rows 2
// and 3 to rows 1 and 2 and paints row 3 with 10. The last case swaps the corners and expects the
// same picture, so the corners are put in order first.
TEST_F(KitScroll, MovesTheContentAndFillsTheFreedStrip) {
  using Scroll = void (*)(int, int, int, int, int, int);
  struct Case {
    const char* name;
    Scroll scroll;
    int x1, y1, x2, y2, count, colour;
    const char* after;
  };
  const Case cases[] = {
      {"up by one", scrollup, 1, 1, 3, 3, 1, 10, "zzzzz\nz456z\nz789z\nzaaaz\nzzzzz\n"},
      {"down by two", scrolldn, 1, 1, 3, 3, 2, 10, "zzzzz\nzaaaz\nzaaaz\nz123z\nzzzzz\n"},
      {"left by one", scrolllt, 1, 1, 3, 3, 1, 11, "zzzzz\nz23bz\nz56bz\nz89bz\nzzzzz\n"},
      {"right by two", scrollrt, 1, 1, 3, 3, 2, 11, "zzzzz\nzbb1z\nzbb4z\nzbb7z\nzzzzz\n"},
      {"corners the wrong way round", scrollup, 3, 3, 1, 1, 1, 10,
       "zzzzz\nz456z\nz789z\nzaaaz\nzzzzz\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the numbered picture, because each case scrolls the same rectangle.
    SetUp();
    const auto gen = gfx::screen.generation;
    c.scroll(c.x1, c.y1, c.x2, c.y2, c.count, c.colour);
    EXPECT_GT(gfx::screen.generation, gen);
    EXPECT_EQ(region(0, 0, 4, 4), c.after);
  }
}

// Counts of the 3-pixel extent, past it and at INT_MAX leave nothing of the old content. All nine
// pixels take 12 ('c') and the frame stays.
TEST_F(KitScroll, ACountOfTheExtentOrMoreFillsTheRectangle) {
  const std::string filled =
      "zzzzz\n"
      "zcccz\n"
      "zcccz\n"
      "zcccz\n"
      "zzzzz\n";
  for (auto scroll : {&scrollup, &scrolldn, &scrolllt, &scrollrt}) {
    for (int count : {3, 4, 1000, INT_MAX}) {
      SetUp();
      scroll(1, 1, 3, 3, count, 12);
      EXPECT_EQ(region(0, 0, 4, 4), filled) << count;
    }
  }
}

// Zero and negative counts, INT_MIN included, change no pixel and leave the generation where it
// was.
TEST_F(KitScroll, ACountOfZeroOrLessDoesNothing) {
  const auto before = screen_copy();
  const auto gen = gfx::screen.generation;
  for (auto scroll : {&scrollup, &scrolldn, &scrolllt, &scrollrt}) {
    for (int count : {0, -1, INT_MIN}) scroll(1, 1, 3, 3, count, 12);
  }
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

// x 630..639 of row 0 hold 1..10. Within the clipped span, left by 2 moves 3..10 to 630..637 and
// paints 638 and 639 with 13 ('d'), so x2 = 700 must be cut to 639 before the shift.
TEST_F(KitScroll, RectanglesAreClippedToTheScreenFirst) {
  for (int x = 630; x < 640; ++x) px(x, 0) = static_cast<std::uint8_t>(x - 629);  // 1..10
  auto before = screen_copy();
  scrolllt(630, 0, 700, 0, 2, 13);
  EXPECT_EQ(region(630, 0, 639, 0), "3456789add\n");
  EXPECT_EQ(changes_outside(before, 630, 0, 639, 0), 0);
  for (int x = 630; x < 640; ++x) px(x, 0) = static_cast<std::uint8_t>(x - 629);
  scrollrt(630, 0, 700, 0, 2, 13);
  EXPECT_EQ(region(630, 0, 639, 0), "dd12345678\n");
  for (int y = 0; y < 4; ++y) px(0, y) = static_cast<std::uint8_t>(y + 1);
  before = screen_copy();
  scrolldn(0, -100, 0, 3, 1, 13);  // the rectangle is rows 0..3 of column 0
  EXPECT_EQ(region(0, 0, 0, 3), "d\n1\n2\n3\n");
  EXPECT_EQ(changes_outside(before, 0, 0, 0, 3), 0);
  before = screen_copy();
  // After the scroll down, column 0 holds 13, 1, 2, 3. INT_MAX is cut to row 479, so rows 0..2
  // become 1, 2, 3 and row 479 gets 13.
  scrollup(0, 0, 0, INT_MAX, 1, 13);  // column 0, rows 0..479
  EXPECT_EQ(region(0, 0, 0, 2), "1\n2\n3\n");
  EXPECT_EQ(px(0, 479), 13);
  EXPECT_EQ(changes_outside(before, 0, 0, 0, 479), 0);
}

// Each rectangle lies wholly outside 0..639 by 0..479.
TEST_F(KitScroll, RectanglesOffTheScreenDoNothing) {
  const auto before = screen_copy();
  const auto gen = gfx::screen.generation;
  scrollup(640, 0, 700, 10, 1, 1);
  scrolldn(0, 480, 10, 490, 1, 1);
  scrolllt(-10, 0, -1, 10, 1, 1);
  scrollrt(INT_MIN, INT_MIN, INT_MIN, INT_MIN, 1, 1);
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

TEST_F(KitScroll, WholeScreen) {
  for (int y = 0; y < gfx::kHeight; ++y) drwfillbox(1, y % 200, 0, y, 639, y);
  scrollup(0, 0, 639, 479, 16, 0);
  // Row y now holds what row y + 16 held, e.g. row 184 holds (184 + 16) % 200 = 0.
  for (int y = 0; y < gfx::kHeight - 16; ++y) ASSERT_EQ(px(320, y), (y + 16) % 200) << y;
  for (int y = gfx::kHeight - 16; y < gfx::kHeight; ++y) ASSERT_EQ(px(639, y), 0) << y;
}

}  // namespace
