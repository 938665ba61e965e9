#include "capture/recorder.h"

#include <cstring>
#include <utility>

namespace capture {

namespace {

// Frame times are rounded to the GIF's hundredths from the start of the clock, so the delays
// add up to the real length however many frames there are.
std::int64_t hundredths(std::int64_t us) { return (us + 5000) / 10000; }

}  // namespace

bool Recorder::open(const std::string& path, int width, int height, bool loop) {
  showing_ = have_before_ = false;
  shown_.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  before_.pixels.assign(shown_.pixels.size(), 0);
  return gif_.open(path, width, height, loop);
}

void Recorder::write(const Frame& frame, std::int64_t length_cs) {
  // A GIF frame lasts at most 655.35 s; a longer one is the same picture again.
  for (; length_cs > 65535; length_cs -= 65535)
    gif_.add_frame(frame.pixels.data(), frame.palette, 65535);
  gif_.add_frame(frame.pixels.data(), frame.palette, static_cast<int>(length_cs));
}

void Recorder::add(const std::uint8_t* pixels, const PaletteData& pal, std::int64_t at_us) {
  if (!gif_.is_open()) return;
  const std::int64_t at_cs = hundredths(at_us);
  if (showing_ && at_cs - shown_.at_cs >= kShortestFrameCs) {
    if (have_before_) write(before_, shown_.at_cs - before_.at_cs);
    std::swap(before_, shown_);
    have_before_ = true;
    shown_.at_cs = at_cs;
  } else if (!showing_) {
    shown_.at_cs = at_cs;
  }
  // A picture replaced sooner is never written: the newer one takes its place and its time.
  std::memcpy(shown_.pixels.data(), pixels, shown_.pixels.size());
  shown_.palette = pal;
  showing_ = true;
}

bool Recorder::finish(std::int64_t end_cs) {
  if (!gif_.is_open()) return true;
  if (showing_) {
    const std::int64_t length = end_cs - shown_.at_cs;
    if (length >= kShortestFrameCs) {
      if (have_before_) write(before_, shown_.at_cs - before_.at_cs);
      write(shown_, length);
    } else if (have_before_) {
      write(before_, end_cs - before_.at_cs);
    } else {
      gif_.add_frame(shown_.pixels.data(), shown_.palette, GifWriter::kStill);
    }
  }
  showing_ = have_before_ = false;
  return gif_.close();
}

bool Recorder::close() { return finish(shown_.at_cs + kLastFrameCs); }

bool Recorder::close_at(std::int64_t end_us) { return finish(hundredths(end_us)); }

}  // namespace capture
