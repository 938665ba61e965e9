#include "files/insert_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dos/cp866.h"
#include "files/file_list.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/files.h"
#include "ui/keyboard.h"

namespace {

// The preview field, the screen under it, and its cells.
constexpr int kUnderX1 = 245, kUnderY1 = 245, kUnderX2 = 495, kUnderY2 = 455;
constexpr int kFieldX1 = 250, kFieldY1 = 250, kFieldX2 = 490, kFieldY2 = 450;
constexpr int kLastCellX = 482;  // x of a row's 30th cell
constexpr int kFieldColour = 7;
constexpr int kPreviewBytes = 600;  // 20 rows of 30 cells
constexpr const char* kTempFile = "temp.111";

// The screen under the preview field while the dialog is open: in "temp.111" when no file of
// that name exists (an operator's file of that name is never overwritten), else in memory.
class ScreenUnder {
 public:
  ScreenUnder() = default;
  // Also when the program ends with the dialog open: the temporary file does not stay behind.
  ~ScreenUnder() { forget(); }
  ScreenUnder(const ScreenUnder&) = delete;
  ScreenUnder& operator=(const ScreenUnder&) = delete;

  bool save() {
    if (platform::create_new_file(kTempFile)) {
      if (pcxmake(kUnderX1, kUnderY1, kUnderX2, kUnderY2, kTempFile) == 1) {
        in_file_ = true;
        return true;
      }
      platform::remove_file(kTempFile);
    }
    block_ = blkalloc(4 + static_cast<std::size_t>(kUnderX2 - kUnderX1 + 1) *
                              static_cast<std::size_t>(kUnderY2 - kUnderY1 + 1));
    if (!block_) {
      beep();
      return false;
    }
    blkget(kUnderX1, kUnderY1, kUnderX2, kUnderY2, block_.get());
    return true;
  }
  void restore() {
    if (in_file_)
      pcxput(1, kUnderX1, kUnderY1, kTempFile);
    else
      blkput(1, kUnderX1, kUnderY1, block_.get());
  }
  // The temporary file goes once the list is closed too.
  void forget() {
    if (in_file_) platform::remove_file(kTempFile);
    in_file_ = false;
    block_.reset();
  }

 private:
  bool in_file_ = false;
  BlockPtr block_;
};

void draw_field() {
  drwfillbox(1, kFieldColour, 247, 247, 493, 453);
  drwbox(1, 0, 247, 247, 493, 453);
  drwbox(1, 0, 246, 246, 494, 454);
  drwbox(1, 0, 245, 245, 495, 455);
}

void clear_field() { drwfillbox(1, kFieldColour, kFieldX1, kFieldY1, kFieldX2, kFieldY2); }

// The message file `name` opened for reading with its whole size, or nullptr.
std::FILE* open_message(const std::string& name, long& size) {
  if (!platform::plain_file_size(name)) return nullptr;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return nullptr;
  std::fseek(f, 0, SEEK_END);
  size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return f;
}

bool fits(long size) { return size >= 0 && xvost + size < kCapacity; }

// Shows the beginning of the file in its fonts, or the notice that it does not fit. Returns
// the refusal flag: 1 when Enter is not to insert it (too large, or it cannot be read).
std::uint8_t preview(const std::string& name, bool first) {
  long size = 0;
  std::FILE* f = open_message(name, size);
  if (f == nullptr) return 1;
  std::uint8_t refused = 0;
  if (!fits(size)) {
    // Both spellings are the program's own: the first look, and every look after a move.
    drwstring(1, 4, kFieldColour, first ? "Извините,  но файл"_cp : "Извените,  но файл"_cp, 298,
              340);
    drwstring(1, 4, kFieldColour, " слишком большой!"_cp, 298, 350);
    refused = 1;
  } else {
    int x = kFieldX1, y = kFieldY1;
    for (int i = 0, c; i < kPreviewBytes && (c = std::fgetc(f)) != EOF; ++i) {
      const char cell[2] = {static_cast<char>(c), 0};
      if (c != 0) drwstring(1, c >= kFirstChar ? 1 : 0, kFieldColour, cell, x, y);
      if (x < kLastCellX) {
        x += 8;
      } else {
        x = kFieldX1;
        y += 10;
      }
      // A font code is drawn in the font before it and changes the font of what follows.
      if (is_font_code(c)) {
        tek_font = static_cast<std::uint8_t>(c - kFontCode0);
        load_font();
      }
    }
  }
  tek_font = 0;
  load_font();
  std::fclose(f);
  return refused;
}

// Puts the file's bytes into the message at the cursor, dropping zero bytes as loading does.
// False when nothing could be read, or the file no longer fits.
bool insert(const std::string& name) {
  long size = 0;
  std::FILE* f = open_message(name, size);
  if (f == nullptr) return false;
  if (!fits(size)) {
    std::fclose(f);
    return false;
  }
  // No more than the size checked is read, should the file grow meanwhile.
  std::vector<std::uint8_t> bytes;
  for (long i = 0, c; i < size && (c = std::fgetc(f)) != EOF; ++i)
    if (c != 0) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  // The empty message has nothing to keep: its zero byte is no part of it.
  const bool empty = xvost == 0 && text_buf[0] == 0;
  const int length = empty ? 0 : xvost + 1;
  const int n = std::min<int>(static_cast<int>(bytes.size()), kCapacity - length);
  if (n == 0) return true;
  if (empty) xvost = -1;
  const int p = std::clamp<int>(adr_text, 0, length);
  insert_bytes(p, bytes.data(), n);
  clear_after(xvost);
  adr_text = static_cast<std::int16_t>(p);
  yes_edit = 1;
  return true;
}

}  // namespace

void add_file() {
  auto files = find_message_files();
  if (files.empty()) {
    no_files_box();
    return;
  }
  FileList list(std::move(files), 500, 120);
  if (!list.open()) return;
  ScreenUnder under;
  if (!under.save()) {
    list.close();
    return;
  }
  draw_field();
  list.draw_chosen(true);
  std::uint8_t refused = preview(list.chosen().name, true);
  for (;;) {
    const int k = wait_key();
    if (k == key::Esc) break;
    if (k == key::Enter) {
      if (refused == 0 && insert(list.chosen().name)) break;
    } else if ((k == key::Up && list.up()) || (k == key::Down && list.down())) {
      clear_field();
      refused = preview(list.chosen().name, false);
    }
  }
  under.restore();
  list.close();
  under.forget();
}
