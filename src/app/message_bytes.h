#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// A message file's bytes for the tools that send and keep messages without a screen, read as the
// editor loads a file: zero bytes dropped, at most 5900 bytes.
#include <cstdint>
#include <string>
#include <vector>

// Reads the message file `path` into `bytes`. Empty when it went well; otherwise why not.
std::string read_message(const std::string& path, std::vector<std::uint8_t>& bytes);
