#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl dump`, `compose` and `check`: message files as plain text, for scripts and version
// control, and what a file holds before it is sent.
#include <cstdint>
#include <string>
#include <vector>

namespace plain_text {

// The exit codes of these commands beyond those every command shares.
inline constexpr int kNotAMessage = 3;  // a text that is not a valid message
inline constexpr int kWarnings = 5;     // check found something to look at before sending

// Reads the text form from the file `name` ("-": standard input) into `message`. Prints what is
// wrong on stderr, as "NAME:LINE:COLUMN: what", and returns kDone, kFailed (the text cannot be
// read) or kNotAMessage.
int read_text(const char* command, const std::string& name, std::vector<std::uint8_t>& message);

// The commands: `dump FILE`, `compose TEXT|- OUT`, `check FILE`.
int dump(const std::vector<std::string>& args);
int compose(const std::vector<std::string>& args);
int check(const std::vector<std::string>& args);

}  // namespace plain_text
