#pragma once
// Layer editor/: the text view and the editing loop (F2), with its blocks, lists and play (F5).
// Marked blocks: marking with Ctrl-F7, deleting (Ctrl-D) and copying to the cursor (Ctrl-F8).
// The block's status texts are centred on the board's place.

// Marks a block that starts at the cursor; Right and Left move its end. Returns with
// `MarkBlock` 1 (marked with Ctrl-F7) or 0 (given up with Esc). Removes the cursor.
void WorkBlock();
// Removes `EndBlock` - `BegBlock` bytes from `BegBlock` on; the byte at `EndBlock` stays.
void BlockDel();
// Inserts a copy of `BegBlock`..`EndBlock` at the cursor, or refuses with a message box when
// the message would reach its capacity.
void BlockCopy();

// Clears the block status text.
void clear_block_text();
// Keeps a marked block inside the message: its end is cut back to the end slot, and a block with
// no byte of the message left is unmarked (the status text then goes too). Returns whether it
// was unmarked.
bool clip_block();
