#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl board`: a virtual board on the board's end of a line. It answers a command as a
// board that accepts it, takes an uploaded message up to its zero byte, sends its message and a
// zero byte on a download, and can be told to misbehave.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/board_port.h"

namespace board {

// How the board misbehaves on purpose.
struct Fault {
  enum Kind { none, silent, wrong_first, wrong_second, wrong_third, stall, long_stream };
  Kind kind = none;
  int after = 0;  // stall: the message bytes taken or sent before it stops
};

struct Settings {
  std::string store;  // the message file kept up to date after each upload; empty: none
  bool log = false;   // every byte on standard output, with its direction and time
  Fault fault;
};

class VirtualBoard {
 public:
  VirtualBoard(platform::BoardPort& port, Settings settings, std::vector<std::uint8_t> message);

  // Serves the line until the port says stop.
  void run();

  // Called from the thread of `run` with each message an upload stored.
  std::function<void(const std::vector<std::uint8_t>&)> on_message;

 private:
  void take(std::uint8_t byte);
  void command(std::uint8_t what);
  void answer(const std::vector<std::uint8_t>& bytes);
  void store();
  void log(const char* what, const std::uint8_t* bytes, std::size_t n);

  platform::BoardPort& port_;
  Settings settings_;
  std::vector<std::uint8_t> message_;
  std::vector<std::uint8_t> incoming_;  // an upload not yet ended by its zero byte
  bool taking_ = false;
  bool stalled_ = false;       // the upload is no longer taken
  std::uint8_t last_[2] = {};  // the two bytes before the current one, for the command
  double started_ = 0;         // seconds of the steady clock when the board started
};

// The command: `board (--pty | --listen=HOST:PORT) [--store=FILE] [--show] [--log]
// [--fault=F]`. Returns the exit code (0 ended, 1 the line or the store failed, 2 a bad command
// line, which it throws as UsageError).
int command(const std::vector<std::string>& args);

}  // namespace board
