#include "app/board_show.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/command_line.h"
#include "app/led_look.h"
#include "app/options.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "simulator/imitat.h"
#include "ui/keyboard.h"
#include "ui/places.h"

namespace board {

namespace {

// What the line's thread hands to the window's.
std::mutex arrived_lock;
std::vector<std::uint8_t> arrived;  // the last message uploaded, under arrived_lock
std::atomic<bool> fresh{false};     // `arrived` has not been played yet
std::atomic<bool> ended{false};     // the board was told to stop

bool closed = false;    // the window's close button (Alt-X) was pressed
bool stopping = false;  // the play has been asked to stop

// Whether the play should make way: a new message, the end of the board, the window closed
// (also while the play itself took the keys) or Alt-X.
bool stop_wanted() {
  for (int k; (k = inkey()) != 0;)
    if (k == key::AltX) closed = true;
  if (platform::take_close_request()) closed = true;
  return fresh || ended || closed;
}

// Between two steps of the play: a play that should make way is stopped as F5 stops it.
void look() {
  if (stopping || !stop_wanted()) return;
  stopping = true;
  platform::console_push(0);  // an extended key: a zero, then its scan code
  platform::console_push(key::F5 - key::extended(0));
}

// A lit LED on the editor's board.
constexpr int kLitLed = 12;

void paint_leds(const std::uint8_t* board, int w, int h, int scale,
                const platform::PaletteData& colours, std::vector<std::uint8_t>& out,
                platform::PaletteData& out_colours) {
  out = led_look::draw(board, w, h, scale);
  out_colours = led_look::palette(colours.c[kLitLed]);
}

const PlayHost kShowHost = {
    [] { kViewFollowsPlay.set_cursor(); },
    [] {
      kViewFollowsPlay.clr_cursor();
      look();
    },
    [](int kor) { kViewFollowsPlay.kor_adr(kor); },
    [] { kViewFollowsPlay.put_font(); },
};

void play(const std::vector<std::uint8_t>& message) {
  replace_message(message.data(), static_cast<int>(message.size()));
  open_for_editing();
  set_font(0);
  if (message.empty()) {
    while (!stop_wanted()) platform::delay(100);
    return;
  }
  stopping = false;
  imitat(kShowHost);
}

}  // namespace

int show(VirtualBoard& board, platform::BoardPort& port, const std::vector<std::uint8_t>& message) {
  board.on_message = [](const std::vector<std::uint8_t>& m) {
    const std::lock_guard<std::mutex> hold(arrived_lock);
    arrived = m;
    fresh = true;
  };
  platform::Options options = parse_options({}).platform;
  options.realtime = true;  // the play keeps the board's own pace, also without a window
  // The window holds the imitated board alone, its LEDs drawn as a real board's at the window's
  // scale; the play still runs on the editor's screen, whose other places are not shown.
  options.view = {kBoard.x, kBoard.y, kBoard.w + 1, kBoard.h + 1};
  options.painter = paint_leds;
  options.title = "ТАБЛО: virtual board " + port.name();
  platform::start(options);
  struct StopAtEnd {
    ~StopAtEnd() { platform::stop(); }
  } stop_at_end;
  reset_program_state();
  if (whichvga() == 0) {
    std::fputs("tabloctl board: --show needs a display (set DISPLAY)\n", stderr);
    return kFailed;
  }
  read_fonts();
  res640();
  tek_font = 0;
  load_font();

  std::thread line([&] {
    board.run();
    ended = true;
  });
  std::vector<std::uint8_t> playing = message;
  while (!ended && !closed) {
    if (fresh) {
      const std::lock_guard<std::mutex> hold(arrived_lock);
      playing = arrived;
      fresh = false;
    }
    play(playing);
  }
  port.wake();
  line.join();
  return kDone;
}

}  // namespace board
