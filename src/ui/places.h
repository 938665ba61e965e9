#pragma once
// Layer ui/: what every screen of the program uses.
// The places of the main screen, defined once: the board, the text view and its frames, the
// effect-name strip and the buttons. Every screen of the program draws at these.
#include <cstdint>

// A place: its top left and its extent; its right and bottom edges are x + w and y + h, both
// included, as the kit's rectangles include both corners.
struct box {
  std::int16_t x, y, w, h;
  constexpr int x2() const { return x + w; }
  constexpr int y2() const { return y + h; }
};

// The numbered places of the main screen: 1 the board, 2.. the buttons.
enum Place {
  kBoardPlace = 1,
  kFontButton,     // "Шрифт"
  kStartButton,    // "Пуск"
  kStopButton,     // "Стоп", over "Пуск"
  kFileButton,     // F1
  kEditButton,     // F2
  kSendButton,     // F3
  kModemButton,    // F4
  kExitButton,     // Alt-X
  kModeButton,     // Ins: "Замена" / "Вставка"
  kCharsButton,    // F7: "Знак"
  kEffectsButton,  // F8: "Режим"
  kComButton,      // F10: "Com1" / "Com2"
};
inline constexpr box boxes[14] = {
    {0, 0, 0, 0},       {152, 409, 288, 23}, {92, 457, 56, 16},  {84, 409, 48, 16},
    {84, 409, 48, 16},  {575, 40, 56, 16},   {575, 70, 56, 16},  {575, 100, 56, 16},
    {575, 130, 56, 16}, {575, 190, 56, 16},  {248, 457, 64, 16}, {354, 457, 40, 16},
    {429, 457, 48, 16}, {583, 457, 40, 16},
};

// The imitated board, its margin column included: 96 x 8 LEDs of 3 x 3 pixels from its top left.
inline constexpr box kBoard = boxes[kBoardPlace];
// The text view's grey area, and the two frames the editor draws around it.
inline constexpr box kTextView = {45, 45, 415, 315};
inline constexpr box kEditFrame = {43, 43, 419, 319};
inline constexpr box kEditFrameOuter = {41, 41, 423, 323};
// The strip under the view that names the effect under the cursor.
inline constexpr box kEffectStrip = {145, 370, 216, 16};
