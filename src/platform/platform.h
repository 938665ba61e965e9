#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// What DOS and the PC gave the program: the clock and its waits, the console, the speaker, the
// display, the machine's answers to the start-up queries. One thread; every wait of the program
// comes here, and here the screen is presented and window events are pumped.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct PaletteData;  // platform/video.h

enum class Video { sdl, headless };

// Draws the part of the screen a window shows (`w` x `h` palette indices, row by row, in the
// colours of `colours`) at `scale` times its size: `out` gets (w * scale) x (h * scale) indices,
// `out_colours` their palette.
using ViewPainter = void (*)(const std::uint8_t* part, int w, int h, int scale,
                             const PaletteData& colours, std::vector<std::uint8_t>& out,
                             PaletteData& out_colours);

// What a run of the platform is started with: the program's command line and environment, as
// the program read them.
struct Options {
  Video video = Video::sdl;
  int scale = 0;  // 0: the largest whole multiple of 640 x 480 that fits the desktop
  bool fullscreen = false;
  bool realtime = false;  // headless waits take real time
  std::string keys;       // a key script (already read from its file if it was @FILE)
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  // What the window shows: this part of the screen, scaled, under this title. The editor shows
  // the whole screen; a tool may show one place of it alone, and draw it in a look of its own.
  struct View {
    int x = 0, y = 0, w = 640, h = 480;
  } view;
  std::string title = "ТАБЛО";
  ViewPainter painter = nullptr;  // nothing: the part as it is, every pixel a square
};

// What the machine answers to the kit's start-up queries; tests set it to reach the checks.
struct Machine {
  int cpu = 486;
  int video_memory_kb = 1024;
  bool mode_switch_works = true;
};
// `start` leaves it alone, so tests can set it before a run.
Machine& machine();

// The platform's state back to what the program finds at start-up: the machine's defaults
// above, a blank video memory (every pixel 0, every palette entry black), no hooks.
// A run that is on stays on.
void reset();

// Starts a run: the clock, the console with its key script. Resets all of the platform's state
// (beep count, queued keys, clock), so tests start afresh. Throws std::invalid_argument for a
// bad key script.
void start(const Options& options);
// Ends a run: closes the display and the serial lines. Safe to call twice, or without `start`.
void stop();
const Options& options();

// The display. `open_display` is the video check: false when no display can be opened.
bool open_display();
void close_display();

// The program ends through this: it unwinds to the `main` of the program, which returns `code`.
struct ProgramExit {
  int code;
};
[[noreturn]] void exit_program(int code);

// Clock in milliseconds since `start`: real in a window (and with --realtime), virtual in
// headless runs, where a wait moves it at once.
std::uint32_t clock_ms();
// Waits `ms` milliseconds. Drawing done between two waits does not lengthen a timed sequence: a
// wait that follows closely on the last one is measured from where that one ended.
void delay(int ms);
// While one lives, the waits keep one schedule taken from its start: each ends at the sum of
// the waits so far, so the time of drawing and presenting comes out of the next wait however
// long it took. A late frame is shown late; the sequence does not end late.
class Schedule {
 public:
  Schedule();
  ~Schedule();
  Schedule(const Schedule&) = delete;
  Schedule& operator=(const Schedule&) = delete;
};
// Waits for the next vertical retrace (60 per second).
void wait_retrace();

// The DOS console: a queue of bytes in which an extended key is a 0 followed by its scan code.
// `console_look` is the program looking for a key: the next key of the script arrives here (one
// per look), window events are pumped; it answers whether a byte waits. `console_waiting`
// answers the same without letting a scripted key in (type-ahead checks). `console_read` is one
// raw read: it waits, looking, until a byte is there.
// `console_wait` blocks until `console_look` would answer true: it sleeps in the window's event
// wait, or until the script's next key is due (a headless run moves its clock there at once).
// When a headless run's key script is used up it ends the program: with code 0, or, when a
// script-end hook is set, with what the hook answers (0 for true, 1 for false).
bool console_look();
bool console_waiting();
void console_wait();
int console_read();
// Puts bytes into the console as if typed (used by the window's keyboard and by tests).
void console_push(int byte);
// Closing the window: the operator's way out, as Alt-X is. It is typed as Alt-X and also kept
// until the program takes it, so that a close that came while the editor or a dialog read the
// keys is not lost. `take_close_request` answers whether one is kept, and forgets it.
void request_close();
bool take_close_request();

// One beep: a short square-wave tone, queued so the program does not wait for it. Counted.
void speaker_beep();
int beep_count();

// Shows the screen now if it changed since it was last shown (never waits for the refresh).
void present();
// Called with the clock each time `present` finds the screen or the palette changed, after
// the display has shown the frame (nullptr: nothing); the frame is `screen` with `palette`
// (platform/video.h). Gives the one before, which a hook calls in turn while it is set, so
// that a recording keeps every frame whoever else watches.
using PresentHook = void (*)(std::uint32_t clock_ms);
PresentHook set_present_hook(PresentHook hook);

// Called once, at the first wait for a key after the key script is used up (in a window the
// operator then takes over; headless the run ends with code 0 when it answers true, else 1).
// nullptr: nothing, and a headless run says on the error stream that its script is used up.
// Gives the one before.
using ScriptEndHook = bool (*)();
ScriptEndHook set_script_end_hook(ScriptEndHook hook);

}  // namespace platform
