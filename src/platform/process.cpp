/*
 * Thin wrappers over the process's signal handling, working directory, environment and standard
 * error, each returning a plain value.
 */
#include "platform/process.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace platform {

void ignore_interrupt() { std::signal(SIGINT, SIG_IGN); }

std::string enter_directory_of(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  if (!p.has_parent_path()) return path;
  std::error_code ec;
  fs::current_path(p.parent_path(), ec);
  // On failure the working directory stays as it was, so the whole path still names the file from
  // there.
  if (ec) return path;
  return p.filename().string();
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return value;
}

bool error_stream_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace platform
