#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The file system as the program sees it: where its data files are, and what a path names
// before a loader opens it.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Where a data file of the program is found: the current directory first, then the program's
// own data directory (the directory named by TABLO_DATA_DIR in the environment, else the source
// tree's data/ for a program of the build tree, else share/tablo of its installed prefix).
// Gives `name` itself when neither has it.
std::string find_data_file(const std::string& name);

// Whether anything (a file, a directory, a device) is at `path`.
bool path_exists(const std::string& path);
// The size of the plain file at `path`; nothing when there is none (a directory or a device
// would read as garbage or block).
std::optional<std::uintmax_t> plain_file_size(const std::string& path);
// Makes the directory `path` and the ones above it as needed; true when it is there.
bool make_directories(const std::string& path);

}  // namespace platform
