// `tabloctl render`: a message file played on the imitated board, kept as frames.
#include "app/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/led_look.h"
#include "app/plain_text.h"
#include "capture/png_writer.h"
#include "capture/recorder.h"
#include "editor/text_view.h"
#include "files/message_file.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "message/message_buffer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "simulator/imitat.h"

namespace render {

namespace {

// The size of one frame: one palette index per pixel of the board rectangle.
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight;

// Non-null only while play_from runs imitat, so on_present records frames only during a play.
Play* g_play = nullptr;
std::uint32_t g_start_ms = 0;

// Copies the board rectangle out of the full screen row by row. The screen rows are gfx::kWidth
// apart, and the copy starts at (kX, kY).
void board_pixels(std::vector<std::uint8_t>& into) {
  into.resize(kFrameBytes);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(into.data() + std::size_t{kWidth} * y,
                gfx::screen.pixels + (kY + y) * gfx::kWidth + kX, kWidth);
}

// The board as each present shows it: a new frame, unless it did not change. A picture
// replaced at the same moment was never seen and is dropped.
void on_present(std::uint32_t clock_ms) {
  // Presents outside a play are ignored.
  if (g_play == nullptr) return;
  Frame frame;
  board_pixels(frame.pixels);
  frame.at_ms = clock_ms - g_start_ms;
  auto& frames = g_play->frames;
  // A frame with the same moment as the last one replaces it before the comparison, so the new
  // picture is compared with the frame before that. With frames at 0 and 100 ms and a new picture
  // at 100 ms, the 100 ms frame is dropped, and the new one is compared with the frame at 0 ms.
  if (!frames.empty() && frames.back().at_ms == frame.at_ms) frames.pop_back();
  // An unchanged picture is not added, so the earlier frame keeps its earlier time.
  if (!frames.empty() && frames.back().pixels == frame.pixels) return;
  frames.push_back(std::move(frame));
}

// A lit LED on the editor's board.
constexpr int kLitLed = 12;

struct Request {
  std::string file;
  bool text = false;  // the file holds the text form
  int from = 0;
  std::string gif;
  bool leds = false;  // the GIF in the LED look
  std::string frames;
  int scale = 3;
};

Request parse(const std::vector<std::string>& args) {
  const Arguments a(args, {"--text"}, {"--from", "--gif", "--look", "--frames", "--scale"});
  Request r;
  // Only the range 0..kCapacity is checked here; the end slot is checked in `command`, once the
  // message is loaded.
  r.from = a.number("--from", 0, kCapacity, 0);
  r.gif = a.value("--gif").value_or("");
  const std::string look = a.value("--look").value_or("screen");
  if (look != "screen" && look != "leds")
    throw UsageError{"--look is screen (the editor's picture) or leds, not '" + look + "'"};
  // Uses has(), so even --look=screen without --gif is rejected.
  if (a.has("--look") && r.gif.empty())
    throw UsageError{"--look draws the GIF: name it with --gif"};
  r.leds = look == "leds";
  r.frames = a.value("--frames").value_or("");
  r.scale = a.number("--scale", 1, 16, 3);
  if (a.words().empty()) throw UsageError{"no message file named"};
  if (a.words().size() > 1) throw UsageError{"one message file only"};
  r.file = a.words()[0];
  r.text = a.has("--text");
  return r;
}

// The board's picture `scale` times its size, every pixel a square of pixels.
std::vector<std::uint8_t> enlarged(const std::vector<std::uint8_t>& px, int scale) {
  // Nearest neighbour: output pixel (x, y) takes source pixel (x / scale, y / scale), so with
  // scale 3 each board pixel becomes a 3 x 3 block.
  std::vector<std::uint8_t> big(kFrameBytes * scale * scale);
  for (int y = 0; y < kHeight * scale; ++y)
    for (int x = 0; x < kWidth * scale; ++x)
      big[static_cast<std::size_t>(y * kWidth * scale + x)] =
          px[static_cast<std::size_t>(y / scale * kWidth + x / scale)];
  return big;
}

bool write_gif(const Play& play, const std::string& path, int scale, bool leds) {
  capture::Recorder gif;
  if (!gif.open(path, kWidth * scale, kHeight * scale, true)) return false;
  // The LED look builds its palette from the screen palette's lit-LED colour (index kLitLed); the
  // screen look uses the screen palette as it is.
  const PaletteData colours = leds ? led_look::palette(palette.c[kLitLed]) : palette;
  for (const Frame& frame : play.frames) {
    const auto& px = frame.pixels;
    const std::vector<std::uint8_t> big =
        leds ? led_look::draw(px.data(), kWidth, kHeight, scale) : enlarged(px, scale);
    // The millisecond time is widened to 64 bits before it is multiplied by 1000, so long plays do
    // not overflow 32 bits.
    gif.add(big.data(), colours, std::int64_t{frame.at_ms} * 1000);
  }
  // Closing at total_ms lets the last frame last until the play ends.
  return gif.close_at(std::int64_t{play.total_ms} * 1000);
}

// The frames and their timeline, written together with one flush to the disk for all of them.
bool write_frames(const Play& play, const std::string& dir) {
  if (!platform::make_directories(dir)) return false;
  std::vector<platform::FileToWrite> files;
  files.reserve(play.frames.size() + 1);
  std::string timeline;
  for (std::size_t k = 0; k < play.frames.size(); ++k) {
    char name[32];
    // The five-digit zero padding makes the names sort in play order: frame-00000.png,
    // frame-00001.png and so on.
    std::snprintf(name, sizeof name, "/frame-%05zu.png", k);
    files.push_back({dir + name, capture::encode_png_indexed(play.frames[k].pixels.data(), kWidth,
                                                             kHeight, palette)});
    // An empty encoding means the PNG failed, and the function returns before any file is written.
    if (files.back().bytes.empty()) return false;
    // Each timeline line gives the frame's index and its moment in ms.
    timeline += std::to_string(k) + " " + std::to_string(play.frames[k].at_ms) + "\n";
  }
  files.push_back({dir + "/timeline.txt", {timeline.begin(), timeline.end()}});
  return platform::write_files(files).empty();
}

// The message in the form the editor plays it in.
void put_for_play(const std::vector<std::uint8_t>& message) {
  replace_message(message.data(), static_cast<int>(message.size()));
  open_for_editing();
}

}  // namespace

// Order matters: the platform starts first, then the program state is reset, the fonts are read
// and the screen mode is set.
PlayStage::PlayStage() {
  platform::Options options;
  options.video = platform::Video::headless;
  platform::start(options);
  reset_program_state();
  read_fonts();
  res640();
}

PlayStage::~PlayStage() { platform::stop(); }

bool load_for_play(const std::string& path) {
  std::vector<std::uint8_t> message;
  if (read_message(path, message) != MessageRead::ok) return false;
  put_for_play(message);
  return true;
}

Play play_from(int from) {
  Play play;
  // The cursor goes to byte `from`, on a line of 50 bytes. For `from` = 123: golova = 100, curx =
  // 50 + 8 * 23 = 234, cury = 50.
  adr_text = static_cast<std::int16_t>(from);
  golova = static_cast<std::int16_t>(from - from % 50);
  curx = static_cast<std::int16_t>(50 + 8 * (from % 50));
  cury = 50;
  // Selects the font in effect at `from`, as the play would reach it.
  set_font(font_at(from));
  // The cursor save buffer is allocated once and kept for later plays on the same stage.
  if (!blkcur) blkcur = blkalloc(kCursorSaveBytes);
  // Fills the board with colour 1 first, so a picture left by an earlier play does not show.
  drwfillbox(1, 0, kX, kY, kX + kWidth - 1, kY + kHeight - 1);

  g_play = &play;
  g_start_ms = platform::clock_ms();
  // The previous hook is put back after the play.
  const platform::PresentHook before = platform::set_present_hook(on_present);
  imitat(kViewFollowsPlay);
  platform::set_present_hook(before);
  g_play = nullptr;
  play.total_ms = platform::clock_ms() - g_start_ms;
  // A play without a single wait still shows one picture: the board it leaves.
  if (play.frames.empty()) {
    Frame last;
    board_pixels(last.pixels);
    play.frames.push_back(std::move(last));
  }
  return play;
}

int command(const std::vector<std::string>& args) {
  const Request r = parse(args);
  std::vector<std::uint8_t> message;
  if (r.text) {
    // read_text has already printed what was wrong.
    if (const int code = plain_text::read_text("render", r.file, message); code != kDone)
      return code;
  } else if (read_message(r.file, message) != MessageRead::ok) {
    std::fprintf(stderr, "tabloctl render: %s: %s\n", r.file.c_str(), load_file_error().c_str());
    return kFailed;
  }

  // The stage starts only after the file has been read, so an unreadable file never starts the
  // platform.
  const PlayStage stage;
  put_for_play(message);
  // xvost, the end slot, is known only after put_for_play. A throw here still runs the stage's
  // destructor, which stops the platform.
  if (r.from > xvost)
    throw UsageError{"--from=" + std::to_string(r.from) +
                     " lies past the end of the message (the end slot is at " +
                     std::to_string(xvost) + ")"};

  const Play play = play_from(r.from);

  if (!r.gif.empty() && !write_gif(play, r.gif, r.scale, r.leds)) {
    std::fprintf(stderr, "tabloctl render: cannot write %s\n", r.gif.c_str());
    return kFailed;
  }
  if (!r.frames.empty() && !write_frames(play, r.frames)) {
    std::fprintf(stderr, "tabloctl render: cannot write the frames into %s\n", r.frames.c_str());
    return kFailed;
  }
  // The summary is printed even when neither --gif nor --frames was given.
  std::printf("frames: %zu\n", play.frames.size());
  std::printf("total: %u ms\n", static_cast<unsigned>(play.total_ms));
  return kDone;
}

}  // namespace render
