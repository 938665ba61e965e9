#pragma once
// Layer ui/: what every screen of the program uses.
// The one message box of the program: a notice of a few lines over "Нажмите любую клавишу" in a
// pop-up box, waiting for any key. Each notice brings its look and its beeps.
#include <initializer_list>

#include "ui/places.h"

// How a notice looks and sounds.
struct Notice {
  box place;         // the pop-up box's rectangle: x, y and the extents dlx, dly
  int ink, paper;    // the texts' colour and the box's fill
  int frame;         // the frame, 2 pixels in from the edge
  bool inner_frame;  // a second frame in `frame`'s colour, 3 pixels in
  int beeps_before;  // beeps once the texts stand, before the wait
  bool beep_after;   // one beep once the key is read
  // The last line, when it is not "      Нажмите любую клавишу".
  const char* closing = nullptr;
};

// Shows `lines` one under the other (rows 10 pixels apart, from 7 below the box's top and 6 in
// from its left; an empty line leaves its row free), the closing line in the next row, runs
// `after_texts` (when given), beeps, waits for any key with one raw read, beeps and puts the screen
// back. Without memory for the box only the pop-up's own beep sounds.
void message_box(const Notice& notice, std::initializer_list<const char*> lines,
                 void (*after_texts)() = nullptr);
