// The editor in the page. Its `main` goes on long after the browser first called it (every wait
// hands the browser its turn), so its end is not a return the page would see: it ends the
// program outright, and the page is told with the exit code.
// The page gives the program only COM1, COM2 and the scale (web/page.js), never --screenshot or
// --record, so nothing of the screen is kept here: the page shows it.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/platform.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  TabloOptions options;
  try {
    options = parse_options(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    platform::start(options.platform);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tablo: %s\n", e.what());
    std::exit(2);
  }
  const int code = run_editor(options.args);
  platform::stop();
  std::exit(code);
}
