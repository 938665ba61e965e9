#include "ui/keyboard.h"

#include "platform/platform.h"

// The old codes, checked once against the scan codes they are made of.
static_assert(key::AltX == 301 && key::F1 == 315 && key::F10 == 324 && key::Home == 327 &&
              key::Del == 339 && key::CtrlF7 == 356 && key::CtrlF9 == 358);

namespace {

// Steps 2 to 4 of taking a key: one code (a 0 announces an extended key), then whatever was
// typed ahead of it is thrown away.
int take_key() {
  int code = platform::console_read();
  if (code == 0) code = key::extended(platform::console_read());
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
