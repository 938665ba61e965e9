#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The board's end of a serial line, for a virtual board: a pseudo-terminal whose other end a
// program opens as its serial device, or a TCP port that a program reaches as tcp://HOST:PORT.
// It reads at the line's pace, 9600 baud, as a board does. Its waits also end when the virtual
// board is told to stop.
#include <signal.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class BoardPort {
 public:
  BoardPort() = default;
  ~BoardPort();
  BoardPort(const BoardPort&) = delete;
  BoardPort& operator=(const BoardPort&) = delete;

  // Makes a pseudo-terminal, raw, and keeps its device open so that it outlives the programs
  // that open and close it. False when it cannot, with the reason in `error()`.
  bool open_pty();
  // Listens on HOST:PORT (port 0: any free one). One connection at a time is the line; the
  // next waits until it ends, or until it has been silent for 3 s while another waits.
  bool listen(const std::string& host_port);
  // What a program opens: the pseudo-terminal's device, or tcp://HOST:PORT with the real port.
  const std::string& name() const { return name_; }
  const std::string& error() const { return error_; }

  // From now on the end of standard input stops the waits too, when it is a terminal or a pipe
  // (someone who can end it); not when it is /dev/null or a file, as for a board started in the
  // background or by a service manager.
  void stop_when_input_closes();

  enum class Event { bytes, connected, timeout, stop };
  // Waits at most `timeout_ms` (negative: without a bound) for bytes from the program and
  // appends them to `bytes`. `connected` when a new connection has become the line. `stop` on
  // Ctrl-C (SIGINT, SIGTERM), after `wake` (which another thread may call) and, when asked for,
  // when standard input closes.
  Event receive(std::vector<std::uint8_t>& bytes, int timeout_ms);
  // Sends the bytes to the program; false when nobody is on the line.
  bool send(const std::uint8_t* bytes, std::size_t n);
  void wake();

 private:
  bool fail(const std::string& what);
  bool prepare_stop();
  void take_connection();

  using Moment = std::chrono::steady_clock::time_point;

  int master_ = -1;  // the pseudo-terminal's master, or the connection
  int keeper_ = -1;  // the pseudo-terminal's device held open
  int listener_ = -1;
  int signals_ = -1;  // signalfd of SIGINT and SIGTERM
  int waker_ = -1;    // eventfd of `wake`
  bool watch_input_ = false;
  bool another_waits_ = false;  // a connection waits behind the one that is the line
  Moment heard_{};              // when the line last carried bytes
  Moment line_free_{};          // when the bytes read so far have come at the line's pace
  sigset_t old_mask_{};
  std::string name_;
  std::string error_;
};

}  // namespace platform
