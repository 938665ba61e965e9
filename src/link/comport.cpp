#include "link/comport.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/serial.h"
#include "ui/buttons.h"

std::uint8_t flag_t = 1;

namespace {

std::string device;  // the device of the last Init232

void report(const platform::SerialLine& line) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.error().c_str());
}

// A line that failed is closed, so that the next exchange opens the device afresh.
bool went_well(platform::SerialLine& line, platform::LineResult r) {
  if (r == platform::LineResult::failed && line.is_open()) {
    report(line);
    line.close();
  }
  return r == platform::LineResult::ok;
}

std::uint8_t receive(int timeout_ms) {
  platform::SerialLine& line = platform::serial_line(device);
  std::uint8_t byte = 0;
  flag_t = went_well(line, line.get(byte, timeout_ms)) ? 0 : 1;
  return flag_t == 0 ? byte : 0;
}

}  // namespace

std::uint8_t Init232() {
  device = ComPort == 2 ? platform::options().com2 : platform::options().com1;
  platform::SerialLine& line = platform::serial_line(device);
  if (line.is_open() || line.open(device)) return 0;
  report(line);
  return 1;
}

std::uint8_t OutPort(std::uint8_t dano) {
  platform::SerialLine& line = platform::serial_line(device);
  return went_well(line, line.put(dano, kLineWaitMs)) ? 0 : 1;
}

std::uint8_t InPort() { return receive(0); }

std::uint8_t InPortW() { return receive(kLineWaitMs); }

void reset_comport() {
  device.clear();
  flag_t = 1;
}
