// The PCX reader on any file: drawn whole and clipped at the screen's far corner.
#include "fuzz_support.h"
#include "gfx/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_file("in.pcx", data, size);
  pcxput(1, 0, 0, path.c_str());
  pcxput(1, gfx::kWidth - 7, gfx::kHeight - 5, path.c_str());
  return 0;
}
