// `cmake --install`: the programs and their data under a prefix, found there wherever the prefix
// is moved and whatever the working directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/png_read.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

namespace fs = std::filesystem;

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, TheInstalledProgramsFindTheirDataUnderTheMovedPrefix) {
  const fs::path dir = test::temp_dir();
  ASSERT_EQ(shell("cmake --install '" TABLO_BUILD_DIR "' --prefix '" + (dir / "usr").string() +
                  "' >/dev/null"),
            0);
  fs::rename(dir / "usr", dir / "moved");
  const fs::path bin = dir / "moved" / "bin";
  ASSERT_TRUE(fs::exists(bin / "tablo"));
  ASSERT_TRUE(fs::exists(dir / "moved" / "share" / "tablo" / "examples" / "demo.$$$"));
  fs::create_directory(dir / "work");

  // The main screen, as the program of the build tree draws it: the fonts come from the prefix
  // (without them the program would end with code 1).
  const std::string shot = (dir / "shot.png").string();
  EXPECT_EQ(shell("cd '" + (dir / "work").string() + "' && env -u TABLO_DATA_DIR '" +
                  (bin / "tablo").string() + "' --video=headless --keys= --screenshot='" + shot +
                  "' 2>/dev/null"),
            0);
  const test::IndexedImage image = test::read_indexed_png(shot);
  ASSERT_TRUE(image.ok());
  ASSERT_EQ(test::run_tablo(""), 0);
  EXPECT_EQ(image.pixels, test::screen_copy());

  // tabloctl reads font 0 from the prefix too.
  EXPECT_EQ(shell("cd '" + (dir / "work").string() + "' && env -u TABLO_DATA_DIR '" +
                  (bin / "tabloctl").string() + "' splash out.pcx"),
            0);
  EXPECT_TRUE(fs::exists(dir / "work" / "out.pcx"));
  fs::remove_all(dir);
}

// `man tablo` finds the manual of a program installed under any prefix whose bin/ is on PATH.
TEST(Install, ManFindsTheManualPagesThroughPath) {
  if (shell("command -v man >/dev/null") != 0)
    GTEST_SKIP() << "man is not installed (scripts/setup.sh test installs man-db)";
  const fs::path dir = test::temp_dir();
  ASSERT_EQ(
      shell("cmake --install '" TABLO_BUILD_DIR "' --prefix '" + dir.string() + "' >/dev/null"), 0);
  const fs::path pages = dir / "share" / "man" / "man1";
  for (const char* page : {"tablo", "tabloctl"}) {
    SCOPED_TRACE(page);
    const auto r = test::run_command("env -u MANPATH PATH='" + (dir / "bin").string() +
                                     ":/usr/bin:/bin' man -w " + page);
    EXPECT_EQ(r.out, (pages / (std::string(page) + ".1")).string() + "\n") << r.err;
  }
  fs::remove_all(dir);
}

}  // namespace
