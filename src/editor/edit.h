#pragma once
// Layer editor/: the text view and the editing loop (F2), with its blocks, lists and play (F5).
// The editor's command loop, entered with F2 from the main key loop, and what its parts share.
#include "ui/message_box.h"

// The editor's warnings: a black, double-framed box over the text view, two beeps before the
// wait and one after.
inline constexpr Notice kEditorWarning = {{120, 150, 280, 30}, 15, 0, 15, true, 2, true};

// F2: edits the message until Esc.
void edit();
// The double frame around the text view: light green while the editor works, grey after.
void draw_edit_frame(int colour);

// The message box shown when the message already holds as many bytes as it can.
void memory_full_box();
// Whether a byte put at the cursor would have to lengthen a full message: in insert mode, and on
// the end slot, where every byte lengthens the message.
bool message_full(bool inserting);
