#include "files/file_list.h"

#include <utility>

#include "dos/cp866.h"
#include "files/message_file.h"
#include "gfx/kit.h"
#include "ui/keyboard.h"

namespace {

// Places inside the pop-up, from its top left.
constexpr int kWidth = 112, kHeight = 310;
constexpr int kTextX = 6, kTextY = 7;
constexpr int kScrollX1 = 4, kScrollY1 = 4, kScrollX2 = 108, kScrollY2 = 306;
constexpr int kRowHeight = 10;
constexpr int kFill = 14, kFrame = 0;
constexpr int kPlainFg = 0, kChosenFg = 15, kChosenBg = 3;

}  // namespace

std::vector<platform::ListedFile> find_message_files() {
  return platform::list_files(kFileType, kListFiles);
}

// Drawn here rather than by the message box: its prompt starts at the box's left text edge, not
// indented as the message box puts it.
void no_files_box() {
  PopupBox box;
  if (!popup_open(box, 250, 100, 176, 30, 4, 14)) return;
  drwstring(1, 14, 4, "     Нет файлов"_cp, 256, 107);
  drwstring(1, 14, 4, "Нажмите любую клавишу"_cp, 256, 117);
  popup_read_any();
  beep();
  popup_close(box);
}

FileList::FileList(std::vector<platform::ListedFile> files, int x, int y)
    : files_(std::move(files)), x_(x), y_(y) {}

bool FileList::open() {
  if (!popup_open(box_, x_, y_, kWidth, kHeight, kFill, kFrame)) return false;
  for (int i = 0; i < kListRows && i < static_cast<int>(files_.size()); ++i) draw(i, i, false);
  return true;
}

void FileList::draw(int index, int row, bool chosen) {
  // A name longer than a row is cut; it is opened by its real name all the same.
  const std::string text = files_[index].shown.substr(0, kRowLength);
  drwstring(1, chosen ? kChosenFg : kPlainFg, chosen ? kChosenBg : kFill, text.c_str(), x_ + kTextX,
            y_ + kTextY + kRowHeight * row);
}

void FileList::draw_chosen(bool chosen) { draw(index_, row_, chosen); }

bool FileList::up() {
  if (index_ == 0) return false;
  draw_chosen(false);
  if (row_ == 0)
    scrolldn(x_ + kScrollX1, y_ + kScrollY1, x_ + kScrollX2, y_ + kScrollY2, kRowHeight, kFill);
  else
    --row_;
  --index_;
  draw_chosen(true);
  return true;
}

bool FileList::down() {
  if (index_ == static_cast<int>(files_.size()) - 1) return false;
  draw_chosen(false);
  if (row_ == kListRows - 1)
    scrollup(x_ + kScrollX1, y_ + kScrollY1, x_ + kScrollX2, y_ + kScrollY2, kRowHeight, kFill);
  else
    ++row_;
  ++index_;
  draw_chosen(true);
  return true;
}

void FileList::close() { popup_close(box_); }
