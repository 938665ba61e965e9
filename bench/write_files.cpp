// Wall time of writing as many files as a render of the demo keeps as frames (of about the
// frames' size), one safe write after another against one batch with a single flush.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

constexpr int kFiles = 1545;
constexpr std::size_t kFileSize = 4000;

// The batch, named in a fresh directory of its own.
std::vector<platform::FileToWrite> frames_in(const std::string& dir) {
  std::vector<platform::FileToWrite> files;
  for (int k = 0; k < kFiles; ++k)
    files.push_back({dir + "/frame-" + std::to_string(k) + ".png",
                     std::vector<std::uint8_t>(kFileSize, static_cast<std::uint8_t>(k))});
  return files;
}

std::string fresh_dir() {
  std::string dir = (std::filesystem::temp_directory_path() / "tablo-bench-XXXXXX").string();
  return ::mkdtemp(dir.data()) != nullptr ? dir : std::string();
}

void BM_WriteFileOneByOne(benchmark::State& state) {
  const std::string dir = fresh_dir();
  const auto files = frames_in(dir);
  for (auto _ : state)
    for (const auto& f : files)
      if (!platform::write_file(f.name, f.bytes).empty()) state.SkipWithError("cannot write");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteFileOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_WriteFilesTogether(benchmark::State& state) {
  const std::string dir = fresh_dir();
  const auto files = frames_in(dir);
  for (auto _ : state)
    if (!platform::write_files(files).empty()) state.SkipWithError("cannot write");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteFilesTogether)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
