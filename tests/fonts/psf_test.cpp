// Board fonts made from PC screen fonts, and the fonts that come with the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::read_bytes;
using test::write_bytes;

// Stores v little-endian, lowest byte first: 0x12345678 put at 8 becomes 78 56 34 12 in bytes 8 to
// 11. The caller must leave four bytes of room at `at`.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Row r of glyph c of the test fonts: different for every glyph and row.
std::uint8_t row_of(std::size_t c, std::size_t r) {
  // The cast keeps the low 8 bits, so values wrap at 256; glyph 1, row 2 gives 7 + 58 + 3 = 68.
  return static_cast<std::uint8_t>(c * 7 + r * 29 + 3);
}

// Glyphs are laid out one after another, `height` rows each, so row r of glyph c sits at c *
// height + r. Both PSF versions store glyphs this way after their header, and with height 8 it is
// also the board font layout the tests expect.
Bytes glyph_data(std::size_t count, std::size_t height) {
  Bytes b;
  for (std::size_t c = 0; c < count; ++c)
    for (std::size_t r = 0; r < height; ++r) b.push_back(row_of(c, r));
  return b;
}

// PSF 1: magic, mode (bit 0: 512 glyphs), bytes per glyph; then the glyphs.
Bytes psf1(std::uint8_t mode, std::uint8_t height, std::size_t glyphs) {
  // For a glyph one byte wide the fourth byte, bytes per glyph, is also its row count, so `height`
  // fills both roles.
  Bytes b = {0x36, 0x04, mode, height};
  const Bytes g = glyph_data(glyphs, height);
  b.insert(b.end(), g.begin(), g.end());
  return b;
}

// Holds the eight 32-bit header words a PSF 2 file starts with. The defaults make a valid 8 x 8
// font of 256 glyphs with a 32-byte header. `length` is the glyph count the header claims and
// `glyphs` the count really written, so setting them apart makes truncated files.
struct Psf2 {
  std::uint32_t header = 32, flags = 0, length = 256, charsize = 8, height = 8, width = 8;
  std::size_t glyphs = 256;  // glyphs actually stored
};
Bytes psf2(const Psf2& p) {
  // At least 32 bytes, so the fixed words fit even when `header` claims less, as in the
  // header-size-0 case. A larger `header` leaves zero padding before the glyphs, and the second
  // word stays 0.
  Bytes b(p.header < 32 ? 32 : p.header, 0);
  const Bytes magic = {0x72, 0xb5, 0x4a, 0x86};
  std::copy(magic.begin(), magic.end(), b.begin());
  put32(b, 8, p.header);
  put32(b, 12, p.flags);
  put32(b, 16, p.length);
  put32(b, 20, p.charsize);
  put32(b, 24, p.height);
  put32(b, 28, p.width);
  // Glyph data follows `charsize`, not `height`, so a case where the two disagree still stores
  // charsize bytes per glyph.
  const Bytes g = glyph_data(p.glyphs, p.charsize);
  b.insert(b.end(), g.begin(), g.end());
  return b;
}

// Each test gets a fresh temporary directory that TearDown removes, so out() starts absent. That
// is what lets the refusal test check that nothing was written.
class PsfToFon : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::temp_dir(); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string in() const { return dir_ + "/in.psf"; }
  std::string out() const { return dir_ + "/out.fon"; }
  // Converts `font` and returns the board font file, failing the test on an error.
  Bytes convert(const Bytes& font, bool bold = false) {
    write_bytes(in(), font);
    // Failure comes back as a non-empty message rather than an exception; an empty string means
    // the board font was written.
    const std::string error = psf_to_fon(in(), out(), bold);
    EXPECT_EQ(error, "");
    return read_bytes(out());
  }
  std::string dir_;
};

TEST_F(PsfToFon, EightRowFontsAreCopiedGlyphForGlyph) {
  Psf2 wide_header;
  // The glyphs start at byte 48, after 16 zero bytes. A converter reading from byte 32 would put
  // those zeros in glyphs 0 and 1 and shift every later glyph by two.
  wide_header.header = 48;  // a longer header: glyphs start where the header says
  // The header claims 300 glyphs and all 300 are stored, but only the first 256 may reach the
  // board font.
  wide_header.length = wide_header.glyphs = 300;
  // Mode bit 0 asks for 512 glyphs; the four bytes appended after glyph 511 must not affect the
  // output.
  Bytes psf1_with_table = psf1(0x03, 8, 512);  // 512 glyphs and a Unicode table after them
  psf1_with_table.insert(psf1_with_table.end(), {0x41, 0x00, 0xff, 0xff});
  const std::vector<std::pair<const char*, Bytes>> fonts = {
      {"PSF 1, 256 glyphs", psf1(0x00, 8, 256)},
      {"PSF 1, 512 glyphs and a table", psf1_with_table},
      {"PSF 2", psf2(Psf2{})},
      {"PSF 2, 300 glyphs after a 48-byte header", psf2(wide_header)},
  };
  // row_of depends only on glyph and row, so every input here must yield the same 2048 bytes: 256
  // glyphs of 8 rows.
  Bytes want;
  for (std::size_t c = 0; c < 256; ++c)
    for (std::size_t r = 0; r < 8; ++r) want.push_back(row_of(c, r));
  for (const auto& [what, font] : fonts) {
    SCOPED_TRACE(what);
    EXPECT_EQ(convert(font), want);
  }
}

TEST_F(PsfToFon, BoldWidensEveryRowOneDotToTheRight) {
  const Bytes plain = convert(psf1(0, 8, 256));
  const Bytes bold = convert(psf1(0, 8, 256), true);
  ASSERT_EQ(bold.size(), 2048u);
  // A bold row is the plain row ORed with itself shifted one dot right; 0x18 becomes 0x18 | 0x0C =
  // 0x1C.
  for (std::size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(bold[i], static_cast<std::uint8_t>(plain[i] | plain[i] >> 1)) << i;
  // The rightmost dot does not wrap round to the left.
  Bytes font = {0x36, 0x04, 0x00, 0x08};
  // Every row has only the rightmost dot lit. Shifting right drops that dot rather than carrying
  // it into bit 7, so each bold row must stay 0x01, not 0x81.
  font.resize(4 + 2048, 0x01);
  for (std::uint8_t b : convert(font, true)) ASSERT_EQ(b, 0x01);
}

// Taller glyphs are squeezed to 8 rows: every source row, however thin, shows in exactly one
// board row, in order from the top row to the bottom row.
TEST_F(PsfToFon, TallGlyphsKeepEveryRowInOrder) {
  for (std::uint8_t height : {9, 14, 16}) {
    SCOPED_TRACE("8 x " + std::to_string(height));
    Bytes font = {0x36, 0x04, 0x00, height};
    // 256 zeroed glyphs of `height` rows; only the first `height` glyphs get a lit row.
    font.resize(4 + 256 * height, 0);
    // Glyph s has row s and no other set, at 4 + s * height + s; for height 14 and s = 3 that is
    // byte 49.
    for (std::size_t s = 0; s < height; ++s)
      font[4 + s * height + s] = 0x18;  // glyph s: row s only
    const Bytes fon = convert(font);
    int last = 0;
    for (std::size_t s = 0; s < height; ++s) {
      // Looks for the board rows of glyph s that are lit. Exactly one must be, and with the same
      // 0x18, so a source row is neither dropped, doubled nor changed.
      int lit_row = -1, lit_rows = 0;
      for (int r = 0; r < 8; ++r)
        if (fon[8 * s + r] != 0) {
          EXPECT_EQ(fon[8 * s + r], 0x18);
          lit_row = r;
          ++lit_rows;
        }
      ASSERT_EQ(lit_rows, 1) << "source row " << s;
      // Source rows may share a board row (14 rows onto 8 must), hence `>=`, but they may never
      // come out of order.
      EXPECT_GE(lit_row, last) << "source row " << s;
      last = lit_row;
      // The top source row must land on board row 0 and, checked after the loop, the bottom one on
      // row 7, so the squeeze spans the whole glyph.
      if (s == 0) {
        EXPECT_EQ(lit_row, 0);
      }
    }
    EXPECT_EQ(last, 7);
  }
}

struct BadFont {
  const char* what;
  Bytes bytes;
  const char* says;  // part of the error message
};

TEST_F(PsfToFon, RefusesWhatIsNotAnEightDotScreenFontAndWritesNothing) {
  // Starts from the valid default header and changes one thing, so each case is wrong in exactly
  // one respect.
  auto with = [](auto change) {
    Psf2 p;
    change(p);
    return psf2(p);
  };
  Bytes short_psf1 = psf1(0, 8, 256);
  // Dropping the last byte leaves the 256th glyph one row short.
  short_psf1.pop_back();
  Bytes header_past_end = psf2(Psf2{});
  // A header size of 100000 points far past the end of a 2080-byte file.
  put32(header_past_end, 8, 100000);
  const std::vector<BadFont> cases = {
      {"empty file", {}, "not a PC screen font"},
      {"a picture", {'B', 'M', 0x36, 0x04, 0, 0, 0, 0}, "not a PC screen font"},
      {"PSF 1 one byte short", short_psf1, "truncated"},
      {"PSF 1 with 6 rows", psf1(0, 6, 256), "fewer than 8"},
      {"PSF 1 with no rows", psf1(0, 0, 0), "fewer than 8"},
      {"PSF 1 512 glyphs, 256 stored", psf1(1, 8, 256), "truncated"},
      {"PSF 2 header cut", Bytes{0x72, 0xb5, 0x4a, 0x86, 0, 0, 0, 0, 32, 0}, "truncated"},
      {"PSF 2 9 dots wide", with([](Psf2& p) {
         // Nine dots need two bytes a row, hence 16 bytes for 8 rows; the header is consistent but
         // the width is not 8.
         p.width = 9;
         p.charsize = 16;
       }),
       "not 8"},
      {"PSF 2 16 dots wide", with([](Psf2& p) {
         // Sixteen dots also take two bytes a row, so 8 rows are again 16 bytes.
         p.width = 16;
         p.charsize = 16;
       }),
       "not 8"},
      {"PSF 2 128 glyphs", with([](Psf2& p) { p.length = p.glyphs = 128; }), "fewer than 256"},
      {"PSF 2 glyphs cut", with([](Psf2& p) { p.glyphs = 255; }), "truncated"},
      {"PSF 2 claims 2^32-1 glyphs", with([](Psf2& p) { p.length = 0xFFFFFFFF; }), "truncated"},
      {"PSF 2 with no glyphs", with([](Psf2& p) { p.glyphs = 0; }), "truncated"},
      {"PSF 2 header past the end", header_past_end, "truncated"},
      {"PSF 2 header size 0", with([](Psf2& p) { p.header = 0; }), "header size"},
      {"PSF 2 size and rows disagree", with([](Psf2& p) { p.charsize = 9; }), "does not match"},
      {"PSF 2 with 4 rows", with([](Psf2& p) { p.height = p.charsize = 4; }), "fewer than 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(in(), c.bytes);
    const std::string error = psf_to_fon(in(), out(), false);
    // `says` need only appear somewhere in the message. Each error must also name the input path
    // and leave no output file behind, not even a partial one.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(in()), std::string::npos) << "names the file: " << error;
    EXPECT_FALSE(fs::exists(out()));
  }
}

TEST_F(PsfToFon, ReportsFilesItCannotOpenOrWrite) {
  EXPECT_NE(psf_to_fon(dir_ + "/none.psf", out(), false).find("cannot open"), std::string::npos);
  // The input is a valid font, so only the missing output directory can make this call fail.
  write_bytes(in(), psf1(0, 8, 256));
  EXPECT_NE(psf_to_fon(in(), dir_ + "/no/such/dir/out.fon", false).find("cannot create"),
            std::string::npos);
}

// The four fonts that come with the program.
Bytes data_font(int n) {
  return read_bytes(test::data_dir() + "/fon" + std::to_string(n) + ".fon");
}

TEST(DataFonts, AreFullFontFilesThatDifferPlainlyInTheirLetters) {
  std::vector<std::size_t> latin, cyrillic;
  // Each capital is followed by its small letter: 'A' + 0x20 is 'a'.
  for (std::size_t c = 'A'; c <= 'Z'; ++c) latin.push_back(c), latin.push_back(c + 0x20);
  for (std::size_t c = 0x80; c <= 0xAF; ++c) cyrillic.push_back(c);  // А..Я а..п
  for (std::size_t c = 0xE0; c <= 0xEF; ++c) cyrillic.push_back(c);  // р..я
  Bytes fon[4];
  for (int n = 0; n < 4; ++n) {
    fon[n] = data_font(n);
    ASSERT_EQ(fon[n].size(), 2048u) << "fon" << n;
    for (std::size_t c : cyrillic) {
      int dots = 0;
      // Counts non-zero rows; more than two must be lit, so a glyph left blank or holding a stray
      // dot fails.
      for (int r = 0; r < 8; ++r) dots += fon[n][8 * c + r] != 0;
      EXPECT_GT(dots, 2) << "fon" << n << " glyph " << c << " is blank";
    }
  }
  auto glyph = [](const Bytes& f, std::size_t c) {
    return Bytes(f.begin() + 8 * c, f.begin() + 8 * c + 8);
  };
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      for (const auto* letters : {&latin, &cyrillic}) {
        std::size_t differ = 0;
        // 2 * differ >= size asks that at least half the letters differ without integer division.
        // With the 52 Latin letters, 26 differing passes and 25 fails; the Cyrillic list has 64.
        for (std::size_t c : *letters) differ += glyph(fon[a], c) != glyph(fon[b], c);
        EXPECT_GE(2 * differ, letters->size())
            << "fon" << a << " and fon" << b << " share most of their "
            << (letters == &latin ? "Latin" : "Cyrillic") << " letters";
      }
}

// Font 0 draws the editor's screen, which must match the PC's own 8 x 8 font dot for dot.
TEST(DataFonts, FontZeroIsTheExactCodePage866ScreenFont) {
  const std::string source = "/usr/share/console-cyrillic/866_8x8.psf";
  if (!fs::exists(source))
    GTEST_SKIP() << "console-cyrillic is not installed (./setup test installs it)";
  const std::string dir = test::temp_dir();
  // Converting the installed 8 x 8 screen font must give, byte for byte, the fon0.fon the program
  // ships.
  ASSERT_EQ(psf_to_fon(source, dir + "/fon0.fon", false), "");
  EXPECT_EQ(read_bytes(dir + "/fon0.fon"), data_font(0));
  fs::remove_all(dir);
}

}  // namespace
