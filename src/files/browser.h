#pragma once
// Layer files/: message files and the file menu.
// Opening a message file from the list of the working directory.

// Lists the message files; Enter loads the chosen one as the current message. 0 when a file was
// loaded (the caller redraws the text view); 1 when there were none or the operator left with
// Esc.
int dir_file();
