// The 25 effects: the picture each leaves, the sum of its waits on the virtual clock, and the
// states on the way that show how it moves. Expected pictures come from the font files.
#include "simulator/effects.h"

#include <algorithm>
#include <memory>

#include "board_support.h"
#include "dos/cp866.h"
#include "simulator/board.h"

namespace {

using namespace simtest;

constexpr int kPoz = 200;  // where the effect code stands in the buffer
const char* const kText = "ТАБЛОboard!7"_cp;
const char* const kOther = "0123456789#%";

Picture complement(Picture p) {
  for (auto& row : p)
    for (auto& v : row) v = v ? 0 : kLit;
  return p;
}

Picture mirrored(int font, const char* text) {
  Picture p = text_picture(font, text), out{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 96; ++c) out[r][c] = p[r][(c / 8) * 8 + 7 - c % 8];
  return out;
}

// Cell `n` after `d` rolling steps of the new picture into the old one, down (from the top) or
// up (from the bottom).
void rolled(Picture& out, const Picture& old, const Picture& now, int n, int d, bool down) {
  for (int r = 0; r < 8; ++r)
    for (int c = 8 * n; c < 8 * n + 8; ++c) {
      if (down)
        out[r][c] = r < d ? now[r + 8 - d][c] : old[r - d][c];
      else
        out[r][c] = r >= 8 - d ? now[r - (8 - d)][c] : old[r + d][c];
    }
}

class Effects : public BoardTest {
 protected:
  // The screen group `text` after the effect code, the board showing `old`, font `font`.
  void prepare(const char* text, const Picture& old, int font = 0) {
    put(kPoz + 1, text);
    show(old);
    tek_font = static_cast<std::uint8_t>(font);
  }
  // Runs the effect and gives the sum of its waits.
  static std::uint32_t timed(const std::function<void()>& effect) {
    const std::uint32_t before = platform::clock_ms();
    effect();
    return platform::clock_ms() - before;
  }
};

struct GroupCase {
  const char* name;
  std::uint8_t code;
  void (*effect)(int);
  std::uint32_t waits_ms;
};

// The effects that bring a whole screen group and leave it upright on the LED grid.
const GroupCase kGroupCases[] = {
    {"horizontal_rotation", 5, mode24, 8700},
    {"vertical_rotation", 10, mode5, 4940},
    {"down_from_left", 13, mode8, 1920},
    {"down_from_right", 8, mode3, 1920},
    {"up_from_left", 9, mode4, 1920},
    {"up_from_right", 11, mode6, 1920},
    {"falling_line", 14, mode9, 160},
    {"surfacing_line", 12, mode7, 320},
    {"fast_fill", 22, mode13, 3240},
    {"flicker", 15, mode10, 6000},
    {"typewriter", 16, mode11, 720},
    {"instant_line", 24, mode15, 0},
    {"bubble_down", 25, mode18, 390},
    {"arc_down", 26, mode17, 390},
    {"bubble_up", 27, mode20, 390},
    {"arc_up", 28, mode19, 390},
    {"scissors", 29, mode21, 240},
    {"curtain", 30, mode22, 3840},
    {"random_dots", 31, mode23, 900},
};

class GroupEffects : public Effects, public ::testing::WithParamInterface<int> {};

TEST_P(GroupEffects, LeaveTheGroupUprightAfterTheirWaits) {
  const GroupCase& c = kGroupCases[GetParam()];
  const int font = GetParam() % 4;
  const Picture now = text_picture(font, kText);
  // Over the complement every LED has to change.
  prepare(kText, complement(now), font);
  text_buf[kPoz] = c.code;
  EXPECT_EQ(timed([&] { c.effect(kPoz); }), c.waits_ms);
  EXPECT_BOARD(board(), now);
}

INSTANTIATE_TEST_SUITE_P(All, GroupEffects, ::testing::Range(0, int(std::size(kGroupCases))),
                         [](const auto& p) { return std::string(kGroupCases[p.param].name); });

struct PlainCase {
  const char* name;
  void (*effect)();
  std::uint32_t waits_ms;
  bool clears_margin;  // the column x = 440 right of the LEDs
};

const PlainCase kPlainCases[] = {
    {"clear", mode0, 0, true},
    {"closing", mode2, 980, true},
    {"erasing", mode12, 960, false},
    {"fly_out", mode14, 3400, false},
};

class PlainEffects : public Effects, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainEffects, LeaveTheBoardDark) {
  const PlainCase& c = GetParam();
  show(text_picture(2, kText));
  drwline(1, 12, 440, 409, 440, 432);
  EXPECT_EQ(timed(c.effect), c.waits_ms);
  EXPECT_BOARD(board(), dark_picture());
  if (c.clears_margin) {
    for (int y = 409; y <= 432; ++y) EXPECT_EQ(px(440, y), 0) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(All, PlainEffects, ::testing::ValuesIn(kPlainCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Effects, OpeningLeavesASeamAndTheRightHalfOnePixelOffTheGrid) {
  const Picture now = text_picture(1, kText);
  prepare(kText, complement(now), 1);
  EXPECT_EQ(timed([] { mode1(kPoz); }), 960u);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 48; ++c) EXPECT_EQ(led(c, r), now[r][c]) << c << "," << r;
    for (int c = 48; c < 96; ++c) EXPECT_EQ(led(c, r, 1), now[r][c]) << c << "," << r;
  }
  for (int y = 409; y <= 432; ++y) EXPECT_EQ(px(296, y), 0) << y;
  // Closing splits the board at that seam and leaves nothing behind.
  EXPECT_EQ(timed(mode2), 980u);
  for (int y = 409; y <= 432; ++y)
    for (int x = 152; x <= 440; ++x) ASSERT_EQ(px(x, y), 0) << x << "," << y;
}

TEST_F(Effects, HorizontalRotationShowsTheTextUpsideDownBetweenTheFolds) {
  const Picture now = text_picture(0, kText);
  prepare(kText, dark_picture());
  // 500 + 500, fold 160, unfold 160: the upside-down text stands through the next 500 ms.
  SnapshotAt upside_down(1320), folded(1940), upright(2140);
  mode24(kPoz);
  Picture flipped{};
  for (int r = 0; r < 8; ++r) flipped[r] = now[7 - r];
  ASSERT_TRUE(upside_down.taken());
  EXPECT_BOARD(upside_down.picture(), flipped);
  EXPECT_BOARD(folded.picture(), dark_picture());
  EXPECT_BOARD(upright.picture(), now);
}

TEST_F(Effects, VerticalRotationTurnsMirroredCellsOneByOne) {
  const Picture now = text_picture(3, kText);
  prepare(kText, dark_picture(), 3);
  // Each cell takes 50 + 8 x 40 ms after the first 500.
  SnapshotAt start(0), fifth(500 + 4 * 370);
  mode5(kPoz);
  EXPECT_BOARD(start.picture(), mirrored(3, kText));
  EXPECT_BOARD(fifth.picture(), cells(now, 0, 3, mirrored(3, kText)));
}

struct FeedCase {
  const char* name;
  void (*effect)(int);
  int wait_ms;
  int first, step;  // cells in the order fed; step 0: the whole line at once
  bool down;
};

const FeedCase kFeedCases[] = {
    {"down_from_left", mode8, 20, 0, 1, true}, {"down_from_right", mode3, 20, 11, -1, true},
    {"up_from_left", mode4, 20, 0, 1, false},  {"up_from_right", mode6, 20, 11, -1, false},
    {"falling_line", mode9, 20, 0, 0, true},   {"surfacing_line", mode7, 40, 0, 0, false},
};

class RowFeed : public Effects, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(RowFeed, MovesOnlyTheCellBeingFedInItsDirection) {
  const FeedCase& f = GetParam();
  const Picture old = text_picture(0, kOther), now = text_picture(2, kText);
  prepare(kText, old, 2);
  // Three cells done and three rows of the fourth in; for the whole line three rows.
  const std::uint32_t at = f.step == 0 ? 3 * f.wait_ms : 3 * 8 * f.wait_ms + 3 * f.wait_ms;
  SnapshotAt mid(at);
  f.effect(kPoz);
  Picture expected = old;
  if (f.step == 0) {
    for (int n = 0; n < 12; ++n) rolled(expected, old, now, n, 3, f.down);
  } else {
    for (int k = 0; k < 3; ++k)
      expected = cells(now, f.first + k * f.step, f.first + k * f.step, expected);
    rolled(expected, old, now, f.first + 3 * f.step, 3, f.down);
  }
  ASSERT_TRUE(mid.taken());
  EXPECT_BOARD(mid.picture(), expected);
}

INSTANTIATE_TEST_SUITE_P(All, RowFeed, ::testing::ValuesIn(kFeedCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Effects, FastFillKeepsTheOldPictureUnderLeadingSpaces) {
  const Picture old = text_picture(0, kOther);
  const char* text = "   ABC DEFGH";
  prepare(text, old, 1);
  // Eight characters of 8 column steps each, then 8 + 7 + 6 + 4 + 3 + 2 + 1 + 0 cell jumps.
  EXPECT_EQ(timed([] { mode13(kPoz); }), 8 * 160u + 31 * 20u);
  Picture expected = cells(text_picture(1, text), 3, 11, old);
  expected = cells(dark_picture(), 6, 6, expected);
  EXPECT_BOARD(board(), expected);
}

TEST_F(Effects, FlyOutSpendsItsFirstStepsOnDarkCells) {
  Picture start = cells(text_picture(0, kText), 8, 11, dark_picture());
  show(start);
  // Cells 0..7 are dark: until the ninth character's turn the board does not change.
  SnapshotAt before_ninth(160 + 8 * 160 + 20 * 28 - 20);
  EXPECT_EQ(timed(mode14), 3400u);
  EXPECT_BOARD(before_ninth.picture(), start);
  EXPECT_BOARD(board(), dark_picture());
}

TEST_F(Effects, FlickerSwitchesBetweenTheOldAndTheNewPicture) {
  const Picture now = text_picture(2, kText);
  prepare(kText, dark_picture(), 2);
  SnapshotAt first(0), old(300), back(600), last_old(5700);
  mode10(kPoz);
  EXPECT_BOARD(first.picture(), now);
  EXPECT_BOARD(old.picture(), dark_picture());
  EXPECT_BOARD(back.picture(), now);
  EXPECT_BOARD(last_old.picture(), dark_picture());
  EXPECT_BOARD(board(), now);
  EXPECT_EQ(blkdata, nullptr);
  EXPECT_EQ(blkdata1, nullptr);
}

TEST_F(Effects, FlickerWithoutItsBuffersShowsTheNewPictureAtOnce) {
  // The heap cannot give the first buffer, or neither of them.
  for (int failing : {1, 2}) {
    SCOPED_TRACE(failing);
    prepare(kText, text_picture(1, kOther));
    blkalloc_fail_next(failing);
    EXPECT_EQ(timed([] { mode10(kPoz); }), 0u);
    EXPECT_BOARD(board(), text_picture(0, kText));
    EXPECT_EQ(blkdata, nullptr);
    EXPECT_EQ(blkdata1, nullptr);
  }
}

TEST_F(Effects, TypewriterReplacesWholeCellsInTurn) {
  const Picture old = text_picture(3, kOther);
  prepare(kText, old, 3);
  SnapshotAt mid(5 * 60);
  mode11(kPoz);
  EXPECT_BOARD(mid.picture(), cells(text_picture(3, kText), 0, 4, old));
}

TEST_F(Effects, ErasingDarkensCellsInTurn) {
  const Picture old = text_picture(1, kText);
  show(old);
  SnapshotAt mid(5 * 80);
  mode12();
  EXPECT_BOARD(mid.picture(), cells(dark_picture(), 0, 4, old));
}

// Cells start rolling by their distance from the centre (bubbles) or from the edges (arcs).
struct RollCase {
  const char* name;
  void (*effect)(int);
  bool centre_first;
  bool down;
};

const RollCase kRollCases[] = {
    {"bubble_down", mode18, true, true},
    {"arc_down", mode17, false, true},
    {"bubble_up", mode20, true, false},
    {"arc_up", mode19, false, false},
};

class ArcsAndBubbles : public Effects, public ::testing::WithParamInterface<RollCase> {};

TEST_P(ArcsAndBubbles, TheFrontBulgesAsTheCellsStartInTurn) {
  const RollCase& rc = GetParam();
  const Picture old = text_picture(0, kOther), now = text_picture(0, kText);
  prepare(kText, old);
  std::vector<std::unique_ptr<SnapshotAt>> ticks;
  for (int t = 0; t < 13; ++t) ticks.push_back(std::make_unique<SnapshotAt>(30 * t));
  rc.effect(kPoz);
  for (int t = 0; t < 13; ++t) {
    SCOPED_TRACE(t);
    Picture expected{};
    for (int n = 0; n < 12; ++n) {
      const int from_centre = n <= 5 ? 5 - n : n - 6;
      const int start = rc.centre_first ? from_centre : 5 - from_centre;
      rolled(expected, old, now, n, std::clamp(t - start + 1, 0, 8), rc.down);
    }
    ASSERT_TRUE(ticks[t]->taken());
    EXPECT_BOARD(ticks[t]->picture(), expected);
  }
  // The image is left shifted; an effect that fills it again shows its own group.
  put(kPoz + 1, kOther);
  mode15(kPoz);
  EXPECT_BOARD(board(), text_picture(0, kOther));
}

INSTANTIATE_TEST_SUITE_P(All, ArcsAndBubbles, ::testing::ValuesIn(kRollCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Effects, ScissorsRollEvenCellsDownAndOddCellsUp) {
  const Picture old = text_picture(0, kOther), now = text_picture(1, kText);
  prepare(kText, old, 1);
  SnapshotAt mid(3 * 30);
  mode21(kPoz);
  Picture expected{};
  for (int n = 0; n < 12; ++n) rolled(expected, old, now, n, 4, n % 2 == 0);
  EXPECT_BOARD(mid.picture(), expected);
}

TEST_F(Effects, CurtainSweepsALitBarAndLeavesNoneBehind) {
  const Picture old = text_picture(0, kOther), now = text_picture(0, kText);
  prepare(kText, old);
  SnapshotAt mid(50 * 40), end(95 * 40);
  mode22(kPoz);
  Picture expected = old;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 50; ++c) expected[r][c] = now[r][c];
    expected[r][50] = kLit;
  }
  EXPECT_BOARD(mid.picture(), expected);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(end.picture()[r][95], kLit);
  EXPECT_BOARD(board(), now);
}

TEST_F(Effects, RandomDotsDrawEveryLedOnceInTheSameOrderInEveryCell) {
  const Picture now = text_picture(2, kText), old = complement(now);
  prepare(kText, old, 2);
  std::vector<Picture> frames;
  {
    PresentWatch watch([&](std::uint32_t) { frames.push_back(board()); });
    mode23(kPoz);
  }
  frames.push_back(board());
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 96; ++c) {
      // Old until its frame, new from then on: drawn once and never again differently.
      int changes = 0;
      std::uint8_t was = old[r][c];
      for (const auto& f : frames) {
        changes += f[r][c] != was;
        was = f[r][c];
      }
      EXPECT_EQ(changes, 1) << c << "," << r;
      for (const auto& f : frames)
        EXPECT_EQ(f[r][c] == now[r][c], f[r][c % 8] == now[r][c % 8]) << c << "," << r;
    }
  EXPECT_BOARD(board(), now);
}

TEST_F(Effects, RandomDotsOfABlankGroupDarkenTheBoard) {
  prepare("            ", text_picture(0, kText));
  mode23(kPoz);
  EXPECT_BOARD(board(), dark_picture());
}

}  // namespace
