#include "platform/files.h"

#include <filesystem>

namespace platform {

std::string find_data_file(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(name, ec)) return name;
#ifdef TABLO_DATA_DIR
  const fs::path installed = fs::path(TABLO_DATA_DIR) / name;
  if (fs::exists(installed, ec)) return installed.string();
#endif
  return name;
}

}  // namespace platform
