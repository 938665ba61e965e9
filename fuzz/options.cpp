// The command line parser on any words (the input cut at its line breaks).
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  try {
    platform::parse_options(static_cast<int>(words.size()), argv.data());
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
