// tabloctl effects, read as a person writing a message reads it: every name it prints is taken by
// compose, and every play length is what render measures for that effect in a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

struct Row {
  int code = 0;
  std::string name;
  bool group = false;
  int play_ms = 0;
};

std::vector<Row> effects_rows() {
  const auto r = test::run_command("'" TABLO_TABLOCTL_EXE "' effects");
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<Row> rows;
  const std::regex row(R"(^ *(\d+)  (\S+(?: \S+)*) +(yes|no) +(\d+)\.(\d\d) s$)");
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.substr(0, 10), "code  name");
  while (std::getline(lines, line) && !line.empty()) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) {
      ADD_FAILURE() << "not a row of the table: " << line;
      continue;
    }
    rows.push_back(
        {std::stoi(m[1]), m[2], m[3] == "yes", std::stoi(m[4]) * 1000 + std::stoi(m[5]) * 10});
  }
  return rows;
}

// The play's length that `render --text` measures for `text`.
int render_ms(const std::string& text) {
  const auto r =
      test::run_command("printf '%s' '" + text + "' | '" TABLO_TABLOCTL_EXE "' render --text -");
  EXPECT_EQ(r.code, 0) << text << ": " << r.err;
  const auto at = r.out.find("total: ");
  return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 7));
}

// The end slot, a space, runs in after every message: 8 columns of 20 ms.
constexpr int kEndSlotMs = 160;

TEST(Effects, EachRowIsAnEffectAsComposeTakesItAndPlaysAsRenderMeasures) {
  const std::vector<Row> rows = effects_rows();
  ASSERT_EQ(rows.size(), 25u);
  // The effect list's order starts with clearing the board and ends with random dots.
  EXPECT_EQ(rows.front().name, "Очистка экрана");
  EXPECT_EQ(rows.back().name, "Случайные точки");
  const std::string dir = test::temp_dir();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A group without spaces, as the lengths are given for.
    const std::string group = row.group ? "Открыто24/7!" : "";
    const std::string file = dir + "/effect.$$$";
    const auto composed =
        test::run_command("printf '%s' '{" + row.name + "}" + group +
                          "' | '" TABLO_TABLOCTL_EXE "' compose - '" + file + "'");
    ASSERT_EQ(composed.code, 0) << composed.err;
    EXPECT_EQ(test::read_bytes(file).at(0), row.code);
    EXPECT_EQ(render_ms("{" + row.name + "}" + group), row.play_ms + kEndSlotMs);
  }
  std::filesystem::remove_all(dir);
}

TEST(Effects, PassingOverASpaceShortensFastFillAsTheTableSays) {
  // Spaces at places 3 and 4 of the group: (20 - 3) + (20 - 4) steps of 20 ms fewer.
  const int whole = render_ms("{Быстрая набивка}ABCDEFGHIJKL");
  EXPECT_EQ(render_ms("{Быстрая набивка}AB  EFGHIJKL"), whole - (17 + 16) * 20);
  // Spaces do not shorten any other effect.
  EXPECT_EQ(render_ms("{Шторка}AB  EFGHIJKL"), render_ms("{Шторка}ABCDEFGHIJKL"));
}

TEST(Effects, TakesNoArguments) {
  const auto r = test::run_command("'" TABLO_TABLOCTL_EXE "' effects extra");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("Usage: tabloctl effects"), std::string::npos) << r.err;
}

}  // namespace
