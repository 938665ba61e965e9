// Plays the message on the imitated board from the cursor, one element at a time: characters
// run in from the right, font codes switch the font, effect codes run their effects.
#include "simulator/imitat.h"

#include <algorithm>
#include <cstdint>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "simulator/board.h"
#include "simulator/effects.h"
#include "ui/buttons.h"
#include "ui/keyboard.h"
#include "ui/places.h"

namespace {

// One character enters at the right edge, one LED column per step, and pushes the board left.
void run_character(std::uint8_t b) {
  get_simbol(b);
  for (int i = 0; i < 8; ++i) {
    scrolllt(kBoard.x, kBoard.y, kBoard.x2(), kBoard.y2(), 3, 0);
    for (int j = 0; j < 8; ++j) {
      const int colp = get_pixel(i, j);
      put_pixel(1, colp, 95, j);
    }
    platform::delay(20);
  }
}

// Effects that show the 12 bytes after their code.
void (*group_effect(std::uint8_t b))(int) {
  switch (b) {
    case 2: return mode1;
    case 5: return mode24;
    case 8: return mode3;
    case 9: return mode4;
    case 10: return mode5;
    case 11: return mode6;
    case 12: return mode7;
    case 13: return mode8;
    case 14: return mode9;
    case 15: return mode10;
    case 16: return mode11;
    case 22: return mode13;
    case 24: return mode15;
    case 25: return mode18;
    case 26: return mode17;
    case 27: return mode20;
    case 28: return mode19;
    case 29: return mode21;
    case 30: return mode22;
    case 31: return mode23;
    default: return nullptr;
  }
}

void pause_half_second() { platform::delay(500); }

// Effects without a group work on what the board shows; the pause leaves it as it is.
void (*plain_effect(std::uint8_t b))() {
  switch (b) {
    case 1: return mode0;
    case 3: return mode2;
    case 7: return pause_half_second;
    case 21: return mode12;
    case 23: return mode14;
    default: return nullptr;
  }
}

// The cursor steps back onto the last byte played, but never before the start of the buffer.
void step_back(const PlayHost& host) {
  if (adr_text > 0) host.kor_adr(-1);
}

void stop_play(const PlayHost& host) {
  show_but(4, 1);
  beep();
  show_but(3, 0);
  // Keys typed meanwhile are thrown away; keys not yet typed are left alone.
  while (platform::console_waiting()) platform::console_read();
  mode0();
  step_back(host);
  host.set_cursor();
}

void end_play(const PlayHost& host) {
  mode0();
  step_back(host);
  {
    InterfaceFont font;
    draw_place_button(kStartButton, "Пуск"_cp, 0);
    beep();
  }
  host.set_cursor();
}

}  // namespace

void imitat(const PlayHost& host) {
  // The play keeps its length on a busy machine: drawing comes out of the waits.
  const platform::Schedule schedule;
  host.clr_cursor();
  // The play reaches no further than the end slot (outside the editor: the last byte), so a
  // screen group that runs past the end of the message cannot carry it beyond. An empty
  // message, whose end slot is at index 0, has nothing to play: the play ends at once.
  const int last = xvost == 0 ? -1 : std::min<int>(xvost, kBufferSize - 1);
  while (adr_text >= 0 && adr_text <= last && text_buf[adr_text] != 0) {
    if (inkey() == key::F5) {
      stop_play(host);
      return;
    }
    host.set_cursor();
    const std::uint8_t b = text_buf[adr_text];
    if (auto effect = group_effect(b)) {
      effect(adr_text);
      host.clr_cursor();
      if (adr_text + 13 <= last + 1) {
        host.kor_adr(12);
        host.kor_adr(1);
      } else {
        while (adr_text <= last) host.kor_adr(1);
      }
    } else if (auto plain = plain_effect(b)) {
      plain();
      host.clr_cursor();
      host.kor_adr(1);
    } else if (is_font_code(b)) {
      tek_font = static_cast<std::uint8_t>(b - kFontCode0);
      host.clr_cursor();
      host.put_font();
      host.kor_adr(1);
    } else {
      run_character(b);
      host.clr_cursor();
      host.kor_adr(1);
    }
  }
  end_play(host);
}
