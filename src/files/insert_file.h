#pragma once
// Layer files/: message files and the file menu.
// Inserting a message file into the message at the cursor, with a preview of the chosen file.

// The list of message files at the right and the preview field beside it; Enter inserts the
// chosen file at the cursor when it fits, Esc leaves. The caller redraws the text view.
void add_file();
