#include "files/file_list.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "dos/cp866.h"
#include "files/message_file.h"
#include "gfx/kit.h"
#include "ui/keyboard.h"

namespace {

// The characters of a listed name before its type.
std::size_t stem_length(const std::string& shown) {
  const std::size_t type = std::string(kFileType).size();
  return shown.size() > type ? shown.size() - type : shown.size();
}

// A name as its row shows it, unless it looks the same as another.
std::string row_text(const std::string& shown) {
  if (shown.size() <= static_cast<std::size_t>(kRowLength)) return shown;
  return shown.substr(0, kRowLength - 2) + "~" + shown[stem_length(shown) - 1];
}

// Places inside the pop-up, from its top left.
constexpr int kWidth = 112, kHeight = 310;
constexpr int kTextX = 6, kTextY = 7;
constexpr int kScrollX1 = 4, kScrollY1 = 4, kScrollX2 = 108, kScrollY2 = 306;
constexpr int kRowHeight = 10;
constexpr int kFill = 14, kFrame = 0;
constexpr int kPlainFg = 0, kChosenFg = 15, kChosenBg = 3;

}  // namespace

std::vector<platform::ListedFile> find_message_files() { return platform::list_files(kFileType); }

std::vector<std::string> row_texts(const std::vector<platform::ListedFile>& files) {
  std::vector<std::string> rows;
  std::map<std::string, int> seen;  // how many files each text stands for
  for (const auto& f : files) ++seen[rows.emplace_back(row_text(f.shown))];
  std::set<std::string> taken;
  for (const auto& [text, n] : seen) taken.insert(text);
  std::map<std::string, int> numbers;  // the last number given to the files of a text
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (seen[rows[i]] < 2) continue;
    int& number = numbers[rows[i]];
    const std::string& shown = files[i].shown;
    const std::string stem = shown.substr(0, stem_length(shown));
    std::string numbered;
    do {
      const std::string tail = "~" + std::to_string(++number) + kFileType;
      numbered = stem.substr(0, kRowLength - std::min<std::size_t>(tail.size(), kRowLength)) + tail;
    } while (taken.count(numbered) != 0);
    taken.insert(numbered);
    rows[i] = numbered;
  }
  return rows;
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
    : files_(std::move(files)), rows_(row_texts(files_)), x_(x), y_(y) {}

bool FileList::open() {
  if (!popup_open(box_, x_, y_, kWidth, kHeight, kFill, kFrame)) return false;
  for (int i = 0; i < kListRows && i < static_cast<int>(files_.size()); ++i) draw(i, i, false);
  return true;
}

void FileList::draw(int index, int row, bool chosen) {
  // The file is opened by its real name, whatever the row shows.
  drwstring(1, chosen ? kChosenFg : kPlainFg, chosen ? kChosenBg : kFill, rows_[index].c_str(),
            x_ + kTextX, y_ + kTextY + kRowHeight * row);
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
