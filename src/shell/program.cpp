#include "shell/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "editor/edit.h"
#include "editor/text_view.h"
#include "files/menu_file.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/parol.h"
#include "link/send.h"
#include "link/settings.h"
#include "message/message_buffer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "shell/screen.h"
#include "simulator/board.h"
#include "ui/buttons.h"
#include "ui/fades.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/status.h"

ShellState shell_state;

namespace {

int& saved_video_mode = shell_state.saved_video_mode;

[[noreturn]] void leave(int code) {
  blkcur.reset();
  fade_to_black();
  videomodeset(saved_video_mode);
  platform::exit_program(code);
}

void start_up(const std::vector<std::string>& args) {
  platform::ignore_interrupt();
  // The file named on the command line, as the program sees it after changing to its directory.
  std::string file;
  if (!args.empty()) file = platform::enter_directory_of(args[0]);
  link_settings.com1 = platform::options().com1;
  link_settings.com2 = platform::options().com2;
  link_settings.access_code = access_code_from(platform::environment(kAccessCodeVariable));
  // The code itself is never printed: the message says only what a usable one looks like.
  if (!access_code_valid(link_settings.access_code)) {
    std::fputs("tablo: TABLO_ACCESS_CODE must be exactly four digits\n", stderr);
    platform::exit_program(1);
  }

  if (whichcpu() < 386) {
    std::puts("386 CPU or better required.");
    platform::exit_program(1);
  }
  read_fonts();
  saved_video_mode = videomodeget();
  if (whichvga() == 0) {
    std::puts("Video card not supported.");
    std::fputs(
        "tablo: no display could be opened; set DISPLAY to an X display, "
        "or run without one with --video=headless\n",
        stderr);
    platform::exit_program(1);
  }
  if (whichmem() < 512) {
    std::puts("Not enough memory on video card.");
    platform::exit_program(1);
  }
  if (!res640()) {
    videomodeset(saved_video_mode);
    std::puts("Could not switch to 640 x 480.");
    platform::exit_program(1);
  }
  tek_font = 0;
  load_font();
  MarkBlock = 0;
  blkcur = blkalloc(kCursorSaveBytes);
  if (!blkcur) {
    videomodeset(saved_video_mode);
    std::puts("Not enough memory.");
    platform::exit_program(1);
  }
  xvost = 0;
  text_buf[0] = 0;

  pcxput(1, 100, 100, platform::find_data_file("zv.pcx").c_str());
  platform::delay(2000);
  fade_to_black();

  if (!file.empty()) {
    // The screen is black under a black palette; bring the palette back so that the loader's
    // message about a too large file can be read, then make it black again for the fade-in.
    drwfillbox(1, 0, 0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    palset(&tmp_pal, 0, 255);
    const int failed = load_file(file.c_str());
    PaletteData black{};
    palset(&black, 0, 255);
    if (failed) {
      // The screen gives no word of a file that cannot be opened; a script must still see it.
      std::fprintf(stderr, "tablo: cannot open '%s': %s\n", args[0].c_str(),
                   load_file_error().c_str());
      leave(1);
    }
    set_tek_file(file);
    new_file = 1;
  }

  set_screen();
  fade_to_white();

  adr_text = 0;
  golova = 0;
  tek_font = 0;
  load_font();
  put_text(golova);
  tek_font = 0;
  load_font();
  put_tek_file();
}

// Every key of the main loop first shows its button pressed, beeps, and shows it released.
void press(int but) {
  show_but(but, 1);
  beep();
  show_but(but, 0);
}

[[noreturn]] void main_loop() {
  for (;;) {
    // A close of the window that came while the editor or a dialog had the keys is acted on now.
    switch (platform::take_close_request() ? key::AltX : wait_key()) {
      case key::F1:
        press(5);
        menu_file();
        limit(0);
        break;
      case key::F2:
        press(6);
        draw_edit_frame(10);
        edit();
        put_font();
        break;
      case key::F3:
        press(7);
        send();
        beep();
        break;
      case key::F4:
        press(8);
        modem();
        break;
      case key::F10:
        show_but(10, 1);
        beep();
        ComPort = ComPort >= 2 ? 1 : ComPort + 1;
        show_but(10, 0);
        break;
      case key::AltX:  // closing the window arrives as Alt-X too
        platform::take_close_request();
        press(9);
        // A changed message is offered for saving; a save that failed keeps the program going.
        if (yes_edit == 1 && no_save_file() != 0) break;
        leave(0);
      default: break;
    }
  }
}

}  // namespace

int run_editor(const std::vector<std::string>& args) {
  int code = 0;
  try {
    start_up(args);
    main_loop();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  std::fflush(stdout);
  return code;
}

void modem() {
  // Light red on blue, a free row above the last line, no beeps.
  constexpr Notice kModemNotice = {{200, 150, 312, 50}, 12, 1, 15, false, 0, false};
  message_box(kModemNotice,
              {"Извените, но в данной версии программы"_cp, "      этот режим отсутствует"_cp, ""});
}
