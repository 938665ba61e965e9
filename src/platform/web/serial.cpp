// The serial line to the board in the browser: a Web Serial port (the browser asks the operator
// which one at its first use, 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control,
// DTR and RTS on), or ws:// and wss://, a WebSocket bridge to a serial line behind a device
// server. The lines themselves are the page's (web/lines.js, `Module.page.lines`); here the
// bytes are paced as the line carries them. Every wait hands the browser its turn and has a
// bound.
#include "platform/serial.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/state.h"
#include "platform/web/line_name.h"

namespace {

using Steady = std::chrono::steady_clock;

// How far ahead of the line bytes are handed to the page. A browser's timers are coarse (a few
// milliseconds once they follow one another), so the lead is enough bytes that the line never
// runs dry while the program sleeps; the pace is still the line's.
constexpr auto kLead = 16 * platform::kByteTime;

// clang-format off
// Opens the line `name` within `ms`: its number, or 0 when it cannot be opened (the reason kept).
EM_ASYNC_JS(int, tablo_line_open, (const char* name, int ms), {
  return await Module.page.lines.open(UTF8ToString(name), ms);
});

EM_JS(void, tablo_line_close, (int line), { Module.page.lines.close(line); });

// Whether the line can still carry bytes: 1 yes, 0 it was closed or failed.
EM_JS(int, tablo_line_alive, (int line), { return Module.page.lines.alive(line) ? 1 : 0; });

// A received byte already there: 0..255; -1 none; -2 the line failed.
EM_JS(int, tablo_line_take, (int line), { return Module.page.lines.take(line); });

// The same, waiting at most `ms` for one.
EM_ASYNC_JS(int, tablo_line_get, (int line, int ms), {
  return await Module.page.lines.get(line, ms);
});

// Hands `byte` to the line once it is ready for one: 0 done, 1 not within `ms`, 2 failed.
EM_ASYNC_JS(int, tablo_line_put, (int line, int byte, int ms), {
  return await Module.page.lines.put(line, byte, ms);
});

// Waits at most `ms` until the page holds none of the bytes handed to it: 0 done, 1 not in
// time, 2 failed.
EM_ASYNC_JS(int, tablo_line_drain, (int line, int ms), {
  return await Module.page.lines.drain(line, ms);
});

// Why the last open, get, put or drain failed.
EM_JS(void, tablo_line_error, (char* text, int size), {
  stringToUTF8(Module.page.lines.lastError || 'failed', text, size);
});
// clang-format on

std::string last_error() {
  char text[256];
  tablo_line_error(text, sizeof text);
  return text;
}

int ms_until(Steady::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Sleeps, handing the browser its turn, until `until`.
void pause_until(Steady::time_point until) {
  for (int ms = ms_until(until); ms > 0; ms = ms_until(until)) emscripten_sleep(ms);
}

}  // namespace

namespace platform {

LineResult SerialLine::fail(const char* what) {
  error_ = name_ + ": " + what + ": " + last_error();
  return LineResult::failed;
}

bool SerialLine::open(const std::string& name, int connect_ms) {
  close();
  name_ = name;
  error_.clear();
  line_free_ = {};
  if (!device_name_valid(name)) {
    error_ = name + ": not COMn, ws://HOST:PORT or wss://HOST:PORT";
    return false;
  }
  present();
  const int line = tablo_line_open(name.c_str(), connect_ms);
  if (line <= 0) {
    error_ = name + ": " + last_error();
    return false;
  }
  fd_ = line;
  return true;
}

// The browser gives a Web Serial port to one page at a time, and a WebSocket is the page's own:
// there is nothing more to hold.
bool SerialLine::hold() { return fd_ >= 0; }

void SerialLine::release() {}

void SerialLine::close() {
  if (fd_ >= 0) tablo_line_close(fd_);
  fd_ = -1;
}

bool SerialLine::alive() { return fd_ >= 0 && tablo_line_alive(fd_) != 0; }

LineResult SerialLine::put(std::uint8_t byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  present();
  // As with the UART's transmitter, a byte is handed over only when the bytes before it have
  // nearly left the line.
  if (line_free_ - Steady::now() > kLead) pause_until(line_free_ - kLead / 2);
  switch (tablo_line_put(fd_, byte, timeout_ms)) {
    case 0: line_free_ = std::max(Steady::now(), line_free_) + kByteTime; return LineResult::ok;
    case 1: return LineResult::timeout;
    default: return fail("cannot send");
  }
}

LineResult SerialLine::drain(int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  const auto until = Steady::now() + std::chrono::milliseconds(timeout_ms);
  if (line_free_ > until) {
    pause_until(until);
    return LineResult::timeout;
  }
  pause_until(line_free_);
  switch (tablo_line_drain(fd_, ms_until(until))) {
    case 0: return LineResult::ok;
    case 1: return LineResult::timeout;
    default: return fail("cannot send");
  }
}

LineResult SerialLine::get(std::uint8_t& byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  int got = tablo_line_take(fd_);
  if (got == -1 && timeout_ms > 0) {
    present();
    got = tablo_line_get(fd_, timeout_ms);
  }
  if (got == -1) return LineResult::timeout;
  if (got < 0) return fail("cannot receive");
  byte = static_cast<std::uint8_t>(got);
  return LineResult::ok;
}

bool device_name_valid(const std::string& name) { return web::line_name_valid(name); }

void line_delay(int ms) {
  present();
  // Measured from now, not from the end of the last delay: the peer counts from now.
  Clock& clock = detail::state().clock;
  clock.wait_until(clock.now_us() + std::int64_t{ms} * 1000);
}

}  // namespace platform
