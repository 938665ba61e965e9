#pragma once
// Layer files/: message files and the file menu.
// The list of message files that opening and inserting a file show: a yellow pop-up of 30 rows
// with the chosen file in white on cyan, scrolling by one row at its ends.
#include <string>
#include <vector>

#include "platform/files.h"
#include "ui/popup.h"

inline constexpr int kListRows = 30;   // rows the window shows
inline constexpr int kRowLength = 12;  // characters a row shows: a DOS name, 8 + 1 + 3

// All message files of the working directory, in the order the list shows them.
std::vector<platform::ListedFile> find_message_files();

// The files' names as the rows show them, in 12 characters: a longer name by its first 10
// characters, "~" and the last character before its type, so names that differ at their end
// look different. Names that would still look the same as another (they differ in the middle,
// or only in characters code page 866 lacks) are numbered in the manner of DOS short names,
// "shopli~1.$$$", "shopli~2.$$$", in the list's order: no two rows look the same.
std::vector<std::string> row_texts(const std::vector<platform::ListedFile>& files);

// "Нет файлов": waits for one key, beeps.
void no_files_box();

class FileList {
 public:
  // The list of `files` in a pop-up with its top left at (x, y).
  FileList(std::vector<platform::ListedFile> files, int x, int y);

  // Opens the pop-up with the first rows in the plain colours; false when it cannot be opened.
  bool open();
  // Draws the chosen entry in the chosen colours (or the plain ones).
  void draw_chosen(bool chosen);
  // Up and Down: false at the first or the last entry, where nothing moves.
  bool up();
  bool down();
  void close();

  const platform::ListedFile& chosen() const { return files_[index_]; }

 private:
  void draw(int index, int row, bool chosen);

  std::vector<platform::ListedFile> files_;
  std::vector<std::string> rows_;  // what each file's row shows
  int x_, y_;
  int index_ = 0;  // the chosen entry
  int row_ = 0;    // its row in the window
  PopupBox box_;
};
