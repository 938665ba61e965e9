/*
 * Turns a key script into ScriptKeys in a single pass over the text. Plain characters become their
 * code page 866 byte, and << becomes a literal <. A <+MS> sets a hold that the next entry takes,
 * and <Close> becomes a close request. Any other bracketed name goes to named_key_bytes, which
 * gives one byte or a 0 followed by a scan code. Faults throw std::invalid_argument naming the
 * byte offset or the bad name.
 */
#include "dos/key_script.h"

#include <charconv>
#include <stdexcept>

#include "dos/cp866.h"
#include "dos/dos_keys.h"

namespace dos {

namespace {

// An extended key is two bytes: a zero, then the scan code.
std::string extended(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "f7" -> 7, "f12" -> 12; 0 when `s` is not F and a number 1..12.
int function_number(std::string_view s) {
  if (s.size() < 2 || s.size() > 3 || s[0] != 'f') return 0;
  int n = 0;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The s[1] != '0' test rejects leading zeros such as "f01", which would otherwise give 1.
  return n >= 1 && n <= 12 && s[1] != '0' ? n : 0;
}

// A hold is worth at most a day of the program's clock.
constexpr std::uint32_t kMaxHoldMs = 24u * 60 * 60 * 1000;

}  // namespace

std::string named_key_bytes(std::string_view name) {
  const std::string n = lower(name);
  struct Plain {
    const char* name;
    int byte;
  };
  static constexpr Plain plain[] = {
      {"esc", 27}, {"enter", 13}, {"backspace", 8}, {"tab", 9}, {"space", 32}};
  for (const auto& p : plain)
    if (n == p.name) return std::string(1, static_cast<char>(p.byte));
  static constexpr Plain cursor[] = {
      {"up", scan::Up},     {"down", scan::Down}, {"left", scan::Left}, {"right", scan::Right},
      {"home", scan::Home}, {"end", scan::End},   {"pgup", scan::PgUp}, {"pgdn", scan::PgDn},
      {"ins", scan::Ins},   {"del", scan::Del}};
  for (const auto& p : cursor)
    if (n == p.name) return extended(p.byte);
  if (const int f = function_number(n)) {
    // F1..F10 have consecutive scan codes, so "f7" gives 59 + 6 = 65; F11 and F12 are not in that
    // run.
    if (f <= 10) return extended(scan::F1 + f - 1);
    return extended(f == 11 ? scan::F11 : scan::F12);
  }
  if (n.size() == 6 && n.starts_with("ctrl-") && scan::letter(n[5]))
    return std::string(1, static_cast<char>(n[5] - 'a' + 1));
  if (n.starts_with("ctrl-")) {
    // function_number also accepts 11 and 12, but only Ctrl-F1..F10 have codes here, so "ctrl-f11"
    // falls through and yields an empty result.
    const int f = function_number(std::string_view(n).substr(5));
    if (f >= 1 && f <= 10) return extended(scan::CtrlF1 + f - 1);
  }
  if (n.size() == 5 && n.starts_with("alt-") && scan::letter(n[4]))
    return extended(scan::letter(n[4]));
  return {};
}

std::vector<ScriptKey> parse_key_script(std::string_view script) {
  std::vector<ScriptKey> keys;
  std::uint32_t due = 0;
  // Each entry takes the pending hold and resets it, so a hold delays only the entry right after
  // it.
  auto add = [&](std::string bytes) {
    keys.push_back({std::move(bytes), due});
    due = 0;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '\n' || c == '\r') {
      ++pos;
      continue;
    }
    if (c != '<') {
      const std::size_t at = pos;
      const int byte = cp866::from_unicode(cp866::next_utf8(script, pos));
      // next_utf8 has moved pos past the whole sequence. A result of 0 or below rejects both
      // characters the code page lacks and a NUL.
      if (byte <= 0)
        throw std::invalid_argument("key script: the character at byte " + std::to_string(at) +
                                    " cannot be typed (it is not in code page 866)");
      add(std::string(1, static_cast<char>(byte)));
      continue;
    }
    // "<<" is checked before any '>' is searched for, so it never opens a name.
    if (pos + 1 < script.size() && script[pos + 1] == '<') {
      add("<");
      pos += 2;
      continue;
    }
    const std::size_t close = script.find('>', pos);
    if (close == std::string_view::npos)
      throw std::invalid_argument("key script: '<' without '>' at byte " + std::to_string(pos) +
                                  " (a literal < is written <<)");
    const std::string_view name = script.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    if (name.starts_with('+')) {
      const std::string_view digits = name.substr(1);
      std::uint32_t ms = 0;
      const char* end = digits.data() + digits.size();
      const auto [p, ec] = std::from_chars(digits.data(), end, ms);
      // The checks reject an empty number, overflow, trailing text such as "+5s", and holds longer
      // than a day.
      if (digits.empty() || ec != std::errc{} || p != end || ms > kMaxHoldMs)
        throw std::invalid_argument("key script: bad hold <" + std::string(name) +
                                    "> (milliseconds, at most a day)");
      // A second hold with no key in between replaces the first instead of adding to it.
      due = ms;
      continue;
    }
    if (lower(name) == "close") {
      // A close request takes the pending hold like a key, but carries no bytes.
      keys.push_back({"", due, true});
      due = 0;
      continue;
    }
    std::string bytes = named_key_bytes(name);
    if (bytes.empty())
      throw std::invalid_argument("key script: unknown key <" + std::string(name) + ">");
    add(std::move(bytes));
  }
  // A hold left at the end becomes an entry without bytes so that its wait is kept.
  if (due != 0) add("");
  return keys;
}

}  // namespace dos
