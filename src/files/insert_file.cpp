#include "files/insert_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dos/cp866.h"
#include "files/file_list.h"
#include "files/message_file.h"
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
constexpr std::size_t kPreviewBytes = 600;  // 20 rows of 30 cells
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

// Whether a file of `size` bytes, zero bytes included, goes into the message.
bool fits(std::size_t size) { return xvost + static_cast<long long>(size) < kCapacity; }

// Shows the beginning of the file in its fonts, or the notice that it does not fit. Returns
// the refusal flag: 1 when Enter is not to insert it (too large, or it cannot be read).
std::uint8_t preview(const std::string& name, bool first) {
  const MessageFile file = read_message_file(name);
  if (file.read == MessageRead::unreadable) return 1;
  std::uint8_t refused = 0;
  if (file.read == MessageRead::too_large || !fits(file.bytes.size())) {
    // Both spellings are the program's own: the first look, and every look after a move.
    drwstring(1, 4, kFieldColour, first ? "Извините,  но файл"_cp : "Извените,  но файл"_cp, 298,
              340);
    drwstring(1, 4, kFieldColour, " слишком большой!"_cp, 298, 350);
    refused = 1;
  } else {
    int x = kFieldX1, y = kFieldY1;
    for (std::size_t i = 0; i < kPreviewBytes && i < file.bytes.size(); ++i) {
      const std::uint8_t c = file.bytes[i];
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
  return refused;
}

// Puts the file's message into the message at the cursor. False when nothing could be read, or
// the file no longer fits (it may have changed since its preview).
bool insert(const std::string& name) {
  const MessageFile file = read_message_file(name);
  if (file.read != MessageRead::ok || !fits(file.bytes.size())) return false;
  const std::vector<std::uint8_t>& bytes = file.message;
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
