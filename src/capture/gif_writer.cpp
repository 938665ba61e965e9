/*
 * Builds an animated GIF in memory through giflib, whose output callback keep appends to bytes_,
 * and writes the file only in close. open checks the size and that the path is writable. Each
 * add_frame goes through write_frame, which on the first frame writes the screen descriptor with
 * that frame's palette as the global one, and, for a looping animation, the loop extension. Later
 * frames encode only the rectangle whose colours changed, measured against shown_ and
 * shown_palette_, with their own colour map when the palette differs from the global one. A failed
 * frame sets failed_, after which nothing more is added and close writes no file.
 */
#include "capture/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace capture {

namespace {

using platform::RGB;
using platform::widen6;

// giflib's output: the bytes are kept until the file is finished.
int keep(GifFileType* gif, const GifByteType* data, int length) {
  // UserData is &bytes_, handed to EGifOpen in open.
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

struct ColourMap {
  ColorMapObject* map;
  // The palette's components are taken through widen6 into giflib's colour type. The map is freed
  // by the destructor, and copying is deleted so it cannot be freed twice.
  explicit ColourMap(const PaletteData& pal) {
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = {widen6(pal.c[i].r), widen6(pal.c[i].g), widen6(pal.c[i].b)};
    map = GifMakeMapObject(256, colours);
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
};

bool same_palette(const PaletteData& a, const PaletteData& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::uint32_t packed(const RGB& c) {
  // Each component is cut to its low six bits and packed into 18 bits, so equal keys mean equal
  // colours. For example, r = 63, g = 0, b = 1 gives 0x3F001.
  return std::uint32_t{c.r & 63u} << 12 | std::uint32_t{c.g & 63u} << 6 | (c.b & 63u);
}

}  // namespace

GifWriter::~GifWriter() { close(); }

bool GifWriter::open(const std::string& path, int width, int height, bool loop) {
  close();
  // GIF widths and heights are 16-bit fields, so 1..65535 is the accepted range.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  if (!platform::why_unwritable(path).empty()) return false;
  path_ = path;
  bytes_.clear();
  int error = 0;
  gif_ = EGifOpen(&bytes_, keep, &error);
  if (gif_ == nullptr) return false;
  EGifSetGifVersion(gif_, true);
  width_ = width;
  height_ = height;
  loop_ = loop;
  failed_ = false;
  frames_ = 0;
  // shown_ starts as all index 0, one byte per pixel, to be compared with the next frame.
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  return true;
}

bool GifWriter::add_frame(const std::uint8_t* pixels, const PaletteData& pal, int delay_cs) {
  if (gif_ == nullptr || failed_) return false;
  // failed_ stays set, so after one failed frame every later add_frame returns false.
  if (!write_frame(pixels, pal, delay_cs)) failed_ = true;
  return !failed_;
}

bool GifWriter::write_frame(const std::uint8_t* pixels, const PaletteData& pal, int delay_cs) {
  if (frames_ == 0) {
    global_ = pal;
    const ColourMap map(pal);
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, map.map) != GIF_OK) return false;
    // A still picture gets no loop extension.
    if (loop_ && delay_cs != kStill) {
      static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
      static const GifByteType forever[] = {1, 0, 0};
      if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
          EGifPutExtensionBlock(gif_, sizeof app, app) != GIF_OK ||
          EGifPutExtensionBlock(gif_, sizeof forever, forever) != GIF_OK ||
          EGifPutExtensionTrailer(gif_) != GIF_OK)
        return false;
    }
  }

  // The rectangle whose colours change: with another palette a pixel may change colour while
  // its index stays, so colours are compared, not indices.
  int left = width_, top = height_, right = -1, bottom = -1;
  if (frames_ == 0) {
    left = top = 0;
    right = width_ - 1;
    bottom = height_ - 1;
  } else {
    const bool same = same_palette(pal, shown_palette_);
    std::uint32_t before[256], after[256];
    for (int i = 0; i < 256; ++i) {
      before[i] = packed(shown_palette_.c[i]);
      after[i] = packed(pal.c[i]);
    }
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* now = pixels + static_cast<std::size_t>(y) * width_;
      const std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * width_;
      int first = -1, last = -1;
      for (int x = 0; x < width_; ++x) {
        // With an unchanged palette, indices are compared directly. Otherwise each pixel's colour
        // is looked up: if entry 5 of the palette changed, a pixel still at index 5 counts as
        // changed.
        const bool changed = same ? now[x] != was[x] : after[now[x]] != before[was[x]];
        if (changed) {
          if (first < 0) first = x;
          last = x;
        }
      }
      if (first < 0) continue;
      left = std::min(left, first);
      right = std::max(right, last);
      top = std::min(top, y);
      bottom = y;
    }
    // Nothing changed: one pixel drawn again still carries the frame's time.
    if (right < 0) left = top = right = bottom = 0;
  }

  if (delay_cs != kStill) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // The delay, in hundredths of a second, is clamped to the 16-bit field.
    control.DelayTime = std::clamp(delay_cs, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
        GIF_OK)
      return false;
  }

  const int w = right - left + 1, h = bottom - top + 1;
  // The local map is compared with global_, the first frame's palette, not with the previous
  // frame's.
  const bool local = !same_palette(pal, global_);
  const ColourMap map(pal);
  // giflib forgets (without freeing) the copy of the last frame's own map when a frame comes
  // without one; it is given back here first.
  if (!local && gif_->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (EGifPutImageDesc(gif_, left, top, w, h, false, local ? map.map : nullptr) != GIF_OK)
    return false;
  std::vector<GifPixelType> line(static_cast<std::size_t>(w));
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width_ + left;
    std::copy(row, row + w, line.begin());
    if (EGifPutLine(gif_, line.data(), w) != GIF_OK) return false;
  }

  // The frame just written becomes the base for the next frame's comparison.
  std::memcpy(shown_.data(), pixels, shown_.size());
  shown_palette_ = pal;
  ++frames_;
  return true;
}

bool GifWriter::close() {
  if (gif_ == nullptr) return false;
  bool ok = !failed_;
  // A GIF needs a picture: an empty recording is one black still picture. After a failed frame
  // nothing is written: the file that was there stays as it was.
  if (frames_ == 0 && ok) {
    const std::vector<std::uint8_t> black(shown_.size(), 0);
    // PaletteData{} is value-initialised, so the still picture is index 0 of that palette in every
    // pixel.
    ok = write_frame(black.data(), PaletteData{}, kStill);
  }
  int error = 0;
  if (EGifCloseFile(gif_, &error) != GIF_OK) ok = false;
  gif_ = nullptr;
  shown_.clear();
  // The file is written only when every frame and the close succeeded. bytes_ is then emptied
  // either way.
  if (ok) ok = platform::write_file(path_, bytes_).empty();
  bytes_ = {};
  return ok;
}

}  // namespace capture
