// The one reset of all of the program's state, kept apart from the program itself: it is for
// the runs of tests, tools and benchmarks that start the editor more than once in a process, and
// the page, which starts it once, does without it.
#include "capture/capture.h"
#include "editor/text_view.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/send.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "simulator/board.h"
#include "ui/status.h"

void reset_program_state() {
  capture::stop();
  platform::reset();
  reset_kit();
  reset_fonts();
  reset_message_buffer();
  reset_ui();
  reset_simulator();
  reset_editor();
  reset_link();
  reset_files();
  shell_state = ShellState{};
}
