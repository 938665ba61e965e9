// Reading the four font files and access to single glyphs.
#include "fonts/fonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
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

// A font file that cannot be read ends the run before anything else, naming the file and where
// it was looked for. A directory of the name is passed over as if the file were missing.
TEST_F(FontFiles, FontFileNotFoundEndsTheRunSayingWhereItWasLookedFor) {
  fs::remove(name(2));
  fs::create_directory(name(2));
  // The data directory is this one too, so the file is found nowhere.
  setenv("TABLO_DATA_DIR", dir_.c_str(), 1);
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    read_fonts();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  unsetenv("TABLO_DATA_DIR");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(said, "Cannot read font file fon2.fon.\nIt was looked for in the current directory (" +
                      fs::current_path().string() + ") and the data directory " + dir_ +
                      " (named by TABLO_DATA_DIR).\n");

  // With the program's own data directory the directory here is passed over for the file there.
  read_fonts();
  const Bytes data = test::read_bytes(test::data_dir() + "/fon2.fon");
  ASSERT_EQ(data.size(), 2048u);
  EXPECT_EQ(font2.data[16 * 0x41 + 3], data[8 * 0x41 + 3]);
}

TEST_F(FontFiles, FontFileOfAnotherSizeIsNamedInAWarning) {
  const struct {
    std::size_t size;
    const char* warning;  // empty: none
  } cases[] = {
      {2048, ""},
      {2040, "Warning: font file fon3.fon is shorter than 2048 bytes"},
      {0, "Warning: font file fon3.fon is shorter than 2048 bytes"},
      {2049, "Warning: font file fon3.fon is longer than 2048 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    write_font(3, c.size);
    testing::internal::CaptureStderr();
    read_fonts();
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.warning == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.rfind(c.warning, 0), 0u) << said;
    }
  }
}

}  // namespace
