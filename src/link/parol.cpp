/*
 * Checks that an access code is four decimal digits and asks the operator for it in a popup box.
 * The four typed digits are then compared with the code in the link settings. The box opened at
 * the start is closed on every path that returns after it.
 */
#include "link/parol.h"

#include <cstring>

#include "dos/cp866.h"
#include "gfx/kit.h"
#include "link/settings.h"
#include "platform/platform.h"
#include "ui/keyboard.h"
#include "ui/popup.h"

bool access_code_valid(std::string_view code) {
  if (code.size() != 4) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

std::uint8_t parol(std::uint8_t rez) {
  PopupBox box;
  if (!popup_open(box, 200, 150, 144, 52, 4, 15)) return 1;
  drwstring(1, 15, 4, rez == 0 ? "Сохранение  файла"_cp : " Загрузка ТАБЛО! "_cp, 206, 157);
  drwstring(1, 15, 4, " Пароль доступа?"_cp, 206, 167);

  // Each digit shows as a star; the underscore stands just after the last one.
  char field[6] = "_   ";
  char typed[4] = {};
  int count = 0;
  drwstring(1, 0, 4, field, 254, 187);
  while (count < 4) {
    const int k = wait_key();
    if (k == key::Esc) {
      popup_close(box);
      return 1;
    }
    // Backspace with nothing typed is ignored, like any key that is not a digit or Esc.
    if (k == key::Backspace && count > 0) {
      field[count] = ' ';
      field[count - 1] = '_';
      --count;
      drwstring(1, 0, 4, field, 254, 187);
    } else if (k >= '0' && k <= '9') {
      field[count] = '*';
      field[count + 1] = '_';
      drwstring(1, 0, 4, field, 254, 187);
      typed[count++] = static_cast<char>(k);
    }
  }

  const std::string& code = link_settings.access_code;
  // A stored code that is not exactly four bytes never matches, so every input is then refused.
  if (code.size() == 4 && std::memcmp(typed, code.data(), 4) == 0) {
    popup_close(box);
    return 0;
  }
  drwfillbox(1, 4, 200, 150, 344, 202);
  drwbox(1, 15, 202, 152, 342, 200);
  drwstring(1, 14, 4, "    А вот и     "_cp, 206, 167);
  drwstring(1, 14, 4, "   не верно !   "_cp, 206, 177);
  popup_read_any();
  popup_close(box);
  return 1;
}
