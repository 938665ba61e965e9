// The PC screen font converter on any file, plain and bold.
#include "fonts/fonts.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = fuzz::write_file("in.psf", data, size);
  const std::string out = fuzz::scratch_dir() + "/out.fon";
  psf_to_fon(in, out, false);
  psf_to_fon(in, out, true);
  return 0;
}
