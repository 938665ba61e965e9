#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string find_data_file(const std::string& name) {
  namespace fs = std::filesystem;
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

}  // namespace platform
