// The command line parser on any words (the input cut at its line breaks).
#include "app/options.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  try {
    parse_options(words);
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
