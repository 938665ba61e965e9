#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The file system as the program sees it: where its data files are, the directory search for
// message files, files read whole and written whole or not at all, the temporary file of a
// dialog.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Where a data file of the program is found: the current directory first, then the program's
// own data directory (the directory named by TABLO_DATA_DIR in the environment, else the source
// tree's data/ for a program of the build tree, else share/tablo of its installed prefix); only
// a regular file counts (a directory of the name is passed over).
// Gives `name` itself when neither has it.
std::string find_data_file(const std::string& name);
// Where `find_data_file` looks, in words for a message: the current directory and the data
// directory, saying when TABLO_DATA_DIR named it.
std::string data_file_places();

// Whether `a` and `b` name one and the same existing file (by any path or link).
bool same_file(const std::string& a, const std::string& b);

// Whether anything (a file, a directory, a device) is at `path`.
bool path_exists(const std::string& path);
// Why no file could be written at `path`, in the system's words, or "" when one could: an
// existing file is opened for writing as it is, a new one made and removed again.
std::string why_unwritable(const std::string& path);
// `path` taken from the working directory as it is now (unchanged when it is empty or cannot
// be made absolute), so that it keeps naming the same file after the program changes directory.
std::string absolute_path(const std::string& path);
// Makes the directory `path` and the ones above it as needed; true when it is there.
bool make_directories(const std::string& path);

// One file found by `list_files`: its name as the screen shows it (code page 866, a character
// the code page lacks or a control character as '?') and its real name on disk (UTF-8).
struct ListedFile {
  std::string shown;
  std::string name;
};

// The regular files of the working directory whose names end in `suffix`, all of them, ordered
// by name without regard to case (Latin and Cyrillic letters).
std::vector<ListedFile> list_files(const std::string& suffix);

// What `read_file` found: the file's bytes, or why they could not be had.
struct FileBytes {
  std::vector<std::uint8_t> bytes;  // the whole file, when it was read
  std::string error;                // why not, in the system's words; empty when read
  bool too_large = false;           // it holds more than the limit (`size` bytes)
  std::uintmax_t size = 0;          // the file's size
};
// Reads the plain file `path` whole, but never more than `limit` bytes: a larger file is
// `too_large` and is not read. A directory, a device or a pipe is no file to read.
FileBytes read_file(const std::string& path, std::size_t limit);
// The standard input to its end, as `read_file` reads a file.
FileBytes read_standard_input(std::size_t limit);

// Writes `bytes` as the whole contents of the file `name`, so that no crash or full disk in the
// middle loses the old contents; empty on success, else why it failed (the old file untouched).
// A link is followed: the file it names is written (created when missing), the link stays.
// The file keeps its owner, group, permissions and hard links: it is replaced by a new file,
// flushed to the disk and renamed over it, where the new file can take all of them; otherwise
// (more than one link, an owner the new file cannot take) it is written over in place, with a
// complete copy of the old contents beside it until the new ones are on the disk. The
// temporary files are named after the file (".NAME.tablo-save-*", ".NAME.tablo-old-*"), so a
// later save of it removes any a killed save left behind. An existing file that may not be
// written (read-only) is refused, as is a name that is not a plain file.
std::string write_file(const std::string& name, const std::vector<std::uint8_t>& bytes);
// One file of a batch for `write_files`: its name and its whole new contents.
struct FileToWrite {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
// Writes many files as `write_file` writes one, with one flush to the disk for all of them:
// every new file is written beside its target, all are flushed together, then each is renamed
// over its target. Every name is looked at first and nothing is changed before all the new
// files are on the disk, so a refusal or a failure (a full disk) up to there leaves every target
// as it was and no temporary file; a crash at any moment leaves each file with its old contents
// or its new ones. A file to be written over in place (more than one hard link, an owner a new
// file cannot take) is written after the others by `write_file`. Empty on success, else the
// name of the file that failed and why.
std::string write_files(const std::vector<FileToWrite>& files);
// For tests of what the program does when the disk fails: after `after` more writes of
// `write_file` or `write_files` (of a new file, the copy of the old contents, the new contents),
// the next `n` fail as on a full disk.
void write_file_fail_next(int n, int after = 0);
// For tests of a crash in the middle of a save, in a child process: `write_file` (or
// `write_files`) ends the process with exit code `kSaveKilled` before its system call number
// `step` (from 0); a negative step never.
void write_file_kill_at(int step);
inline constexpr int kSaveKilled = 86;

// Creates `name` as an empty file only when nothing of that name exists. Returns whether it did.
bool create_new_file(const std::string& name);
// Deletes the file `name`; false when it could not.
bool remove_file(const std::string& name);

}  // namespace platform
