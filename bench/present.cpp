// What showing one frame costs: the screen converted through the palette and put in a window
// (run under xvfb-run -a where there is no desktop), and a frame taken by a recording.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture/capture.h"
#include "gfx/kit.h"
#include "platform/platform.h"

namespace {

void fill_screen() {
  for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i)
    gfx::screen.pixels[i] = static_cast<std::uint8_t>((i / 7 + i / gfx::kWidth) & 15);
  ++gfx::screen.generation;
  palette = default_palette();
}

// A window of `scale` times 640 x 480; false (the benchmark skipped) without a display.
bool open_window(benchmark::State& state, int scale) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::Options o;
  o.video = platform::Video::sdl;
  o.scale = scale;
  platform::start(o);
  if (!platform::open_display()) {
    platform::stop();
    state.SkipWithError("no display (run under xvfb-run -a)");
    return false;
  }
  return true;
}

// A changed screen every time: the whole conversion and presentation.
void BM_PresentChangedFrame(benchmark::State& state) {
  if (!open_window(state, static_cast<int>(state.range(0)))) return;
  fill_screen();
  for (auto _ : state) {
    gfx::screen.pixels[state.iterations() % (gfx::kWidth * gfx::kHeight)] ^= 1;
    ++gfx::screen.generation;
    platform::present();
  }
  platform::stop();
}
BENCHMARK(BM_PresentChangedFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A palette step of a fade: the screen's indices stay, every colour moves.
void BM_PresentPaletteStep(benchmark::State& state) {
  if (!open_window(state, 1)) return;
  fill_screen();
  int level = 0;
  for (auto _ : state) {
    level = (level + 1) & 63;
    for (auto& c : palette.c) c.r = static_cast<std::uint8_t>(level);
    platform::present();
  }
  platform::stop();
}
BENCHMARK(BM_PresentPaletteStep)->Unit(benchmark::kMillisecond);

// Nothing new: what every wait pays for asking.
void BM_PresentUnchanged(benchmark::State& state) {
  if (!open_window(state, 1)) return;
  fill_screen();
  platform::present();
  for (auto _ : state) platform::present();
  platform::stop();
}
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

// A headless run with --record: one small change per frame goes into the GIF.
void BM_RecordChangedFrame(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "tablo-bench-present.gif").string();
  platform::Options o;
  o.video = platform::Video::headless;
  platform::start(o);
  capture::start("", path);
  fill_screen();
  int x = 0;
  for (auto _ : state) {
    x = (x + 1) % 600;
    drwfillbox(1, 14, x, 100, x + 40, 140);
    platform::delay(20);
  }
  platform::stop();
  capture::stop();
  std::filesystem::remove(path);
}
BENCHMARK(BM_RecordChangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
