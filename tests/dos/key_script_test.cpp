#include "dos/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dos::parse_key_script;
using dos::ScriptKey;

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string one(int byte) { return std::string(1, static_cast<char>(byte)); }

// Each named key as the console receives it.
struct Named {
  const char* name;
  std::string bytes;
};

TEST(KeyScript, NamedKeysGiveTheirDosBytes) {
  const Named cases[] = {
      {"F1", ext(59)},       {"F5", ext(63)},       {"F10", ext(68)},       {"F11", ext(133)},
      {"F12", ext(134)},     {"Esc", one(27)},      {"Enter", one(13)},     {"Backspace", one(8)},
      {"Tab", one(9)},       {"Space", one(32)},    {"Up", ext(72)},        {"Down", ext(80)},
      {"Left", ext(75)},     {"Right", ext(77)},    {"Home", ext(71)},      {"End", ext(79)},
      {"PgUp", ext(73)},     {"PgDn", ext(81)},     {"Ins", ext(82)},       {"Del", ext(83)},
      {"Ctrl-A", one(1)},    {"Ctrl-D", one(4)},    {"Ctrl-Z", one(26)},    {"Ctrl-F1", ext(94)},
      {"Ctrl-F7", ext(100)}, {"Ctrl-F9", ext(102)}, {"Ctrl-F10", ext(103)}, {"Alt-X", ext(45)},
      {"Alt-Q", ext(16)},    {"Alt-A", ext(30)},    {"Alt-M", ext(50)},     {"alt-x", ext(45)},
      {"ESC", one(27)},      {"ctrl-f8", ext(101)},
  };
  for (const auto& c : cases) {
    const auto keys = parse_key_script(std::string("<") + c.name + ">");
    ASSERT_EQ(keys.size(), 1u) << c.name;
    EXPECT_EQ(keys[0].bytes, c.bytes) << c.name;
    EXPECT_EQ(keys[0].due_ms, 0u) << c.name;
  }
}

TEST(KeyScript, TextIsTypedInCodePage866) {
  // "Пуск" is 8F E3 E1 AA in code page 866; ё is F1; № is FC.
  const auto keys = parse_key_script("a Пуск ё№");
  const std::vector<int> want = {'a', ' ', 0x8F, 0xE3, 0xE1, 0xAA, ' ', 0xF1, 0xFC};
  ASSERT_EQ(keys.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(keys[i].bytes, one(want[i])) << i;
}

TEST(KeyScript, DoubledBracketIsALiteralAndLineBreaksAreNotKeys) {
  const auto keys = parse_key_script("<<a>\r\n<<<Esc>");
  const std::vector<std::string> want = {"<", "a", ">", "<", one(27)};
  ASSERT_EQ(keys.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(keys[i].bytes, want[i]) << i;
}

TEST(KeyScript, HoldAppliesToTheNextKeyOnly) {
  const auto keys = parse_key_script("a<+1500>b<F2>");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (ScriptKey{"a", 0}));
  EXPECT_EQ(keys[1], (ScriptKey{"b", 1500}));
  EXPECT_EQ(keys[2], (ScriptKey{ext(60), 0}));
}

TEST(KeyScript, HoldAtTheEndIsAKeyWithoutBytes) {
  const auto keys = parse_key_script("<F1><+3000>");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1], (ScriptKey{"", 3000}));
  EXPECT_TRUE(parse_key_script("").empty());
}

TEST(KeyScript, FaultsAreReported) {
  const char* bad[] = {
      "<Foo>",           // no such key
      "<>",              // no name
      "abc<Esc",         // not closed
      "<F13>",           // beyond F12
      "<F0>",            // no F0
      "<Ctrl-F11>",      // Ctrl goes with F1..F10 only
      "<Ctrl-1>",        // Ctrl goes with letters
      "<Alt-1>",         // Alt goes with letters
      "<+>",             // hold without a time
      "<+12a>",          // hold not a number
      "<+-5>",           // negative hold
      "<+99999999999>",  // hold beyond a day
      "€",               // not in code page 866
      "\xD0",            // broken UTF-8
  };
  for (const char* script : bad)
    EXPECT_THROW(parse_key_script(script), std::invalid_argument) << script;
}

}  // namespace
