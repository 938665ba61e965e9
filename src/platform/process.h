#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The process the program runs in: the interrupt key, the working directory, the environment,
// its terminal.
#include <optional>
#include <string>

namespace platform {

// Ctrl-C no longer ends the program, as under DOS with the break check off.
void ignore_interrupt();
// Makes the directory of `path` the working directory, as an operator who changed to it, and
// gives the file's name in it. A path without a directory, or one whose directory cannot be
// entered, is given back as it is (opening it then fails as for any file that cannot be opened).
std::string enter_directory_of(const std::string& path);
// The value of the environment variable `name`; nothing when it is not set.
std::optional<std::string> environment(const char* name);
// Whether the error stream is a terminal, where a progress line can be redrawn in place.
bool error_stream_is_terminal();

}  // namespace platform
