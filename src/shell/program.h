#pragma once
// Layer shell/: the top of the program: start-up, the main screen, the main key loop.
// The editor program: start-up, the main screen's key loop, the end; and the one reset of all
// of the program's state.

#include <string>
#include <vector>

// The editor program on a started platform: start-up (with FILE, the first of `args`, when
// there is one), the main key loop, the end. Returns the exit code.
int run_editor(const std::vector<std::string>& args);
// F4: the modem mode, which this version does not have, says so.
void modem();

// Puts every global of the program back to its value at start-up (between tests).
void reset_program_state();
