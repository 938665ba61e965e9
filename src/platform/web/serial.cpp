// The serial line to the board in the browser: a Web Serial port (the browser asks the operator
// which one at its first use, 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control,
// DTR and RTS on), or ws:// and wss://, a WebSocket bridge to a serial line behind a device
// server. The lines themselves are the page's (web/page.js, `Module.page.lines`); every wait
// here hands the browser its turn and has a bound.
#include "platform/serial.h"

#include <emscripten.h>

#include "platform/platform.h"
#include "platform/state.h"

namespace {

// clang-format off
// Opens the line `name`: its number, or 0 when it cannot be opened (the reason kept).
EM_ASYNC_JS(int, tablo_line_open, (const char* name), {
  return await Module.page.lines.open(UTF8ToString(name));
});

EM_JS(void, tablo_line_close, (int line), { Module.page.lines.close(line); });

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

// Why the last open, get or put failed.
EM_JS(void, tablo_line_error, (char* text, int size), {
  stringToUTF8(Module.page.lines.lastError || 'failed', text, size);
});
// clang-format on

std::string last_error() {
  char text[256];
  tablo_line_error(text, sizeof text);
  return text;
}

}  // namespace

namespace platform {

bool SerialLine::open(const std::string& name) {
  close();
  name_ = name;
  error_.clear();
  present();
  const int line = tablo_line_open(name.c_str());
  if (line <= 0) {
    error_ = name + ": " + last_error();
    return false;
  }
  fd_ = line;
  return true;
}

void SerialLine::close() {
  if (fd_ >= 0) tablo_line_close(fd_);
  fd_ = -1;
}

LineResult SerialLine::put(std::uint8_t byte, int timeout_ms) {
  if (fd_ < 0) return LineResult::failed;
  present();
  switch (tablo_line_put(fd_, byte, timeout_ms)) {
    case 0: return LineResult::ok;
    case 1: return LineResult::timeout;
    default: error_ = name_ + ": cannot send: " + last_error(); return LineResult::failed;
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
  if (got < 0) {
    error_ = name_ + ": cannot receive: " + last_error();
    return LineResult::failed;
  }
  byte = static_cast<std::uint8_t>(got);
  return LineResult::ok;
}

SerialLine& serial_line(const std::string& name) {
  auto& line = detail::state().lines[name];
  if (!line) line = std::make_unique<SerialLine>();
  return *line;
}

void line_delay(int ms) {
  present();
  // Measured from now, not from the end of the last delay: the peer counts from now.
  Clock& clock = detail::state().clock;
  clock.wait_until(clock.now_us() + std::int64_t{ms} * 1000);
}

}  // namespace platform
