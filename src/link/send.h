#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// The exchange with the board as the operator meets it: the access code, the wait box while
// the bytes move, and the box that tells how it ended.
#include <cstdint>

// F3: after the access code, the message goes to the board.
void send();
// The file menu's "Читать из табло": the board's message replaces the one in the buffer. 1 when
// the board did not answer in time (the menu stays open), 0 otherwise.
int load_tablo();

// The wait box: `luma` 0 opens it, any other value closes it.
void waite_con(std::uint8_t luma);
// The link error: `luma` 0 no answer from the board, 1 a wrong answer.
void err_connect(std::uint8_t luma);
// The successful end: `rez` 0 after a download, any other value after an upload.
void end_load_tablo(std::uint8_t rez);

// The link's state back to its value at start-up: no line open, the settings' defaults, the
// wait box.
void reset_link();
