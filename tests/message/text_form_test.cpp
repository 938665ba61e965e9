// The text form of a message: exact round trips both ways, the names as an operator may type
// them, and every error with its line and column.
#include "message/text_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using text_form::compose;
using text_form::dump;

Bytes bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The message of a text that must be one.
Bytes message_of(const std::string& text) {
  const auto c = compose(text);
  EXPECT_TRUE(c.errors.empty()) << text << ": " << c.errors.front().what;
  return c.message;
}

void expect_round_trip(const Bytes& message) {
  const std::string text = dump(message);
  const auto back = compose(text);
  ASSERT_TRUE(back.errors.empty()) << back.errors.front().line << ":" << back.errors.front().column
                                   << " " << back.errors.front().what;
  EXPECT_EQ(back.message, message) << text;
}

TEST(TextForm, EveryExampleMessageComesBackByteForByte) {
  int examples = 0;
  for (const auto& e : std::filesystem::directory_iterator(test::data_dir() + "/examples")) {
    SCOPED_TRACE(e.path().string());
    Bytes file = test::read_bytes(e.path().string());
    std::erase(file, 0);
    expect_round_trip(file);
    ++examples;
  }
  EXPECT_GT(examples, 0);
}

TEST(TextForm, EveryByteInEveryFontComesBack) {
  Bytes all;
  for (std::uint8_t font = 17; font <= 20; ++font) {
    all.push_back(font);
    for (int b = 1; b <= 255; ++b) all.push_back(static_cast<std::uint8_t>(b));
  }
  expect_round_trip(all);
  // The same bytes with every effect code where a group's last byte, or a line's last byte,
  // falls: spaces, braces and the no-break space at the ends of lines.
  for (const char* tail : {" ", "  ", "{", "}", "{{", "\xFF", " \xFF", "\xFF "}) {
    SCOPED_TRACE(tail);
    Bytes m = bytes(std::string("\x1E") + "0123456789" + tail + "\x1E" + "ab" + tail);
    expect_round_trip(m);
  }
}

TEST(TextForm, TextsInTheirWrittenFormComeBackAsWritten) {
  const char* texts[] = {
      "",
      "Привет, мир!\n",
      "{font 1}Добро пожаловать!{Пауза 1 секунда}\n"
      "{Шторка}Скидки 20 % {}\n"
      "{Быстрая набивка}  Весь день {}\n",
      // A code that takes a group, inside a group, is a glyph and starts no line.
      "{Очистка экрана}\n{Шторка}{Шторка}ABCDEFGHIJK\n",
      // A group cut short by the end; running text after a group.
      "{Ножницы}12345678901234 и дальше\n{Мерцание}ab\n",
      "{{x} }}{{{{\n",
      "{byte 4}{byte 6}⌂ ░▒▓ №¤■\n",
      "Край\u00A0{}\n",
      "{font 1}{font 4}\n{Горизонт. вращение}   Вращение {}\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(dump(message_of(text)), text);
  }
}

TEST(TextForm, CodesHaveTheirBytes) {
  EXPECT_EQ(message_of("{Очистка экрана}{Случайные точки}{Пауза 1 секунда}"), (Bytes{1, 31, 7}));
  EXPECT_EQ(message_of("{effect 10}{byte 4}{byte 255}{byte 65}"), (Bytes{10, 4, 255, 65}));
  EXPECT_EQ(message_of("А{{б}⌂я"), (Bytes{0x80, '{', 0xA1, '}', 127, 0xEF}));
  // Line breaks are not part of the message, in either convention; a `{}` is nothing.
  EXPECT_EQ(message_of("a \r\n b{}\n\nc{}"), bytes("a  bc"));
  // A byte order mark from an editor is not a character of the text.
  EXPECT_EQ(message_of("\uFEFFab"), bytes("ab"));
}

// The fonts go by the numbers the editor's font indicator and F6 show: font 0 (fon0.fon, the
// font of a message without a font code) is "1". The bytes are those of the message file.
TEST(TextForm, FontsAreNumberedAsTheEditorShowsThem) {
  const std::pair<const char*, std::uint8_t> fonts[] = {
      {"{font 1}", 17}, {"{font 2}", 18}, {"{font 3}", 19}, {"{font 4}", 20}};
  for (const auto& [text, code] : fonts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(message_of(text), Bytes{code});
    EXPECT_EQ(dump(Bytes{code}), std::string(text) + "\n");
  }
  EXPECT_EQ(text_form::font_number(0), 1);
  EXPECT_EQ(text_form::font_number(3), 4);
}

TEST(TextForm, NamesAreReadIgnoringCaseAndRunsOfSpaces) {
  const std::pair<const char*, Bytes> cases[] = {
      {"{шторка}", {30}},
      {"{ШТОРКА}", {30}},
      {"{  пауза   1\tСЕКУНДА }", {7}},
      {"{горизонт.  вращение}", {5}},
      {"{СИМВОЛЫ ВВЕРХ СПРАВА}", {11}},
      {"{Быстрый  вылет  ВЛЕВО}", {23}},
      {"{FONT 2}{Font  1}", {18, 17}},
      {"{EFFECT 22}{Byte 6}{byte 006}", {22, 6, 6}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(message_of(text), expected);
  }
}

TEST(TextForm, ErrorsNameTheLineAndColumn) {
  struct Case {
    std::string text;
    int line, column;
    const char* says;
  };
  const Case cases[] = {
      {"{Штора}", 1, 1, "unknown name {Штора}"},
      {"Цена: {Шторка}{Пауза}", 1, 15, "unknown name {Пауза}"},
      {"abc\n  {Шторка", 2, 3, "not closed"},
      {"{Шторка\n}", 1, 1, "not closed"},
      {"{Шторка {font 1}", 1, 1, "not closed"},
      {"€", 1, 1, "'€' (U+20AC) has no form in code page 866"},
      {"ёлка\nЁлка ∑", 2, 6, "U+2211"},
      {"ab\tc", 1, 3, "U+0009 is a control character"},
      {"a\x7F", 1, 2, "U+007F is a control character"},
      {"ok \xFF", 1, 4, "not UTF-8"},
      {"{font 5}", 1, 1, "{font 5}: the fonts are 1 to 4"},
      {"{font x}", 1, 1, "the fonts are 1 to 4"},
      {"{font 0}", 1, 1, "each font number is one higher now"},
      {"{effect 4}", 1, 1, "not an effect code"},
      {"{effect 1000}", 1, 1, "not an effect code"},
      {"{byte 0}", 1, 1, "1 to 255"},
      {"{byte 256}", 1, 1, "1 to 255"},
      {std::string(5900, 'A') + "B", 1, 5901, "longer than 5900 bytes"},
      {std::string(5899, 'A') + "\n\n{font 1}{Шторка}", 3, 9, "longer than 5900 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto r = compose(c.text);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, c.line);
    EXPECT_EQ(r.errors[0].column, c.column);
    EXPECT_NE(r.errors[0].what.find(c.says), std::string::npos) << r.errors[0].what;
  }
  // A message of exactly 5900 bytes is whole.
  EXPECT_EQ(message_of(std::string(5899, 'A') + "{Шторка}").size(), 5900u);
}

// A mistyped name is answered with the effect it most likely meant; one that is near none, or
// as near to two, with where the names are listed.
TEST(TextForm, AnUnknownNameSuggestsTheNearestEffect) {
  const std::pair<const char*, const char*> cases[] = {
      {"{Штора}", "unknown name {Штора}; did you mean {Шторка}?"},
      {"{быстрая набифка}", "did you mean {Быстрая набивка}?"},
      {"{Дуга в низ}", "did you mean {Дуга вниз}?"},
      {"{Cимволы вниз слева}", "did you mean {Символы вниз слева}?"},  // a Latin C
      {"{пауза}", "did you mean {Пауза 1 секунда}?"},
      {"{Очистка}", "did you mean {Очистка экрана}?"},
      {"{Пузырь}", "unknown name {Пузырь} (tabloctl effects lists the effects' names)"},
      {"{Па}", "unknown name {Па} (tabloctl effects"},
      {"{Привет}", "unknown name {Привет} (tabloctl effects"},
  };
  for (const auto& [text, says] : cases) {
    SCOPED_TRACE(text);
    const auto r = compose(text);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].what.find(says), std::string::npos) << r.errors[0].what;
  }
}

TEST(TextForm, ReadingGoesOnAfterAnErrorToReportTheNextOnes) {
  const auto r = compose("{Штора}ab\n€{font 1}\n{x");
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.errors[1].line, 2);
  EXPECT_EQ(r.errors[1].column, 1);
  EXPECT_EQ(r.errors[2].line, 3);
  EXPECT_EQ(compose(std::string(100, '\t')).errors.size(), 10u);
}

}  // namespace
