// The tool's font and picture commands, run as the operator runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/kit.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::read_bytes;
using test::write_bytes;

std::string read_text(const std::string& path) {
  const Bytes b = read_bytes(path);
  return std::string(b.begin(), b.end());
}

class Tabloctl : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::temp_dir();
    // A small 8 x 8 PSF 1 font: glyph c has every row c.
    Bytes psf = {0x36, 0x04, 0x00, 0x08};
    for (int c = 0; c < 256; ++c) psf.insert(psf.end(), 8, static_cast<std::uint8_t>(c));
    write_bytes(dir_ + "/in.psf", psf);
    std::ofstream(dir_ + "/bad.psf") << "not a font";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs tabloctl in the test's directory; its output lands in out_ and err_.
  int run(const std::string& args) {
    const std::string command = "cd '" + dir_ + "' && '" TABLO_TABLOCTL_EXE "' " + args + " >'" +
                                dir_ + "/stdout' 2>'" + dir_ + "/stderr'";
    const int status = std::system(command.c_str());
    out_ = read_text(dir_ + "/stdout");
    err_ = read_text(dir_ + "/stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string dir_, out_, err_;
};

TEST_F(Tabloctl, WrongCommandLinesAreUsageErrors) {
  struct Case {
    const char* args;
    int code;
    const char* says;  // on stderr
  };
  const Case cases[] = {
      {"", 2, "Usage"},
      {"nonsense", 2, "unknown command"},
      {"psf2fon in.psf", 2, "Usage: tabloctl psf2fon"},
      {"psf2fon in.psf a.fon b.fon", 2, "Usage: tabloctl psf2fon"},
      {"psf2fon in.psf out.fon --wide", 2, "--wide"},
      {"splash", 2, "Usage: tabloctl splash"},
      {"psf2fon bad.psf out.fon", 1, "bad.psf"},
      {"psf2fon none.psf out.fon", 1, "none.psf"},
      // The font would be gone before it was read.
      {"psf2fon in.psf in.psf", 2, "is the input file"},
      {"psf2fon in.psf ./in.psf --bold", 2, "is the input file"},
      {"effects --all", 2, "Usage: tabloctl effects"},
      // The text itself given where its file belongs.
      {"compose '{Шторка}Скидки 20 %' out.fon", 2, "no file is named '{Шторка}Скидки 20 %'"},
      {"compose 'Добрый день' out.fon", 2, "Usage: tabloctl compose TEXTFILE|- OUT"},
      {"compose in.psf", 2, "Usage: tabloctl compose TEXTFILE|- OUT"},
      // A name no file has, that no text would be: a file that is not there.
      {"compose none.txt out.fon", 1, "none.txt: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run(c.args), c.code);
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ + "/out.fon"));
  }
  EXPECT_EQ(read_bytes(dir_ + "/in.psf").size(), 4u + 2048u);
}

TEST_F(Tabloctl, HelpListsTheCommands) {
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(out_.find("psf2fon"), std::string::npos) << out_;
  EXPECT_NE(out_.find("splash"), std::string::npos) << out_;
  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(out_, "tabloctl " TABLO_VERSION "\n");
}

TEST_F(Tabloctl, Psf2fonWritesTheBoardFont) {
  ASSERT_EQ(run("psf2fon in.psf plain.fon"), 0) << err_;
  ASSERT_EQ(run("psf2fon --bold in.psf bold.fon"), 0) << err_;
  const Bytes plain = read_bytes(dir_ + "/plain.fon");
  const Bytes bold = read_bytes(dir_ + "/bold.fon");
  ASSERT_EQ(plain.size(), 2048u);
  ASSERT_EQ(bold.size(), 2048u);
  EXPECT_EQ(plain[8 * 0x41 + 3], 0x41);
  EXPECT_EQ(bold[8 * 0x41 + 3], 0x41 | 0x20);
}

// PCX header: manufacturer 10, version 5, run-length, 8 bits; the window's corners follow.
struct PcxSize {
  int version = -1, bits = -1, width = 0, height = 0;
};
PcxSize pcx_size(const Bytes& b) {
  PcxSize s;
  if (b.size() < 128 || b[0] != 10 || b[2] != 1) return s;
  auto word = [&](int at) { return b[at] | b[at + 1] << 8; };
  s.version = b[1];
  s.bits = b[3];
  s.width = word(8) - word(4) + 1;
  s.height = word(10) - word(6) + 1;
  return s;
}

TEST_F(Tabloctl, SplashIsAPictureThatFitsWhereTheEditorShowsIt) {
  ASSERT_EQ(run("splash zv.pcx"), 0) << err_;
  const Bytes made = read_bytes(dir_ + "/zv.pcx");
  for (const Bytes& pcx : {made, read_bytes(test::data_dir() + "/zv.pcx")}) {
    const PcxSize s = pcx_size(pcx);
    EXPECT_EQ(s.version, 5);
    EXPECT_EQ(s.bits, 8);
    // Shown at (100, 100) on the 640 x 480 screen.
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, 0);
    EXPECT_LE(100 + s.width, 640);
    EXPECT_LE(100 + s.height, 480);
  }
  // The committed picture is the one the tool draws now, pixel for pixel.
  auto pixels = [](const std::string& path) {
    drwfillbox(1, 0, 0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    EXPECT_EQ(pcxput(1, 0, 0, path.c_str()), 1) << path;
    return Bytes(gfx::screen.pixels, gfx::screen.pixels + gfx::kWidth * gfx::kHeight);
  };
  EXPECT_EQ(pixels(dir_ + "/zv.pcx"), pixels(test::data_dir() + "/zv.pcx"))
      << "data/zv.pcx is stale: remake it with scripts/make_data.sh";
}

}  // namespace
