// PCX pictures: pcxmake's files read back identically and open in ImageMagick, a picture made
// by ImageMagick is drawn right, and damaged files are refused or drawn without reading past
// their end (the sanitizer build watches every access).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include "gfx/gfx_util.h"
#include "gfx/kit.h"

namespace {

using namespace gfxtest;
using test::read_bytes;
using test::screen_copy;
using test::write_bytes;
using Bytes = std::vector<std::uint8_t>;

// Widens a 6-bit palette channel to the 8-bit form a PCX palette and ImageMagick's output hold: 63
// becomes 255 and 0 stays 0.
std::uint8_t to8(std::uint8_t v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); }

// A test picture: long runs of a byte above 0xC0, lines of one value, all 256 values, and
// alternating bytes of 0xC0 and above.
std::uint8_t pattern(int x, int y) {
  // The rows cycle on y % 4. Row 0 starts with 100 pixels of 0xC5, a byte at or above 0xC0 that
  // can only be written as a run. Row 3 alternates two such bytes, so each pixel needs a run of
  // one.
  switch (y % 4) {
    case 0: return x < 100 ? 0xC5 : static_cast<std::uint8_t>(x * 7);
    case 1: return static_cast<std::uint8_t>(y);
    case 2: return static_cast<std::uint8_t>(x + y);
    default: return x % 2 ? 0xFF : 0xC0;
  }
}

// Pattern coordinates are relative to (x0, y0), so the expected value at px(x0 + x, y0 + y) is
// pattern(x, y).
void draw_pattern(int x0, int y0, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px(x0 + x, y0 + y) = pattern(x, y);
}

// This differs from the palette test's rainbow: blue falls from 63 at entry 0 to 0 at entry 255,
// one step every four entries.
PaletteData rainbow() {
  PaletteData p{};
  for (int i = 0; i < 256; ++i)
    p.c[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i * 3 % 64),
              static_cast<std::uint8_t>(63 - i / 4)};
  return p;
}

// The values are little-endian. For example, put16(d, 8, 200) sets d[8] = 200 and d[9] = 0, and
// get16 reads them back as 200.
void put16(Bytes& d, std::size_t at, unsigned v) {
  d[at] = static_cast<std::uint8_t>(v & 0xFF);
  d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
unsigned get16(const Bytes& d, std::size_t at) { return d[at] | d[at + 1] << 8; }

// A hand-made PCX: the header for w x h with `bpl` bytes per line, then `data` as it is.
Bytes pcx_file(unsigned w, unsigned h, unsigned bpl, const Bytes& data, bool with_palette = true) {
  // The 128-byte PCX header has manufacturer 0x0A, version 5, run-length encoding and 8 bits per
  // pixel. xmin and ymin stay 0, so xmax is w - 1 and ymax is h - 1. There is one plane at offset
  // 65, and bytes per line sit at 66.
  Bytes d(128, 0);
  d[0] = 0x0A;
  d[1] = 5;
  d[2] = 1;
  d[3] = 8;
  put16(d, 8, w - 1);
  put16(d, 10, h - 1);
  d[65] = 1;
  put16(d, 66, bpl);
  d.insert(d.end(), data.begin(), data.end());
  if (with_palette) {
    // The 256-colour palette follows the data as the marker 0x0C and then 768 bytes, which are all
    // zero here.
    d.push_back(0x0C);
    d.insert(d.end(), 768, 0);
  }
  return d;
}

// Reads a file as pcxmake must write it, strictly: every header field, runs of 1..63 that stay
// inside their line, then 0x0C and the palette, then the end. Gives the decoded lines.
struct Strict {
  bool ok = false;
  std::string why;
  unsigned w = 0, h = 0, bpl = 0;
  Bytes lines;  // h * bpl bytes
};
Strict parse_strict(const Bytes& d) {
  Strict s;
  auto fail = [&](const std::string& why) {
    s.why = why;
    return s;
  };
  // A valid file holds at least the 128-byte header plus the marker and 768 palette bytes.
  if (d.size() < 128 + 769) return fail("too short");
  if (d[0] != 0x0A || d[1] != 5 || d[2] != 1 || d[3] != 8 || d[65] != 1)
    return fail("header bytes");
  if (get16(d, 4) != 0 || get16(d, 6) != 0) return fail("xmin/ymin");
  if (get16(d, 12) != 72 || get16(d, 14) != 72) return fail("dpi");
  if (get16(d, 68) != 1) return fail("palette info");
  s.w = get16(d, 8) + 1;
  s.h = get16(d, 10) + 1;
  s.bpl = get16(d, 66);
  // Bytes per line must be the smallest even count of at least the width: width 201 needs 202 and
  // width 200 needs 200.
  if (s.bpl % 2 != 0 || s.bpl < s.w || s.bpl > s.w + 1) return fail("bytes per line");
  std::size_t pos = 128;
  for (unsigned line = 0; line < s.h; ++line) {
    unsigned n = 0;
    while (n < s.bpl) {
      if (pos >= d.size()) return fail("data ends early");
      std::uint8_t b = d[pos++];
      unsigned count = 1;
      // A byte of 0xC0 or above starts a run. Its low six bits are the count (0xC5 gives 5), and
      // the next byte is the value repeated.
      if (b >= 0xC0) {
        count = b & 0x3F;
        if (count == 0) return fail("empty run");
        if (pos >= d.size()) return fail("data ends in a run");
        b = d[pos++];
      }
      // A run must end inside its line. The reader in the kit is tested separately on runs that do
      // not.
      if (n + count > s.bpl) return fail("run crosses a line");
      s.lines.insert(s.lines.end(), count, b);
      n += count;
    }
    // Padding is at most one byte, so only the line's last byte needs checking.
    if (s.bpl > s.w && s.lines.back() != 0) return fail("padding not 0");
  }
  // After the last line exactly 769 bytes must remain, beginning with the palette marker.
  if (pos + 769 != d.size()) return fail("palette not at the end");
  if (d[pos] != 0x0C) return fail("no palette marker");
  s.ok = true;
  return s;
}

class KitPcx : public gfxtest::KitTest {
 protected:
  // Each test gets its own directory, so file names can repeat across tests and every file is
  // removed afterwards.
  TempDir dir_;
};

TEST_F(KitPcx, MadePictureReadsBackIdentically) {
  // A 201 x 41 pattern at (10, 20) covers columns 10..210 and rows 20..60, the same inclusive
  // corners given to pcxmake.
  draw_pattern(10, 20, 201, 41);
  const auto original = screen_copy();
  const std::string file = dir_.file("pic.pcx");
  ASSERT_EQ(pcxmake(10, 20, 210, 60, file.c_str()), 1);
  // A background of 0x33 makes any pixel that pcxput left undrawn visible.
  clear_screen(0x33);
  const auto gen = gfx::screen.generation;
  ASSERT_EQ(pcxput(1, 10, 20, file.c_str()), 1);
  EXPECT_GT(gfx::screen.generation, gen);
  for (int y = 20; y <= 60; ++y)
    for (int x = 10; x <= 210; ++x) ASSERT_EQ(px(x, y), original[y * 640 + x]) << x << "," << y;
  const auto drawn = screen_copy();
  // drawn had 0x33 everywhere outside the picture. After repainting with 0x33, no outside
  // differences means pcxput touched nothing beyond the rectangle.
  clear_screen(0x33);
  EXPECT_EQ(changes_outside(drawn, 10, 20, 210, 60), 0);
  // The same file elsewhere, and from corners the wrong way round.
  clear_screen();
  draw_pattern(10, 20, 201, 41);
  // Swapped corners describe the same rectangle, so the file is the same. Drawn at (300, 400), it
  // fills 300..500 x 400..440.
  ASSERT_EQ(pcxmake(210, 60, 10, 20, file.c_str()), 1);
  clear_screen();
  ASSERT_EQ(pcxput(1, 300, 400, file.c_str()), 1);
  for (int y = 0; y <= 40; ++y)
    for (int x = 0; x <= 200; ++x) ASSERT_EQ(px(300 + x, 400 + y), pattern(x, y)) << x << "," << y;
}

TEST_F(KitPcx, PictureIsClippedAtTheScreenEdges) {
  draw_pattern(0, 0, 201, 41);
  const std::string file = dir_.file("pic.pcx");
  ASSERT_EQ(pcxmake(0, 0, 200, 40, file.c_str()), 1);
  clear_screen();
  // At (500, 450), only 140 of the 201 columns and 30 of the 41 rows fit. Pixel (x, y) shows
  // pattern(x - 500, y - 450).
  ASSERT_EQ(pcxput(1, 500, 450, file.c_str()), 1);
  for (int y = 450; y < 480; ++y)
    for (int x = 500; x < 640; ++x) ASSERT_EQ(px(x, y), pattern(x - 500, y - 450)) << x << "," << y;
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 0), 500, 450, 639, 479), 0);
  clear_screen();
  // A negative origin clips from the top left. Columns 150..200 and rows 30..40 land at 0..50 x
  // 0..10.
  ASSERT_EQ(pcxput(1, -150, -30, file.c_str()), 1);
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 50; ++x) ASSERT_EQ(px(x, y), pattern(x + 150, y + 30)) << x << "," << y;
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 0), 0, 0, 50, 10), 0);
  clear_screen();
  // Each of these origins puts the whole picture off the screen, including the ones near the int
  // limits. pcxput still returns 1 and draws nothing; the empty rectangle 0, 0, -1, -1 makes every
  // pixel count.
  for (auto [x, y] :
       {std::pair{640, 0}, {0, 480}, {-201, 0}, {0, -41}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}}) {
    EXPECT_EQ(pcxput(1, x, y, file.c_str()), 1);
  }
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 0), 0, 0, -1, -1), 0);
}

TEST_F(KitPcx, MadeFileIsAProperPcx) {
  palette = rainbow();
  draw_pattern(0, 0, 201, 41);
  const std::string file = dir_.file("pic.pcx");
  ASSERT_EQ(pcxmake(0, 0, 200, 40, file.c_str()), 1);
  const Bytes d = read_bytes(file);
  const Strict s = parse_strict(d);
  ASSERT_TRUE(s.ok) << s.why;
  EXPECT_EQ(s.w, 201u);
  EXPECT_EQ(s.h, 41u);
  // Width 201 is odd, so each line carries one byte of padding.
  EXPECT_EQ(s.bpl, 202u);
  for (unsigned y = 0; y < s.h; ++y)
    for (unsigned x = 0; x < s.w; ++x)
      ASSERT_EQ(s.lines[y * s.bpl + x], pattern(x, y)) << x << "," << y;
  // The palette is the file's last 768 bytes, stored as r, g, b triples in 8-bit form.
  const std::size_t pal = d.size() - 768;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(d[pal + 3 * i], to8(palette.c[i].r)) << i;
    EXPECT_EQ(d[pal + 3 * i + 1], to8(palette.c[i].g)) << i;
    EXPECT_EQ(d[pal + 3 * i + 2], to8(palette.c[i].b)) << i;
  }
  // An even width has no padding; a single pixel is one line of two bytes.
  ASSERT_EQ(pcxmake(0, 0, 199, 0, file.c_str()), 1);
  const Strict even = parse_strict(read_bytes(file));
  ASSERT_TRUE(even.ok) << even.why;
  EXPECT_EQ(even.bpl, 200u);
  ASSERT_EQ(pcxmake(5, 5, 5, 5, file.c_str()), 1);
  const Strict one = parse_strict(read_bytes(file));
  ASSERT_TRUE(one.ok) << one.why;
  EXPECT_EQ(one.bpl, 2u);
}

TEST_F(KitPcx, WholeScreenRoundTrip) {
  // Every pixel is filled, with values mixed across each line so the runs vary. The right half is
  // also XORed with the index.
  for (int i = 0; i < 640 * 480; ++i)
    gfx::screen.pixels[i] = static_cast<std::uint8_t>((i / 97) ^ (i % 640 < 320 ? 0 : i));
  const auto original = screen_copy();
  const std::string file = dir_.file("screen.pcx");
  ASSERT_EQ(pcxmake(0, 0, 639, 479, file.c_str()), 1);
  ASSERT_TRUE(parse_strict(read_bytes(file)).ok);
  clear_screen();
  ASSERT_EQ(pcxput(1, 0, 0, file.c_str()), 1);
  EXPECT_EQ(screen_copy(), original);
}

TEST_F(KitPcx, MakeReadsPixelsOffTheScreenAsZero) {
  gfxtest::clear_screen(9);
  const std::string file = dir_.file("edge.pcx");
  // Columns 640 and 641 and row 480 lie off the screen, so pcxmake writes them as 0. The file's
  // rows read 9 9 0 0, 9 9 0 0 and 0 0 0 0.
  ASSERT_EQ(pcxmake(638, 478, 641, 480, file.c_str()), 1);
  const Strict s = parse_strict(read_bytes(file));
  ASSERT_TRUE(s.ok) << s.why;
  EXPECT_EQ(s.w, 4u);
  EXPECT_EQ(s.h, 3u);
  const Bytes want = {9, 9, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(s.lines, want);
}

TEST_F(KitPcx, MakeRefusesWhatItCannotWrite) {
  const std::string file = dir_.file("none.pcx");
  // These rectangles lie wholly off the screen, or are wider than a 16-bit header field can hold.
  // Each is refused without creating the file.
  EXPECT_EQ(pcxmake(640, 0, 700, 10, file.c_str()), 0);
  EXPECT_EQ(pcxmake(-10, -10, -1, -1, file.c_str()), 0);
  EXPECT_EQ(pcxmake(INT_MIN, 0, INT_MAX, 0, file.c_str()), 0);  // too wide for the header
  EXPECT_FALSE(std::filesystem::exists(file));
  // A path that cannot be opened and a null name both make pcxmake return 0.
  EXPECT_EQ(pcxmake(0, 0, 10, 10, dir_.file("no/such/dir.pcx").c_str()), 0);
  EXPECT_EQ(pcxmake(0, 0, 10, 10, nullptr), 0);
}

TEST_F(KitPcx, PutLeavesThePaletteAlone) {
  const std::string file = dir_.file("pic.pcx");
  palette = rainbow();
  draw_pattern(0, 0, 20, 20);
  ASSERT_EQ(pcxmake(0, 0, 19, 19, file.c_str()), 1);
  palette = default_palette();
  // pcxput draws only the indices. The palette saved in the file is not loaded, so the default
  // palette stays as it was.
  ASSERT_EQ(pcxput(1, 0, 0, file.c_str()), 1);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(palette.c[i].r, default_palette().c[i].r) << i;
    ASSERT_EQ(palette.c[i].g, default_palette().c[i].g) << i;
    ASSERT_EQ(palette.c[i].b, default_palette().c[i].b) << i;
  }
}

bool have_imagemagick() {
  // The shell answers 0 only when both commands are found.
  return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") ==
         0;
}

std::string command_output(const std::string& command) {
  std::string out;
  // The command itself sends stderr to the pipe, so an error message becomes part of the output
  // and fails the comparison.
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char chunk[256];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
    pclose(p);
  }
  return out;
}

TEST_F(KitPcx, MadeFileOpensInImageMagick) {
  if (!have_imagemagick()) {
    GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
  }
  palette = rainbow();
  draw_pattern(0, 0, 201, 41);
  const std::string file = dir_.file("pic.pcx");
  const std::string rgb = dir_.file("pic.rgb");
  ASSERT_EQ(pcxmake(0, 0, 200, 40, file.c_str()), 1);
  // identify prints the format, width and height, and must see a 201 x 41 PCX.
  EXPECT_EQ(command_output("identify -format '%m %w %h' '" + file + "' 2>&1"), "PCX 201 41");
  // convert writes the picture as raw 8-bit r, g, b triples, 3 bytes per pixel in rows of 201.
  ASSERT_EQ(std::system(("convert '" + file + "' -depth 8 'rgb:" + rgb + "'").c_str()), 0);
  const Bytes pixels = read_bytes(rgb);
  ASSERT_EQ(pixels.size(), 201u * 41 * 3);
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 201; ++x) {
      // The expected colour is the palette entry at the pattern's index, widened by to8 as pcxmake
      // stores it.
      const RGB& c = palette.c[pattern(x, y)];
      const std::size_t at = 3 * (y * 201 + x);
      ASSERT_EQ(pixels[at], to8(c.r)) << x << "," << y;
      ASSERT_EQ(pixels[at + 1], to8(c.g)) << x << "," << y;
      ASSERT_EQ(pixels[at + 2], to8(c.b)) << x << "," << y;
    }
  }
}

// tests/fixtures/imagemagick-131x6.pcx was made once, with ImageMagick 6.9.11, from a 131 x 6
// P6 PPM whose pixel (x, y) has the colour fixture_colour(x, y) below (210 colours), by
//   convert src.ppm +dither -colors 256 imagemagick-131x6.pcx
// ImageMagick chose the indices (up to 209, so bytes of 0xC0 and above occur) and wrote an odd
// 131 bytes per line and runs of up to 63; the test looks each drawn index up in the file's own
// 256-colour palette.
struct Colour {
  int r, g, b;
};
Colour fixture_colour(int x, int y) {
  switch (y) {
    case 0: return {x, 0, 200};
    case 1: return x < 70 ? Colour{255, 255, 0} : Colour{0, x, 0};
    case 2: return {10, 20, 30};
    case 3: return x % 2 == 0 ? Colour{255, 255, 255} : Colour{0, 0, 0};
    case 4: return {100 + (x / 10) * 10, 50, 50};
    default: return {130 - x, 0, 200};
  }
}

// TABLO_FIXTURES is pasted in as a string naming the directory that holds the fixture files.
const std::string kFixture = std::string(TABLO_FIXTURES) + "/imagemagick-131x6.pcx";

TEST_F(KitPcx, ImageMagickPictureIsDrawnRight) {
  const Bytes file = read_bytes(kFixture);
  ASSERT_GT(file.size(), 128u + 769u);
  // The fixture's palette is its last 768 bytes, preceded by the 0x0C marker that is checked next.
  const std::size_t pal = file.size() - 768;
  ASSERT_EQ(file[pal - 1], 0x0C);
  clear_screen(238);  // an index the picture does not use
  ASSERT_EQ(pcxput(1, 5, 7, kFixture.c_str()), 1);
  EXPECT_EQ(px(5, 7), 78);  // the indices ImageMagick gave the first pixels of the first lines
  EXPECT_EQ(px(5, 8), 77);
  // ImageMagick chose the indices, so each drawn index is checked by looking its colour up in the
  // file's palette against fixture_colour.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 131; ++x) {
      const int i = px(5 + x, 7 + y);
      const Colour want = fixture_colour(x, y);
      ASSERT_EQ(file[pal + 3 * i], want.r) << x << "," << y;
      ASSERT_EQ(file[pal + 3 * i + 1], want.g) << x << "," << y;
      ASSERT_EQ(file[pal + 3 * i + 2], want.b) << x << "," << y;
    }
  }
  // The fixture drawn at (5, 7) covers 131 columns and 6 rows, which is 5..135 x 7..12.
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 238), 5, 7, 135, 12), 0);
  // Partly off the screen.
  clear_screen(238);
  // At (600, -3), rows 3..5 of the picture land on screen rows 0..2. Only columns 600..639, the
  // first 40 of the picture, are visible.
  ASSERT_EQ(pcxput(1, 600, -3, kFixture.c_str()), 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int i = px(600 + x, y);
      const Colour want = fixture_colour(x, y + 3);
      ASSERT_EQ(file[pal + 3 * i], want.r) << x << "," << y;
      ASSERT_EQ(file[pal + 3 * i + 1], want.g) << x << "," << y;
      ASSERT_EQ(file[pal + 3 * i + 2], want.b) << x << "," << y;
    }
  }
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 238), 600, 0, 639, 2), 0);
}

TEST_F(KitPcx, PaddingPastTheWidthIsNotDrawn) {
  const std::string file = dir_.file("pad.pcx");
  // Width 3 in lines of 6 bytes; the second line is one run of 6 that covers its padding.
  write_bytes(file, pcx_file(3, 2, 6, {1, 2, 3, 9, 9, 9, 0xC6, 5}));
  ASSERT_EQ(pcxput(1, 0, 0, file.c_str()), 1);
  EXPECT_EQ(gfxtest::region(0, 0, 4, 2),
            "123..\n"
            "555..\n"
            ".....\n");
}

TEST_F(KitPcx, RunsThatCrossLinesAreFollowed) {
  const std::string file = dir_.file("cross.pcx");
  // 0xCA is a run of 10 sevens across lines of 4. It fills the first two lines and two pixels of
  // the third, and then 1 and 2 end that line. With an origin of (1, 1), this gives the shape
  // below.
  write_bytes(file, pcx_file(4, 3, 4, {0xCA, 7, 1, 2}, false));  // no palette at the end either
  ASSERT_EQ(pcxput(1, 1, 1, file.c_str()), 1);
  EXPECT_EQ(gfxtest::region(0, 0, 5, 4),
            "......\n"
            ".7777.\n"
            ".7777.\n"
            ".7712.\n"
            "......\n");
}

TEST_F(KitPcx, EmptyRunsAreSkipped) {
  const std::string file = dir_.file("empty-run.pcx");
  // 0xC0 is a run of count 0, so it and its value 9 draw nothing. Then 3 is a literal and 0xC1 is
  // a run of one 4, which makes the line "34".
  write_bytes(file, pcx_file(2, 1, 2, {0xC0, 9, 3, 0xC1, 4}));
  ASSERT_EQ(pcxput(1, 0, 0, file.c_str()), 1);
  EXPECT_EQ(gfxtest::region(0, 0, 2, 0), "34.\n");
}

TEST_F(KitPcx, WhatIsNotSuchAPictureIsRefused) {
  const std::string file = dir_.file("bad.pcx");
  // The good 2 x 2 file is drawn first, so each refusal below comes from the one changed field and
  // not from the base file.
  const Bytes good = pcx_file(2, 2, 2, {1, 2, 3, 4});
  write_bytes(file, good);
  ASSERT_EQ(pcxput(1, 0, 0, file.c_str()), 1);
  clear_screen();
  const auto gen = gfx::screen.generation;
  auto refused = [&](Bytes d, const char* what) {
    write_bytes(file, d);
    EXPECT_EQ(pcxput(1, 0, 0, file.c_str()), 0) << what;
  };
  // Each entry gives a header offset, the byte put there and a label for a failure message. Every
  // change must make pcxput return 0.
  for (auto [at, value, what] : {std::tuple{0, 0x0B, "manufacturer"},
                                 {1, 3, "version 3"},
                                 {2, 0, "no encoding"},
                                 {3, 4, "4 bits per pixel"},
                                 {3, 1, "1 bit per pixel"},
                                 {65, 3, "3 planes"},
                                 {65, 0, "no planes"}}) {
    Bytes d = good;
    d[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
    refused(d, what);
  }
  {
    Bytes d = good;
    put16(d, 66, 0);
    refused(d, "0 bytes per line");
  }
  {
    Bytes d = good;
    put16(d, 66, 1);
    refused(d, "bytes per line below the width");
  }
  {
    Bytes d = good;
    // With xmin 10 and xmax 1, the width xmax - xmin + 1 would be negative.
    put16(d, 4, 10);  // xmin 10 > xmax 1
    refused(d, "negative width");
  }
  {
    Bytes d = good;
    put16(d, 6, 2);  // ymin 2 > ymax 1
    refused(d, "negative height");
  }
  {
    Bytes d = good;
    // An xmax of 0xFFFF means a width of 65536, far more than the 2 bytes each line holds.
    put16(d, 8, 0xFFFF);  // width 65536 in lines of 2 bytes
    refused(d, "width past the lines");
  }
  refused({}, "empty file");
  refused(Bytes(good.begin(), good.begin() + 127), "header cut short");
  refused(Bytes(500, 0), "zeros");
  EXPECT_EQ(pcxput(1, 0, 0, dir_.file("missing.pcx").c_str()), 0);
  EXPECT_EQ(pcxput(1, 0, 0, nullptr), 0);
  // A directory with a .pcx name cannot be read as a picture.
  std::filesystem::create_directories(dir_.file("folder.pcx"));
  EXPECT_EQ(pcxput(1, 0, 0, dir_.file("folder.pcx").c_str()), 0);
  // None of the refused files drew a pixel, and the generation shows that no change was announced
  // either.
  EXPECT_EQ(changes_outside(Bytes(640 * 480, 0), 0, 0, -1, -1), 0);
  EXPECT_EQ(gfx::screen.generation, gen);
}

// Draws `file` at (0, 0) over two different backgrounds: a pixel counts as drawn when both
// runs put the same value there, as left when both show their background.
struct TwoRuns {
  int result = -1;
  std::vector<int> drawn;  // -1 where left, else the value drawn
};
// A single run cannot tell a drawn 0x11 from an untouched background of 0x11. Two runs over
// different backgrounds can: a value equal in both was drawn, and a pair of 0x11 and 0x22 was
// left.
TwoRuns draw_twice(const std::string& file) {
  TwoRuns t;
  clear_screen(0x11);
  const int r1 = pcxput(1, 0, 0, file.c_str());
  const auto a = screen_copy();
  clear_screen(0x22);
  const int r2 = pcxput(1, 0, 0, file.c_str());
  const auto b = screen_copy();
  EXPECT_EQ(r1, r2);
  t.result = r1;
  t.drawn.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) {
      t.drawn[i] = a[i];
    } else {
      // Any other difference means what was drawn depended on the background.
      if (a[i] != 0x11 || b[i] != 0x22)
        ADD_FAILURE() << "pixel " << i << " changes with the background";
      t.drawn[i] = -1;
    }
  }
  return t;
}

TEST_F(KitPcx, TruncatedFilesDrawWhatTheyHoldAndNoMore) {
  draw_pattern(0, 0, 201, 41);
  const auto original = screen_copy();
  const std::string good = dir_.file("good.pcx");
  ASSERT_EQ(pcxmake(0, 0, 200, 40, good.c_str()), 1);
  const Bytes d = read_bytes(good);
  const std::string file = dir_.file("cut.pcx");
  // data_end is where the encoded lines stop and the palette marker begins.
  const std::size_t data_end = d.size() - 769;
  // The cuts cover an empty file, the inside and edge of the header, the first data bytes, the
  // middle, and each side of the data's end and of the palette's end.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{64}, std::size_t{127},
                          std::size_t{128}, std::size_t{129}, std::size_t{130}, std::size_t{200},
                          d.size() / 2, data_end - 1, data_end, data_end + 1, d.size() - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(d.size()));
    write_bytes(file, Bytes(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(cut)));
    const TwoRuns t = draw_twice(file);
    // Once all the data is present, pcxput returns 1 even when the palette is cut.
    EXPECT_EQ(t.result, cut >= data_end ? 1 : 0);
    // What was drawn is a beginning of the picture, line by line, and right.
    bool left_one = false;
    std::string fault;
    for (int y = 0; y < 480 && fault.empty(); ++y) {
      for (int x = 0; x < 640 && fault.empty(); ++x) {
        const int v = t.drawn[y * 640 + x];
        const char* why = nullptr;
        if (x > 200 || y > 40) {
          if (v != -1) why = "drawn outside the picture";
        } else if (v == -1) {
          left_one = true;
        } else if (left_one) {
          why = "a pixel drawn after one left out";
        } else if (v != original[y * 640 + x]) {
          why = "a wrong pixel";
        }
        if (why != nullptr)
          fault = std::string(why) + " at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_EQ(fault, "");
    // The last byte of the data is the last line's padding: without it every pixel is there,
    // though the data end early.
    if (cut + 1 < data_end) {
      EXPECT_TRUE(left_one);
    }
    if (t.result == 1) {
      EXPECT_FALSE(left_one);
    }
  }
}

TEST_F(KitPcx, HeaderSizesLargerThanTheDataAreSafe) {
  draw_pattern(0, 0, 201, 41);
  const auto original = screen_copy();
  const std::string good = dir_.file("good.pcx");
  ASSERT_EQ(pcxmake(0, 0, 200, 40, good.c_str()), 1);
  const Bytes d = read_bytes(good);
  const std::string file = dir_.file("lying.pcx");
  {
    Bytes e = d;
    // With 1000 lines declared, the data ends long before the last one and the result is 0. Rows
    // 0..40 must still be right and nothing may be drawn right of column 200; rows past 40 are not
    // checked.
    put16(e, 10, 999);  // 1000 lines said, 41 there (and the palette read as more of them)
    write_bytes(file, e);
    const TwoRuns t = draw_twice(file);
    EXPECT_EQ(t.result, 0);
    int wrong = 0, outside = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int v = t.drawn[y * 640 + x];
        if (x <= 200 && y <= 40 && v != original[y * 640 + x]) ++wrong;
        if (x > 200 && v != -1) ++outside;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0);
  }
  {
    Bytes e = d;
    // The 202-byte lines are reread as 400-byte lines, so pixels left of 400 may be wrong. Only
    // columns 400 and beyond must stay untouched.
    put16(e, 8, 399);  // 400 columns in lines of 400 bytes, the data for 202
    put16(e, 66, 400);
    write_bytes(file, e);
    const TwoRuns t = draw_twice(file);
    EXPECT_EQ(t.result, 0);
    int outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 400; x < 640; ++x) outside += t.drawn[y * 640 + x] != -1;
    EXPECT_EQ(outside, 0);
  }
  {
    Bytes e = d;
    // This declares a width of 65535, a height of 65536 and lines of 65535 bytes, all with 41
    // lines of data. The file must be refused with 0.
    put16(e, 8, 65534);  // the largest picture a header can say
    put16(e, 10, 65535);
    put16(e, 66, 65535);
    write_bytes(file, e);
    EXPECT_EQ(draw_twice(file).result, 0);
  }
  {
    // The header is followed by one run byte and no value, so nothing is drawn and pcxput returns
    // 0.
    Bytes e(d.begin(), d.begin() + 128);
    e.push_back(0xC5);  // a run whose value is missing
    write_bytes(file, e);
    const TwoRuns t = draw_twice(file);
    EXPECT_EQ(t.result, 0);
    EXPECT_TRUE(std::all_of(t.drawn.begin(), t.drawn.end(), [](int v) { return v == -1; }));
  }
}

TEST_F(KitPcx, ScrambledFilesAreSafe) {
  draw_pattern(0, 0, 61, 23);
  const std::string good = dir_.file("good.pcx");
  ASSERT_EQ(pcxmake(0, 0, 60, 22, good.c_str()), 1);
  const Bytes d = read_bytes(good);
  const std::string file = dir_.file("scrambled.pcx");
  // A fixed seed makes every run try the same 300 damaged files.
  std::mt19937 rng(2024);
  for (int k = 0; k < 300; ++k) {
    Bytes e = d;
    const int changes = 1 + static_cast<int>(rng() % 8);
    for (int c = 0; c < changes; ++c) {
      // Mostly the header's fields, sometimes the data.
      const std::size_t at = rng() % 3 == 0 ? rng() % e.size() : rng() % 128;
      e[at] = static_cast<std::uint8_t>(rng());
    }
    // Half of the files are also cut to a random length, from empty up to whole.
    if (rng() % 2) e.resize(rng() % (e.size() + 1));
    write_bytes(file, e);
    // The origins range over -100..699 and -100..499, so some pictures fall partly or wholly off
    // the screen.
    const int r = pcxput(1, static_cast<int>(rng() % 800) - 100,
                         static_cast<int>(rng() % 600) - 100, file.c_str());
    ASSERT_TRUE(r == 0 || r == 1);
  }
  // Files of random bytes behind a valid header.
  for (int k = 0; k < 60; ++k) {
    // Each header is valid, with a width of 1..700 and a height of 1..500. Bytes per line is set
    // to the width plus 0, 1 or 2, and up to 4999 random bytes follow as data.
    Bytes e = pcx_file(1 + rng() % 700, 1 + rng() % 500, 0, {}, false);
    put16(e, 66, get16(e, 8) + 1 + rng() % 3);
    e.resize(128 + rng() % 5000);
    for (std::size_t i = 128; i < e.size(); ++i) e[i] = static_cast<std::uint8_t>(rng());
    write_bytes(file, e);
    const int r = pcxput(1, static_cast<int>(rng() % 100) - 50, static_cast<int>(rng() % 100) - 50,
                         file.c_str());
    ASSERT_TRUE(r == 0 || r == 1);
  }
}

}  // namespace
