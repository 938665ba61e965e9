#pragma once
// Layer simulator/: the imitated board and its effects.
// The effects of the board. Those with a screen group take `poz`, the index of their effect code
// in `text_buf`, and show the 12 bytes after it; the others work on the picture already shown.
#include "gfx/kit.h"
#include "simulator/board.h"
#include "ui/places.h"

// The board rectangle, margin column included, as the effects scroll it.
inline constexpr int kLeft = kBoard.x, kTop = kBoard.y, kRight = kBoard.x2(), kBottom = kBoard.y2();

void mode0();          // clear the board
void mode1(int poz);   // opening from the centre
void mode2();          // closing to the centre
void mode3(int poz);   // characters down, from the right
void mode4(int poz);   // characters up, from the left
void mode5(int poz);   // vertical rotation
void mode6(int poz);   // characters up, from the right
void mode7(int poz);   // surfacing line
void mode8(int poz);   // characters down, from the left
void mode9(int poz);   // falling line
void mode10(int poz);  // flicker
void mode11(int poz);  // typewriter
void mode12();         // erasing one by one
void mode13(int poz);  // fast fill
void mode14();         // fast fly-out to the left
void mode15(int poz);  // instant line
void mode17(int poz);  // arc down
void mode18(int poz);  // bubble down
void mode19(int poz);  // arc up
void mode20(int poz);  // bubble up
void mode21(int poz);  // scissors
void mode22(int poz);  // curtain
void mode23(int poz);  // random dots
void mode24(int poz);  // horizontal rotation

// The two pictures flicker switches between (the old one, the new one); held only while it runs.
inline BlockPtr& blkdata = simulator_state.blkdata;
inline BlockPtr& blkdata1 = simulator_state.blkdata1;
