#include "files/message_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "editor/message_buffer.h"
#include "platform/cp866.h"
#include "shell/keyboard.h"
#include "shell/popup.h"

namespace {

void too_large_box() {
  PopupBox box;
  if (!popup_open(box, 160, 100, 280, 30, 4, 14)) return;
  drwstring(1, 14, 4, "Извините, но файл слишком большой!"_cp, 166, 107);
  drwstring(1, 14, 4, "      Нажмите любую клавишу"_cp, 166, 117);
  popup_read_any();
  beep();
  popup_close(box);
}

}  // namespace

int load_file(const char* buff) {
  // Only a plain file is a message; a directory or a device would read as garbage or block.
  struct stat st {};
  if (stat(buff, &st) != 0 || !S_ISREG(st.st_mode)) return 1;
  std::FILE* ft = std::fopen(buff, "rb");
  if (!ft) return 1;
  std::fseek(ft, 0, SEEK_END);
  const long size = std::ftell(ft);
  std::fseek(ft, 0, SEEK_SET);
  if (size < 0 || size > kCapacity) {
    too_large_box();
    std::fclose(ft);
    return 1;
  }
  // Zero bytes carry nothing in a message file; the count is capped too, should the file
  // grow while it is read.
  int k = 0;
  for (int c; k < kCapacity && (c = std::fgetc(ft)) != EOF;)
    if (c != 0) text_buf[k++] = static_cast<std::uint8_t>(c);
  std::fclose(ft);
  text_buf[k] = 0;
  clear_after(k);
  yes_edit = 0;
  golova = 0;
  adr_text = 0;
  curx = 50;
  cury = 50;
  xvost = static_cast<std::int16_t>(k - 1);
  return 0;
}
