// Reading the four font files and access to single glyphs.
#include "fonts/fonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Contents of a font file: different for every font and every byte, never a whole 0xFF glyph.
Bytes font_bytes(int n, std::size_t size) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i)
    b[i] = static_cast<std::uint8_t>((i * 13 + n * 57 + 5) % 251);
  return b;
}

using test::write_bytes;

Font& record(int n) {
  Font* const fonts[] = {&font0, &font1, &font2, &font3};
  return *fonts[n];
}

// Runs each test in a fresh directory of its own font files; the working directory comes back.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    dir_ = test::temp_dir();
    fs::current_path(dir_);
    for (int n = 0; n < 4; ++n) {
      write_font(n, 2048);
      std::memset(&record(n), 0xAA, sizeof(Font));  // so a slot left unwritten shows
    }
  }
  void TearDown() override {
    fs::current_path(saved_cwd_);
    fs::remove_all(dir_);
  }
  static std::string name(int n) { return "fon" + std::to_string(n) + ".fon"; }
  void write_font(int n, std::size_t size) { write_bytes(name(n), font_bytes(n, size)); }

  fs::path saved_cwd_;
  std::string dir_;
};

TEST_F(FontFiles, GlyphRowsLandInSixteenByteSlots) {
  read_fonts();
  const Bytes file = font_bytes(2, 2048);
  // Row 3 of 'A' (0x41) of font 2.
  EXPECT_EQ(font2.data[0x413], file[0x20B]);
  for (int i = 0x418; i <= 0x41F; ++i) EXPECT_EQ(font2.data[i], 0) << i;
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(record(n).width, 8);
    EXPECT_EQ(record(n).height, 8);
  }
}

// A file's length decides only how many of its bytes are used: the first 2048 at most, and
// 0xFF for every row the file lacks.
TEST_F(FontFiles, FileLengthGivesExactlyTheFirst2048BytesOrSolidRows) {
  for (std::size_t size : {std::size_t{2048}, std::size_t{2049}, std::size_t{5000},
                           std::size_t{2040}, std::size_t{2045}, std::size_t{0}}) {
    SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
    write_font(1, size);
    read_fonts();
    const Bytes file = font_bytes(1, size);
    for (std::size_t c = 0; c < 256; ++c)
      for (std::size_t r = 0; r < 16; ++r) {
        const std::size_t at = 8 * c + r;
        const int want = r >= 8 ? 0 : at < size ? file[at] : 0xFF;
        ASSERT_EQ(font1.data[16 * c + r], want) << "glyph " << c << " row " << r;
      }
  }
}

TEST_F(FontFiles, ShortFileMakesTheLastGlyphASolidBlock) {
  write_font(3, 2040);
  read_fonts();
  tek_font = 3;
  get_simbol(255);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(simbol[r], 0xFF) << r;
  get_simbol(254);
  const Bytes file = font_bytes(3, 2040);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(simbol[r], file[8 * 254 + r]) << r;
}

TEST_F(FontFiles, GetSimbolTakesTheGlyphOfTheCurrentFont) {
  read_fonts();
  tek_font = 3;
  get_simbol(255);
  EXPECT_EQ(0, std::memcmp(simbol, &font3.data[4080], 8));
  for (int n = 0; n < 4; ++n) {
    tek_font = static_cast<std::uint8_t>(n);
    get_simbol(0x8F);
    EXPECT_EQ(0, std::memcmp(simbol, &record(n).data[16 * 0x8F], 8)) << "font " << n;
  }
  // No font 4: the last glyph stays.
  const Bytes before(simbol, simbol + 8);
  tek_font = 4;
  get_simbol(0x41);
  EXPECT_EQ(Bytes(simbol, simbol + 8), before);
}

TEST_F(FontFiles, LoadFontMakesTheCurrentFontTheKitsFont) {
  read_fonts();
  auto same_as = [](const Font& f) { return std::memcmp(&current_font(), &f, sizeof(Font)) == 0; };
  tek_font = 1;
  load_font();
  EXPECT_TRUE(same_as(font1));

  // Text drawn now comes out in font 1: the dots of 'Ж' (0x86) at (0, 0).
  drwstring(1, 15, 0, "\x86", 0, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool lit = (font1.data[16 * 0x86 + y] >> (7 - x)) & 1;
      ASSERT_EQ(gfx::screen.pixels[y * gfx::kWidth + x], lit ? 15 : 0) << x << "," << y;
    }

  tek_font = 0;
  load_font();
  EXPECT_TRUE(same_as(font0));
  tek_font = 5;  // no such font: the kit keeps font 0
  load_font();
  EXPECT_TRUE(same_as(font0));
}

// A font file that cannot be read ends the run before anything else, naming the file.
TEST_F(FontFiles, UnreadableFontFileEndsTheRunWithCode1) {
  fs::remove(name(2));
  fs::create_directory(name(2));  // found here, but nothing can be read from it
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    read_fonts();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("fon2.fon"), std::string::npos) << said;
}

}  // namespace
