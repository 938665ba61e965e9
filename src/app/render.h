#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl render`: plays a message file as F5 in the editor plays it, in virtual time, and
// keeps every picture the board shows at a wait, with the moment it appeared.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/places.h"

namespace render {

// The board rectangle, margin column included.
inline constexpr int kX = kBoard.x, kY = kBoard.y;
inline constexpr int kWidth = kBoard.w + 1, kHeight = kBoard.h + 1;

struct Frame {
  std::vector<std::uint8_t> pixels;  // kWidth x kHeight palette indices, row by row
  std::uint32_t at_ms = 0;           // from the start of the play
};

struct Play {
  std::vector<Frame> frames;  // a frame equal to the one before it is left out
  std::uint32_t total_ms = 0;
};

// A headless run of the program to play messages in, for as long as it lives: the platform
// started, the program's state fresh, the fonts read, the screen mode set.
struct PlayStage {
  PlayStage();
  ~PlayStage();
  PlayStage(const PlayStage&) = delete;
  PlayStage& operator=(const PlayStage&) = delete;
};

// Loads a message file and gives it the form the editor plays it in (end slot, zeros after).
// False when it cannot be loaded; needs a PlayStage.
bool load_for_play(const std::string& path);

// Plays the message now in the buffer (in its editing form) from the cursor at `from`, on a
// dark board. Needs a PlayStage.
Play play_from(int from);

// The command: `render FILE [--text] [--from=N] [--gif=OUT.gif] [--look=leds] [--frames=DIR]
// [--scale=S]`. Prints what went wrong on stderr and returns kDone, kFailed or, for a text that
// is no message, plain_text::kNotAMessage; throws UsageError for a bad command line (also --from
// past the end slot).
int command(const std::vector<std::string>& args);

}  // namespace render
