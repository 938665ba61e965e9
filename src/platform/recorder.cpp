#include "platform/recorder.h"

#include <cstring>

namespace platform {

bool Recorder::open(const std::string& path, int width, int height) {
  holding_ = false;
  held_.assign(static_cast<std::size_t>(width) * height, 0);
  return gif_.open(path, width, height);
}

void Recorder::add(const std::uint8_t* pixels, const PaletteData& pal, std::int64_t at_us) {
  if (!gif_.is_open()) return;
  // Frame times are rounded to the GIF's hundredths from the start of the run, so the delays
  // add up to the real length however many frames there are.
  const std::int64_t at_cs = (at_us + 5000) / 10000;
  if (holding_ && at_cs > held_cs_) {
    // A GIF frame lasts at most 655.35 s; a longer one is the same picture again.
    std::int64_t length = at_cs - held_cs_;
    for (; length > 65535; length -= 65535) gif_.add_frame(held_.data(), held_palette_, 65535);
    gif_.add_frame(held_.data(), held_palette_, static_cast<int>(length));
    held_cs_ = at_cs;
  } else if (!holding_) {
    held_cs_ = at_cs;
  }
  // A frame replaced within the same hundredth is never seen: the newer one takes its place.
  std::memcpy(held_.data(), pixels, held_.size());
  held_palette_ = pal;
  holding_ = true;
}

bool Recorder::close() {
  if (!gif_.is_open()) return true;
  if (holding_) gif_.add_frame(held_.data(), held_palette_, kLastFrameCs);
  holding_ = false;
  return gif_.close();
}

}  // namespace platform
