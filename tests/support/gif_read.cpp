/*
 * Reads a whole GIF through giflib and copies each stored image into a StoredFrame: its place and
 * size, its delay and disposal, whether it has a colour map of its own, its palette indices and
 * the colours it is drawn with. The screen size goes to the optional out-parameters. Any failure
 * to open or slurp the file adds a test failure and returns no frames.
 */
#include "support/gif_read.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace test {

std::vector<StoredFrame> read_gif(const std::string& path, int* width, int* height) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  // The handle is closed on the failure path too, but only when the open succeeded.
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot read " << path;
    if (gif != nullptr) DGifCloseFile(gif, &error);
    return {};
  }
  if (width != nullptr) *width = gif->SWidth;
  if (height != nullptr) *height = gif->SHeight;
  std::vector<StoredFrame> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    // Without a graphic control block the delay is stored as -1.
    const bool timed = DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK;
    // A frame's own colour map wins; otherwise the file's global map is used.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    StoredFrame f{image.ImageDesc.Left,
                  image.ImageDesc.Top,
                  image.ImageDesc.Width,
                  image.ImageDesc.Height,
                  timed ? control.DelayTime : -1,
                  control.DisposalMode,
                  image.ImageDesc.ColorMap != nullptr,
                  {},
                  {}};
    // One palette index per pixel, row by row, width × height of them.
    f.pixels.assign(image.RasterBits, image.RasterBits + f.width * f.height);
    for (int c = 0; c < map->ColorCount; ++c)
      f.map.push_back({map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
    frames.push_back(std::move(f));
  }
  DGifCloseFile(gif, &error);
  return frames;
}

}  // namespace test
