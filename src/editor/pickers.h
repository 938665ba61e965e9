#pragma once
// The two lists that put a chosen byte at the cursor: the effect list (F8) and the character
// list (F7). Both stay open after a choice and close with Esc.
void menu_rez();
void show_font();
