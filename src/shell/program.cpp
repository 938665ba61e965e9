#include "shell/program.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "editor/edit.h"
#include "editor/text_view.h"
#include "files/menu_file.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/parol.h"
#include "link/send.h"
#include "message/message_buffer.h"
#include "platform/cp866.h"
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

namespace {

int saved_video_mode;

[[noreturn]] void leave(int code) {
  blkcur.reset();
  fade_to_black();
  videomodeset(saved_video_mode);
  platform::exit_program(code);
}

void start_up(const platform::Options& options) {
  platform::ignore_interrupt();
  // The file named on the command line, as the program sees it after changing to its directory.
  std::string file;
  if (!options.args.empty()) file = platform::enter_directory_of(options.args[0]);
  // The code itself is never printed: the message says only what a usable one looks like.
  if (!access_code_valid(options.access_code)) {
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
      std::fprintf(stderr, "tablo: cannot open '%s': %s\n", options.args[0].c_str(),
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

// What a bad command line is answered with, after what is wrong with it.
constexpr const char* kUsageLine =
    "Usage: tablo [options] [FILE]   (tablo --help: the options; man tablo: the manual)\n";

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
    "\n"
    "The keys of every screen, the files and the exit codes: man tablo (the manual).\n";

}  // namespace

int tablo_main(int argc, char** argv) {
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
  platform::Options options;
  try {
    options = platform::parse_options(argc - 1, argv + 1);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tablo: %s\n%s", e.what(), kUsageLine);
    return 2;
  }
  try {
    platform::start(options);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tablo: %s\n", e.what());
    return 2;
  }
  int code = 0;
  try {
    start_up(options);
    main_loop();
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  std::fflush(stdout);
  // A recording cut short is a failure a script must see, whatever the run itself ended with.
  if (!platform::stop() && code == 0) code = 1;
  return code;
}

void modem() {
  // Light red on blue, a free row above the last line, no beeps.
  constexpr Notice kModemNotice = {{200, 150, 312, 50}, 12, 1, 15, false, 0, false};
  message_box(kModemNotice,
              {"Извените, но в данной версии программы"_cp, "      этот режим отсутствует"_cp, ""});
}

void reset_program_state() {
  platform::reset();
  reset_kit();
  reset_fonts();
  reset_message_buffer();
  reset_ui();
  reset_simulator();
  reset_editor();
  reset_link();
  reset_files();
  saved_video_mode = 0;
}
