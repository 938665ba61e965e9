#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// A secret handed to a command-line program without putting it where other users of the machine
// can read it (the command line): typed at the terminal without echo, the first line of the
// standard input, or the first line of a file.
#include <optional>
#include <string>

namespace platform {

// Whether the standard input is a terminal, where a person can be asked.
bool input_is_terminal();
// Shows `prompt` on the error stream and reads one line from the terminal of the standard input
// with the echo off (and back on afterwards, also when the read fails). Nothing when the
// terminal cannot be used.
std::optional<std::string> read_hidden_line(const std::string& prompt);
// The first line of the standard input, without its line end (empty at once at its end).
std::optional<std::string> read_input_line();
// The first line of the file `path`, without its line end. Nothing when it cannot be read, with
// the reason in `why`.
std::optional<std::string> read_first_line(const std::string& path, std::string& why);

}  // namespace platform
