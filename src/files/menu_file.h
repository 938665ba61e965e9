#pragma once
// Layer files/: message files and the file menu.
// The file menu that F1 opens on the main screen.

// Six items: a new message, open, insert, save, save under a new name, read the board's
// message. The caller redraws the free-byte counter afterwards.
void menu_file();
