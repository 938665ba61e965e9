#include "link/comport.h"

#include <algorithm>

namespace {

using Steady = std::chrono::steady_clock;

}  // namespace

std::uint8_t Comport::Init232(const std::string& device) {
  const bool kept = line_.is_open() && line_.name() == device && line_.alive();
  if (kept ? line_.hold() : line_.open(device, timing_.wait_ms)) return 0;
  why_ = line_.error();
  return 1;
}

void Comport::start_clock() {
  until_ = Steady::now() + std::chrono::milliseconds(timing_.whole_ms);
}

int Comport::left_ms() {
  if (until_ == Steady::time_point::max()) return timing_.whole_ms;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until_ - Steady::now());
  if (left.count() > 0) return static_cast<int>(left.count());
  if (why_.empty())
    why_ = line_.name() + ": the exchange took longer than " + std::to_string(timing_.whole_ms) +
           " ms";
  return 0;
}

int Comport::wait_ms() { return std::min(left_ms(), timing_.wait_ms); }

// A line that failed is closed, so that the next exchange opens the device afresh.
bool Comport::went_well(platform::LineResult r) {
  if (r == platform::LineResult::failed && line_.is_open()) {
    why_ = line_.error();
    line_.close();
  }
  return r == platform::LineResult::ok;
}

std::uint8_t Comport::receive(int timeout_ms) {
  std::uint8_t byte = 0;
  flag_t = went_well(line_.get(byte, timeout_ms)) ? 0 : 1;
  return flag_t == 0 ? byte : 0;
}

std::uint8_t Comport::OutPort(std::uint8_t dano) {
  const int wait = wait_ms();
  if (wait == 0) return 1;
  if (went_well(line_.put(dano, wait))) return 0;
  left_ms();  // says so when it was the whole exchange's time that ran out
  return 1;
}

std::uint8_t Comport::InPort() { return receive(0); }

std::uint8_t Comport::InPortW() {
  const int wait = wait_ms();
  if (wait == 0) {
    flag_t = 1;
    return 0;
  }
  const std::uint8_t byte = receive(wait);
  if (flag_t != 0) left_ms();  // says so when it was the whole exchange's time that ran out
  return byte;
}

std::uint8_t Comport::Drain() {
  if (went_well(line_.drain(left_ms()))) return 0;
  if (why_.empty()) why_ = line_.name() + ": the line did not send the message in time";
  return 1;
}
