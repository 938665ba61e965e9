// Points, lines, boxes and filled boxes: pixel-exact, clipped at every edge of the screen.
#include <climits>
#include <random>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"

namespace {

using namespace gfxtest;
using test::screen_copy;

class KitDraw : public gfxtest::KitTest {};

// The textbook Bresenham line with an error term, on an unbounded plane, kept where it falls on
// the screen: the reference the kit's line is checked against.
void reference_line(std::vector<std::uint8_t>& screen, int colour, int x1, int y1, int x2, int y2) {
  // Coordinates are widened to long long: the difference of INT_MIN and INT_MAX is 2^32 - 1 and
  // would overflow an int.
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  // The minor axis steps once 2 * dy has built up err to dx. For (0,0)-(5,2) err goes 4, 8 (step
  // y, -2), 2, 6 (step y, -4), 0, drawing 11 / ..11 / ....11 as the test below expects.
  long long x = x1, y = y1, err = 0;
  // Points off the screen are stepped over but not drawn, so clipping never changes where the
  // visible pixels fall.
  auto plot = [&] {
    if (x >= 0 && y >= 0 && x < gfx::kWidth && y < gfx::kHeight)
      screen[y * gfx::kWidth + x] = static_cast<std::uint8_t>(colour);
  };
  // A shallow line draws dx + 1 pixels, one per column, both ends included; a steep one draws one
  // per row.
  if (dx >= dy) {
    for (long long i = 0; i <= dx; ++i) {
      plot();
      x += sx;
      err += 2 * dy;
      if (err >= dx) {
        y += sy;
        err -= 2 * dx;
      }
    }
  } else {
    for (long long i = 0; i <= dy; ++i) {
      plot();
      y += sy;
      err += 2 * dx;
      if (err >= dy) {
        x += sx;
        err -= 2 * dy;
      }
    }
  }
}

TEST_F(KitDraw, PointSetsOnePixelAndIgnoresPointsOffTheScreen) {
  drwpoint(1, 5, 0, 0);
  drwpoint(1, 6, 639, 479);
  drwpoint(1, 7, 2, 1);
  EXPECT_EQ(px(0, 0), 5);
  EXPECT_EQ(px(639, 479), 6);
  EXPECT_EQ(region(0, 0, 3, 1), "5...\n..7.\n");
  const auto before = screen_copy();
  const auto gen = gfx::screen.generation;
  // Points just off each edge and at the int limits change neither the pixels nor the generation.
  for (auto [x, y] :
       {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {INT_MIN, INT_MIN}, {INT_MAX, 5}})
    drwpoint(1, 9, x, y);
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

TEST_F(KitDraw, EveryDrawingBumpsTheGeneration) {
  auto gen = gfx::screen.generation;
  drwpoint(1, 1, 3, 3);
  EXPECT_GT(gfx::screen.generation, gen);
  gen = gfx::screen.generation;
  drwline(1, 1, 0, 0, 5, 5);
  EXPECT_GT(gfx::screen.generation, gen);
  gen = gfx::screen.generation;
  drwbox(1, 1, 0, 0, 5, 5);
  EXPECT_GT(gfx::screen.generation, gen);
  gen = gfx::screen.generation;
  drwfillbox(1, 1, 0, 0, 5, 5);
  EXPECT_GT(gfx::screen.generation, gen);
}

TEST_F(KitDraw, LineIncludesBothEnds) {
  drwline(1, 3, 1, 1, 5, 1);  // horizontal
  drwline(1, 4, 0, 0, 0, 3);  // vertical
  // A line of zero length draws its single point.
  drwline(1, 5, 7, 3, 7, 3);  // one pixel
  EXPECT_EQ(region(0, 0, 8, 4),
            "4........\n"
            "433333...\n"
            "4........\n"
            "4......5.\n"
            ".........\n");
}

TEST_F(KitDraw, ShallowAndSteepLinesArePixelExact) {
  drwline(1, 1, 0, 0, 5, 2);
  EXPECT_EQ(region(0, 0, 6, 3),
            "11.....\n"
            "..11...\n"
            "....11.\n"
            ".......\n");
  clear_screen();
  drwline(1, 2, 0, 0, 2, 5);
  EXPECT_EQ(region(0, 0, 3, 6),
            "2...\n"
            "2...\n"
            ".2..\n"
            ".2..\n"
            "..2.\n"
            "..2.\n"
            "....\n");
  clear_screen();
  // The same pixels must come out whichever end the line starts from.
  drwline(1, 3, 5, 2, 0, 0);  // the first line drawn the other way round
  EXPECT_EQ(region(0, 0, 6, 3),
            "33.....\n"
            "..33...\n"
            "....33.\n"
            ".......\n");
  clear_screen();
  drwline(1, 4, 0, 4, 4, 0);  // a rising diagonal
  EXPECT_EQ(region(0, 0, 5, 4),
            "....4.\n"
            "...4..\n"
            "..4...\n"
            ".4....\n"
            "4.....\n");
}

TEST_F(KitDraw, LinesThatLeaveTheScreenMatchTheUnclippedLine) {
  // A fixed seed makes any failure repeat. Endpoints reach about a screen's width and height past
  // every edge, and each line adds to the screen before the comparison.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> xs(-700, 1340), ys(-500, 980);
  std::vector<std::uint8_t> expected(gfx::kWidth * gfx::kHeight, 0);
  for (int k = 0; k < 300; ++k) {
    const int x1 = xs(rng), y1 = ys(rng), x2 = xs(rng), y2 = ys(rng);
    // Colours run 1 to 200, never 0, so every drawn pixel differs from the cleared background.
    const int colour = 1 + k % 200;
    drwline(1, colour, x1, y1, x2, y2);
    reference_line(expected, colour, x1, y1, x2, y2);
    ASSERT_EQ(screen_copy(), expected)
        << "line " << k << ": (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
  }
  // Lines ending just past each edge.
  for (auto [x1, y1, x2, y2] :
       {std::array{-3, 5, 10, 9}, {630, 470, 650, 490}, {639, -4, 600, 20}, {-1, 479, 5, 481}}) {
    drwline(1, 9, x1, y1, x2, y2);
    reference_line(expected, 9, x1, y1, x2, y2);
  }
  EXPECT_EQ(screen_copy(), expected);
}

TEST_F(KitDraw, LinesWithHugeCoordinatesAreClipped) {
  // Here dx equals dy, so only pixels with x == y are on the screen, 480 of them. The rectangle
  // (0, 0, -1, -1) is empty, so changes_outside counts every changed pixel.
  drwline(1, 7, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // dx == dy: the exact diagonal
  for (int i = 0; i < gfx::kHeight; ++i) ASSERT_EQ(px(i, i), 7) << i;
  EXPECT_EQ(changes_outside(std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight, 0), 0, 0, -1, -1),
            gfx::kHeight);
  clear_screen();
  drwline(1, 8, INT_MIN, 3, INT_MAX, 3);
  for (int x = 0; x < gfx::kWidth; ++x) ASSERT_EQ(px(x, 3), 8);
  EXPECT_EQ(changes_outside(std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight, 0), 0, 3, 639, 3),
            0);
  clear_screen();
  // From -2^31 to 2^31 - 1 the line climbs one row; at x = 0 it is 2^31 steps along, past half
  // way, so the whole visible part is on the second row.
  drwline(1, 9, INT_MIN, 100, INT_MAX, 101);
  for (int x = 0; x < gfx::kWidth; ++x) ASSERT_EQ(px(x, 101), 9);
  EXPECT_EQ(
      changes_outside(std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight, 0), 0, 101, 639, 101),
      0);
  clear_screen();
  const auto before = screen_copy();
  // A vertical line at x = INT_MIN, a line heading away from the top-left corner and a line just
  // past the right edge are all wholly off the screen.
  drwline(1, 9, INT_MIN, INT_MIN, INT_MIN, INT_MAX);
  drwline(1, 9, -5, -5, -1000000, 300);
  drwline(1, 9, 640, 0, 640, 479);
  EXPECT_EQ(screen_copy(), before);
}

TEST_F(KitDraw, BoxIsAOnePixelOutline) {
  drwbox(1, 2, 1, 1, 5, 4);
  EXPECT_EQ(region(0, 0, 6, 5),
            ".......\n"
            ".22222.\n"
            ".2...2.\n"
            ".2...2.\n"
            ".22222.\n"
            ".......\n");
  clear_screen();
  // Swapped corners give the same outline.
  drwbox(1, 3, 5, 4, 1, 1);  // corners the wrong way round
  EXPECT_EQ(region(0, 0, 6, 5),
            ".......\n"
            ".33333.\n"
            ".3...3.\n"
            ".3...3.\n"
            ".33333.\n"
            ".......\n");
  clear_screen();
  // A box of one point draws that single pixel; one a single column wide draws as a vertical line.
  drwbox(1, 4, 2, 2, 2, 2);
  drwbox(1, 5, 4, 1, 4, 3);
  EXPECT_EQ(region(0, 0, 5, 4),
            "......\n"
            "....5.\n"
            "..4.5.\n"
            "....5.\n"
            "......\n");
}

TEST_F(KitDraw, BoxPartlyOffTheScreenDrawsItsVisibleSides) {
  // With its left and top sides off the screen, only the right side at x = 3 and the bottom at y =
  // 2 appear.
  drwbox(1, 6, -5, -5, 3, 2);
  EXPECT_EQ(region(0, 0, 4, 3),
            "...6.\n"
            "...6.\n"
            "6666.\n"
            ".....\n");
  const auto before = screen_copy();
  // Only the top side at y = 477 and the left at x = 636 fall on the screen.
  drwbox(1, 7, 636, 477, 700, 600);
  EXPECT_EQ(region(635, 476, 639, 479),
            ".....\n"
            ".7777\n"
            ".7...\n"
            ".7...\n");
  EXPECT_EQ(changes_outside(before, 636, 477, 639, 479), 0);
  clear_screen();
  // All four sides lie off the screen, so nothing is drawn even though the outline encloses it
  // all.
  drwbox(1, 8, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // every side off the screen
  EXPECT_EQ(changes_outside(std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight, 0), 0, 0, -1, -1),
            0);
}

TEST_F(KitDraw, FilledBoxFillsBothCornersAndClips) {
  // Both corners are inclusive and may come in either order: (3, 2) to (1, 1) fills a 3 x 2 block.
  drwfillbox(1, 3, 3, 2, 1, 1);
  EXPECT_EQ(region(0, 0, 4, 3),
            ".....\n"
            ".333.\n"
            ".333.\n"
            ".....\n");
  clear_screen();
  // Clipped to 637..639 by 478..479; nothing beyond that area changes.
  drwfillbox(1, 4, 637, 478, 5000, 5000);
  EXPECT_EQ(region(635, 476, 639, 479),
            ".....\n"
            ".....\n"
            "..444\n"
            "..444\n");
  EXPECT_EQ(
      changes_outside(std::vector<std::uint8_t>(gfx::kWidth * gfx::kHeight, 0), 637, 478, 639, 479),
      0);
  clear_screen();
  // Reversed extreme corners still span the whole screen, so every pixel takes the colour.
  drwfillbox(1, 5, INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (std::uint8_t v : screen_copy()) ASSERT_EQ(v, 5);
  clear_screen();
  const auto before = screen_copy();
  const auto gen = gfx::screen.generation;
  // Each rectangle lies just past one edge; none draws a pixel or bumps the generation.
  drwfillbox(1, 5, -10, -10, -1, 479);
  drwfillbox(1, 5, 640, 0, 700, 479);
  drwfillbox(1, 5, 0, 480, 639, 480);
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

TEST_F(KitDraw, ColoursAreBytes) {
  // Colours are passed as int and stored as a byte, so 255 and 0xC0 come back unchanged.
  drwpoint(1, 255, 0, 0);
  drwfillbox(1, 0xC0, 1, 0, 1, 0);
  EXPECT_EQ(px(0, 0), 255);
  EXPECT_EQ(px(1, 0), 0xC0);
}

}  // namespace
