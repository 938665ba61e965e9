#include "files/message_file.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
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

std::string tek_name = "noname";  // the current file's name on disk
std::string load_error;           // why the last load failed

constexpr int kNameLength = 8;  // characters of a name before its type
// No message file comes near this; a larger file is not read at all.
constexpr std::size_t kMaxMessageFile = std::size_t{1} << 20;

// The notices of message files: yellow on red, one beep once read; a failed save first beeps
// twice, since it comes unasked.
constexpr Notice kFileNotice = {{160, 100, 280, 30}, 14, 4, 14, false, 0, true};
constexpr Notice kNotSavedNotice = {{160, 100, 280, 30}, 14, 4, 14, false, 2, true};

void too_large_box() { message_box(kFileNotice, {"Извините, но файл слишком большой!"_cp}); }

std::string too_large(std::uintmax_t size) {
  return "too large for a message (" + std::to_string(size) + " bytes, at most " +
         std::to_string(kCapacity) + ")";
}

// What the operator is told when a file could not be written; the reason goes to the error
// stream.
void not_saved_box(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "tablo: %s was not saved: %s\n", name.c_str(), reason.c_str());
  message_box(kNotSavedNotice, {"  Ошибка! Файл не сохранен !"_cp});
}

// A blue question in `box` with the choice of "Да" (chosen first) and "Нет": Left and Right
// choose, Enter answers. True for "Да"; nothing when the box cannot open. The box stays open
// for what the answer leads to; the caller closes it.
std::optional<bool> ask_yes_no(PopupBox& box, const char* line1, const char* line2) {
  if (!popup_open(box, 250, 100, 216, 42, 1, 15)) return std::nullopt;
  drwstring(1, 15, 1, line1, 256, 107);
  drwstring(1, 15, 1, line2, 256, 117);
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
  return yes;
}

// Whether the operator wants an existing file, not the current one, replaced by the save.
bool replace_asked() {
  PopupBox box;
  const bool yes =
      ask_yes_no(box, "Такой файл уже есть !"_cp, "      Заменить ?"_cp).value_or(false);
  popup_close(box);
  return yes;
}

// A character a DOS file name could hold: no control character or space, none of the
// characters DOS refused, no dot (the type is added), nothing that leads out of the directory.
bool name_character(int c) {
  if (c <= 32 || c == 127 || c > 255) return false;
  for (const char* p = "\"*+,./:;<=>?[\\]|"; *p; ++p)
    if (c == *p) return false;
  return true;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The name field of the save pop-up, in code page 866, never more than 8 characters.
class NameField {
 public:
  explicit NameField(std::string text) : text_(std::move(text)) { draw(); }

  // Takes keys until Enter. True when the field was left as it was offered.
  bool ask() {
    for (;;) {
      const int k = wait_key();
      if (k == key::Enter) return untouched_;
      if (k == key::Backspace) {
        if (text_.empty()) continue;
        text_.pop_back();
        drwstring(1, 0, 10, "         ", 294, 157);
      } else if (text_.size() < kNameLength && name_character(k)) {
        text_.push_back(static_cast<char>(k));
      } else {
        continue;
      }
      untouched_ = false;
      draw();
    }
  }
  const std::string& text() const { return text_; }

 private:
  void draw() const { drwstring(1, 0, 10, (text_ + "_").c_str(), 294, 157); }

  std::string text_;
  bool untouched_ = true;
};

// The field's first text: the current name less its type (what follows its last dot), as the
// screen shows names (nothing below a space), as far as the field holds it.
std::string offered_name() {
  const std::size_t dot = tek_name.rfind('.');
  std::string text =
      cp866::from_utf8(dot == std::string::npos ? tek_name : tek_name.substr(0, dot));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return text.substr(0, kNameLength);
}

bool is_current(const std::string& name) {
  return name == tek_name || platform::same_file(name, tek_name);
}

}  // namespace

void set_tek_file(const std::string& name) {
  tek_name = name;
  std::snprintf(tek_file, sizeof tek_file, "%s", cp866::from_utf8(name).c_str());
}

const std::string& current_file() { return tek_name; }

void put_tek_file() {
  InterfaceFont font;
  drwstring(1, 14, 8, "Текущий файл:               "_cp, 10, 10);
  drwstring(1, 14, 8, tek_file, 129, 10);
}

const std::string& load_file_error() { return load_error; }

MessageFile message_of(std::vector<std::uint8_t> bytes) {
  MessageFile file;
  if (bytes.size() > static_cast<std::size_t>(kCapacity)) {
    file.read = MessageRead::too_large;
    file.error = too_large(bytes.size());
  }
  file.message.reserve(bytes.size());
  for (const std::uint8_t b : bytes)
    if (b != 0) file.message.push_back(b);
  file.bytes = std::move(bytes);
  return file;
}

MessageFile read_message_file(const std::string& path) {
  platform::FileBytes got = platform::read_file(path, kMaxMessageFile);
  if (got.error.empty()) return message_of(std::move(got.bytes));
  MessageFile file;
  file.read = got.too_large ? MessageRead::too_large : MessageRead::unreadable;
  file.error = got.too_large ? too_large(got.size) : got.error;
  return file;
}

MessageRead read_message(const std::string& path, std::vector<std::uint8_t>& bytes) {
  MessageFile file = read_message_file(path);
  load_error = file.error;
  bytes = file.read == MessageRead::ok ? std::move(file.message) : std::vector<std::uint8_t>{};
  return file.read;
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

int save_file(bool empty_field) {
  PopupBox box;
  if (!popup_open(box, 200, 150, 168, 42, 10, 9)) return 1;
  drwstring(1, 0, 10, "Имя файла: "_cp, 206, 157);
  drwstring(1, 0, 10, "Тип файла: .$$$"_cp, 206, 175);
  if (empty_field) {
    tek_file[0] = 0;
    put_tek_file();
  }
  // Only a current message file is written under its own name; "noname" and a file of
  // another type get the field's name and the type.
  const bool own_name = !empty_field && ends_with(tek_name, kFileType);
  NameField field(empty_field ? "" : offered_name());
  std::string name;
  for (;;) {
    const bool untouched = field.ask();
    name = untouched && own_name ? tek_name : cp866::to_utf8(field.text()) + kFileType;
    if (is_current(name) || !platform::path_exists(name) || replace_asked()) break;
  }
  set_tek_file(name);
  popup_close(box);

  // The whole message from index 0 to xvost; nothing for the empty message of a file of zeros.
  const std::vector<std::uint8_t> bytes(text_buf, text_buf + (xvost < 0 ? 0 : xvost + 1));
  const std::string reason = platform::write_file(name, bytes);
  put_tek_file();
  if (!reason.empty()) {
    not_saved_box(name, reason);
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
  const std::optional<bool> yes =
      ask_yes_no(box, "Текущий файл был изменен !"_cp, "      Сохранить ?"_cp);
  if (!yes) return 1;
  int kept = 0;
  yes_edit = 0;
  if (*yes) {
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
