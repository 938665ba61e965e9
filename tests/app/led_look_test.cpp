// The LED look of a preview: round lit LEDs, unlit ones dimly visible, the face between them.
#include "app/led_look.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::RGB;

constexpr int kW = 289, kH = 24;  // the board rectangle: 96 x 8 LEDs and a margin column
constexpr RGB kLit = {63, 21, 21};

bool same(const RGB& a, const RGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
int brightness(const RGB& c) { return c.r + c.g + c.b; }

TEST(LedLook, LitLedsAreRoundOnTheFaceAndUnlitOnesDim) {
  std::vector<std::uint8_t> board(kW * kH, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) board[(3 * 3 + y) * kW + 3 * 5 + x] = 12;  // LED (5, 3) lit
  const platform::PaletteData pal = led_look::palette(kLit);
  for (const int scale : {3, 4, 8}) {
    SCOPED_TRACE(scale);
    const std::vector<std::uint8_t> out = led_look::draw(board.data(), kW, kH, scale);
    ASSERT_EQ(out.size(), std::size_t{kW} * kH * scale * scale);
    const int pitch = 3 * scale;
    auto colour = [&](int x, int y) { return pal.c[out[y * kW * scale + x]]; };
    auto centre = [&](int c) { return c * pitch + pitch / 2; };
    const RGB face = colour(kW * scale - 1, centre(3));  // the margin column: no LED there
    const RGB lit = colour(centre(5), centre(3));
    const RGB unlit = colour(centre(6), centre(3));

    EXPECT_TRUE(same(lit, kLit));
    // Between two LEDs of a row, and at the corner of the lit LED's square: the face.
    EXPECT_TRUE(same(colour(6 * pitch - 1, centre(3)), face));
    EXPECT_TRUE(same(colour(6 * pitch, centre(3)), face));
    EXPECT_TRUE(same(colour(5 * pitch, 3 * pitch), face));
    EXPECT_TRUE(same(colour(centre(5), 4 * pitch - 1), face));
    // An unlit LED: visible on the face, far dimmer than a lit one.
    EXPECT_FALSE(same(unlit, face));
    EXPECT_FALSE(same(unlit, lit));
    EXPECT_GT(brightness(unlit), brightness(face));
    EXPECT_LT(2 * brightness(unlit), brightness(lit));
    // The soft edge: between the centre and the face, a colour of neither.
    const RGB edge = colour(centre(5) + pitch * 4 / 10, centre(3));
    EXPECT_GT(brightness(edge), brightness(face));
    EXPECT_LT(brightness(edge), brightness(lit));
  }
}

}  // namespace
