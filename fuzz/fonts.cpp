// The board font loader on any four files (the input cut in four), then every glyph of each
// font drawn.
#include "fonts/fonts.h"

#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "gfx/kit.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t quarter = size / 4;
  for (int n = 0; n < 4; ++n) {
    const std::size_t length = n < 3 ? quarter : size - 3 * quarter;
    fuzz::write_file("fon" + std::to_string(n) + ".fon", data + n * quarter, length);
  }
  // The fonts are looked for in the scratch directory only, never in the program's own data
  // directory; the working directory is put back, since libFuzzer's paths may be relative to it.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(fuzz::scratch_dir());
  setenv("TABLO_DATA_DIR", fuzz::scratch_dir().c_str(), 1);
  bool read = true;
  try {
    read_fonts();
  } catch (const platform::ProgramExit&) {
    read = false;
  }
  std::filesystem::current_path(cwd);
  if (!read) return 0;
  char all[256];
  for (int c = 1; c < 256; ++c) all[c - 1] = static_cast<char>(c);
  all[255] = '\0';
  for (int n = 0; n < 4; ++n) {
    tek_font = static_cast<std::uint8_t>(n);
    load_font();
    drwstring(1, 15, 0, all, 0, 8 * n);
  }
  return 0;
}
