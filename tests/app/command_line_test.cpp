// The one argument reader of tabloctl's commands and of tablo's own command line.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Arguments read(const std::vector<std::string>& words) {
  // Takes --bold as a bare flag and --from and --keys as options with values; of those, only
  // --keys accepts an empty value, as the second test checks.
  return Arguments(words, {"--bold"}, {"--from", "--keys"}, {"--keys"});
}

TEST(Arguments, WordsOptionsAndTheEndOfOptions) {
  const Arguments a = read({"in", "--bold", "-", "--from=3", "--", "--bold", "-x", "--from=9"});
  // A lone "-" is a word, and after "--" every word, option-like or not, is a word, so the later
  // --from=9 leaves --from at 3.
  EXPECT_EQ(a.words(), (std::vector<std::string>{"in", "-", "--bold", "-x", "--from=9"}));
  EXPECT_TRUE(a.has("--bold"));
  EXPECT_EQ(a.number("--from", 0, 10, -1), 3);
  EXPECT_FALSE(a.has("--keys"));
}

TEST(Arguments, AnEmptyValueOnlyWhereOneIsAllowed) {
  EXPECT_EQ(read({"--keys="}).value("--keys"), "");
  const char* refused[] = {"--from=", "--from", "--bold=1", "--other", "-x", "--keysx=1"};
  for (const char* word : refused) EXPECT_THROW(read({word}), UsageError) << word;
}

}  // namespace
