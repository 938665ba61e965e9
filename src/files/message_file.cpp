#include "files/message_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/parol.h"
#include "message/message_buffer.h"
#include "platform/files.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/popup.h"

char tek_file[14] = "noname";

namespace {

std::string load_error;  // why the last load failed

constexpr int kNameLength = 8;  // characters of a name before its type

// The notices of message files: yellow on red, one beep once read; a failed save first beeps
// twice, since it comes unasked.
constexpr Notice kFileNotice = {{160, 100, 280, 30}, 14, 4, 14, false, 0, true};
constexpr Notice kNotSavedNotice = {{160, 100, 280, 30}, 14, 4, 14, false, 2, true};

void too_large_box() { message_box(kFileNotice, {"Извините, но файл слишком большой!"_cp}); }

// What the operator is told when a file could not be written; the reason goes to the error
// stream.
void not_saved_box(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "tablo: %s was not saved: %s\n", name.c_str(), reason.c_str());
  message_box(kNotSavedNotice, {"  Ошибка! Файл не сохранен !"_cp});
}

// A character a DOS file name could hold: no control character or space, none of the
// characters DOS refused, no dot (the type is added), nothing that leads out of the directory.
bool name_character(int c) {
  if (c <= 32 || c == 127 || c > 255) return false;
  for (const char* p = "\"*+,./:;<=>?[\\]|"; *p; ++p)
    if (c == *p) return false;
  return true;
}

void draw_name(const std::string& name) { drwstring(1, 0, 10, (name + "_").c_str(), 294, 157); }

// The name field of the save pop-up: typed until Enter, never more than 8 characters.
std::string ask_name() {
  std::string name(tek_file);
  name = name.substr(0, name.find('.')).substr(0, kNameLength);
  draw_name(name);
  for (;;) {
    const int k = wait_key();
    if (k == key::Enter) return name;
    if (k == key::Backspace) {
      if (name.empty()) continue;
      name.pop_back();
      drwstring(1, 0, 10, "         ", 294, 157);
      draw_name(name);
    } else if (name.size() < kNameLength && name_character(k)) {
      name.push_back(static_cast<char>(k));
      draw_name(name);
    }
  }
}

}  // namespace

void set_tek_file(const std::string& name) {
  std::snprintf(tek_file, sizeof tek_file, "%s", cp866::from_utf8(name).c_str());
}

void put_tek_file() {
  InterfaceFont font;
  drwstring(1, 14, 8, "Текущий файл:               "_cp, 10, 10);
  drwstring(1, 14, 8, tek_file, 129, 10);
}

const std::string& load_file_error() { return load_error; }

MessageRead read_message(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // Only a plain file is a message; a directory or a device would read as garbage or block.
  load_error = platform::plain_file_problem(path);
  if (!load_error.empty()) return MessageRead::unreadable;
  std::FILE* ft = std::fopen(path.c_str(), "rb");
  if (!ft) {
    load_error = std::strerror(errno);
    return MessageRead::unreadable;
  }
  std::fseek(ft, 0, SEEK_END);
  const long size = std::ftell(ft);
  std::fseek(ft, 0, SEEK_SET);
  if (size < 0 || size > kCapacity) {
    load_error = "too large for a message (" + std::to_string(size) + " bytes, at most " +
                 std::to_string(kCapacity) + ")";
    std::fclose(ft);
    return MessageRead::too_large;
  }
  // Zero bytes carry nothing in a message file; the count is capped too, should the file
  // grow while it is read.
  for (int c; static_cast<int>(bytes.size()) < kCapacity && (c = std::fgetc(ft)) != EOF;)
    if (c != 0) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(ft);
  return MessageRead::ok;
}

int load_file(const char* buff) {
  std::vector<std::uint8_t> bytes;
  switch (read_message(buff, bytes)) {
    case MessageRead::unreadable: return 1;
    case MessageRead::too_large: too_large_box(); return 1;
    case MessageRead::ok: break;
  }
  replace_message(bytes.data(), static_cast<int>(bytes.size()));
  yes_edit = 0;
  return 0;
}

int save_file() {
  PopupBox box;
  if (!popup_open(box, 200, 150, 168, 42, 10, 9)) return 1;
  drwstring(1, 0, 10, "Имя файла: "_cp, 206, 157);
  drwstring(1, 0, 10, "Тип файла: .$$$"_cp, 206, 175);
  const std::string name = ask_name() + kFileType;
  std::snprintf(tek_file, sizeof tek_file, "%s", name.c_str());
  popup_close(box);

  // The whole message from index 0 to xvost; nothing for the empty message of a file of zeros.
  const std::vector<std::uint8_t> bytes(text_buf, text_buf + (xvost < 0 ? 0 : xvost + 1));
  const std::string reason = platform::write_file(cp866::to_utf8(tek_file), bytes);
  put_tek_file();
  if (!reason.empty()) {
    not_saved_box(cp866::to_utf8(tek_file), reason);
    return 1;
  }
  yes_edit = 0;
  golova = 0;
  adr_text = 0;
  curx = 50;
  cury = 50;
  return 0;
}

int no_save_file() {
  PopupBox box;
  if (!popup_open(box, 250, 100, 216, 42, 1, 15)) return 1;
  drwstring(1, 15, 1, "Текущий файл был изменен !"_cp, 256, 107);
  drwstring(1, 15, 1, "      Сохранить ?"_cp, 256, 117);
  bool yes = true;
  auto draw_choice = [&yes] {
    drwstring(1, 15, yes ? 4 : 1, "Да"_cp, 312, 127);
    drwstring(1, 15, yes ? 1 : 4, "Нет"_cp, 352, 127);
  };
  draw_choice();
  for (int k; (k = wait_key()) != key::Enter;) {
    if ((k == key::Left && !yes) || (k == key::Right && yes)) {
      yes = !yes;
      draw_choice();
    }
  }
  int kept = 0;
  yes_edit = 0;
  if (yes) {
    if (parol(0) == 0 && save_file() != 0) {
      // Nothing was written: the message stays, and stays counted as changed.
      yes_edit = 1;
      kept = 1;
    }
    beep();
  }
  popup_close(box);
  return kept;
}

void reset_files() {
  set_tek_file("noname");
  load_error.clear();
}
