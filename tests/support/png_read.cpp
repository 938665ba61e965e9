/*
 * Reads an 8-bit palette PNG with libpng into palette indices and an r, g, b palette. On any
 * failure it returns an image of width 0, so ok() is false. That covers a missing file, a libpng
 * error or another colour type or depth.
 */
#include "support/png_read.h"

#include <png.h>

#include <cstdio>

namespace test {

IndexedImage read_indexed_png(const std::string& path) {
  IndexedImage img;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return img;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this branch frees the reader and closes the
  // file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return IndexedImage{};
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Only 8-bit palette images are kept, so each stored byte is exactly one palette index.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return img;
  }
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i) {
    img.palette.push_back(colours[i].red);
    img.palette.push_back(colours[i].green);
    img.palette.push_back(colours[i].blue);
  }
  img.pixels.resize(static_cast<std::size_t>(w * h));
  // Each row points into img.pixels, so png_read_image writes straight into the result. For a 4 ×
  // 3 image, row 2 starts at index 8.
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    rows[static_cast<std::size_t>(y)] = &img.pixels[static_cast<std::size_t>(y * w)];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  // The size is set only after a complete read, which is what ok() depends on.
  img.width = w;
  img.height = h;
  return img;
}

}  // namespace test
