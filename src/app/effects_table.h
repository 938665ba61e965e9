#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl effects`: the effect list for someone writing a message as text, without the editor:
// each effect's code, its name as the text form takes it, whether a screen group follows it and
// how long it plays on the board.
#include <cstdint>
#include <string>
#include <vector>

namespace effects_table {

// The characters of the screen group the play lengths are measured with: none is a space, which
// "Быстрая набивка" passes over.
inline constexpr char kMeasuredGroup[] = "ABCDEFGHIJKL";

struct Effect {
  int code = 0;
  std::string name;  // UTF-8, as the effect list shows it
  bool takes_group = false;
  std::uint32_t play_ms = 0;  // on the board, in the play of `render`, with kMeasuredGroup
};

// The 25 effects in the effect list's order, each played on the imitated board to measure it.
// Needs a render::PlayStage.
std::vector<Effect> measure();

// The command: `effects`, no arguments. Prints the table; returns kDone, or throws UsageError.
int command(const std::vector<std::string>& args);

}  // namespace effects_table
