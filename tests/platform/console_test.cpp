/*
 * Tests the headless console, where a key script from Options::keys becomes the bytes console_read
 * returns. Extended keys come as 0 and then a scan code, and held keys are let in only when the
 * virtual clock reaches their time. Pushed bytes are read ahead of the script, and a used-up
 * script ends the run by throwing ProgramExit. Each fixture test starts the platform headless, and
 * TearDown stops it. The PlatformRun tests check that stop can be called twice or without a start,
 * that machine settings last until reset, and that a headless display opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/kit.h"
#include "platform/platform.h"
#include "support/run.h"

namespace {

// A headless run on a key script; the platform is stopped after each test.
class Console : public ::testing::Test {
 protected:
  // Starts the platform headless with `keys` as its script; a test may call it again without a
  // stop, as StartResetsQueueScriptAndBeeps does.
  static void start(const std::string& keys) {
    platform::Options o;
    o.video = platform::Video::headless;
    o.keys = keys;
    platform::start(o);
  }
  void TearDown() override { platform::stop(); }

  // What ends the run: the exit code, or -1 when console_read returned instead.
  static int exit_code_of_read() {
    try {
      platform::console_read();
    } catch (const platform::ProgramExit& e) {
      return e.code;
    }
    return -1;
  }
};

TEST_F(Console, ExtendedKeyIsZeroThenItsScanCode) {
  start("<F1>a<Alt-X><Ctrl-F7>я");
  // <F1> gives 0 then 59, <Alt-X> gives 0 then 45 and <Ctrl-F7> gives 0 then 100, while я comes as
  // 0xEF, the single byte of its code page 866 form.
  const std::vector<int> want = {0, 59, 'a', 0, 45, 0, 100, 0xEF};
  for (int byte : want) EXPECT_EQ(platform::console_read(), byte);
}

TEST_F(Console, EachLookLetsOneScriptedKeyIn) {
  start("ab<F2>");
  EXPECT_FALSE(platform::console_waiting());  // no look yet: nothing typed
  EXPECT_TRUE(platform::console_look());
  EXPECT_TRUE(platform::console_look());  // a key waits: the next stays in the script
  EXPECT_EQ(platform::console_read(), 'a');
  EXPECT_FALSE(platform::console_waiting());
  EXPECT_TRUE(platform::console_look());
  EXPECT_EQ(platform::console_read(), 'b');
  // An extended key arrives whole in one look.
  EXPECT_TRUE(platform::console_look());
  EXPECT_EQ(platform::console_read(), 0);
  // The scan code of <F2>, 60, is already waiting, so no further look is needed to let it in.
  EXPECT_TRUE(platform::console_waiting());
  EXPECT_EQ(platform::console_read(), 60);
  EXPECT_FALSE(platform::console_waiting());
}

TEST_F(Console, PushedBytesComeBeforeTheScript) {
  start("a");
  // The pushed bytes, a zero among them, are read before the script's 'a', in the order they were
  // pushed.
  platform::console_push('x');
  platform::console_push(0);
  EXPECT_TRUE(platform::console_look());
  EXPECT_EQ(platform::console_read(), 'x');
  EXPECT_EQ(platform::console_read(), 0);
  EXPECT_EQ(platform::console_read(), 'a');
}

TEST_F(Console, HeldKeyWaitsForTheVirtualClock) {
  // b is held until 1000 ms and c until 1500 ms; reading c leaves the clock at 1500 and not 2500,
  // so each hold counts from the start of the run.
  start("a<+1000>b<+1500>c");
  EXPECT_EQ(platform::console_read(), 'a');
  EXPECT_FALSE(platform::console_look());
  platform::delay(999);
  EXPECT_FALSE(platform::console_look());
  platform::delay(1);
  EXPECT_TRUE(platform::console_look());
  EXPECT_EQ(platform::console_read(), 'b');
  // A blocking read moves the clock to the key's time at once.
  EXPECT_EQ(platform::console_read(), 'c');
  EXPECT_EQ(platform::clock_ms(), 1500u);
}

TEST_F(Console, WaitKeyLoopBlocksUntilTheHeldKey) {
  start("<+2500><Esc>");
  while (!platform::console_look()) platform::console_wait();
  EXPECT_EQ(platform::clock_ms(), 2500u);
  EXPECT_EQ(platform::console_read(), 27);
}

TEST_F(Console, UsedUpScriptEndsTheRun) {
  start("a");
  EXPECT_EQ(platform::console_read(), 'a');
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exit_code_of_read(), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("key script used up"), std::string::npos);
}

TEST_F(Console, HoldAtTheEndLetsTheProgramRunUntilThen) {
  start("<+5000>");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(exit_code_of_read(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::clock_ms(), 5000u);
}

TEST_F(Console, StartResetsQueueScriptAndBeeps) {
  start("ab");
  platform::console_push('z');
  platform::speaker_beep();
  platform::speaker_beep();
  EXPECT_EQ(platform::beep_count(), 2);
  platform::delay(100);
  // A second start without a stop drops the pushed z, the unread b, both beeps and the 100 ms on
  // the clock.
  start("c");
  EXPECT_EQ(platform::beep_count(), 0);
  EXPECT_EQ(platform::clock_ms(), 0u);
  EXPECT_EQ(platform::console_read(), 'c');
}

TEST_F(Console, BadScriptIsRefusedAtStart) {
  platform::Options o;
  o.video = platform::Video::headless;
  o.keys = "<Bogus>";
  EXPECT_THROW(platform::start(o), std::invalid_argument);
}

TEST(PlatformRun, StopIsSafeTwiceAndWithoutStart) {
  platform::stop();
  platform::stop();
  SUCCEED();
}

TEST(PlatformRun, MachineSurvivesStartUntilReset) {
  // The machine's settings are kept across start and stop; only reset brings back 486, 1024 KB and
  // a working mode switch.
  platform::machine().cpu = 286;
  platform::Options o;
  o.video = platform::Video::headless;
  platform::start(o);
  EXPECT_EQ(platform::machine().cpu, 286);
  platform::stop();
  platform::reset();
  EXPECT_EQ(platform::machine().cpu, 486);
  EXPECT_EQ(platform::machine().video_memory_kb, 1024);
  EXPECT_TRUE(platform::machine().mode_switch_works);
}

TEST(PlatformRun, ExitProgramThrowsItsCode) {
  try {
    platform::exit_program(3);
    FAIL();
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
  }
}

TEST(PlatformRun, HeadlessDisplayAlwaysOpens) {
  platform::Options o;
  o.video = platform::Video::headless;
  platform::start(o);
  EXPECT_TRUE(platform::open_display());
  platform::present();
  platform::close_display();
  platform::stop();
}

}  // namespace
