// The file system under the program: the directory search for message files and the writing of
// a file whole or not at all.
#include "platform/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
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
  // Gives the names as the screen shows them, in code page 866, in the order they were listed.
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
using ReadFile = InDirectory;
using WriteFile = InDirectory;
using Bytes = std::vector<std::uint8_t>;

// Runs `work` in a child process and gives its exit code (-1 when it did not exit).
int in_child(const std::function<int()>& work) {
  // The child leaves through _exit with the work's result, so the test framework's exit handlers
  // and static destructors do not run in it; a child ended by a signal gives -1.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The hidden files a save of `name` keeps beside it, of the kind "save" or "old".
std::vector<std::string> save_files(const std::string& name, const std::string& kind) {
  std::vector<std::string> out;
  // For the name m.$$$ and the kind old, the prefix is .m.$$$.tablo-old-; rfind from position 0
  // can match only at the start of the name.
  const std::string start = "." + name + ".tablo-" + kind + "-";
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename().string().rfind(start, 0) == 0) out.push_back(e.path().filename());
  return out;
}

TEST_F(ListFiles, RegularFilesOfTheSuffixByNameWithoutRegardToCase) {
  for (const char* name :
       {"b.$$$", "A.$$$", "c.$$$", "a.txt", "Ёж.$$$", "ель.$$$", "Жук.$$$", ".$$$", "x.$$$.bak"})
    write_bytes(name, {'x'});
  // A directory, a link to a regular file and a link to nowhere all carry the suffix, but only
  // link.$$$ is listed.
  fs::create_directory("dir.$$$");
  fs::create_symlink("b.$$$", "link.$$$");
  fs::create_symlink("nowhere", "broken.$$$");

  const auto files = platform::list_files(".$$$");
  // Case does not count, so A.$$$ comes before b.$$$, and the Cyrillic names follow the Latin ones
  // in alphabetical order: ель, then Ёж, then Жук. a.txt and x.$$$.bak lack the suffix at the end
  // of the name and are left out.
  EXPECT_EQ(shown(files),
            (std::vector<std::string>{".$$$", "A.$$$", "b.$$$", "c.$$$", "link.$$$",
                                      cp866::from_utf8("ель.$$$"), cp866::from_utf8("Ёж.$$$"),
                                      cp866::from_utf8("Жук.$$$")}));
  EXPECT_EQ(files[5].name, "ель.$$$");  // the real name, to open the file by
}

TEST_F(ListFiles, AllOfThemHoweverMany) {
  for (int i = 0; i < 150; ++i) write_bytes("m" + std::to_string(1000 + i) + ".$$$", {'x'});
  const auto files = platform::list_files(".$$$");
  // All 150 files are listed, sorted from m1000.$$$ to m1149.$$$, and a suffix that no file has
  // gives an empty list.
  ASSERT_EQ(files.size(), 150u);
  EXPECT_EQ(files.front().name, "m1000.$$$");
  EXPECT_EQ(files.back().name, "m1149.$$$");
  EXPECT_TRUE(platform::list_files(".none").empty());
}

TEST_F(ListFiles, NamesTheScreenCannotShowGetQuestionMarks) {
  write_bytes("caf\xC3\xA9.$$$", {'x'});  // é is not in code page 866
  write_bytes("bad\xFF.$$$", {'x'});      // not UTF-8 at all
  write_bytes("tab\t.$$$", {'x'});
  const auto files = platform::list_files(".$$$");
  ASSERT_EQ(files.size(), 3u);
  // Each character that cannot be shown becomes one question mark, whether it is the two UTF-8
  // bytes of é, the lone 0xFF or the tab.
  EXPECT_EQ(shown(files), (std::vector<std::string>{"bad?.$$$", "caf?.$$$", "tab?.$$$"}));
  // The real names keep their bytes, so each file can still be opened.
  EXPECT_EQ(files[0].name, "bad\xFF.$$$");
  EXPECT_EQ(files[1].name, "caf\xC3\xA9.$$$");
}

TEST_F(WriteFile, NewFileGetsTheBytesAndNothingIsLeftBeside) {
  // An empty string means success; any other string is the reason for failing.
  EXPECT_EQ(platform::write_file("new.$$$", {1, 2, 3}), "");
  EXPECT_EQ(read_bytes("new.$$$"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(platform::write_file("empty.$$$", {}), "");
  EXPECT_TRUE(fs::exists("empty.$$$"));
  EXPECT_EQ(fs::file_size("empty.$$$"), 0u);
  // Only the two files are there, so nothing the write used beside them is left.
  EXPECT_EQ(entries(), (std::vector<std::string>{"empty.$$$", "new.$$$"}));
  // umask can only be read by setting it, so it is set to 0 and then put back; with a mask of 022,
  // a new file gets 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status("new.$$$").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(WriteFile, OldFileIsReplacedWholeKeepingItsPermissions) {
  write_bytes("old.$$$", std::vector<std::uint8_t>(5000, 'A'));
  fs::permissions("old.$$$", static_cast<fs::perms>(0640));
  // Five thousand bytes become one, and the 0640 set above survives the replacement.
  EXPECT_EQ(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_EQ(read_bytes("old.$$$"), (std::vector<std::uint8_t>{'B'}));
  EXPECT_EQ(fs::status("old.$$$").permissions(), static_cast<fs::perms>(0640));
}

TEST_F(WriteFile, ThroughALinkTheFileItNamesIsWritten) {
  write_bytes("target.$$$", {'A'});
  fs::create_symlink("target.$$$", "link.$$$");
  EXPECT_EQ(platform::write_file("link.$$$", {'B'}), "");
  // The link stays a link, and the file it names gets the new byte.
  EXPECT_TRUE(fs::is_symlink("link.$$$"));
  EXPECT_EQ(read_bytes("target.$$$"), (std::vector<std::uint8_t>{'B'}));
}

TEST_F(WriteFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<std::uint8_t> old(3000, 'A');
  write_bytes("old.$$$", old);
  fs::create_directory("dir.$$$");
  write_bytes("ro.$$$", old);
  fs::permissions("ro.$$$", static_cast<fs::perms>(0444));

  // The next write fails as on a full disk; the directory and the read-only file are refused with
  // the fixed reasons checked below.
  platform::write_file_fail_next(1);  // a full disk
  EXPECT_NE(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_EQ(platform::write_file("dir.$$$", {'B'}), "not a plain file");
  EXPECT_EQ(platform::write_file("ro.$$$", {'B'}), "the file is read-only");
  // After all three failures the old contents are whole, and no temporary file is left in the
  // directory.
  EXPECT_EQ(read_bytes("old.$$$"), old);
  EXPECT_EQ(read_bytes("ro.$$$"), old);
  EXPECT_TRUE(fs::is_directory("dir.$$$"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"dir.$$$", "old.$$$", "ro.$$$"}));

  // The next write goes through again.
  EXPECT_EQ(platform::write_file("old.$$$", {'B'}), "");
}

TEST_F(ReadFile, TheWholeFileOrWhyNot) {
  write_bytes("ok", {1, 0, 2});
  write_bytes("big", Bytes(11, 'x'));
  fs::create_directory("dir");
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  const struct {
    const char* path;
    Bytes bytes;
    const char* error;  // the start of the reason
    bool too_large;
  } cases[] = {
      {"ok", {1, 0, 2}, "", false},
      {"missing", {}, "No such file", false},
      {"dir", {}, "Is a directory", false},
      {"fifo", {}, "not a plain file", false},  // and no wait for a writer
      {"big", {}, "11 bytes, more than 10", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Reads at most 10 bytes, so the 11-byte file gives no bytes, too_large, and a reason that
    // names both sizes; each reason is checked by its start only.
    const platform::FileBytes got = platform::read_file(c.path, 10);
    EXPECT_EQ(got.bytes, c.bytes);
    EXPECT_EQ(got.error.rfind(c.error, 0), 0u) << got.error;
    EXPECT_EQ(got.too_large, c.too_large);
  }
}

TEST_F(WriteFile, HardLinksStayLinkedAndLinksStayLinks) {
  write_bytes("a.$$$", Bytes(3000, 'A'));
  fs::create_hard_link("a.$$$", "b.$$$");
  EXPECT_EQ(platform::write_file("b.$$$", {'N', 'E', 'W'}), "");
  // After a write through b.$$$ both names still share one file, so the new contents went into
  // that file and not into a fresh one renamed over it.
  EXPECT_EQ(fs::hard_link_count("a.$$$"), 2u);
  EXPECT_EQ(read_bytes("a.$$$"), (Bytes{'N', 'E', 'W'}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.$$$", "b.$$$"}));

  // A link to a file that is not there yet: the file is made where the link points.
  fs::create_directory("sub");
  fs::create_symlink("sub/target.$$$", "dangling.$$$");
  fs::create_symlink("dangling.$$$", "chain.$$$");
  // chain.$$$ leads through dangling.$$$ to sub/target.$$$, which does not exist yet; the file is
  // created there, and neither link is replaced.
  EXPECT_EQ(platform::write_file("chain.$$$", {'T'}), "");
  EXPECT_TRUE(fs::is_symlink("chain.$$$"));
  EXPECT_TRUE(fs::is_symlink("dangling.$$$"));
  EXPECT_EQ(read_bytes("sub/target.$$$"), (Bytes{'T'}));

  fs::create_symlink("loop1.$$$", "loop2.$$$");
  fs::create_symlink("loop2.$$$", "loop1.$$$");
  // Two links that name each other lead to no file, so the write fails and the link is left as it
  // was.
  EXPECT_NE(platform::write_file("loop1.$$$", {'T'}), "");
  EXPECT_TRUE(fs::is_symlink("loop1.$$$"));
}

TEST_F(WriteFile, RemovesWhatAKilledSaveOfTheSameFileLeft) {
  // Leftovers of a killed save of m.$$$ are removed. A save file of n.$$$, one ending in kept, one
  // of another kind and one without the leading dot all stay.
  const std::vector<std::string> stale = {".m.$$$.tablo-save-Ab12Cd", ".m.$$$.tablo-old-xY34zW"};
  const std::vector<std::string> others = {".n.$$$.tablo-save-Ab12Cd", ".m.$$$.tablo-save-kept",
                                           ".m.$$$.tablo-other-Ab12Cd", "m.$$$.tablo-save-Ab12Cd"};
  for (const auto& name : stale) write_bytes(name, {'s'});
  for (const auto& name : others) write_bytes(name, {'o'});
  EXPECT_EQ(platform::write_file("m.$$$", {'M'}), "");
  std::vector<std::string> want = others;
  want.push_back("m.$$$");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(entries(), want);
}

// Owner and group as the superuser makes them, and a save by another user.
TEST_F(WriteFile, KeepsOwnerGroupAndPermissionsWhoeverSaves) {
  // Making files of other owners and dropping to another user both need the superuser, so the test
  // is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "files of other owners are made by the superuser";
  constexpr uid_t kOwner = 41001, kSaver = 41003;
  constexpr gid_t kGroup = 41002, kSaverGroup = 41004;
  // The directory is opened to everyone so that another user may write in it.
  fs::permissions(".", static_cast<fs::perms>(0777));  // a shared folder
  const struct {
    const char* who;
    bool other_user;  // else the superuser saves
  } cases[] = {{"the superuser", false}, {"a third user of the file's group", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    write_bytes("shared.$$$", Bytes(5000, 'O'));
    ASSERT_EQ(::chown("shared.$$$", kOwner, kGroup), 0);
    ASSERT_EQ(::chmod("shared.$$$", 0664), 0);
    // The save runs in a child so that the change of user does not stick to the test process.
    const int code = in_child([&] {
      if (c.other_user) {
        // The group list is set first and the user id last, because once the user id is the
        // saver's the process may no longer change its groups. The saver can write the 0664 file
        // only through its supplementary group, and a return of 2 means the change failed.
        const gid_t groups[] = {kGroup};
        if (::setgroups(1, groups) != 0 ||
            ::setresgid(kSaverGroup, kSaverGroup, kSaverGroup) != 0 ||
            ::setresuid(kSaver, kSaver, kSaver) != 0)
          return 2;
      }
      return platform::write_file("shared.$$$", {'N'}).empty() ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    struct stat st {};
    ASSERT_EQ(::stat("shared.$$$", &st), 0);
    EXPECT_EQ(st.st_uid, kOwner);
    EXPECT_EQ(st.st_gid, kGroup);
    // The mask 07777 keeps only the permission bits, setuid, setgid and sticky included.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(read_bytes("shared.$$$"), Bytes{'N'});
    // Nothing is left beside the file, whoever saved it.
    EXPECT_EQ(entries(), std::vector<std::string>{"shared.$$$"});
  }
}

// The save killed before each of its system calls in turn: the file is always the old or the
// new contents, or, while it is being written over in place, the old contents stand beside it.
TEST_F(WriteFile, AKillAtAnyMomentLosesNeitherTheOldNorTheNewContents) {
  const Bytes old_bytes(20000, 'O');
  Bytes new_bytes(13000, 'N');
  new_bytes.back() = 'E';
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "two hard links: written in place" : "one link: renamed over");
    fs::remove_all("f.$$$");
    fs::remove_all("g.$$$");
    write_bytes("f.$$$", old_bytes);
    if (linked) fs::create_hard_link("f.$$$", "g.$$$");
    // Each round kills the child before system call number `step` of the save; step grows until a
    // save runs to the end and the child exits with 0.
    int step = 0;
    for (;; ++step) {
      ASSERT_LT(step, 200) << "the save never ended";
      const int code = in_child([&] {
        platform::write_file_kill_at(step);
        return platform::write_file("f.$$$", new_bytes).empty() ? 0 : 1;
      });
      if (code == 0) break;
      // Any failure other than the kill stops the test.
      ASSERT_EQ(code, platform::kSaveKilled) << step;
      const Bytes now = read_bytes("f.$$$");
      // A file that is neither old nor new is allowed only when it is written in place, and then
      // exactly one old copy beside it must hold the old contents.
      if (now != old_bytes && now != new_bytes) {
        ASSERT_TRUE(linked) << "a file renamed over is never torn, step " << step;
        const auto copies = save_files("f.$$$", "old");
        ASSERT_EQ(copies.size(), 1u) << step;
        EXPECT_EQ(read_bytes(copies[0]), old_bytes) << step;
      }
      // A kill never splits the two links or adds another one.
      EXPECT_EQ(fs::hard_link_count("f.$$$"), linked ? 2u : 1u);
      // The next step starts from the old file alone.
      write_bytes("f.$$$", old_bytes);
      for (const char* kind : {"save", "old"})
        for (const auto& left : save_files("f.$$$", kind)) fs::remove(left);
    }
    // More than ten steps shows that the loop killed the save at many points.
    EXPECT_GT(step, 10) << "a save of this size takes many steps";
    EXPECT_EQ(read_bytes("f.$$$"), new_bytes);
    if (linked) {
      EXPECT_EQ(read_bytes("g.$$$"), new_bytes);
    }

    // What a save killed half-way leaves, the next save of the file removes.
    in_child([&] {
      // Killed half-way, the save leaves an old copy when it writes in place and a save file when
      // it renames over; the next full save then removes both kinds.
      platform::write_file_kill_at(step / 2);
      return platform::write_file("f.$$$", old_bytes).empty() ? 0 : 1;
    });
    EXPECT_FALSE(save_files("f.$$$", linked ? "old" : "save").empty());
    EXPECT_EQ(platform::write_file("f.$$$", new_bytes), "");
    EXPECT_TRUE(save_files("f.$$$", "save").empty());
    EXPECT_TRUE(save_files("f.$$$", "old").empty());
  }
}

TEST_F(WriteFile, AFullDiskWhileWritingInPlaceLeavesTheOldContents) {
  const Bytes old_bytes(3000, 'O');
  const struct {
    const char* when;
    int writes_before;  // writes that go through before the one that fails
  } cases[] = {{"the copy of the old contents", 0}, {"the new contents", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    write_bytes("f.$$$", old_bytes);
    fs::remove_all("g.$$$");
    fs::create_hard_link("f.$$$", "g.$$$");
    // The failure comes after writes_before writes go through: at 0 the copy of the old contents
    // fails, at 1 the new contents do. Either way g.$$$, the other link, still reads the old
    // contents, and no copy is left.
    platform::write_file_fail_next(1, c.writes_before);
    EXPECT_NE(platform::write_file("f.$$$", Bytes(5000, 'N')), "");
    EXPECT_EQ(read_bytes("g.$$$"), old_bytes);
    EXPECT_EQ(entries(), (std::vector<std::string>{"f.$$$", "g.$$$"}));
  }
}

using WriteFiles = InDirectory;

// Every kind of file `write_file` writes, in one batch.
TEST_F(WriteFiles, NewOldLinkedAndHardLinkedFilesAllGetTheirBytes) {
  write_bytes("old.$$$", Bytes(5000, 'O'));
  fs::permissions("old.$$$", static_cast<fs::perms>(0640));
  write_bytes("target.$$$", {'O'});
  fs::create_symlink("target.$$$", "link.$$$");
  write_bytes("a.$$$", Bytes(3000, 'O'));
  fs::create_hard_link("a.$$$", "b.$$$");
  // The batch removes this stale save file of new.$$$, as the entries below show.
  write_bytes(".new.$$$.tablo-save-Ab12Cd", {'s'});  // left by a killed save

  // One batch holds a new file, an old one with set permissions, a link, a hard link and an empty
  // file; success is the empty string.
  EXPECT_EQ(platform::write_files({{"new.$$$", {'N', '1'}},
                                   {"old.$$$", {'N', '2'}},
                                   {"link.$$$", {'N', '3'}},
                                   {"b.$$$", {'N', '4'}},
                                   {"empty.$$$", {}}}),
            "");
  EXPECT_EQ(read_bytes("new.$$$"), (Bytes{'N', '1'}));
  EXPECT_EQ(read_bytes("old.$$$"), (Bytes{'N', '2'}));
  EXPECT_EQ(fs::status("old.$$$").permissions(), static_cast<fs::perms>(0640));
  EXPECT_TRUE(fs::is_symlink("link.$$$"));
  EXPECT_EQ(read_bytes("target.$$$"), (Bytes{'N', '3'}));
  EXPECT_EQ(fs::hard_link_count("a.$$$"), 2u);
  EXPECT_EQ(read_bytes("a.$$$"), (Bytes{'N', '4'}));
  EXPECT_EQ(fs::file_size("empty.$$$"), 0u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"a.$$$", "b.$$$", "empty.$$$", "link.$$$",
                                                 "new.$$$", "old.$$$", "target.$$$"}));
  // An empty batch succeeds.
  EXPECT_EQ(platform::write_files({}), "");
}

// Nothing changes before all the new files are on the disk: a refusal of any name, or a full disk
// at any file, leaves every target as it was and nothing beside them.
TEST_F(WriteFiles, ARefusalOrAFullDiskAnywhereChangesNothing) {
  const Bytes old_bytes(3000, 'O');
  const struct {
    const char* what;
    std::function<void()> prepare;
    const char* says;
  } cases[] = {
      {"a read-only file among them", [] { fs::permissions("c.$$$", fs::perms(0444)); },
       "c.$$$: the file is read-only"},
      {"a directory among them",
       [] {
         fs::remove("c.$$$");
         fs::create_directory("c.$$$");
       },
       "c.$$$: not a plain file"},
      {"the disk full at the first file", [] { platform::write_file_fail_next(1, 0); }, "a.$$$"},
      {"the disk full at the second file", [] { platform::write_file_fail_next(1, 1); }, "b.$$$"},
      {"the disk full at the last file", [] { platform::write_file_fail_next(1, 2); }, "c.$$$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty directory with old a.$$$ and c.$$$; b.$$$ is new to the
    // batch.
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_bytes("a.$$$", old_bytes);
    write_bytes("c.$$$", old_bytes);
    c.prepare();
    const std::string why = platform::write_files(
        {{"a.$$$", Bytes(5000, 'N')}, {"b.$$$", Bytes(5000, 'N')}, {"c.$$$", Bytes(5000, 'N')}});
    // The second argument of write_file_fail_next picks which file's write fails: 0 for a.$$$, 1
    // for b.$$$, 2 for c.$$$. The reason starts with that file's name.
    EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
    EXPECT_EQ(read_bytes("a.$$$"), old_bytes);
    // Even when the failure is at the last name, a.$$$ is untouched and b.$$$ never appears.
    EXPECT_FALSE(fs::exists("b.$$$"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.$$$", "c.$$$"}));
    // A failure that was armed but never reached is cleared here, so it cannot carry into the next
    // case.
    platform::write_file_fail_next(0);
  }
}

// The batch killed before each of its system calls in turn: each file is its old contents or its
// new ones (a new file there or not), never torn; and the next batch removes what a killed one
// left.
TEST_F(WriteFiles, AKillAtAnyMomentLeavesEachFileOldOrNew) {
  const Bytes old_bytes(20000, 'O');
  Bytes new_bytes(13000, 'N');
  new_bytes.back() = 'E';
  const std::vector<std::string> names = {"a.$$$", "b.$$$", "c.$$$"};  // b.$$$ is new
  const auto start_over = [&] {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    write_bytes("a.$$$", old_bytes);
    write_bytes("c.$$$", old_bytes);
  };
  std::vector<platform::FileToWrite> batch;
  for (const auto& name : names) batch.push_back({name, new_bytes});
  int step = 0;
  bool some_new_some_old = false;  // a kill between the renames was seen
  // start_over runs before the first round and after each one, so every round begins with old
  // a.$$$ and c.$$$ and no b.$$$.
  for (start_over();; ++step, start_over()) {
    ASSERT_LT(step, 300) << "the batch never ended";
    const int code = in_child([&] {
      platform::write_file_kill_at(step);
      return platform::write_files(batch).empty() ? 0 : 1;
    });
    if (code == 0) break;
    ASSERT_EQ(code, platform::kSaveKilled) << step;
    int renewed = 0;
    for (const auto& name : names) {
      // Each file is either new or else old; b.$$$, which has no old contents, must then be
      // absent.
      const Bytes now = read_bytes(name);
      if (now == new_bytes)
        ++renewed;
      else if (name == "b.$$$")
        EXPECT_FALSE(fs::exists(name)) << step;
      else
        EXPECT_EQ(now, old_bytes) << name << ", step " << step;
    }
    // Some files new and others not means the kill fell between their renames: each file is whole,
    // but the batch as a whole can be partly done.
    some_new_some_old |= renewed > 0 && renewed < 3;
  }
  EXPECT_GT(step, 20) << "a batch of this size takes many steps";
  EXPECT_TRUE(some_new_some_old);
  for (const auto& name : names) EXPECT_EQ(read_bytes(name), new_bytes) << name;
  // When the batch finishes, only the three names remain.
  EXPECT_EQ(entries(), names);

  start_over();
  in_child([&] {
    platform::write_file_kill_at(step / 2);
    return platform::write_files(batch).empty() ? 0 : 1;
  });
  // The half-way kill must leave something beside the two old files, and the next full batch
  // removes it.
  EXPECT_NE(entries(), (std::vector<std::string>{"a.$$$", "c.$$$"})) << "left nothing to remove";
  EXPECT_EQ(platform::write_files(batch), "");
  EXPECT_EQ(entries(), names);
}

TEST_F(WriteFile, ReadOnlyDirectoryRefusesNewAndOldNames) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
  write_bytes("old.$$$", {'A'});
  // With the directory at 0555, both writes fail, the old name included; write permission is given
  // back before the checks.
  fs::permissions(".", static_cast<fs::perms>(0555));
  EXPECT_NE(platform::write_file("old.$$$", {'B'}), "");
  EXPECT_NE(platform::write_file("new.$$$", {'B'}), "");
  fs::permissions(".", static_cast<fs::perms>(0755));
  EXPECT_EQ(read_bytes("old.$$$"), (std::vector<std::uint8_t>{'A'}));
  EXPECT_EQ(entries(), (std::vector<std::string>{"old.$$$"}));
}

TEST_F(WriteFile, NewFileIsCreatedOnlyWhereThereIsNone) {
  write_bytes("temp.111", {'K', 'E', 'E', 'P'});
  // An existing name is refused and its contents kept, while a free one is made empty; remove_file
  // returns false once the file is gone.
  EXPECT_FALSE(platform::create_new_file("temp.111"));
  EXPECT_EQ(read_bytes("temp.111"), (std::vector<std::uint8_t>{'K', 'E', 'E', 'P'}));
  EXPECT_TRUE(platform::create_new_file("other.111"));
  EXPECT_TRUE(platform::read_file("other.111", 10).bytes.empty());
  EXPECT_EQ(platform::read_file("other.111", 10).error, "");
  EXPECT_TRUE(platform::remove_file("other.111"));
  EXPECT_FALSE(platform::remove_file("other.111"));
}

}  // namespace
