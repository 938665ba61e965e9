// The message loader on any file, and the board's play of what it loaded, as `tabloctl render`
// plays it.
#include "app/render.h"
#include "fonts/fonts.h"
#include "fuzz_support.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "shell/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::write_file("in.$$$", data, size);
  platform::Options options;
  options.video = platform::Video::headless;
  platform::start(options);
  reset_program_state();
  try {
    read_fonts();
    res640();
    // A file too large to load asks for a key; with none to come the run ends there.
    if (render::load_for_play(path)) render::play_from(0);
  } catch (const platform::ProgramExit&) {
  }
  platform::stop();
  return 0;
}
