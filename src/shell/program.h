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

// The shell's state, all of it: the video mode found at start-up, restored at the end.
struct ShellState {
  int saved_video_mode = 0;
};
extern ShellState shell_state;

// Puts every layer's state back to its value at start-up (between tests): each layer's reset.
void reset_program_state();
