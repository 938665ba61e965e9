#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The file system as the program sees it: where its data files are, what a path names before a
// loader opens it, the directory search for message files, files written whole or not at all,
// the temporary file of a dialog.
#include <cstddef>
#include <cstdint>
#include <optional>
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
// The size of the plain file at `path`; nothing when there is none (a directory or a device
// would read as garbage or block).
std::optional<std::uintmax_t> plain_file_size(const std::string& path);
// Why `path` is not a plain file that could be read, in the system's words ("No such file or
// directory", "Is a directory", ...); empty when it is one.
std::string plain_file_problem(const std::string& path);
// The whole of the regular file at `path` when it holds at most `limit` bytes; otherwise
// nothing, with `why` in words ("not a regular file", "larger than N bytes", the system's
// reason). A device or a pipe is refused without waiting for a writer.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit,
                                             std::string& why);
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

// The regular files of the working directory whose names end in `suffix`, ordered by name
// without regard to case (Latin and Cyrillic letters), at most the first `limit` of them.
std::vector<ListedFile> list_files(const std::string& suffix, std::size_t limit);

// Writes `bytes` as the whole contents of the file `name`: into a new file in the same
// directory first, flushed to the disk, then renamed over `name`. Returns an empty string on
// success; otherwise why it failed, and the file that was there is untouched. An existing file
// that may not be written (read-only) is refused, as is a name that is not a plain file.
std::string write_file(const std::string& name, const std::vector<std::uint8_t>& bytes);
// For tests of what the program does when the disk fails: the next `n` writes of `write_file`
// fail as on a full disk.
void write_file_fail_next(int n);

// Creates `name` as an empty file only when nothing of that name exists. Returns whether it did.
bool create_new_file(const std::string& name);
// Deletes the file `name`; false when it could not.
bool remove_file(const std::string& name);

}  // namespace platform
