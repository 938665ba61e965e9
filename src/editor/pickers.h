#pragma once
// Layer editor/: the text view and the editing loop (F2), with its blocks, lists and play (F5).
// The two lists that put a chosen byte at the cursor: the effect list (F8) and the character
// list (F7). Both stay open after a choice and close with Esc.
// F8: the effect list; Enter puts the chosen effect code at the cursor.
void menu_rez();
// F7: the character list of the font in force; Enter puts the chosen character at the cursor.
void show_font();
