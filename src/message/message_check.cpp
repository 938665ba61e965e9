#include "message/message_check.h"

#include <algorithm>

#include "dos/cp866.h"
#include "message/text_form.h"

namespace message_check {

namespace {

std::string quoted_name(int code) { return "\"" + cp866::to_utf8(rezim[rezim_row(code)].k) + "\""; }

}  // namespace

Report check(std::span<const std::uint8_t> file) {
  Report r;
  auto warn = [&r](std::size_t at, std::string what) {
    r.warnings.push_back({static_cast<int>(at), std::move(what)});
  };
  // A byte the editor never makes plays as its glyph; the editor shows it as a control cell.
  auto odd_byte = [&](const std::vector<std::uint8_t>& m, std::size_t at) {
    if (m[at] < kFirstChar && !is_font_code(m[at]) && rezim_row(m[at]) < 0)
      warn(at, text_form::of_byte(m[at]) +
                   " is neither a character nor a code: the editor shows a control cell, the "
                   "board its glyph");
  };

  std::vector<std::uint8_t> m(file.begin(), file.end());
  std::erase(m, 0);
  r.size = static_cast<int>(m.size());
  r.too_large = file.size() > static_cast<std::size_t>(kCapacity);
  if (r.too_large)
    r.warnings.push_back({-1, "the file holds " + std::to_string(file.size()) +
                                  " bytes, more than the " + std::to_string(kCapacity) +
                                  " the editor loads"});
  if (m.empty()) r.warnings.push_back({-1, "the message is empty: the board will show nothing"});

  // Element by element, as the board plays it from the start.
  int font = 0;
  for (std::size_t i = 0; i < m.size();) {
    const std::uint8_t b = m[i];
    if (is_font_code(b)) {
      font = b - kFontCode0;
    } else if (rezim_row(b) >= 0) {
      ++r.effects[static_cast<std::size_t>(rezim_row(b))];
    } else {
      r.fonts[static_cast<std::size_t>(font)] = true;
      odd_byte(m, i);
    }
    if (!takes_group(b)) {
      ++i;
      continue;
    }
    // The group is shown in the font in force at the code; its bytes are glyphs only.
    r.fonts[static_cast<std::size_t>(font)] = true;
    const std::size_t end = std::min(i + 1 + kGroupLength, m.size());
    if (end - i - 1 < static_cast<std::size_t>(kGroupLength))
      warn(i, "the screen group of " + quoted_name(b) + " has " + std::to_string(end - i - 1) +
                  " bytes before the end of the message");
    for (std::size_t k = i + 1; k < end; ++k) {
      if (is_font_code(m[k]) || rezim_row(m[k]) >= 0)
        warn(k, text_form::of_byte(m[k]) + " in the screen group of " + quoted_name(b) +
                    " at byte " + std::to_string(i) + " is shown as a glyph, not obeyed");
      else
        odd_byte(m, k);
    }
    i += 1 + kGroupLength;
  }
  return r;
}

}  // namespace message_check
