#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The directory of the running program's file.
fs::path program_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// The program's data directory: a program of the build tree uses the source tree's data/; an
// installed one the data directory of its prefix, found from where its file is, so an installed
// tree can be moved as a whole.
fs::path data_dir() {
  const fs::path dir = program_dir();
  std::error_code ec;
  if (fs::equivalent(dir, TABLO_BUILD_DIR, ec)) return TABLO_SOURCE_DATA_DIR;
  return dir / TABLO_DATA_FROM_BIN;
}

}  // namespace

std::string find_data_file(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
  // TABLO_DATA_DIR in the environment names another data directory (a copy of the data kept
  // elsewhere, or tests that hide the fonts).
  const char* from_env = std::getenv("TABLO_DATA_DIR");
  const fs::path in_data = (from_env != nullptr ? fs::path(from_env) : data_dir()) / name;
  if (fs::exists(in_data, ec)) return in_data.string();
  return name;
}

bool path_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::uintmax_t> plain_file_size(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

bool make_directories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

}  // namespace platform
