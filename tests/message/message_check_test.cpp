// What check finds in small messages: the size, the effects and fonts the play uses, and each
// warning at its byte.
#include "message/message_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/text_form.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using message_check::check;

Bytes message_of(const std::string& text) {
  const auto c = text_form::compose(text);
  EXPECT_TRUE(c.errors.empty()) << text;
  return c.message;
}

std::vector<std::string> warnings(const Bytes& file) {
  std::vector<std::string> out;
  for (const auto& w : check(file).warnings) out.push_back(std::to_string(w.at) + ": " + w.what);
  return out;
}

TEST(MessageCheck, CountsTheBytesTheEffectsAndTheFontsOfThePlay) {
  const auto r =
      check(message_of("{font 3}Цена{Шторка}123456789012{Очистка экрана}\n"
                       "{Шторка}ab{font 4}def{Пауза 1 секунда}ghijk{font 2}"));
  EXPECT_EQ(r.size, 33);
  EXPECT_FALSE(r.too_large);
  EXPECT_EQ(r.effects[23], 2);  // "Шторка"
  EXPECT_EQ(r.effects[0], 1);   // "Очистка экрана"
  EXPECT_EQ(r.effects[5], 0);   // the pause inside a group is a glyph
  // "{font 3}" (fon2.fon) for everything shown: the font code inside the group is not obeyed,
  // and "{font 2}" comes after the last character.
  EXPECT_EQ(r.fonts, (std::array<bool, 4>{false, false, true, false}));

  // Zero bytes are not part of the message; a message without a font code shows the first font.
  const auto z = check(Bytes{'A', 0, 'B', 0});
  EXPECT_EQ(z.size, 2);
  EXPECT_TRUE(z.warnings.empty());
  EXPECT_EQ(z.fonts, (std::array<bool, 4>{true, false, false, false}));
}

TEST(MessageCheck, WarnsOfWhatAnOperatorWantsToKnowBeforeSending) {
  struct Case {
    const char* text;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"{Шторка}USD = 91.5",
       {"0: the screen group of \"Шторка\" has 10 bytes before the end of the message"}},
      {"ab{Мерцание}",
       {"2: the screen group of \"Мерцание\" has 0 bytes before the end of the message"}},
      {"{Ножницы}12{font 2}456789012",
       {"3: {font 2} in the screen group of \"Ножницы\" at byte 0 is shown as a glyph, not "
        "obeyed"}},
      {"x{Ножницы}{Очистка экрана}{Шторка}3456789012",
       {"2: {Очистка экрана} in the screen group of \"Ножницы\" at byte 1 is shown as a glyph, "
        "not obeyed",
        "3: {Шторка} in the screen group of \"Ножницы\" at byte 1 is shown as a glyph, not "
        "obeyed"}},
      {"a{byte 4}{Шторка}{byte 6}bcdefghijkl",
       {"1: {byte 4} is neither a character nor a code: the editor shows a control cell, the "
        "board its glyph",
        "3: {byte 6} is neither a character nor a code: the editor shows a control cell, the "
        "board its glyph"}},
      {"", {"-1: the message is empty: the board will show nothing"}},
      {"{font 2}{Очистка экрана}{Шторка}Всё в порядке{Пауза 1 секунда}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(warnings(message_of(c.text)), c.warnings);
  }
}

TEST(MessageCheck, AFileLargerThanTheEditorLoadsIsTooLargeEvenWithZeroBytes) {
  Bytes file(5900, 'A');
  EXPECT_FALSE(check(file).too_large);
  file.push_back(0);
  const auto r = check(file);
  EXPECT_TRUE(r.too_large);
  EXPECT_EQ(r.size, 5900);
  EXPECT_EQ(warnings(file),
            std::vector<std::string>{"-1: the file holds 5901 bytes, more than the 5900 the "
                                     "editor loads"});
}

}  // namespace
