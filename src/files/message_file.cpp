#include "files/message_file.h"

#include <cstdio>
#include <string>

#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "ui/message_box.h"

char tek_file[14] = "noname";

namespace {

// The loader's notice: yellow on red, one beep once it is read.
constexpr Notice kFileNotice = {{160, 100, 280, 30}, 14, 4, 14, false, 0, true};

void too_large_box() { message_box(kFileNotice, {"Извините, но файл слишком большой!"_cp}); }

}  // namespace

void set_tek_file(const std::string& name) {
  // The name field holds 13 characters; a longer name is cut rather than overrun it.
  std::snprintf(tek_file, sizeof tek_file, "%s", name.c_str());
}

void put_tek_file() {
  InterfaceFont font;
  drwstring(1, 14, 8, "Текущий файл:               "_cp, 10, 10);
  drwstring(1, 14, 8, tek_file, 129, 10);
}

int load_file(const char* buff) {
  // Only a plain file is a message; a directory or a device would read as garbage or block.
  if (!platform::plain_file_size(buff)) return 1;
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

void reset_files() { set_tek_file("noname"); }
