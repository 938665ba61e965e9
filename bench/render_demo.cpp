// Processor time of playing the demo message in virtual time (as tabloctl render does, frames
// kept), against the length of the play it renders.
#include <benchmark/benchmark.h>

#include <string>

#include "app/render.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

const std::string kDemo = std::string(TABLO_DATA_DIR) + "/examples/demo.$$$";

void BM_RenderDemoVirtualTime(benchmark::State& state) {
  platform::Options options;
  options.video = platform::Video::headless;
  std::uint32_t played_ms = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    platform::start(options);
    reset_program_state();
    read_fonts();
    res640();
    if (!render::load_for_play(kDemo)) {
      state.SkipWithError("the demo message cannot be loaded");
      break;
    }
    const render::Play play = render::play_from(0);
    played_ms = play.total_ms;
    frames = play.frames.size();
    platform::stop();
  }
  state.counters["played_s"] = played_ms / 1000.0;
  state.counters["frames"] = static_cast<double>(frames);
  // Seconds of play rendered per second of processor time.
  state.counters["played_s_per_cpu_s"] =
      benchmark::Counter(played_ms / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderDemoVirtualTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
