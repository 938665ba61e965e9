#pragma once
// Layer files/: message files and the file menu.
// Message files (*.$$$): the buffer's bytes, no header; and the name of the current one.
#include <string>

extern char tek_file[14];  // current file name, at most 13 characters

// Reads a message file into the buffer: 0 when read, 1 when it cannot be opened or is too large.
int load_file(const char* buff);
// Makes `name` the current file name, cut to 13 characters.
void set_tek_file(const std::string& name);
// Shows the current file name at the top of the main screen.
void put_tek_file();

// The current file back to "noname", as at start-up.
void reset_files();
