// tabloctl: the board editor's tools that need no full screen.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/effects_table.h"
#include "app/plain_text.h"
#include "app/render.h"
#include "app/transfer.h"
#include "app/virtual_board.h"
#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

using Args = std::vector<std::string>;

// ---- psf2fon ------------------------------------------------------------------------------

int cmd_psf2fon(const Args& args) {
  // Arguments is built knowing --bold as a flag, so words() holds only the two file names and a
  // stray --bold never counts as one of them.
  const Arguments a(args, {"--bold"});
  const auto& files = a.words();
  if (files.size() != 2) throw UsageError{"expected an input and an output file"};
  // Writing the output would destroy the font before it is read whole.
  if (platform::same_file(files[0], files[1]))
    throw UsageError{"the output file " + files[1] + " is the input file"};
  // psf_to_fon reports by its returned text: empty means the font was written, anything else is
  // printed after the command's name and gives kFailed.
  const std::string error = psf_to_fon(files[0], files[1], a.has("--bold"));
  if (!error.empty()) {
    std::fprintf(stderr, "tabloctl psf2fon: %s\n", error.c_str());
    return kFailed;
  }
  return kDone;
}

// ---- splash -------------------------------------------------------------------------------

// The splash picture: its size, and the LED dots of its title.
constexpr int kSplashW = 440;
constexpr int kSplashH = 280;
constexpr int kDot = 8;      // screen pixels per board dot
constexpr int kLit = 12;     // light red
constexpr int kUnlit = 184;  // dark red of the default palette: an LED that is off
constexpr int kBlack = 0;

// One LED: a rounded blob inside its kDot x kDot cell.
void draw_led(int x, int y, int colour) {
  // Two overlapping boxes make the rounded blob. With kDot 8, one spans x+1..x+6 by y+2..y+5 and
  // the other x+2..x+5 by y+1..y+6, so the four corners stay empty. The cell's outer pixel ring
  // stays unpainted, leaving a gap between neighbouring LEDs.
  drwfillbox(1, colour, x + 1, y + 2, x + kDot - 2, y + kDot - 3);
  drwfillbox(1, colour, x + 2, y + 1, x + kDot - 3, y + kDot - 2);
}

// `text` in font 0 as the board shows it: every dot of the glyph an LED.
void draw_led_text(const char* text, int x, int y) {
  tek_font = 0;
  // Each character takes eight cells of kDot pixels, so the pen moves 64 pixels per character.
  for (; *text != '\0'; ++text, x += 8 * kDot) {
    get_simbol(static_cast<std::uint8_t>(*text));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // The row byte is read from simbol after get_simbol for the character; bit 7 is the
        // leftmost dot, so col 0 tests bit 7 and col 7 tests bit 0. A set bit gives kLit and a
        // clear bit gives kUnlit, so the whole 8 x 8 field is drawn, not only the lit dots.
        const bool lit = (simbol[row] >> (7 - col)) & 1;
        draw_led(x + col * kDot, y + row * kDot, lit ? kLit : kUnlit);
      }
  }
}

void draw_centred(const char* text, int y, int colour) {
  // The width assumes 8 pixels per byte of text. For example, 10 bytes are 80 pixels wide, giving
  // x = (440 - 80) / 2 = 180. Text wider than the picture gives a negative x.
  const int x = (kSplashW - 8 * static_cast<int>(std::strlen(text))) / 2;
  drwstring(1, colour, kBlack, text, x, y);
}

void draw_splash() {
  drwfillbox(1, kBlack, 0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
  // Frame of the picture.
  drwbox(1, 7, 0, 0, kSplashW - 1, kSplashH - 1);
  drwbox(1, 8, 3, 3, kSplashW - 4, kSplashH - 4);

  // The board: a grey case around a black field of LEDs.
  const char* title = "ТАБЛО"_cp;
  // The field is 64 pixels wide per byte of the title. With 5 bytes, field_w is 320 and fx = (440
  // - 320) / 2 = 60.
  const int field_w = 8 * kDot * static_cast<int>(std::strlen(title));
  const int field_h = 8 * kDot;
  const int fx = (kSplashW - field_w) / 2;
  const int fy = 56;
  // The case reaches 16 pixels beyond the field on every side and the black field 6 pixels, so a
  // 10-pixel band of the case shows around the LEDs.
  drwfillbox(1, 8, fx - 16, fy - 16, fx + field_w + 15, fy + field_h + 15);
  drwbox(1, 7, fx - 16, fy - 16, fx + field_w + 15, fy + field_h + 15);
  drwfillbox(1, kBlack, fx - 6, fy - 6, fx + field_w + 5, fy + field_h + 5);
  draw_led_text(title, fx, fy);

  draw_centred("Редактор сообщений бегущей строки"_cp, 184, 14);
  drwline(1, 8, 60, 206, kSplashW - 61, 206);
  draw_centred("версия 1.0"_cp, 220, 7);
}

int cmd_splash(const Args& args) {
  const Arguments a(args, {});
  if (a.words().size() != 1) throw UsageError{"expected one output file"};
  const std::string& out = a.words()[0];
  // The fonts are read before tek_font picks font 0 and load_font loads it. draw_led_text and
  // drwstring both draw with that loaded font.
  read_fonts();
  tek_font = 0;
  load_font();
  // No video mode here: the palette the file carries is the one the editor's screen starts with.
  palset(&default_palette(), 0, 255);
  draw_splash();
  // Only the 440 x 280 corner of the screen goes into the file, with the palette set above.
  // pcxmake counts as successful only when it returns 1.
  if (pcxmake(0, 0, kSplashW - 1, kSplashH - 1, out.c_str()) != 1) {
    std::fprintf(stderr, "tabloctl splash: cannot write %s\n", out.c_str());
    return kFailed;
  }
  return kDone;
}

// ---- dispatch -----------------------------------------------------------------------------

struct Command {
  const char* name;
  const char* usage;    // the arguments
  const char* summary;  // one line for --help
  // Capture-free lambdas in the table convert to this plain function pointer.
  int (*run)(const Args& args);
};

// Every command of the tool; a new one is one more row.
const Command commands[] = {
    {"psf2fon", "IN.psf OUT.fon [--bold]",
     "make a board font file (256 glyphs of 8 x 8) from a PC screen font, PSF 1 or 2, 8 dots "
     "wide; --bold widens every stroke one dot to the right",
     cmd_psf2fon},
    {"splash", "OUT.pcx", "draw the start-up picture (zv.pcx) with font 0 (fon0.fon)", cmd_splash},
    {"render", "FILE [--text] [--from=N] [--gif=OUT.gif] [--look=leds] [--frames=DIR] [--scale=S]",
     "play a message file (--text: its text form, - for the standard input) on the board as F5 "
     "in the editor plays it, from byte N (0), in virtual time; --gif writes the play as an "
     "animated GIF (scale S, 3), --look=leds draws it as a real board looks, --frames one PNG "
     "of the board per frame and timeline.txt; prints the play's length; exit code 3: the text "
     "is not a message",
     [](const Args& args) { return render::command(args); }},
    {"board", "(--pty | --listen=HOST:PORT) [--store=FILE] [--show] [--log] [--fault=F]",
     "a virtual board: --pty prints the device of a pseudo-terminal, --listen serves "
     "tcp://HOST:PORT (port 0: any, printed); --store keeps its message in FILE, --show plays it "
     "in a window, --log prints every byte; F is silent, wrong-first, wrong-second, "
     "wrong-third, stall-after=N or long; ends on Ctrl-C, SIGTERM or when its input (a terminal "
     "or a pipe) closes",
     [](const Args& args) { return board::command(args); }},
    {"send", "FILE --port=DEV [--code-file=FILE | --code=- | --code=NNNN] [--verify]",
     "upload the message file to the board on DEV (a serial device or tcp://HOST:PORT) as F3 "
     "does, after the access code: the first line of FILE, of the standard input (-), or typed "
     "at the terminal; --verify reads the message back and compares it; exit code 3: no "
     "answer, 4: a wrong answer, or the board holds another message",
     [](const Args& args) { return transfer::send(args); }},
    {"receive", "FILE --port=DEV",
     "download the board's message into FILE (written only when the whole message came); exit "
     "code 3: no answer, 4: a wrong answer or a message too long",
     [](const Args& args) { return transfer::receive(args); }},
    {"dump", "FILE", "write a message file as text: characters as themselves, codes in braces",
     plain_text::dump},
    {"compose", "TEXTFILE|- OUT.$$$",
     "make a message file from the text in TEXTFILE (- for the standard input); OUT is replaced "
     "only by a "
     "whole new file; exit code 3: the text is not a message",
     plain_text::compose},
    {"effects", "",
     "list the 25 effects in the effect list's order: the code, the name as the text form takes "
     "it ({NAME}), whether a screen group follows (the 12 characters after the code: the "
     "board's next screen, which the effect brings on) and how long it plays",
     effects_table::command},
    {"check", "FILE",
     "the size of a message file, its play's length, its effects and fonts, and warnings; exit "
     "code 5 when there are warnings",
     plain_text::check},
};

std::string usage() {
  std::string text = "Usage: tabloctl COMMAND ARGS...\n\nCommands:\n";
  for (const auto& c : commands)
    text += std::string("  ") + c.name + (*c.usage != '\0' ? " " : "") + c.usage + "\n      " +
            c.summary + "\n";
  // An empty usage field, as for effects, adds no space after the name, so that row reads "
  // effects" and then its indented summary.
  return text + "\n  tabloctl --help     this text\n  tabloctl --version  the version\n" +
         "\nThe commands, the text form of a message and the exit codes: man tabloctl " +
         "(the manual).\n";
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program's name, is skipped when present. With argc 0 both ends are argv, and
  // words is empty.
  const Args words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A bare call prints the usage to stderr and fails with kUsage. An asked-for help goes to stdout
  // and succeeds.
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    std::fputs(usage().c_str(), words.empty() ? stderr : stdout);
    return words.empty() ? kUsage : kDone;
  }
  if (words[0] == "--version") {
    std::puts("tabloctl " TABLO_VERSION);
    return kDone;
  }
  const Command* command = nullptr;
  // Command names are compared whole; no prefix of a name is accepted.
  for (const auto& c : commands)
    if (words[0] == c.name) command = &c;
  if (command == nullptr) {
    std::fprintf(stderr, "tabloctl: unknown command '%s'\n\n", words[0].c_str());
    std::fputs(usage().c_str(), stderr);
    return kUsage;
  }
  const Args args(words.begin() + 1, words.end());
  // A --help or -h anywhere after the command prints only that command's row and runs nothing.
  // This holds even when it comes after other arguments, as in "render FILE --help".
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::printf("Usage: tabloctl %s %s\n  %s\n", command->name, command->usage, command->summary);
      return kDone;
    }
  // UsageError and platform::ProgramExit are caught ahead of std::exception. If they derive from
  // it, they still get their own handling: a usage line with kUsage, or the carried exit code with
  // no message.
  try {
    return command->run(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "tabloctl %s: %s\nUsage: tabloctl %s %s\n", command->name,
                 e.message.c_str(), command->name, command->usage);
    return kUsage;
  } catch (const platform::ProgramExit& e) {
    return e.code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tabloctl %s: %s\n", command->name, e.what());
    return kFailed;
  }
}
