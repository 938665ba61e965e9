#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The serial line to the board as the operating system gives it: a serial device (a tty) set to
// 9600 baud, 8 data bits, no parity, 1 stop bit, raw, DTR and RTS on; or tcp://HOST:PORT, a
// serial line behind a device server (the same bytes over a plain TCP connection, the line
// settings being the server's). Bytes move one at a time and no faster than the line carries
// them; every wait sleeps and has a bound.
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// How a transfer on the line ended.
enum class LineResult { ok, timeout, failed };

// The time one byte takes on the line: a start bit, 8 data bits and a stop bit at 9600 baud.
inline constexpr std::chrono::microseconds kByteTime{10'000'000 / 9600};

class SerialLine {
 public:
  SerialLine() = default;
  ~SerialLine() { close(); }
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens the device `name`, held and set up (`hold`): a device path, or tcp://HOST:PORT
  // (looking up the host and connecting wait at most `connect_ms`). False when it cannot, with
  // the reason in `error()`.
  bool open(const std::string& name, int connect_ms);
  // A tty held for this program alone, for one exchange: another program that holds it is "the
  // device is in use". While held it is set up as the line must be (another program may have
  // changed the settings). `release` lets other programs have it again while it stays open. A
  // TCP connection is the program's own; these do nothing to it.
  bool hold();
  void release();
  void close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  // Whether the open device can still carry bytes: false for a connection the other side closed
  // or reset, a tty that hung up or reports an error, a device node that is gone or is another
  // device now.
  bool alive();

  // Hands one byte to the line when the line is ready for it, waiting at most `timeout_ms`:
  // never faster than the line's pace, so no more than a few bytes wait in the device.
  LineResult put(std::uint8_t byte, int timeout_ms);
  // Waits, at most `timeout_ms`, until every byte handed over has left the line: the line time
  // of what was sent has passed and a tty's output queue is empty.
  LineResult drain(int timeout_ms);
  // Takes one received byte, waiting at most `timeout_ms` for it (0: only one already there).
  LineResult get(std::uint8_t& byte, int timeout_ms);
  // Why the last open, put, drain or get failed: the device's name and the system's reason.
  const std::string& error() const { return error_; }

 private:
  LineResult fail(const char* what);
  LineResult wait_ready(short events, int timeout_ms);
  bool open_tcp(int connect_ms);
  bool open_tty();

  int fd_ = -1;
  bool socket_ = false;
  std::chrono::steady_clock::time_point line_free_{};  // when the last byte handed over is out
  std::string name_;
  std::string error_;
};

// Splits HOST:PORT (a numeric IPv6 host in brackets: [::1]:PORT). False when it is not that.
bool split_host_port(const std::string& where, std::string& host, std::string& port);

// Whether `name` is a well-formed device name: tcp://HOST:PORT, or anything not starting with
// tcp:// (a device path). A device path that does not exist is well-formed; it just cannot be
// opened.
bool device_name_valid(const std::string& name);

// Waits `ms` milliseconds of real time, also in a headless run (whose virtual clock moves by as
// much): the peer on the line is a real device or process that needs that time.
void line_delay(int ms);

}  // namespace platform
