#pragma once
// The program's entry, its outermost loop and the state that lives for the whole run.
#include <cstdint>

#include "gfx/kit.h"

extern char tek_file[14];     // current file name, at most 13 characters
extern std::uint8_t ComPort;  // 1 or 2
extern BlockPtr blkcur;       // save-under of the cursor cell, 85 bytes

// The editor program: start-up, the main key loop, the end. Returns the exit code.
int tablo_main(int argc, char** argv);
void put_tek_file();
void modem();

// Puts every global of the program back to its value at start-up (between tests).
void reset_program_state();
