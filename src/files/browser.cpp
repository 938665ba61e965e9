#include "files/browser.h"

#include <utility>

#include "files/file_list.h"
#include "files/message_file.h"
#include "message/message_buffer.h"
#include "ui/keyboard.h"

int dir_file() {
  auto files = find_message_files();
  if (files.empty()) {
    no_files_box();
    return 1;
  }
  FileList list(std::move(files), 250, 100);
  if (!list.open()) return 1;
  list.draw_chosen(true);
  for (;;) {
    switch (wait_key()) {
      case key::Up: list.up(); break;
      case key::Down: list.down(); break;
      case key::Enter:
        // The file becomes current only once it is loaded: a file that could not be is never
        // saved over by the next "Сохранить файл".
        if (load_file(list.chosen().name.c_str()) == 0) {
          set_tek_file(list.chosen().name);
          put_tek_file();
          new_file = 1;
          list.close();
          return 0;
        }
        break;
      case key::Esc: list.close(); return 1;
      default: break;
    }
  }
}
