#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The serial line to the board as the operating system gives it: a serial device (a tty) set to
// 9600 baud, 8 data bits, no parity, 1 stop bit, raw, DTR and RTS on; or tcp://HOST:PORT, a
// serial line behind a device server (the same bytes over a plain TCP connection, the line
// settings being the server's). Bytes move one at a time; every wait sleeps and has a bound.
#include <cstdint>
#include <string>

namespace platform {

// How a transfer on the line ended.
enum class LineResult { ok, timeout, failed };

class SerialLine {
 public:
  SerialLine() = default;
  ~SerialLine() { close(); }
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens and sets up the device `name`: a device path, or tcp://HOST:PORT (the connection
  // waits at most 3 s). False when it cannot, with the reason in `error()`.
  bool open(const std::string& name);
  void close();
  bool is_open() const { return fd_ >= 0; }

  // Hands one byte to the line as soon as the device is ready for one, waiting at most
  // `timeout_ms` for that.
  LineResult put(std::uint8_t byte, int timeout_ms);
  // Takes one received byte, waiting at most `timeout_ms` for it (0: only one already there).
  LineResult get(std::uint8_t& byte, int timeout_ms);
  // Why the last open, put or get failed: the device's name and the system's reason.
  const std::string& error() const { return error_; }

 private:
  LineResult fail(const char* what);
  LineResult wait_ready(short events, int timeout_ms);

  int fd_ = -1;
  bool socket_ = false;
  std::string name_;
  std::string error_;
};

// Splits HOST:PORT (a numeric IPv6 host in brackets: [::1]:PORT). False when it is not that.
bool split_host_port(const std::string& where, std::string& host, std::string& port);

// The line of the device `name`, kept open from its first use until the run ends (`stop`), as
// the UART kept its settings. The caller opens it when it is not open.
SerialLine& serial_line(const std::string& name);

// Waits `ms` milliseconds of real time, also in a headless run (whose virtual clock moves by as
// much): the peer on the line is a real device or process that needs that time.
void line_delay(int ms);

}  // namespace platform
