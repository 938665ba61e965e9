// The demo message played in real time, headless (--realtime) and, when a display is there
// (xvfb-run), in a window: its length on the wall clock against the sum of its waits, which is
// its length in virtual time, and their ratio. The play keeps one schedule from its start, so
// drawing and presenting add nothing measurable, also on a loaded machine (README: Benchmarks).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/render.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

const std::string kDemo = std::string(TABLO_DATA_DIR) + "/examples/demo.$$$";

// The play's length on the run's clock; 0 when the run could not be set up.
std::uint32_t play_demo(const platform::Options& options) {
  platform::start(options);
  reset_program_state();
  read_fonts();
  if (options.video == platform::Video::sdl && !platform::open_display()) {
    platform::stop();
    return 0;
  }
  res640();
  std::uint32_t played = 0;
  if (render::load_for_play(kDemo)) played = render::play_from(0).total_ms;
  platform::stop();
  return played;
}

void play_real(benchmark::State& state, platform::Video video) {
  platform::Options virtual_time;
  virtual_time.video = platform::Video::headless;
  const std::uint32_t waits_ms = play_demo(virtual_time);

  platform::Options real;
  real.video = video;
  real.realtime = true;
  real.scale = 1;
  std::uint32_t played_ms = 0;
  for (auto _ : state) {
    played_ms = play_demo(real);
    if (played_ms == 0) {
      state.SkipWithError("no display (run under xvfb-run for the window)");
      return;
    }
  }
  state.counters["waits_s"] = waits_ms / 1000.0;
  state.counters["played_s"] = played_ms / 1000.0;
  state.counters["over_pct"] = 100.0 * (double(played_ms) - waits_ms) / waits_ms;
  // The play's length to the sum of its waits: 1 is a play that kept its schedule. Printed in
  // full too, since the table rounds it.
  const double ratio = double(played_ms) / waits_ms;
  state.counters["ratio"] = ratio;
  std::printf("%s: the play lasted %.3f s for %.3f s of waits: ratio %.5f\n",
              video == platform::Video::sdl ? "window" : "headless", played_ms / 1000.0,
              waits_ms / 1000.0, ratio);
}

void BM_PlayDemoRealTimeHeadless(benchmark::State& state) {
  play_real(state, platform::Video::headless);
}
void BM_PlayDemoRealTimeWindow(benchmark::State& state) { play_real(state, platform::Video::sdl); }

BENCHMARK(BM_PlayDemoRealTimeHeadless)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PlayDemoRealTimeWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
