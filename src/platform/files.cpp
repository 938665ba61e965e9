#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::string find_data_file(const std::string& name) {
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
  // TABLO_DATA_DIR in the environment names another data directory (a copy of the program
  // moved elsewhere, or tests that hide the fonts).
  const char* from_env = std::getenv("TABLO_DATA_DIR");
#ifdef TABLO_DATA_DIR
  const char* data_dir = from_env ? from_env : TABLO_DATA_DIR;
#else
  const char* data_dir = from_env;
#endif
  if (data_dir) {
    const fs::path installed = fs::path(data_dir) / name;
    if (fs::exists(installed, ec)) return installed.string();
  }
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
