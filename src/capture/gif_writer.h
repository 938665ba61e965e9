#pragma once
// Layer capture/: screenshots and recordings, kept from the frames the platform presents.
// Animated GIF files of palette pictures. Each frame after the first is stored as the
// rectangle that changed since the frame before (frames are never disposed, so what is
// outside the rectangle stays as it was), with its own colour map when its palette differs
// from the first frame's.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

struct GifFileType;

namespace capture {

using platform::PaletteData;

class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  // Starts a file to be written at `close`; `loop` makes viewers play it over and over. False
  // when no file can be written at `path` (or the size is not a usable one).
  bool open(const std::string& path, int width, int height, bool loop = false);
  // A delay for the only frame of a still picture: the frame carries no time at all, and the
  // file does not loop.
  static constexpr int kStill = -1;

  // One frame: width x height palette indices, row by row, shown with `palette` (6-bit
  // values) for `delay_cs` hundredths of a second. False when the file could not be written.
  bool add_frame(const std::uint8_t* pixels, const PaletteData& pal, int delay_cs);
  // Finishes the file and writes it whole through the platform's safe writer; one without
  // frames gets one black still picture. False when it could not be written completely.
  bool close();
  bool is_open() const { return gif_ != nullptr; }
  int frames() const { return frames_; }

 private:
  bool write_frame(const std::uint8_t* pixels, const PaletteData& pal, int delay_cs);

  GifFileType* gif_ = nullptr;
  std::string path_;
  std::vector<std::uint8_t> bytes_;  // the file as giflib makes it
  int width_ = 0, height_ = 0;
  bool loop_ = false;
  bool failed_ = false;
  int frames_ = 0;
  PaletteData global_{};
  // The picture as a viewer shows it after the last frame: indices and their palette.
  std::vector<std::uint8_t> shown_;
  PaletteData shown_palette_{};
};

}  // namespace capture
