#pragma once
// The editor's command loop, entered with F2 from the main key loop.
void edit();

// The message box shown when the message already holds as many bytes as it can.
void memory_full_box();
// Whether a byte put at the cursor would have to lengthen a full message: in insert mode, and on
// the end slot, where every byte lengthens the message.
bool message_full(bool inserting);
