// Keys as one integer code, type-ahead, raw reads, and the palette fades.
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "gfx/kit.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/gif_read.h"
#include "support/run.h"
#include "ui/fades.h"
#include "ui/popup.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void start(const std::string& keys = "") {
    platform::Options o;
    o.video = platform::Video::headless;
    o.keys = keys;
    platform::start(o);
  }
  void SetUp() override { start(); }
  void TearDown() override { platform::stop(); }
  static void push(std::initializer_list<int> bytes) {
    for (int b : bytes) platform::console_push(b);
  }
};

TEST_F(Keyboard, ExtendedKeysAreTheirScanCodePlus256) {
  const struct {
    std::initializer_list<int> bytes;
    int code;
  } cases[] = {
      {{0, 59}, key::F1},      {{0, 72}, key::Up}, {{0, 45}, key::AltX},
      {{0, 100}, key::CtrlF7}, {{4}, key::CtrlD},  {{0xA0}, 0xA0},  // 'а' of code page 866
  };
  for (const auto& c : cases) {
    push(c.bytes);
    EXPECT_EQ(wait_key(), c.code);
  }
}

TEST_F(Keyboard, KeysTypedAheadAreThrownAway) {
  push({'a', 'b', 0, 59, 'c'});
  EXPECT_EQ(wait_key(), 'a');
  EXPECT_FALSE(platform::console_waiting());
}

TEST_F(Keyboard, InkeyGivesZeroOnlyWhenNothingWaits) {
  EXPECT_EQ(inkey(), 0);
  push({0, 63});
  EXPECT_EQ(inkey(), key::F5);
  EXPECT_EQ(inkey(), 0);
}

TEST_F(Keyboard, ScriptedKeysArriveOneAtEachLookAndAreNotThrownAway) {
  platform::stop();
  start("<F1>x<Up>");
  EXPECT_EQ(wait_key(), key::F1);
  EXPECT_EQ(wait_key(), 'x');
  EXPECT_EQ(inkey(), key::Up);
  EXPECT_EQ(inkey(), 0);
}

TEST_F(Keyboard, ARawReadOfAnExtendedKeyLeavesItsScanCode) {
  push({0, 59});
  EXPECT_EQ(popup_read_any(), 0);
  EXPECT_EQ(wait_key(), 59);  // F1 leaves 59, read as an ordinary key
}

TEST_F(Keyboard, FadesKeepThePaletteForTheFadeIn) {
  palette = default_palette();
  fade_to_black();
  for (const RGB& c : palette.c) ASSERT_EQ(c.r + c.g + c.b, 0);
  EXPECT_EQ(std::memcmp(&tmp_pal, &default_palette(), sizeof tmp_pal), 0);
  fade_to_white();
  EXPECT_EQ(std::memcmp(&palette, &default_palette(), sizeof palette), 0);
}

TEST_F(Keyboard, FadeInWithoutAFadeOutEndsBlack) {
  palette = default_palette();
  fade_to_white();
  for (const RGB& c : palette.c) ASSERT_EQ(c.r + c.g + c.b, 0);
}

// The moments the screen changed, on the program's clock.
std::vector<std::uint32_t> g_presented;
platform::PresentHook g_present_before = nullptr;  // the recording's
void note_present(std::uint32_t ms) {
  g_presented.push_back(ms);
  if (g_present_before != nullptr) g_present_before(ms);
}

// A fade changes the palette at every retrace, 1.67/100 s apart: recorded as it is, every other
// frame would be shown for 1/100 s, which browsers stretch to 1/10 s.
TEST_F(Keyboard, ARecordedFadeHasNoFrameUnderTwoHundredthsAndKeepsItsLength) {
  const std::string path = test::temp_dir() + "/fade.gif";
  capture::start("", path);
  palette = default_palette();
  g_presented.clear();
  g_present_before = platform::set_present_hook(note_present);
  fade_to_black();
  fade_to_white();
  platform::set_present_hook(g_present_before);
  platform::stop();
  ASSERT_TRUE(capture::stop());

  const auto frames = test::read_gif(path);
  ASSERT_GT(frames.size(), 20u);
  int length = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GE(frames[i].delay_cs, 2) << i;
    if (i + 1 < frames.size()) length += frames[i].delay_cs;
  }
  // Every frame but the last lasts until the next: together, from the first change to the last.
  auto cs = [](std::uint32_t ms) { return static_cast<int>((ms + 5) / 10); };
  EXPECT_EQ(length, cs(g_presented.back()) - cs(g_presented.front()));
  EXPECT_GT(length, 100);  // two fades of some 0.9 s each
}

TEST_F(Keyboard, EveryBeepIsCounted) {
  beep();
  beep();
  EXPECT_EQ(platform::beep_count(), 2);
}

}  // namespace
