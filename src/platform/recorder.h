#pragma once
// Layer platform/: what the operating system and SDL give the program, and nothing else reaches.
// --record: every frame the display shows, with the moment it was shown, as an animated GIF.
// A frame is written once the next one arrives, since only then is its length known.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gif_writer.h"
#include "platform/video.h"

namespace platform {

class Recorder {
 public:
  // How long the last frame stays, in hundredths of a second.
  static constexpr int kLastFrameCs = 100;

  bool open(const std::string& path, int width, int height);
  void add(const std::uint8_t* pixels, const PaletteData& pal, std::int64_t at_us);
  // Writes the frame still held and finishes the file; false when the file is incomplete.
  bool close();
  bool is_open() const { return gif_.is_open(); }

 private:
  GifWriter gif_;
  std::vector<std::uint8_t> held_;
  PaletteData held_palette_{};
  std::int64_t held_cs_ = 0;  // when the held frame began, in hundredths of a second
  bool holding_ = false;
};

}  // namespace platform
