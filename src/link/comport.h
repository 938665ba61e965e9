#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// COMPORT: the serial port driver through which the program talks to the board. The port that
// `ComPort` selects is the device named for COM1 or COM2; every wait on it ends after 3 s.
#include <cstdint>

inline constexpr int kLineWaitMs = 3000;  // the bound of every wait on the line

extern std::uint8_t flag_t;  // 1: the last InPort or InPortW found no byte; 0: it took one

// Sets up the port selected by `ComPort`: its device is opened and set up at its first use and
// stays open (one that failed is opened again). 0 when it is ready; 1 when it cannot be opened
// or set up, with the reason and the device's name on the error stream.
std::uint8_t Init232();
// Sends `dano` as soon as the line takes it: 0 when sent; 1 when the line did not take it
// within 3 s or failed.
std::uint8_t OutPort(std::uint8_t dano);
// Takes a received byte if one is there (flag_t 0), else returns 0 with flag_t 1.
std::uint8_t InPort();
// Waits at most 3 s for a received byte: the byte with flag_t 0, or 0 with flag_t 1.
std::uint8_t InPortW();

// The driver's state back to its start: no port set up, flag_t 1.
void reset_comport();
