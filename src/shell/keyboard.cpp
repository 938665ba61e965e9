#include "shell/keyboard.h"

#include "platform/platform.h"

PaletteData tmp_pal;

namespace {

// Steps 2 to 4 of taking a key: one code (a 0 announces an extended key), then whatever was
// typed ahead of it is thrown away.
int take_key() {
  int code = platform::console_read();
  if (code == 0) code = 256 + platform::console_read();
  while (platform::console_waiting()) platform::console_read();
  return code;
}

}  // namespace

int wait_key() {
  while (!platform::console_look()) platform::console_wait();
  return take_key();
}

int inkey() {
  if (!platform::console_look()) return 0;
  return take_key();
}

void beep() { platform::speaker_beep(); }

void fade_to_black() {
  sdelay(1);
  palget(&tmp_pal, 0, 255);
  palioauto(&tmp_pal, 0, 255, -5);
}

void fade_to_white() {
  sdelay(1);
  palioauto(&tmp_pal, 0, 255, 5);
}
