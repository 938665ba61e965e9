// The manual pages: they render without a warning, and they hold every key of the key tables
// (docs/keys.md) and every option and command that --help names, so an installed copy needs no
// source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TABLO_SOURCE_DIR;

// A page's text as a reader sees its words: the minus and font escapes of the source taken out.
std::string page_words(const std::string& page) {
  std::string text = test::read_text((kSource / "man" / page).string());
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\\(aq)"), "'");
}

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
    found.insert((*m)[m->size() > 1 && (*m)[1].matched ? 1 : 0]);
  return found;
}

// The rows of the tables of a page of docs/.
std::string table_rows(const std::string& page) {
  std::istringstream doc(test::read_text((kSource / "docs" / page).string()));
  std::string rows;
  for (std::string line; std::getline(doc, line);)
    if (line.starts_with("|")) rows += line + "\n";
  return rows;
}

bool have(const char* program) {
  return test::run_command(std::string("command -v ") + program + " >/dev/null").code == 0;
}

TEST(Manual, EachPageRendersWithoutAWarning) {
  if (!have("groff")) GTEST_SKIP() << "groff is not installed (scripts/setup.sh test installs it)";
  for (const char* page : {"tablo.1", "tabloctl.1"}) {
    SCOPED_TRACE(page);
    const auto r = test::run_command("groff -k -ww -man -Tutf8 '" +
                                     (kSource / "man" / page).string() + "' >/dev/null");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Manual, HoldsEveryKeyOfTheKeyTables) {
  const std::string rows = table_rows("keys.md");
  const std::regex key(
      R"(\b((?:Ctrl|Alt)-(?:F1?[0-9]|[A-Z])|F1?[0-9]|Esc|Enter|Backspace|Del|Ins|Home|End|Up|Down|Left|Right|PgUp|PgDn|Tab)\b)");
  const std::set<std::string> keys = matches(rows, key);
  ASSERT_GT(keys.size(), 20u) << rows;
  // The screens' own names, as the keys' rows quote them.
  const std::set<std::string> quoted = matches(rows, std::regex("\"([^\"]+)\""));
  const std::string manual = page_words("tablo.1");
  for (const std::string& k : keys) EXPECT_NE(manual.find(k), std::string::npos) << k;
  for (const std::string& q : quoted) EXPECT_NE(manual.find(q), std::string::npos) << q;
}

TEST(Manual, HoldsEveryOptionAndCommandOfHelp) {
  const std::regex option(R"((--[a-z][a-z0-9-]*))");
  const struct {
    const char* program;
    const char* page;
  } programs[] = {{TABLO_TABLO_EXE, "tablo.1"}, {TABLO_TABLOCTL_EXE, "tabloctl.1"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.page);
    const auto help = test::run_command(std::string("'") + p.program + "' --help");
    ASSERT_EQ(help.code, 0);
    const std::set<std::string> options = matches(help.out, option);
    ASSERT_GT(options.size(), 5u) << help.out;
    const std::string manual = page_words(p.page);
    for (const std::string& o : options) EXPECT_NE(manual.find(o), std::string::npos) << o;
    // tabloctl's commands, each the first word of a line of --help whose summary follows
    // indented, each with its own entry.
    const std::regex command_line(R"(\n  ([a-z0-9]+)\b[^\n]*\n      \S)");
    for (const std::string& command : matches(help.out, command_line))
      EXPECT_TRUE(std::regex_search(manual, std::regex(R"(\.TP\n\.BI? "?)" + command + R"(\b)")))
          << command;
  }
}

}  // namespace
