// tabloctl render: the GIF and the frames of a play, the errors of its command line, and the
// demo message played whole.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dos/cp866.h"
#include "simulator/board_support.h"
#include "support/gif_read.h"
#include "support/png_read.h"
#include "support/run.h"

namespace {

using namespace simtest;

using Result = test::CommandResult;

// Wrapping in single quotes keeps the shell from expanding the `$$$` of message file names.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs `tabloctl render` with the given arguments through the shell and returns its exit code and
// both output streams.
Result render(const std::string& args) {
  return test::run_command(std::string(TABLO_TABLOCTL_EXE) + " render " + args);
}

// Binary mode writes the bytes as given, so a test can build the message from raw codes or from
// `_cp` strings.
std::string message_file(const std::string& bytes) {
  const std::string path = test::temp_dir() + "/m.$$$";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Trailing newlines are stripped first so the result is the last line with text: "frames:
// 9\ntotal: 480 ms\n" gives "total: 480 ms".
std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

int printed_frames(const std::string& out) {
  const auto at = out.find("frames: ");
  // -1 stands for a missing "frames: " line; 8 is the length of that label, so atoi reads the
  // number that follows it.
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 8);
}

// The probe runs through the shell, so a zero exit status means identify was found and ran.
bool have_identify() { return std::system("identify -version >/dev/null 2>&1") == 0; }

// Frame count, width, height and the delays (ms) of a GIF, as ImageMagick sees it.
struct GifFacts {
  int frames = 0, width = 0, height = 0, total_ms = 0;
  std::vector<int> delays_ms;
};
GifFacts identify(const std::string& gif) {
  // The format prints one line per frame: its delay (%T, in centiseconds), width and height.
  const Result r = test::run_command("identify -format '%T %W %H\\n' " + quoted(gif));
  GifFacts f;
  std::istringstream lines(r.out);
  // Delays are turned into milliseconds by multiplying by 10; width and height end up as those of
  // the last frame read.
  for (int cs, w, h; lines >> cs >> w >> h;) {
    ++f.frames;
    f.total_ms += 10 * cs;
    f.delays_ms.push_back(10 * cs);
    f.width = w;
    f.height = h;
  }
  return f;
}

TEST(Render, WritesAGifWhoseDelaysAreThePlay) {
  if (!have_identify()) GTEST_SKIP() << "ImageMagick's identify is not installed";
  const std::string file = message_file("AB");
  // Scale 3 passes no --scale option, so the first pass also checks that 3 is the default: 289 ×
  // 24 pixels at scale 1 become 867 × 72.
  for (int scale : {3, 1}) {
    SCOPED_TRACE(scale);
    const std::string gif = test::temp_dir() + "/play.gif";
    const Result r = render(quoted(file) + " --gif=" + quoted(gif) +
                            (scale == 3 ? "" : " --scale=" + std::to_string(scale)));
    ASSERT_EQ(r.code, 0) << r.err;
    // A, B and the end slot, eight column steps of 20 ms each.
    EXPECT_EQ(last_line(r.out), "total: 480 ms");
    const GifFacts f = identify(gif);
    EXPECT_EQ(f.frames, printed_frames(r.out));
    EXPECT_GT(f.frames, 1);
    EXPECT_EQ(f.total_ms, 480);
    EXPECT_EQ(f.width, 289 * scale);
    EXPECT_EQ(f.height, 24 * scale);
  }
}

TEST(Render, TheLedLookHasTheFramesAndTimesOfTheEditorsPicture) {
  if (!have_identify()) GTEST_SKIP() << "ImageMagick's identify is not installed";
  // "\x1E" is the Шторка code and `_cp` turns the text into code page 866 bytes, as they would be
  // stored in a message file.
  const std::string file = message_file(std::string("\x1E") + "Скидки 20 % AB"_cp);
  const std::string screen = test::temp_dir() + "/screen.gif";
  const std::string leds = test::temp_dir() + "/leds.gif";
  const Result s = render(quoted(file) + " --gif=" + quoted(screen));
  const Result l = render(quoted(file) + " --gif=" + quoted(leds) + " --look=leds");
  ASSERT_EQ(s.code, 0) << s.err;
  ASSERT_EQ(l.code, 0) << l.err;
  // Only the drawing may differ between the looks: the printed frames and total, the delays of
  // each frame and the picture size must match.
  EXPECT_EQ(l.out, s.out);
  const GifFacts a = identify(screen), b = identify(leds);
  EXPECT_GT(a.frames, 1);
  EXPECT_EQ(b.delays_ms, a.delays_ms);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
}

TEST(Render, PlaysTheTextFormFromAFileOrTheStandardInput) {
  const std::string dir = test::temp_dir();
  // "{}" followed by a line break adds no byte, so this text plays as the one message "\x1EСкидки
  // 20 % и дальше" written directly as bytes below.
  std::ofstream(dir + "/m.txt") << "{Шторка}Скидки 20 % {}\nи дальше\n";
  const Result file = render(quoted(message_file(std::string("\x1E") + "Скидки 20 % и дальше"_cp)));
  const Result text = render("--text " + quoted(dir + "/m.txt"));
  const Result piped = render("--text - <" + quoted(dir + "/m.txt"));
  ASSERT_EQ(file.code, 0) << file.err;
  EXPECT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(text.out, file.out);
  EXPECT_EQ(piped.out, file.out);

  std::ofstream(dir + "/bad.txt") << "ab\n{Шторка}{Штора}";
  const Result bad = render("--text " + quoted(dir + "/bad.txt"));
  EXPECT_EQ(bad.code, 3);
  EXPECT_NE(bad.err.find("bad.txt:2:9: unknown name {Штора}"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "");
}

TEST(Render, WritesOnePngPerFrameAndTheTimeline) {
  const std::string dir = test::temp_dir() + "/frames";
  // From index 1: A, B and the end slot; X stays off the board.
  const Result r = render(quoted(message_file("XAB")) + " --from=1 --frames=" + quoted(dir));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(last_line(r.out), "total: 480 ms");
  const int frames = printed_frames(r.out);
  ASSERT_GT(frames, 1);

  std::ifstream timeline(dir + "/timeline.txt");
  int k = 0, previous = -1;
  // Each timeline line holds a frame number and its start in ms; the numbers must run 0, 1, 2 …
  // and the starts rise strictly in 20 ms column steps below the 480 ms total.
  for (int number, at; timeline >> number >> at; ++k) {
    EXPECT_EQ(number, k);
    EXPECT_GT(at, previous);
    EXPECT_LT(at, 480);
    EXPECT_EQ(at % 20, 0);
    previous = at;
  }
  EXPECT_EQ(k, frames);
  EXPECT_EQ(previous, 460);  // the last column step

  char name[32];
  // Frame files are numbered from 0 with five digits, so the last is frame-(frames − 1).
  std::snprintf(name, sizeof name, "/frame-%05d.png", frames - 1);
  const test::IndexedImage last = test::read_indexed_png(dir + name);
  ASSERT_TRUE(last.ok());
  ASSERT_EQ(last.width, 289);
  ASSERT_EQ(last.height, 24);
  // A in cell 9, B in cell 10, the end slot's space in cell 11, on the LED grid.
  const Picture expected = cells(text_picture(0, "         AB "), 9, 11, dark_picture());
  // Each of the 8 × 96 LEDs is a 3 × 3 block of pixels: d / 3 picks the pixel row and d % 3 the
  // column, so LED row 1, column 2, pixel d = 4 is index (3 + 1) × 289 + 6 + 1.
  for (int r8 = 0; r8 < 8; ++r8)
    for (int c = 0; c < 96; ++c)
      for (int d = 0; d < 9; ++d)
        ASSERT_EQ(last.pixels[(3 * r8 + d / 3) * 289 + 3 * c + d % 3], expected[r8][c])
            << c << "," << r8;
  // 100000 + frames with its first digit dropped gives the same five-digit number (12 becomes
  // "00012"), so this checks that no frame file exists past the last.
  EXPECT_FALSE(std::filesystem::exists(dir + "/frame-" + std::to_string(100000 + frames).substr(1) +
                                       ".png"));
  // Colours are the default palette's: 12 light red.
  ASSERT_GE(last.palette.size(), 3 * 13u);
  EXPECT_EQ((std::array<std::uint8_t, 3>{last.palette[3 * 12], last.palette[3 * 12 + 1],
                                         last.palette[3 * 12 + 2]}),
            (std::array<std::uint8_t, 3>{0xFF, 0x55, 0x55}));
}

// The files of a directory and their bytes, hidden ones too.
std::map<std::string, std::vector<std::uint8_t>> files_of(const std::string& dir) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  // Keying by file name puts the map in name order, so two listings compare equal whatever order
  // the directory gives them in.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out[e.path().filename().string()] = test::read_bytes(e.path().string());
  return out;
}

TEST(Render, FramesWrittenAgainReplaceTheOldOnesAndARefusalChangesNone) {
  const std::string dir = test::temp_dir() + "/frames";
  const std::string message = message_file("XAB");
  ASSERT_EQ(render(quoted(message) + " --from=1 --frames=" + quoted(dir)).code, 0);
  const auto first = files_of(dir);
  ASSERT_EQ(render(quoted(message) + " --from=1 --frames=" + quoted(dir)).code, 0);
  EXPECT_EQ(files_of(dir), first) << "the same play gives the same files, and nothing beside";

  // One file that may not be written stops the render before any frame changes.
  std::filesystem::permissions(dir + "/timeline.txt", std::filesystem::perms(0444));
  const Result r = render(quoted(message_file("QRSTUV")) + " --frames=" + quoted(dir));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot write the frames"), std::string::npos) << r.err;
  EXPECT_EQ(files_of(dir), first);
}

TEST(Render, AnEmptyMessageIsOneDarkFrame) {
  const std::string dir = test::temp_dir() + "/frames";
  const std::string gif = test::temp_dir() + "/empty.gif";
  const Result r =
      render(quoted(message_file("")) + " --frames=" + quoted(dir) + " --gif=" + quoted(gif));
  ASSERT_EQ(r.code, 0) << r.err;
  // An empty message has nothing to play: the board stays dark.
  EXPECT_EQ(last_line(r.out), "total: 0 ms");
  // A still picture: its one frame carries no time, rather than a delay of 0.
  const auto frames = test::read_gif(gif);
  ASSERT_EQ(frames.size(), 1u);
  // read_gif is expected to give -1 for a frame that has no delay, which is what a one-frame still
  // picture must carry.
  EXPECT_EQ(frames[0].delay_cs, -1);
}

TEST(Render, RefusesWhatItCannotDo) {
  const std::string dir = test::temp_dir();
  const std::string ok = message_file("AB");
  const std::string big = dir + "/big.$$$";
  std::ofstream(big, std::ios::binary) << std::string(5901, 'x');
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  // Every refusal must also leave out the "total:" line, showing that nothing was played; an I/O
  // problem gives exit code 1 and a bad option 2.
  const Case cases[] = {
      {quoted(dir + "/missing.$$$"), 1, "No such file"},
      {quoted(big), 1, "too large"},
      {quoted(dir), 1, "Is a directory"},
      {"", 2, "no message file"},
      {quoted(ok) + " " + quoted(ok), 2, "one message file"},
      {quoted(ok) + " --speed=2", 2, "unknown option --speed=2"},
      {quoted(ok) + " --from=x", 2, "--from"},
      {quoted(ok) + " --from=-1", 2, "--from"},
      {quoted(ok) + " --from=3", 2, "past the end"},
      {quoted(ok) + " --scale=0", 2, "--scale"},
      {quoted(ok) + " --gif=", 2, "--gif"},
      {quoted(ok) + " --gif=" + quoted(dir + "/no/such/dir/a.gif"), 1, "cannot write"},
      {quoted(ok) + " --frames=" + quoted(big), 1, "cannot write the frames"},
      {quoted(ok) + " --gif=" + quoted(dir + "/a.gif") + " --look=round", 2, "--look"},
      {quoted(ok) + " --look=leds", 2, "--look draws the GIF"},
      {"--text " + quoted(dir + "/missing.txt"), 1, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = render(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("total:"), std::string::npos);
  }
}

// The waits of each element as the board's effects are timed; fast fill depends on its group.
int waits_of(const std::vector<std::uint8_t>& m, std::size_t& at) {
  static const std::map<int, int> group = {{2, 960},   {5, 8700}, {8, 1920},  {9, 1920}, {10, 4940},
                                           {11, 1920}, {12, 320}, {13, 1920}, {14, 160}, {15, 6000},
                                           {16, 720},  {24, 0},   {25, 390},  {26, 390}, {27, 390},
                                           {28, 390},  {29, 240}, {30, 3840}, {31, 900}};
  static const std::map<int, int> plain = {{1, 0}, {3, 980}, {7, 500}, {21, 960}, {23, 3400}};
  const int b = m[at];
  if (b == 22) {
    int ms = 0;
    // Fast fill times each non-space cell by its position: cell 0 costs 160 + 20 × 11 = 380 ms and
    // cell 11 costs 160 ms, while spaces cost nothing.
    for (int n = 0; n < 12; ++n)
      if (m[at + 1 + n] != ' ') ms += 160 + 20 * (11 - n);
    at += 13;
    return ms;
  }
  if (group.count(b)) {
    at += 13;
    return group.at(b);
  }
  ++at;
  if (plain.count(b)) return plain.at(b);
  // Font codes 17 to 20 take no time, and any other byte is a character shown for 160 ms.
  if (b >= 17 && b <= 20) return 0;
  return 160;
}

TEST(Render, TheDemoPlaysEveryEffectInAllFontsForTheSumOfItsWaits) {
  const std::string demo = test::data_dir() + "/examples/demo.$$$";
  const std::string bytes = test::read_text(demo);
  std::vector<std::uint8_t> m(bytes.begin(), bytes.end());
  // The appended space is timed like a character, 160 ms, just as the end slot in the "AB" test.
  m.push_back(' ');  // the end slot
  std::map<int, int> seen;
  int expected = 0;
  // Only the first byte of each element is counted, because waits_of jumps over the 12 cells of a
  // group.
  for (std::size_t at = 0; at < m.size();) {
    ++seen[m[at]];
    expected += waits_of(m, at);
  }
  // The demo has to hold each effect code exactly once, and each font at least once, so its total
  // covers every timing in waits_of.
  for (int code : {1,  2,  3,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                   16, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})
    EXPECT_EQ(seen[code], 1) << code;
  for (int font_code : {17, 18, 19, 20}) EXPECT_GE(seen[font_code], 1) << font_code;

  const std::string gif = test::temp_dir() + "/demo.gif";
  const Result r = render(quoted(demo) + " --scale=1 --gif=" + quoted(gif));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(last_line(r.out), "total: " + std::to_string(expected) + " ms");

  // No frame is shorter than browsers show it, and the frames last as long as the play.
  int length = 0;
  const auto frames = test::read_gif(gif);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // 2 cs is 20 ms, the shortest delay a frame may have.
    EXPECT_GE(frames[i].delay_cs, 2) << i;
    length += frames[i].delay_cs;
  }
  // (expected + 5) / 10 rounds the milliseconds to centiseconds, e.g. 485 ms gives 49, so the
  // frame delays must add up to the printed total.
  EXPECT_EQ(length, (expected + 5) / 10);
}

}  // namespace
