#include "message/text_form.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "dos/cp866.h"
#include "message/message_buffer.h"

namespace text_form {

namespace {

constexpr std::uint8_t kHouseByte = 127;
constexpr char32_t kHouse = 0x2302;  // ⌂, the picture of 127 (a control code in Unicode)
constexpr std::string_view kHouseUtf8 = "\u2302";
constexpr char32_t kNoBreakSpace = 0x00A0;  // byte 255
constexpr std::string_view kNoBreakSpaceUtf8 = "\u00A0";
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kReplacementUtf8 = "\uFFFD";
constexpr std::size_t kMaxErrors = 10;
constexpr int kFonts = 4;

std::string effect_name(int row) { return cp866::to_utf8(rezim[row].k); }

// A line that ends in spaces gets `{}`, so that the spaces are not the last thing on it.
void end_line(std::string& out) {
  if (out.ends_with(' ') || out.ends_with(kNoBreakSpaceUtf8)) out += "{}";
  out += '\n';
}

// ---- reading names ------------------------------------------------------------------------

// Lower case for the letters of code page 866, Latin and Cyrillic.
char32_t fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ё, Є, Ї, Ў
  return c;
}

bool is_space(char32_t c) { return c == ' ' || c == '\t' || c == kNoBreakSpace; }

// A name as it is compared: lower case, one space wherever the text has a run of them, none at
// the ends.
std::u32string normal(std::string_view name) {
  std::u32string out;
  bool space = false;
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t c = cp866::next_utf8(name, pos);
    if (is_space(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += U' ';
    space = false;
    out += fold(c);
  }
  return out;
}

const std::array<std::u32string, max_box_text + 1>& normal_effect_names() {
  static const auto names = [] {
    std::array<std::u32string, max_box_text + 1> n;
    for (int r = 0; r <= max_box_text; ++r) n[r] = normal(effect_name(r));
    return n;
  }();
  return names;
}

// How many characters must be put in, taken out or changed to make `a` into `b`.
std::size_t edit_distance(std::u32string_view a, std::u32string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The row of the effect a mistyped `name` (normal form) most likely meant, or -1 when none is
// near enough: a third of the name's characters may be wrong, or the name may be cut short.
int nearest_effect(std::u32string_view name) {
  const auto& names = normal_effect_names();
  int best = -1;
  std::size_t best_distance = 0;
  for (int r = 0; r <= max_box_text; ++r) {
    const std::size_t d = edit_distance(name, names[r]);
    if (best < 0 || d < best_distance) {
      best = r;
      best_distance = d;
    }
  }
  if (best_distance <= std::max<std::size_t>(2, names[best].size() / 3)) return best;
  // A name cut short ({Пауза}) is the one effect whose name starts with it.
  int starting = -1;
  for (int r = 0; r <= max_box_text; ++r) {
    if (!names[r].starts_with(name)) continue;
    if (starting >= 0) return -1;
    starting = r;
  }
  return name.size() >= 3 ? starting : -1;
}

// The number in `name` = `word` + " " + digits: the number, -1 when the digits are not a number
// of at most three digits, nothing when the name is not of that form.
std::optional<int> numbered(std::u32string_view name, std::u32string_view word) {
  if (name.size() <= word.size() + 1 || !name.starts_with(word) || name[word.size()] != U' ')
    return std::nullopt;
  const std::u32string_view digits = name.substr(word.size() + 1);
  if (digits.size() > 3) return -1;
  int v = 0;
  for (const char32_t d : digits) {
    if (d < U'0' || d > U'9') return -1;
    v = 10 * v + static_cast<int>(d - U'0');
  }
  return v;
}

// What `{name}` stands for: a byte, or nothing for `{}`; otherwise why it is wrong.
struct Named {
  int byte = -1;  // -1: nothing
  std::string error;
  bool unknown = false;  // no code has that name (the error is made by `unknown_name`)
};

Named read_name(std::string_view name) {
  const std::u32string n = normal(name);
  const std::string shown = "{" + std::string(name) + "}";
  if (n.empty()) return {};
  if (const auto v = numbered(n, U"font")) {
    if (*v == 0)
      return {-1, shown +
                      ": the fonts are 1 to 4, as the editor's indicator shows them (in a text "
                      "that counts them from 0, each font number is one higher now)"};
    if (*v < 1 || *v > kFonts) return {-1, shown + ": the fonts are 1 to 4"};
    return {kFontCode0 + *v - 1, {}};
  }
  if (const auto v = numbered(n, U"effect")) {
    if (*v < 0 || rezim_row(*v) < 0) return {-1, shown + ": not an effect code"};
    return {*v, {}};
  }
  if (const auto v = numbered(n, U"byte")) {
    if (*v < 1 || *v > 255) return {-1, shown + ": a byte of a message is 1 to 255"};
    return {*v, {}};
  }
  const auto& names = normal_effect_names();
  for (int r = 0; r <= max_box_text; ++r)
    if (names[r] == n) return {rezim[r].kod, {}};
  return {-1, {}, true};
}

// Why `{name}` is not known, with the effect that was most likely meant. Only for names that are
// reported: a text may hold very many.
std::string unknown_name(std::string_view name) {
  const std::string shown = "{" + std::string(name) + "}";
  const std::u32string n = normal(name);
  // Longer than any effect's name by more than a few characters: no effect was meant.
  constexpr std::size_t kLongest = 32;
  if (const int row = n.size() <= kLongest ? nearest_effect(n) : -1; row >= 0)
    return "unknown name " + shown + "; did you mean {" + effect_name(row) + "}?";
  return "unknown name " + shown + " (tabloctl effects lists the effects' names)";
}

std::string code_point(char32_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  return hex;
}

// ---- composing ----------------------------------------------------------------------------

class Composer {
 public:
  explicit Composer(std::string_view text) : text_(text) {}

  Composed run() {
    if (!text_.empty() && peek() == kByteOrderMark) {
      next();
      column_ = 0;
    }
    while (pos_ < text_.size()) step();
    return std::move(out_);
  }

 private:
  char32_t peek() const {
    std::size_t p = pos_;
    return cp866::next_utf8(text_, p);
  }

  char32_t next() {
    start_ = pos_;
    const char32_t c = cp866::next_utf8(text_, pos_);
    ++column_;
    malformed_ = c == 0xFFFD && last() != kReplacementUtf8;
    return c;
  }

  // The last character read, as the text has it.
  std::string_view last() const { return text_.substr(start_, pos_ - start_); }

  void error(int column, std::string what) {
    if (out_.errors.size() < kMaxErrors) out_.errors.push_back({line_, column, std::move(what)});
  }

  void put(int byte, int column) {
    if (out_.message.size() < static_cast<std::size_t>(kCapacity)) {
      out_.message.push_back(static_cast<std::uint8_t>(byte));
    } else if (!full_) {
      full_ = true;
      error(column, "the message is longer than " + std::to_string(kCapacity) + " bytes from here");
    }
  }

  void step() {
    const int column = column_ + 1;
    const char32_t c = next();
    if (c == '\n') {
      ++line_;
      column_ = 0;
    } else if (c == '\r') {
      --column_;  // the first half of a line break
    } else if (c == '{') {
      brace(column);
    } else if (malformed_) {
      error(column, "not UTF-8");
    } else if (c < 0x20 || c == 0x7F) {
      error(column, code_point(c) + " is a control character, not a character of a message");
    } else if (c == kHouse) {
      put(kHouseByte, column);
    } else if (const int b = cp866::from_unicode(c); b >= 0) {
      put(b, column);
    } else {
      error(column,
            "'" + std::string(last()) + "' (" + code_point(c) + ") has no form in code page 866");
    }
  }

  // After `{`: `{{`, or a name up to `}` on the same line.
  void brace(int column) {
    if (pos_ < text_.size() && text_[pos_] == '{') {
      next();
      put('{', column);
      return;
    }
    const std::size_t end = text_.find_first_of("}{\n", pos_);
    if (end == std::string_view::npos || text_[end] != '}') {
      error(column, "'{' is not closed on its line (a '{' of the text is written '{{')");
      return;
    }
    const std::string_view name = text_.substr(pos_, end - pos_);
    while (pos_ <= end) next();
    const Named named = read_name(name);
    if (named.unknown && out_.errors.size() < kMaxErrors)
      error(column, unknown_name(name));
    else if (!named.error.empty())
      error(column, named.error);
    else if (named.byte >= 0)
      put(named.byte, column);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;  // of the last character read
  int line_ = 1;
  int column_ = 0;  // of the last character read
  bool malformed_ = false;
  bool full_ = false;
  Composed out_;
};

}  // namespace

int font_number(int font) { return font + 1; }

std::string of_byte(std::uint8_t b) {
  if (b == '{') return "{{";
  if (b == kHouseByte) return std::string(kHouseUtf8);
  if (b >= kFirstChar) return cp866::to_utf8(std::string(1, static_cast<char>(b)));
  if (is_font_code(b)) return "{font " + std::to_string(font_number(b - kFontCode0)) + "}";
  if (const int row = rezim_row(b); row >= 0) return "{" + effect_name(row) + "}";
  return "{byte " + std::to_string(b) + "}";
}

std::string dump(std::span<const std::uint8_t> message) {
  std::string out;
  for (std::size_t i = 0; i < message.size();) {
    const std::uint8_t b = message[i];
    const std::size_t length = takes_group(b) ? 1 + kGroupLength : 1;
    if (takes_group(b) && !out.empty()) end_line(out);
    for (const std::uint8_t byte : message.subspan(i, std::min(length, message.size() - i)))
      out += of_byte(byte);
    i += length;
  }
  if (!out.empty()) end_line(out);
  return out;
}

Composed compose(std::string_view text) { return Composer(text).run(); }

}  // namespace text_form
