// The editor in the page. Its `main` goes on long after the browser first called it (every wait
// hands the browser its turn), so its end is not a return the page would see: it ends the
// program outright, and the page is told with the exit code.
#include <cstdlib>

#include "shell/program.h"

int main(int argc, char** argv) { std::exit(tablo_main(argc, argv)); }
