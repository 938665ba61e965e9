#pragma once
// Layer message/: the message buffer and the meaning of its bytes.
// The message buffer: the one copy of the message that the whole program works on, its indices
// and the meaning of every byte in it.
#include <cstdint>

inline constexpr int kBufferSize = 6000;  // bytes of text_buf
inline constexpr int kCapacity = 5900;    // bytes a message holds at most
inline constexpr int kGroupLength = 12;   // characters of a screen group: one board screen

// The message layer's state, all of it; `reset_message_buffer` assigns a fresh one.
struct MessageState {
  std::uint8_t text_buf[kBufferSize] = {};
  std::int16_t xvost = 0;     // tail: the last byte outside the editor, the end slot inside it
  std::int16_t golova = 0;    // first byte shown in the text view, a multiple of 50
  std::int16_t adr_text = 0;  // cursor
  std::int16_t curx = 50, cury = 50;  // pixel position of the cursor cell
  std::uint8_t vstavka = 0;           // 1 insert, 0 replace
  std::uint8_t yes_edit = 0;          // changed since loaded, saved or made new
  std::uint8_t new_file = 0;          // loaded from a file
  std::uint8_t MarkBlock = 0;
  std::int16_t BegBlock = 0, EndBlock = 0;
};
extern MessageState message_state;

// The program's names for them.
inline std::uint8_t (&text_buf)[kBufferSize] = message_state.text_buf;
inline std::int16_t& xvost = message_state.xvost;
inline std::int16_t& golova = message_state.golova;
inline std::int16_t& adr_text = message_state.adr_text;
inline std::int16_t& curx = message_state.curx;
inline std::int16_t& cury = message_state.cury;
inline std::uint8_t& vstavka = message_state.vstavka;
inline std::uint8_t& yes_edit = message_state.yes_edit;
inline std::uint8_t& new_file = message_state.new_file;
inline std::uint8_t& MarkBlock = message_state.MarkBlock;
inline std::int16_t& BegBlock = message_state.BegBlock;
inline std::int16_t& EndBlock = message_state.EndBlock;

// One row of the effect list: the code and its name in code page 866.
struct box_text {
  std::uint8_t kod;
  char k[26];
};
inline constexpr int max_box_text = 24;  // index of the last row
extern const box_text rezim[max_box_text + 1];

// Byte codes.
inline constexpr std::uint8_t kEnd = 0;
inline constexpr std::uint8_t kFontCode0 = 17;  // 17..20 select fonts 0..3
inline constexpr std::uint8_t kFirstChar = 32;

constexpr bool is_font_code(int b) { return b >= 17 && b <= 20; }
// Whether the effect code takes the 12 bytes after it as its screen group.
bool takes_group(int code);
// The row of `rezim` for an effect code, or -1 (codes 4, 6, 17..20 and characters have none).
int rezim_row(int code);
// The font in force at index `pos`: the one chosen by the last font code before it, else 0.
int font_at(int pos);
// The same search starting at `pos` itself (the view looks at its first cell this way).
int font_from(int pos);

// The shared operations, done exactly so that the forms of the buffer hold.
void insert_byte(int p, std::uint8_t b);                   // one byte at p, xvost + 1
void insert_bytes(int p, const std::uint8_t* src, int n);  // n bytes at p, zero after xvost
void delete_byte(int p);                                   // the byte at p, zero at the old xvost
void replace_byte(int p, std::uint8_t b);                  // the byte at p becomes b
// Form 1: the empty message; the cursor to the start.
void make_message_empty();
// The message becomes the `n` bytes at `bytes` (none of them zero, at most kCapacity), as a
// loaded file makes it: `xvost` on the last byte, a zero after it, the view and the cursor at
// the start.
void replace_message(const std::uint8_t* bytes, int n);

// The editing form: the message is followed by its end slot, a space that is not part of it,
// and zeros after that. An empty message opens as an empty text, with the end slot at index 0.
inline constexpr std::uint8_t kEndSlot = ' ';
// A screen group that runs past the end takes the end slot and the zero bytes after it: they
// must all lie inside the buffer, also for a full message.
inline constexpr int kTailZeros = 17;
static_assert(kCapacity + kTailZeros < kBufferSize);
// Gives the message its end slot: `xvost` comes to the slot.
void open_for_editing();
// The end slot becomes the terminating zero again: `xvost` back to the last byte.
void close_after_editing();
// Zeroes every byte after index `last` (the end of the message or the end slot).
void clear_after(int last);

// The buffer's state back to its value at start-up: the empty message.
void reset_message_buffer();
