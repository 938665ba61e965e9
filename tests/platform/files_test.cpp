// The file system under the program: the directory search for message files and the writing of
// a file whole or not at all.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "support/in_directory.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

using test::read_bytes;
using test::write_bytes;

// Each test works in a fresh directory of its own, as the program works in its directory.
class InDirectory : public test::InDirectory {
 protected:
  static std::vector<std::string> shown(const std::vector<platform::ListedFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.shown);
    return out;
  }
  // The names of the directory, to see that nothing was left behind.
  static std::vector<std::string> entries() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

using ListFiles = InDirectory;
using WriteFile = InDirectory;

TEST_F(ListFiles, RegularFilesOfTheSuffixByNameWithoutRegardToCase) {
  for (const char* name :
       {"b.$$$", "A.$$$", "c.$$$", "a.txt", "Ёж.$$$", "ель.$$$", "Жук.$$$", ".$$$", "x.$$$.bak"})
    write_bytes(name, {'x'});
  fs::create_directory("dir.$$$");
  fs::create_symlink("b.$$$", "link.$$$");
  fs::create_symlink("nowhere", "broken.$$$");

  const auto files = platform::list_files(".$$$", 100);
  EXPECT_EQ(shown(files),
            (std::vector<std::string>{".$$$", "A.$$$", "b.$$$", "c.$$$", "link.$$$",
                                      cp866::from_utf8("ель.$$$"), cp866::from_utf8("Ёж.$$$"),
                                      cp866::from_utf8("Жук.$$$")}));
  EXPECT_EQ(files[5].name, "ель.$$$");  // the real name, to open the file by
}

TEST_F(ListFiles, TheFirstOnesOfTheOrderUpToTheLimit) {
  for (int i = 0; i < 105; ++i) write_bytes("m" + std::to_string(1000 + i) + ".$$$", {'x'});
  const auto files = platform::list_files(".$$$", 100);
  ASSERT_EQ(files.size(), 100u);
  EXPECT_EQ(files.front().name, "m1000.$$$");
  EXPECT_EQ(files.back().name, "m1099.$$$");
  EXPECT_TRUE(platform::list_files(".none", 100).empty());
}

TEST_F(ListFiles, NamesTheScreenCannotShowGetQuestionMarks) {
  write_bytes("caf\xC3\xA9.$$$", {'x'});  // é is not in code page 866
  write_bytes("bad\xFF.$$$", {'x'});      // not UTF-8 at all
  write_bytes("tab\t.$$$", {'x'});
  const auto files = platform::list_files(".$$$", 100);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(shown(files), (std::vector<std::string>{"bad?.$$$", "caf?.$$$", "tab?.$$$"}));
  EXPECT_EQ(files[0].name, "bad\xFF.$$$");
  EXPECT_EQ(files[1].name, "caf\xC3\xA9.$$$");
}

TEST_F(WriteFile, NewFileGetsTheBytesAndNothingIsLeftBeside) {
  EXPECT_EQ(platform::write_file("new.$$$", {1, 2, 3}), "");
  EXPECT_EQ(read_bytes("new.$$$"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(platform::write_file("empty.$$$", {}), "");
  EXPECT_TRUE(fs::exists("empty.$$$"));
  EXPECT_EQ(fs::file_size("empty.$$$"), 0u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"empty.$$$", "new.$$$"}));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status("new.$$$").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(WriteFile, OldFileIsReplacedWholeKeepingItsPermissions) {
  write_bytes("old.$$$", std::vector<std::uint8_t>(5000, 'A'));
  fs::permissions("old.$$$", static_cast<fs::perms>(0640));
  EXPECT_EQ(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_EQ(read_bytes("old.$$$"), (std::vector<std::uint8_t>{'B'}));
  EXPECT_EQ(fs::status("old.$$$").permissions(), static_cast<fs::perms>(0640));
}

TEST_F(WriteFile, ThroughALinkTheFileItNamesIsWritten) {
  write_bytes("target.$$$", {'A'});
  fs::create_symlink("target.$$$", "link.$$$");
  EXPECT_EQ(platform::write_file("link.$$$", {'B'}), "");
  EXPECT_TRUE(fs::is_symlink("link.$$$"));
  EXPECT_EQ(read_bytes("target.$$$"), (std::vector<std::uint8_t>{'B'}));
}

TEST_F(WriteFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<std::uint8_t> old(3000, 'A');
  write_bytes("old.$$$", old);
  fs::create_directory("dir.$$$");
  write_bytes("ro.$$$", old);
  fs::permissions("ro.$$$", static_cast<fs::perms>(0444));

  platform::write_file_fail_next(1);  // a full disk
  EXPECT_NE(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_EQ(platform::write_file("dir.$$$", {'B'}), "not a plain file");
  EXPECT_EQ(platform::write_file("ro.$$$", {'B'}), "the file is read-only");
  EXPECT_EQ(read_bytes("old.$$$"), old);
  EXPECT_EQ(read_bytes("ro.$$$"), old);
  EXPECT_TRUE(fs::is_directory("dir.$$$"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"dir.$$$", "old.$$$", "ro.$$$"}));

  // The next write goes through again.
  EXPECT_EQ(platform::write_file("old.$$$", {'B'}), "");
}

TEST_F(WriteFile, ReadOnlyDirectoryRefusesNewAndOldNames) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
  write_bytes("old.$$$", {'A'});
  fs::permissions(".", static_cast<fs::perms>(0555));
  EXPECT_NE(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_NE(platform::write_file("new.$$$", {'B'}), "");
  fs::permissions(".", static_cast<fs::perms>(0755));
  EXPECT_EQ(read_bytes("old.$$$"), (std::vector<std::uint8_t>{'A'}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"old.$$$"}));
}

TEST_F(WriteFile, NewFileIsCreatedOnlyWhereThereIsNone) {
  write_bytes("temp.111", {'K', 'E', 'E', 'P'});
  EXPECT_FALSE(platform::create_new_file("temp.111"));
  EXPECT_EQ(read_bytes("temp.111"), (std::vector<std::uint8_t>{'K', 'E', 'E', 'P'}));
  EXPECT_TRUE(platform::create_new_file("other.111"));
  EXPECT_EQ(platform::plain_file_size("other.111"), 0u);
  EXPECT_TRUE(platform::remove_file("other.111"));
  EXPECT_FALSE(platform::remove_file("other.111"));
}

}  // namespace
