// Raster blocks: allocation with a recorded capacity, saving and putting back screen rectangles,
// clipping, refusals, and the pop-up boxes' nesting that relies on them.
#include <climits>
#include <cstring>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"

namespace {

using namespace gfxtest;
using test::screen_copy;

class KitBlock : public gfxtest::KitTest {
 protected:
  // Fills x1..x2 x y1..y2 with 1, 2, 3, ... row by row.
  static void numbered(int x1, int y1, int x2, int y2) {
    // numbered(10, 20, 12, 21) writes 1 2 3 on row 20 and 4 5 6 on row 21. The cast wraps values
    // past 255, which no block here reaches.
    int v = 1;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) px(x, y) = static_cast<std::uint8_t>(v++);
  }
};

TEST_F(KitBlock, AllocationRecordsItsCapacity) {
  // The tests allocate 4 bytes for the sizes ahead of the pixels; blkcapacity reports the whole
  // amount, including those 4. A new block's sizes start at 0.
  BlockPtr b = blkalloc(4 + 6);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(blkcapacity(b.get()), 10u);
  EXPECT_EQ(b->width, 0);
  EXPECT_EQ(b->height, 0);
  BlockPtr tiny = blkalloc(0);  // still has room for the sizes
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(blkcapacity(tiny.get()), 4u);
  EXPECT_EQ(blkcapacity(nullptr), 0u);
}

TEST_F(KitBlock, AllocationFailsWhenAskedTo) {
  // Only the next two allocations fail; the third gets memory again.
  blkalloc_fail_next(2);
  EXPECT_EQ(blkalloc(100), nullptr);
  EXPECT_EQ(blkalloc(100), nullptr);
  EXPECT_NE(blkalloc(100), nullptr);
  EXPECT_EQ(blkalloc(static_cast<std::size_t>(-1)), nullptr);      // more than any heap has
  EXPECT_EQ(blkalloc(static_cast<std::size_t>(-1) - 8), nullptr);  // the header would overflow
}

TEST_F(KitBlock, GetSavesTheRectangleRowByRow) {
  numbered(10, 20, 12, 21);
  BlockPtr b = blkalloc(4 + 3 * 2);
  ASSERT_EQ(blkget(10, 20, 12, 21, b.get()), 1);
  // Width and height are one less than the pixel counts: 3 x 2 pixels are stored as 2 and 1,
  // followed by the 6 pixels row by row.
  EXPECT_EQ(b->width, 2);
  EXPECT_EQ(b->height, 1);
  const std::uint8_t want[] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::memcmp(b->pixels(), want, 6), 0);
  // Corners the wrong way round give the same block.
  BlockPtr c = blkalloc(4 + 3 * 2);
  // Swapped corners are put in order first, so the saved pixels and sizes match.
  ASSERT_EQ(blkget(12, 21, 10, 20, c.get()), 1);
  EXPECT_EQ(c->width, 2);
  EXPECT_EQ(c->height, 1);
  EXPECT_EQ(std::memcmp(c->pixels(), want, 6), 0);
}

TEST_F(KitBlock, PutDrawsTheBlockWithItsTopLeftThere) {
  numbered(0, 0, 2, 1);
  BlockPtr b = blkalloc(4 + 6);
  ASSERT_EQ(blkget(0, 0, 2, 1, b.get()), 1);
  clear_screen();
  const auto gen = gfx::screen.generation;
  // The block's top-left pixel goes to (5, 3), and the generation counter rises on any put that
  // draws.
  blkput(1, 5, 3, b.get());
  EXPECT_GT(gfx::screen.generation, gen);
  EXPECT_EQ(region(4, 2, 8, 5),
            ".....\n"
            ".123.\n"
            ".456.\n"
            ".....\n");
}

TEST_F(KitBlock, GetRefusesABlockTooSmall) {
  numbered(0, 0, 2, 1);
  // Nine bytes hold the sizes and only 5 of the 6 pixels. The refusal returns 0 and also clears
  // the sizes, even the stale 7 x 7.
  BlockPtr b = blkalloc(4 + 5);  // one byte short of 3 x 2
  b->width = 7;
  b->height = 7;
  EXPECT_EQ(blkget(0, 0, 2, 1, b.get()), 0);
  EXPECT_EQ(b->width, 0);
  EXPECT_EQ(b->height, 0);
  EXPECT_EQ(blkget(0, 0, 2, 1, nullptr), 0);
  // A span from INT_MIN to INT_MAX is refused because it is wider than the 65536 pixels a block's
  // width can record.
  EXPECT_EQ(blkget(INT_MIN, 0, INT_MAX, 0, b.get()), 0);  // wider than 65536
}

TEST_F(KitBlock, GetRefusesARectangleWhollyOffTheScreen) {
  BlockPtr b = blkalloc(4 + 10000);
  // Each rectangle misses the 640 x 480 screen entirely, including reversed corners and the
  // extreme int values.
  for (auto [x1, y1, x2, y2] : {std::array{640, 0, 650, 5},
                                {0, 480, 5, 490},
                                {-10, 0, -1, 5},
                                {0, -10, 5, -1},
                                {-1, -1, -20, -20},
                                {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                                {INT_MAX, 0, INT_MAX, 0}}) {
    b->width = 3;
    b->height = 3;
    EXPECT_EQ(blkget(x1, y1, x2, y2, b.get()), 0) << x1 << "," << y1 << " " << x2 << "," << y2;
    EXPECT_EQ(b->width, 0);
    EXPECT_EQ(b->height, 0);
  }
}

TEST_F(KitBlock, GetReadsPixelsOffTheScreenAsZero) {
  std::memset(gfx::screen.pixels, 7, sizeof gfx::screen.pixels);
  BlockPtr b = blkalloc(4 + 9);
  ASSERT_EQ(blkget(-1, -1, 1, 1, b.get()), 1);
  EXPECT_EQ(b->width, 2);
  EXPECT_EQ(b->height, 2);
  // The 3 x 3 block starts at (-1, -1), so its top row and left column fall off the screen and
  // read as 0.
  const std::uint8_t want[] = {0, 0, 0, 0, 7, 7, 0, 7, 7};
  EXPECT_EQ(std::memcmp(b->pixels(), want, 9), 0);
  // Here x = 640 and y = 480 are off the screen, so the last column and the last row read as 0.
  ASSERT_EQ(blkget(638, 478, 640, 480, b.get()), 1);
  const std::uint8_t want2[] = {7, 7, 0, 7, 7, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(b->pixels(), want2, 9), 0);
}

TEST_F(KitBlock, PutClipsAtEveryEdge) {
  numbered(0, 0, 2, 2);  // 1..9
  BlockPtr b = blkalloc(4 + 9);
  ASSERT_EQ(blkget(0, 0, 2, 2, b.get()), 1);
  clear_screen();
  // At (638, 478) only the block's top-left 2 x 2 fits before the right and bottom edges.
  blkput(1, 638, 478, b.get());
  EXPECT_EQ(region(636, 476, 639, 479),
            "....\n"
            "....\n"
            "..12\n"
            "..45\n");
  auto before = screen_copy();
  // At (-1, -1) the first row and column are cut off, so pixels 5 6 8 9 land at (0, 0).
  // changes_outside confirms nothing else moved.
  blkput(1, -1, -1, b.get());
  EXPECT_EQ(region(0, 0, 2, 2),
            "56.\n"
            "89.\n"
            "...\n");
  EXPECT_EQ(changes_outside(before, 0, 0, 1, 1), 0);
  before = screen_copy();
  const auto gen = gfx::screen.generation;
  // Each of these puts is wholly off the screen or has no block; none may touch a pixel or bump
  // the generation.
  blkput(1, -3, 0, b.get());
  blkput(1, 640, 0, b.get());
  blkput(1, 0, 480, b.get());
  blkput(1, INT_MIN, INT_MIN, b.get());
  blkput(1, INT_MAX, INT_MAX, b.get());
  blkput(1, 0, 0, nullptr);
  EXPECT_EQ(screen_copy(), before);
  EXPECT_EQ(gfx::screen.generation, gen);
}

TEST_F(KitBlock, PutNeverReadsPastTheCapacity) {
  BlockPtr b = blkalloc(4 + 5);
  const std::uint8_t pix[] = {1, 2, 3, 4, 5};
  std::memcpy(b->pixels(), pix, 5);
  // The sizes claim 2 x 1000 pixels, but only 5 bytes follow. The put stops after those 5, so the
  // third row holds only pixel 5.
  b->width = 1;  // claims 2 x 1000 pixels, has 5
  b->height = 999;
  blkput(1, 0, 0, b.get());
  EXPECT_EQ(region(0, 0, 2, 3),
            "12.\n"
            "34.\n"
            "5..\n"
            "...\n");
  clear_screen();
  // A row claims 65536 pixels; drawn at x = -2 its first two bytes are clipped, and it stops after
  // pixels 3, 4 and 5 because the capacity ends there.
  b->width = 65535;  // claims 65536 x 65536
  b->height = 65535;
  blkput(1, -2, 0, b.get());  // the row starts 2 bytes in
  EXPECT_EQ(region(0, 0, 3, 1),
            "345.\n"
            "....\n");
  // A capacity of 4 holds no pixels, so a put draws nothing whatever the sizes say.
  BlockPtr empty = blkalloc(4);
  empty->width = 10;
  empty->height = 10;
  const auto before = screen_copy();
  blkput(1, 0, 0, empty.get());
  EXPECT_EQ(screen_copy(), before);
}

TEST_F(KitBlock, WholeScreenRoundTrip) {
  for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i)
    gfx::screen.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 640);
  const auto original = screen_copy();
  BlockPtr b = blkalloc(4 + 640 * 480);
  // The whole screen saves as width 639, height 479, and its 640 * 480 pixels exactly fill the
  // capacity.
  ASSERT_EQ(blkget(0, 0, 639, 479, b.get()), 1);
  EXPECT_EQ(b->width, 639);
  EXPECT_EQ(b->height, 479);
  clear_screen();
  blkput(1, 0, 0, b.get());
  EXPECT_EQ(screen_copy(), original);
}

// A box opened over another box and closed restores the outer box exactly.
TEST_F(KitBlock, NestedBoxesRestoreEverythingPixelForPixel) {
  for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i)
    gfx::screen.pixels[i] = static_cast<std::uint8_t>(i % 251);
  const auto original = screen_copy();
  // The area under a box is saved before the box is drawn over it; putting the saved block back at
  // the same corner closes the box.
  auto open_box = [](int x, int y, int dlx, int dly, int fill, int frame) {
    BlockPtr save = blkalloc(4 + static_cast<std::size_t>(dlx + 1) * (dly + 1));
    EXPECT_EQ(blkget(x, y, x + dlx, y + dly, save.get()), 1);
    drwfillbox(1, fill, x, y, x + dlx, y + dly);
    drwbox(1, frame, x + 2, y + 2, x + dlx - 2, y + dly - 2);
    drwstring(1, 15, fill, "Box", x + 8, y + 8);
    return save;
  };
  BlockPtr outer = open_box(100, 100, 300, 150, 3, 15);
  const auto with_outer = screen_copy();
  BlockPtr inner = open_box(250, 200, 300, 100, 4, 14);  // partly over the outer box
  // Boxes must close in the reverse order of opening. The inner save holds pixels of the outer
  // box, so putting the outer save back first and the inner one after would leave outer-box pixels
  // on the original screen.
  blkput(1, 250, 200, inner.get());
  inner.reset();
  EXPECT_EQ(screen_copy(), with_outer);
  blkput(1, 100, 100, outer.get());
  outer.reset();
  EXPECT_EQ(screen_copy(), original);
}

}  // namespace
