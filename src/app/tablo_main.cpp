/*
 * Runs the editor program from its command line. It answers --help and --version before any other
 * parsing, then reads the options and starts the platform and the screen capture. It then runs the
 * editor and stops the platform and the capture. A bad command line or a failed start gives exit
 * code 2. A recording cut short turns an otherwise successful run into 1.
 */
#include "app/tablo_main.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"
#include "capture/capture.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "Usage: tablo [options] [FILE]\n"
    "Edits a message of the running-text board; FILE is the message file (*.$$$) to open.\n"
    "  --video=sdl|headless   a window (default) or no display at all; also TABLO_VIDEO\n"
    "  --scale=N              window size: N times 640 x 480 (at most what fits)\n"
    "  --fullscreen           the whole screen\n"
    "  --com1=DEV --com2=DEV  the devices of COM1 and COM2; also TABLO_COM1, TABLO_COM2\n"
    "  --keys=SCRIPT          keys typed in order (--keys=@FILE reads them from FILE)\n"
    "  --screenshot=FILE.png  headless: the screen when the key script is used up\n"
    "  --record=FILE.gif      every frame shown, with its time\n"
    "  --realtime             headless waits take real time\n"
    "  --help, --version      this text; the version\n"
    "\n"
    "Examples (quote the names: $$ in them means something to the shell):\n"
    "  tablo 'data/examples/demo.$$$'\n"
    "  tablo --video=headless --keys='<F2>Привет<Esc>' --screenshot=shot.png\n"
    "\n"
    "The keys of every screen, the files and the exit codes: man tablo (the manual).\n";

// What a bad command line is answered with, after what is wrong with it.
constexpr const char* kUsageLine =
    "Usage: tablo [options] [FILE]   (tablo --help: the options; man tablo: the manual)\n";

}  // namespace

int tablo_main(int argc, char** argv) {
  // The scan stops at "--", so words after it, a file named --help say, reach parse_options
  // untouched.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("tablo " TABLO_VERSION);
      return 0;
    }
  }
  TabloOptions options;
  try {
    // With argc 0 the range is empty rather than starting past argv's end.
    options = parse_options(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tablo: %s\n%s", e.what(), kUsageLine);
    return 2;
  }
  try {
    platform::start(options.platform);
    capture::start(options.screenshot, options.record);
  } catch (const std::invalid_argument& e) {
    // The platform is stopped here too, since it may have started before capture::start threw.
    platform::stop();
    std::fprintf(stderr, "tablo: %s\n", e.what());
    return 2;
  }
  int code = run_editor(options.args);
  platform::stop();
  // A recording cut short is a failure a script must see, whatever the run itself ended with.
  if (!capture::stop() && code == 0) code = 1;
  return code;
}
