#pragma once
// Layer dos/: what DOS defined, as pure data and functions; no operating system in them.
// Key scripts: the keys of a run typed in order, as if by the operator.
//
//   text        typed as itself (UTF-8, each character as its code page 866 code)
//   <Name>      a named key: F1..F12, Esc, Enter, Backspace, Tab, Space, Up, Down, Left, Right,
//               Home, End, PgUp, PgDn, Ins, Del, Ctrl-A..Ctrl-Z, Ctrl-F1..Ctrl-F10, Alt-A..Alt-Z
//   <Close>     the window's close button: a request to end the program (see request_close)
//   <<          a literal <
//   <+MS>       holds the next key back until MS milliseconds of the program's clock have passed
//
// Line breaks are not keys (a script read from a file may span lines; Enter is <Enter>).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct ScriptKey {
  std::string bytes;         // what the key puts into the console: one byte, or 0 + scan code
  std::uint32_t due_ms = 0;  // the key arrives no sooner than this on the program's clock
  bool close = false;        // not a key: the window's close button
  bool operator==(const ScriptKey&) const = default;
};

// Parses a key script. A hold at the very end gives a key without bytes: the script is used up
// only once its time has come. Throws std::invalid_argument naming the fault.
std::vector<ScriptKey> parse_key_script(std::string_view script);

// The bytes of a named key (the name without its angle brackets, any case); empty when there
// is no such key.
std::string named_key_bytes(std::string_view name);

}  // namespace dos
