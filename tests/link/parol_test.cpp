// The access code box: granted and refused codes, Backspace, Esc, keys that change nothing, the
// screen after the box, and the code as a setting.
#include "link/parol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "dos/cp866.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/settings.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

using test::px;
using test::shows_text;

// What one call of `parol` gave: its result, or -1 when the key script ran out while the box
// was still waiting (the screen then shows the box as it stood).
struct Asked {
  int result;
  bool screen_restored;
};

class AccessCode : public ::testing::Test {
 protected:
  void SetUp() override {
    read_fonts();
    set_font(0);
    palette = default_palette();
    // Something under the box, so that its restoring shows.
    for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i) gfx::screen.pixels[i] = i % 7;
  }
  void TearDown() override { platform::stop(); }

  static Asked ask(const std::string& keys, std::uint8_t rez = 1,
                   const std::string& code = "5081") {
    platform::Options o;
    o.video = platform::Video::headless;
    o.keys = keys;
    platform::start(o);
    link_settings.access_code = code;
    const auto before = test::screen_copy();
    int result = -1;
    try {
      result = parol(rez);
    } catch (const platform::ProgramExit&) {
    }
    return {result, test::screen_copy() == before};
  }
};

TEST_F(AccessCode, AnswersForWhatWasTyped) {
  const struct Case {
    const char* keys;
    const char* code;
    int result;
  } cases[] = {
      {"5081", "5081", 0},
      {"5082<Enter>", "5081", 1},       // one digit wrong, one key closes the refusal
      {"58<Backspace>081", "5081", 0},  // the first digit and the last three
      {"50<Backspace><Backspace>5081", "5081", 0},
      {"<Backspace>5081", "5081", 0},  // nothing to take back
      {"508<Esc>", "5081", 1},
      {"<Esc>", "5081", 1},
      {"a<F1><Enter><Left><Space>5081", "5081", 0},  // letters and extended keys change nothing
      {"1234", "1234", 0},                           // the setting is the code
      {"5081<Enter>", "1234", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Asked a = ask(c.keys, 1, c.code);
    EXPECT_EQ(a.result, c.result);
    EXPECT_TRUE(a.screen_restored);
    platform::stop();
  }
}

TEST_F(AccessCode, BoxTitleFieldAndStars) {
  ask("", 0);
  EXPECT_EQ(px(200, 150), 4);
  EXPECT_EQ(px(344, 202), 4);
  EXPECT_EQ(px(202, 152), 15);
  EXPECT_EQ(px(342, 200), 15);
  EXPECT_EQ(px(345, 203), (345 + 203 * 640) % 7);  // outside the box
  EXPECT_TRUE(shows_text(206, 157, "Сохранение  файла"_cp, 15, 4));
  EXPECT_TRUE(shows_text(206, 167, " Пароль доступа?"_cp, 15, 4));
  EXPECT_TRUE(shows_text(254, 187, "_   ", 0, 4));
  platform::stop();

  ask("12", 1);
  EXPECT_TRUE(shows_text(206, 157, " Загрузка ТАБЛО! "_cp, 15, 4));
  EXPECT_TRUE(shows_text(254, 187, "**_ ", 0, 4));
  platform::stop();

  ask("123<Backspace>", 1);
  EXPECT_TRUE(shows_text(254, 187, "**_ ", 0, 4));
}

TEST_F(AccessCode, RefusalReplacesTheTextsUntilAKey) {
  const Asked a = ask("9999", 1);
  EXPECT_EQ(a.result, -1);  // still waiting for the key that closes the refusal
  EXPECT_TRUE(shows_text(206, 167, "    А вот и     "_cp, 14, 4));
  EXPECT_TRUE(shows_text(206, 177, "   не верно !   "_cp, 14, 4));
  EXPECT_TRUE(test::filled(204, 157, 340, 164, 4));  // the title is gone
  EXPECT_EQ(px(202, 152), 15);
}

TEST(AccessCodeSetting, MustBeFourDigits) {
  for (const char* good : {"5081", "0000", "9999"}) EXPECT_TRUE(access_code_valid(good)) << good;
  for (const char* bad : {"", "508", "50811", "50a1", " 5081", "５０８１"})
    EXPECT_FALSE(access_code_valid(bad)) << bad;
}

TEST(AccessCodeSetting, ABadValueStopsTheStartBeforeTheScreenChanges) {
  setenv("TABLO_ACCESS_CODE", "12345", 1);
  ::testing::internal::CaptureStderr();
  const int code = test::run_tablo("<Alt-X>");
  const std::string err = ::testing::internal::GetCapturedStderr();
  unsetenv("TABLO_ACCESS_CODE");
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("TABLO_ACCESS_CODE must be exactly four digits"), std::string::npos) << err;
  EXPECT_EQ(err.find("12345"), std::string::npos) << "the code itself is never printed";

  setenv("TABLO_ACCESS_CODE", "4321", 1);
  EXPECT_EQ(test::run_tablo("<Alt-X>"), 0);
  EXPECT_EQ(link_settings.access_code, "4321");
  unsetenv("TABLO_ACCESS_CODE");
  EXPECT_EQ(test::run_tablo("<Alt-X>"), 0);
  EXPECT_EQ(link_settings.access_code, "5081");
}

TEST(AccessCodeSetting, AnEmptyVariableIsACodeNotTheDefault) {
  EXPECT_EQ(access_code_from(std::nullopt), "5081");
  EXPECT_EQ(access_code_from(std::string()), "");
  EXPECT_EQ(access_code_from(std::string("0042")), "0042");
}

}  // namespace
