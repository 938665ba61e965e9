/*
 * Splits a tabloctl command's arguments into plain words and named options, checked against the
 * flag and valued-option lists given to the constructor, and throws UsageError for anything else.
 * Lookups scan the stored options, so a repeated option's last value wins, and number() also
 * requires the whole value to be an integer within the range.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>

namespace {

bool listed(std::initializer_list<const char*> names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

Arguments::Arguments(const std::vector<std::string>& args, std::initializer_list<const char*> flags,
                     std::initializer_list<const char*> valued,
                     std::initializer_list<const char*> may_be_empty) {
  bool options_end = false;
  for (const std::string& a : args) {
    // A lone "-", anything not starting with '-', and every word after "--" are kept as plain
    // words.
    if (options_end || a.size() < 2 || a[0] != '-') {
      words_.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    // With no '=', substr(0, npos) keeps the whole word as the name; "--from=3" gives name
    // "--from" and value "3".
    const std::size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    if (listed(flags, name) && eq == std::string::npos) {
      options_.emplace_back(name, "");
    } else if (listed(flags, name)) {
      throw UsageError{name + " takes no value"};
    } else if (listed(valued, name) && eq != std::string::npos &&
               (eq + 1 < a.size() || listed(may_be_empty, name))) {
      options_.emplace_back(name, a.substr(eq + 1));
    } else if (listed(valued, name)) {
      throw UsageError{name + " needs a value: " + name + "=..."};
    } else {
      throw UsageError{"unknown option " + a};
    }
  }
}

bool Arguments::has(const std::string& option) const { return value(option).has_value(); }

std::optional<std::string> Arguments::value(const std::string& option) const {
  std::optional<std::string> found;
  for (const auto& [name, value] : options_)
    if (name == option) found = value;  // the last one given counts
  return found;
}

int Arguments::number(const std::string& option, int lo, int hi, int otherwise) const {
  const std::optional<std::string> text = value(option);
  if (!text) return otherwise;
  int v = 0;
  const char* end = text->data() + text->size();
  const auto [p, ec] = std::from_chars(text->data(), end, v);
  // from_chars must consume the whole text, so "12x" stops at 'x' and is refused, as is an empty
  // value.
  if (ec != std::errc{} || p != end || v < lo || v > hi)
    throw UsageError{option + " wants a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + *text + "'"};
  return v;
}
