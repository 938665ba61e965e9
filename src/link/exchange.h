#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// The exchange with the board, byte by byte: the command, the board's reply, then the message
// ended by a zero byte. The same for the editor and for scripts; what the operator sees of it
// is the caller's.
#include <cstdint>
#include <vector>

extern std::uint8_t ch_com;  // the byte last received from or sent to the board

// How an exchange ended.
enum class Outcome {
  done,
  no_answer,     // the device could not be used, or the board was silent for 3 s
  wrong_answer,  // the reply was not 0xCC 0xCC 0x55, or the message was longer than a message
};

// Called with the count of message bytes moved so far (nullptr: nothing).
using Progress = void (*)(int bytes);

// The upload on the port of `ComPort`: the bytes of `message` up to and including the first
// zero among its `size` bytes (the whole of them when there is none).
Outcome upload(const std::uint8_t* message, int size, Progress progress);
// The download on the port of `ComPort`: the message bytes that came before the zero byte. When
// the outcome is not `done`, `message` is left empty.
Outcome download(std::vector<std::uint8_t>& message, Progress progress);
