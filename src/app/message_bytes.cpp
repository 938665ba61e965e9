/*
 * Reads a message file the way the editor loads one: the size is checked before anything is read,
 * zero bytes are dropped, and the result is an error text that is empty on success.
 */
#include "app/message_bytes.h"

#include <cstdio>

#include "message/message_buffer.h"
#include "platform/files.h"

std::string read_message(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const auto size = platform::plain_file_size(path);
  if (!size) return platform::path_exists(path) ? "not a message file" : "no such file";
  if (*size > kCapacity)
    return "too large for a message (" + std::to_string(*size) + " bytes, at most " +
           std::to_string(kCapacity) + ")";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "cannot be read";
  // `bytes` is cleared only once the file is open, so every earlier failure leaves its contents
  // untouched.
  bytes.clear();
  for (int c; static_cast<int>(bytes.size()) < kCapacity && (c = std::fgetc(f)) != EOF;)
    if (c != 0) bytes.push_back(static_cast<std::uint8_t>(c));
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? "cannot be read" : "";
}
