#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// The access code that saving a message file and loading the board ask for.
#include <cstdint>
#include <string_view>

// Whether `code` can be the access code: exactly four decimal digits.
bool access_code_valid(std::string_view code);

// Asks for the access code in a box titled for saving a file (`rez` 0) or for loading the board
// (any other `rez`). 0 when the four digits typed are the code; 1 when they are not (after the
// refusal has been read) or when the operator gave up with Esc.
std::uint8_t parol(std::uint8_t rez);
