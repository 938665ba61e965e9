#pragma once
// Layer capture/: screenshots and recordings, kept from the frames the platform presents.
// Frames with the moments they were shown, as an animated GIF: --record's every presented frame,
// and the plays of `tabloctl render`. A frame is written once the next one arrives, since only
// then is its length known.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/gif_writer.h"
#include "platform/video.h"

namespace capture {

class Recorder {
 public:
  // How long the last frame stays after `close`, in hundredths of a second.
  static constexpr int kLastFrameCs = 100;
  // The shortest frame written: browsers show a frame of less as one of a tenth of a second.
  // A frame shown for less is merged into the next, which then begins when it began.
  static constexpr int kShortestFrameCs = 2;

  bool open(const std::string& path, int width, int height, bool loop = false);
  // A new picture on show from `at_us` (microseconds on any clock that only goes forward).
  void add(const std::uint8_t* pixels, const PaletteData& pal, std::int64_t at_us);
  // Writes the frames still held, the last one lasting kLastFrameCs, and finishes the file;
  // false when the file is incomplete.
  bool close();
  // The same with the last picture on show until `end_us`. When it was on show too briefly to be
  // a frame, the one before lasts until then; a single picture is written as a still one.
  bool close_at(std::int64_t end_us);
  bool is_open() const { return gif_.is_open(); }

 private:
  struct Frame {
    std::vector<std::uint8_t> pixels;
    PaletteData palette{};
    std::int64_t at_cs = 0;  // when it began, in hundredths of a second from the clock's start
  };
  void write(const Frame& frame, std::int64_t length_cs);
  bool finish(std::int64_t end_cs);

  GifWriter gif_;
  Frame shown_;   // the picture on show, its end not yet known
  Frame before_;  // the one before it, which lasts until `shown_` began; not yet written
  bool showing_ = false;
  bool have_before_ = false;
};

}  // namespace capture
