// Long runs of random keys through the whole editor: whatever the keys, the buffer keeps its
// editing form, the cursor stays on the message and in the view, and the counter tells the
// truth. Checked at the end of many seeded runs and at many points of one long run (a run of
// the first n keys of a script stops right after its n-th key).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "editor_support.h"
#include "message/message_buffer.h"
#include "support/run.h"

namespace {

using edtest::editing_invariants;
using edtest::write_message;
using test::shows_text;

// Keys of the editor, of its lists and of the marking, and keys it ignores. Esc is always
// followed by F2: in the editor it leaves and comes back, elsewhere the F2 is ignored.
const char* const kKeys[] = {
    "<Ctrl-D>",  "<Backspace>", "<Esc><F2>", "<F5>",    "<F6>",     "<F7>",    "<F8>",  "<Home>",
    "<Up>",      "<Left>",      "<Right>",   "<End>",   "<Down>",   "<Ins>",   "<Del>", "<Ctrl-F7>",
    "<Ctrl-F8>", "<Ctrl-F9>",   "<Enter>",   "<Tab>",   "<F1>",     "<F3>",    "<F4>",  "<F9>",
    "<F10>",     "<PgUp>",      "<PgDn>",    "<Alt-X>", "<Ctrl-A>", "<Space>",
};
// Keys worth pressing more often: the movements, the lists' Enter, deleting.
const char* const kFrequent[] = {"<Right>", "<Left>",      "<Up>",      "<Down>",   "<Enter>",
                                 "<Del>",   "<Backspace>", "<Ctrl-F7>", "<Ctrl-D>", "<Ctrl-F8>"};

// One key of the script: a key of the tables, or a character 32..255 typed as UTF-8.
std::string random_key(std::mt19937& rng) {
  const std::uint32_t pick = rng() % 100;
  if (pick < 35) {
    const auto c = static_cast<std::uint8_t>(32 + rng() % 224);
    if (c == '<') return "<<";
    return cp866::to_utf8(std::string(1, static_cast<char>(c)));
  }
  if (pick < 75) return kFrequent[rng() % std::size(kFrequent)];
  // F5 plays one element per key that follows until F5 again: keep it rare.
  std::string k = kKeys[rng() % std::size(kKeys)];
  if (k == "<F5>" && rng() % 4 != 0) k = "<Right>";
  return k;
}

std::vector<std::string> random_script(std::uint32_t seed, int n) {
  std::mt19937 rng(seed);
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(random_key(rng));
  return keys;
}

std::string join(const std::vector<std::string>& keys, std::size_t n) {
  std::string s = "<F2>";
  for (std::size_t i = 0; i < n && i < keys.size(); ++i) s += keys[i];
  return s;
}

// A message with characters, font codes, effect codes with and without groups.
std::vector<std::uint8_t> mixed_message(std::uint32_t seed, int n) {
  std::mt19937 rng(seed);
  static const std::uint8_t codes[] = {1, 2, 3, 4, 6, 7, 17, 18, 19, 20, 21, 23, 30, 31};
  std::vector<std::uint8_t> msg;
  for (int i = 0; i < n; ++i)
    msg.push_back(rng() % 8 == 0 ? codes[rng() % std::size(codes)]
                                 : static_cast<std::uint8_t>(32 + rng() % 224));
  return msg;
}

::testing::AssertionResult counter_right() {
  const int free = xvost == 0 ? kCapacity : kCapacity - xvost;
  std::string text = std::to_string(free);
  text.resize(4, ' ');
  return shows_text(491, 80, text.c_str(), 15, 8);
}

class RandomKeys : public ::testing::TestWithParam<int> {};

// Many short runs from messages of several lengths, the last near the capacity.
TEST_P(RandomKeys, KeepTheInvariants) {
  const int length = GetParam();
  const std::string file = length > 0 ? write_message(mixed_message(7u + length, length)) : "";
  const std::vector<std::string> args =
      file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file};
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    const auto keys = random_script(seed * 1000u + static_cast<std::uint32_t>(length),
                                    static_cast<int>(20 + seed * 4));
    const std::string script = join(keys, keys.size());
    ASSERT_EQ(test::run_tablo(script, args), 0);
    ASSERT_TRUE(editing_invariants()) << "seed " << seed << ": " << script;
    ASSERT_TRUE(counter_right()) << "seed " << seed << ": " << script;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, RandomKeys, ::testing::Values(0, 40, 1600, 5890));

// One long run, stopped after many of its keys.
TEST(RandomKeysLong, KeepTheInvariantsAfterEveryStretch) {
  const std::string file = write_message(mixed_message(99, 1540));
  const auto keys = random_script(4242, 3000);
  std::vector<std::size_t> stops;
  for (std::size_t n = 0; n <= 30; ++n) stops.push_back(n);
  for (std::size_t n : {1000u, 2000u, 3000u}) stops.push_back(n);
  for (std::size_t n : stops) {
    const std::string script = join(keys, n);
    ASSERT_EQ(test::run_tablo(script, {file}), 0);
    ASSERT_TRUE(editing_invariants()) << "after " << n << " keys: " << script;
    ASSERT_TRUE(counter_right()) << "after " << n << " keys";
  }
}

}  // namespace
