#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The process's environment variables.
#include <optional>
#include <string>

namespace platform {

// The value of the environment variable `name`; nothing when it is not set (set but empty is
// an empty value).
std::optional<std::string> environment(const char* name);

}  // namespace platform
