#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The names the page gives its lines to the board: COMn, a Web Serial port the operator chooses
// for that name; or ws://HOST[:PORT][/PATH] and wss://..., a WebSocket bridge to a serial line
// behind a device server. Pure: no part of the browser is called here.
#include <string_view>

namespace platform::web {

// Whether `name` is one of them: COM1..COM999 (in any case), or a ws:// or wss:// address with
// a host (an IPv6 one in brackets) and, when it has one, a numeric port of 1..65535.
bool line_name_valid(std::string_view name);

}  // namespace platform::web
