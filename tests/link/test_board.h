#pragma once
// A board in the test process: the board's end of a pseudo-terminal, served on a thread of its
// own, answering as the test tells it and keeping every byte it hears with the moment it came.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/board_port.h"

namespace test {

using Bytes = std::vector<std::uint8_t>;
using Moment = std::chrono::steady_clock::time_point;

inline double ms_between(Moment from, Moment to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

class TestBoard {
 public:
  struct Heard {
    std::uint8_t byte;
    Moment at;
  };

  // `reply` answers either command (empty: a silent board); `stream` follows the reply to a
  // download command, one byte every `drip_ms` when that is not 0.
  explicit TestBoard(Bytes reply = {0xCC, 0xCC, 0x55}, Bytes stream = {0}, int drip_ms = 0)
      : reply_(std::move(reply)), stream_(std::move(stream)), drip_ms_(drip_ms) {
    if (port_.open_pty()) thread_ = std::thread([this] { serve(); });
  }
  // The same board behind a TCP port: HOST:PORT, port 0 for any free one.
  struct Tcp {
    std::string host_port;
  };
  explicit TestBoard(Tcp where) {
    if (port_.listen(where.host_port)) thread_ = std::thread([this] { serve(); });
  }
  ~TestBoard() {
    stopping_ = true;
    port_.wake();
    if (thread_.joinable()) thread_.join();
  }

  const std::string& device() const { return port_.name(); }
  bool ready() const { return thread_.joinable(); }

  // What it heard, once it has heard `count` bytes or a second has passed: the last bytes the
  // program sent may still be on their way when its exchange is over.
  std::vector<Heard> heard(std::size_t count = 0) const {
    std::unique_lock<std::mutex> hold(lock_);
    more_.wait_for(hold, std::chrono::seconds(1), [&] { return heard_.size() >= count; });
    return heard_;
  }
  Bytes heard_bytes(std::size_t count = 0) const {
    Bytes out;
    for (const Heard& h : heard(count)) out.push_back(h.byte);
    return out;
  }
  // Sends bytes now, outside any exchange.
  void say(const Bytes& bytes) { port_.send(bytes.data(), bytes.size()); }

 private:
  void serve() {
    Bytes got;
    std::uint8_t before[2] = {};
    for (;;) {
      got.clear();
      if (port_.receive(got, -1) == platform::BoardPort::Event::stop) return;
      const Moment now = std::chrono::steady_clock::now();
      for (std::uint8_t b : got) {
        {
          const std::lock_guard<std::mutex> hold(lock_);
          heard_.push_back({b, now});
        }
        more_.notify_all();
        const bool command = before[0] == 0xCC && before[1] == 0xCC && (b == 0x24 || b == 0x34);
        before[0] = before[1];
        before[1] = b;
        if (!command || reply_.empty()) continue;
        say(reply_);
        if (b == 0x34) drip_stream();
      }
    }
  }

  void drip_stream() {
    if (drip_ms_ == 0) return say(stream_);
    for (std::uint8_t b : stream_) {
      if (stopping_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(drip_ms_));
      say({b});
    }
  }

  platform::BoardPort port_;
  Bytes reply_ = {0xCC, 0xCC, 0x55}, stream_ = {0};
  int drip_ms_ = 0;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex lock_;
  mutable std::condition_variable more_;
  std::vector<Heard> heard_;
  std::thread thread_;
};

}  // namespace test
