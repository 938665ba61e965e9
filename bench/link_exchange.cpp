// The exchange with a board on a pseudo-terminal. The upload of a full message (5900 bytes and
// the zero) less the pauses it must make (200 + 200 + 500 ms): the program's own time on the
// line. And a silent board: the processor time the program uses while it waits 3 s for the
// reply, which is meant to be next to none (the wait sleeps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "link/exchange.h"
#include "message/message_buffer.h"
#include "platform/board_port.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "ui/buttons.h"

namespace {

constexpr double kPausesS = 0.2 + 0.2 + 0.5;

// A board that takes every upload: it answers each command and swallows what follows.
class QuickBoard {
 public:
  QuickBoard() {
    if (port_.open_pty()) thread_ = std::thread([this] { serve(); });
  }
  ~QuickBoard() {
    port_.wake();
    if (thread_.joinable()) thread_.join();
  }
  const std::string& device() const { return port_.name(); }

 private:
  void serve() {
    const std::uint8_t reply[] = {0xCC, 0xCC, 0x55};
    std::vector<std::uint8_t> got;
    std::size_t looked = 0;
    while (port_.receive(got, -1) == platform::BoardPort::Event::bytes) {
      for (; looked < got.size(); ++looked)
        if (looked >= 2 && got[looked - 2] == 0xCC && got[looked - 1] == 0xCC &&
            got[looked] == 0x24)
          port_.send(reply, sizeof reply);
    }
  }
  platform::BoardPort port_;
  std::thread thread_;
};

void start_on(const std::string& device) {
  platform::Options o;
  o.video = platform::Video::headless;
  o.com1 = device;
  platform::start(o);
  reset_program_state();
  ComPort = 1;
}

void BM_UploadFullMessageOverhead(benchmark::State& state) {
  QuickBoard board;
  start_on(board.device());
  std::vector<std::uint8_t> message(kCapacity, 'A');
  message.push_back(0);
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    const Outcome outcome = upload(message.data(), static_cast<int>(message.size()), nullptr);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
    if (outcome != Outcome::done) {
      state.SkipWithError("the board did not take the upload");
      break;
    }
    state.SetIterationTime(took.count() - kPausesS);
  }
  state.counters["bytes"] = static_cast<double>(message.size());
  platform::stop();
}
BENCHMARK(BM_UploadFullMessageOverhead)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The reply awaited from a board that never answers: the whole time is spent waiting.
void BM_WaitOnSilentBoard(benchmark::State& state) {
  platform::BoardPort silent;
  if (!silent.open_pty()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  start_on(silent.name());
  std::vector<std::uint8_t> got;
  for (auto _ : state) {
    if (download(got, nullptr) != Outcome::no_answer) state.SkipWithError("the board answered");
  }
  platform::stop();
}
BENCHMARK(BM_WaitOnSilentBoard)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
