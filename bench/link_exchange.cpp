// The exchange with a board on a pseudo-terminal that reads at 9600 baud. The upload of a full
// message (5900 bytes and the zero): its length against what it must take, the pauses (200 +
// 200 + 500 ms) plus the line time of its bytes (the goal: a ratio within 1.01). And a silent
// board: the processor time the program uses while it waits 3 s for the reply, which is meant to
// be next to none (the wait sleeps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "link/exchange.h"
#include "message/message_buffer.h"
#include "platform/board_port.h"
#include "platform/serial.h"

namespace {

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
    for (;;) {
      const auto event = port_.receive(got, -1);
      if (event == platform::BoardPort::Event::stop) return;
      for (; looked < got.size(); ++looked)
        if (looked >= 2 && got[looked - 2] == 0xCC && got[looked - 1] == 0xCC &&
            got[looked] == 0x24)
          port_.send(reply, sizeof reply);
    }
  }
  platform::BoardPort port_;
  std::thread thread_;
};

void BM_UploadFullMessage(benchmark::State& state) {
  QuickBoard board;
  platform::SerialLine line;
  std::vector<std::uint8_t> message(kCapacity, 'A');
  message.push_back(0);
  const double pauses_s = (2 * kBoardTiming.settle_ms + kBoardTiming.message_ms) / 1000.0;
  const double line_s = static_cast<double>(message.size()) *
                        std::chrono::duration<double>(platform::kByteTime).count();
  double took_s = 0;
  for (auto _ : state) {
    const auto from = std::chrono::steady_clock::now();
    const Result r = upload({line, board.device()}, message);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
    if (r.outcome != Outcome::done) {
      state.SkipWithError("the board did not take the upload");
      break;
    }
    state.SetIterationTime(took.count());
    took_s += took.count();
  }
  state.counters["bytes"] = static_cast<double>(message.size());
  state.counters["pauses_and_line_s"] = pauses_s + line_s;
  state.counters["ratio"] = took_s / static_cast<double>(state.iterations()) / (pauses_s + line_s);
}
BENCHMARK(BM_UploadFullMessage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The reply awaited from a board that never answers: the whole time is spent waiting.
void BM_WaitOnSilentBoard(benchmark::State& state) {
  platform::BoardPort silent;
  if (!silent.open_pty()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  platform::SerialLine line;
  std::vector<std::uint8_t> got;
  for (auto _ : state) {
    if (download({line, silent.name()}, got).outcome != Outcome::no_answer)
      state.SkipWithError("the board answered");
  }
}
BENCHMARK(BM_WaitOnSilentBoard)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
