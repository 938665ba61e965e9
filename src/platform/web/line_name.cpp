#include "platform/web/line_name.h"

#include <algorithm>
#include <cctype>

namespace platform::web {

namespace {

bool digits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool com_name(std::string_view name) {
  if (name.size() < 4 || name.size() > 6) return false;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return false;
  const std::string_view number = name.substr(3);
  return digits(number) && number[0] != '0';
}

bool port_number(std::string_view s) {
  if (!digits(s) || s.size() > 5 || s[0] == '0') return false;
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n <= 65535;
}

// HOST or HOST:PORT, as an address's authority; no user name (a bridge takes none).
bool host_and_port(std::string_view where) {
  if (std::any_of(where.begin(), where.end(),
                  [](unsigned char c) { return c <= ' ' || c == '@' || c == '\\'; }))
    return false;
  std::string_view host = where;
  std::string_view after;  // what follows the host: nothing, or :PORT
  if (where.starts_with('[')) {
    const std::size_t close = where.find(']');
    if (close == std::string_view::npos) return false;
    host = where.substr(1, close - 1);
    after = where.substr(close + 1);
  } else if (const std::size_t colon = where.find(':'); colon != std::string_view::npos) {
    host = where.substr(0, colon);
    after = where.substr(colon);
  }
  if (host.empty()) return false;
  return after.empty() || (after[0] == ':' && port_number(after.substr(1)));
}

}  // namespace

bool line_name_valid(std::string_view name) {
  if (com_name(name)) return true;
  // The scheme as the page tells the two kinds apart: in small letters.
  for (std::string_view scheme : {"ws://", "wss://"}) {
    if (!name.starts_with(scheme)) continue;
    const std::string_view rest = name.substr(scheme.size());
    return host_and_port(rest.substr(0, rest.find_first_of("/?#")));
  }
  return false;
}

}  // namespace platform::web
