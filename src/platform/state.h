#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// The platform's state for one run, shared by its parts. Not for the program's own code.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dos/key_script.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace platform::detail {

inline Options headless() {
  Options o;
  o.video = Video::headless;
  return o;
}

struct State {
  // What the program and its tests set up, kept from run to run until `reset` assigns a fresh
  // one.
  struct Kept {
    Machine machine;
    PresentHook present_hook = nullptr;
    ScriptEndHook script_end_hook = nullptr;
  };
  Kept kept;

  bool started = false;
  Options options = headless();
  Clock clock;  // virtual until a run says otherwise

  std::deque<std::uint8_t> console;
  std::vector<dos::ScriptKey> script;
  std::size_t next_key = 0;
  bool script_end_called = false;

  int beeps = 0;
  bool close_requested = false;

  // What the display (and the recording) showed last.
  bool shown_any = false;
  std::uint64_t shown_generation = 0;
  PaletteData shown_palette{};
};

State& state();

// The window back-end (window.cpp). Without an open window these do nothing.
bool window_open(const Options& options);
void window_close();
bool window_is_open();
// Handles the events that are there, never waits.
void window_pump();
// Sleeps until an event comes (handling it) or `timeout_ms` passes; a negative timeout waits
// for an event however long it takes.
void window_wait(int timeout_ms);
// Shows the screen through the palette; `changed` false redraws only when the window needs it.
void window_present(bool changed);

// The sound device (speaker.cpp), opened with the window.
void audio_open();
void audio_close();
void audio_beep();

}  // namespace platform::detail
