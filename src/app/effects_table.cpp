#include "app/effects_table.h"

#include <algorithm>
#include <cstdio>

#include "app/command_line.h"
#include "app/render.h"
#include "dos/cp866.h"
#include "message/message_buffer.h"

namespace effects_table {

namespace {

// The play of `message` from its start, as `render` plays it.
std::uint32_t play_ms(const std::vector<std::uint8_t>& message) {
  replace_message(message.data(), static_cast<int>(message.size()));
  open_for_editing();
  return render::play_from(0).total_ms;
}

// Characters on the screen, not bytes: the names are Cyrillic.
std::size_t width(const std::string& utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string seconds(std::uint32_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u s", ms / 1000, ms % 1000 / 10);
  return text;
}

}  // namespace

std::vector<Effect> measure() {
  // A play ends with the end slot running in, and a play of nothing else plays nothing: each
  // effect is followed by one character, whose play with the end slot's is not the effect's.
  const std::uint8_t after = 'A';
  const std::uint32_t tail = play_ms({after});
  std::vector<Effect> effects;
  for (int row = 0; row <= max_box_text; ++row) {
    Effect e;
    e.code = rezim[row].kod;
    e.name = cp866::to_utf8(rezim[row].k);
    e.takes_group = takes_group(e.code);
    std::vector<std::uint8_t> message{static_cast<std::uint8_t>(e.code)};
    if (e.takes_group) message.insert(message.end(), kMeasuredGroup, kMeasuredGroup + kGroupLength);
    message.push_back(after);
    e.play_ms = play_ms(message) - tail;
    effects.push_back(std::move(e));
  }
  return effects;
}

int command(const std::vector<std::string>& args) {
  const Arguments a(args, {});
  if (!a.words().empty()) throw UsageError{"effects takes no arguments"};
  std::vector<Effect> effects;
  {
    const render::PlayStage stage;
    effects = measure();
  }
  std::size_t name_width = 4;
  for (const Effect& e : effects) name_width = std::max(name_width, width(e.name));
  const auto row = [&](const std::string& code, const std::string& name, const char* group,
                       const std::string& plays) {
    std::printf("%4s  %s%*s  %-5s  %s\n", code.c_str(), name.c_str(),
                static_cast<int>(name_width - width(name)), "", group, plays.c_str());
  };
  row("code", "name", "group", "plays");
  for (const Effect& e : effects)
    row(std::to_string(e.code), e.name, e.takes_group ? "yes" : "no", seconds(e.play_ms));
  std::printf(
      "\nIn the text form an effect is {NAME}. A screen group is the 12 characters after an "
      "effect's\ncode: the board's next screen, which the effect brings on. The effects "
      "without one work on\nwhat the board shows. The lengths are for a group without spaces: "
      "\"Быстрая набивка\"\npasses over a space, and a space at place N of its group (1 to 12) "
      "takes (20 - N) x 20 ms off.\n");
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return kDone;
  std::fputs("tabloctl effects: cannot write the standard output\n", stderr);
  return kFailed;
}

}  // namespace effects_table
