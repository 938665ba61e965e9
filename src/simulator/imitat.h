#pragma once
// Layer simulator/: the imitated board and its effects.
// The play: the message played on the imitated board from the cursor, as F5 in the editor plays
// it.

// What the play asks of the screen it plays on: the editor's text view follows the play with its
// cursor and its font indicator. The play calls nothing above its own layer but these.
struct PlayHost {
  void (*set_cursor)();      // shows the cursor on the byte at `adr_text`
  void (*clr_cursor)();      // takes the cursor away
  void (*kor_adr)(int kor);  // moves the cursor `kor` bytes on, scrolling the view as needed
  void (*put_font)();        // shows `tek_font` on the font indicator
};

// Plays the message from `adr_text` up to the end slot or a zero byte; F5 stops it between two
// elements ("Стоп"). Leaves the cursor on the last byte played and the board dark.
void imitat(const PlayHost& host);
