/*
 * Saves and loads 8-bit palette PNG images through libpng. Each public function opens the file
 * with a closing handle and builds the row-pointer table, then passes raw pointers to a helper.
 * The helper holds no destructible objects, because libpng reports failure by longjmp back to the
 * helper's setjmp. Writing widens the 6-bit palette and always stores 256 colours. Reading accepts
 * only non-interlaced 8-bit palette files of 1 to 16384 pixels a side.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp, so the calls live in functions holding nothing that needs
// destroying; the buffers belong to the callers.
bool write_rows(std::FILE* file, png_bytep* rows, int width, int height, const png_color* colours) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A later libpng error jumps back here with setjmp returning nonzero, so this one cleanup covers
  // both a failed info allocation and any error further on.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // All 256 entries are stored, so every possible index in the pixels has a colour.
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct ReadTarget {
  IndexedImage* image;
  std::vector<png_bytep>* rows;
};

bool read_rows(std::FILE* file, ReadTarget target) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || width == 0 || height == 0 ||
      width > 16384 || height > 16384 || png_get_PLTE(png, info, &colours, &count) == 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  IndexedImage& image = *target.image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  image.palette.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    image.palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  target.rows->resize(height);
  // The row pointers lead straight into image.pixels, so libpng fills the indices in place; y *
  // width stays within 32 bits, since 16384 * 16384 is 268435456.
  for (png_uint_32 y = 0; y < height; ++y) (*target.rows)[y] = image.pixels.data() + y * width;
  png_read_image(png, target.rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool write_png_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const PaletteData& pal) {
  if (width <= 0 || height <= 0) return false;
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {widen6(pal.c[i].r), widen6(pal.c[i].g), widen6(pal.c[i].b)};
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width);
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool ok = write_rows(file.get(), rows.data(), width, height, colours);
  // fclose runs before the write result is tested, so the file is closed either way, and release
  // stops FileCloser from closing it twice; a failed close also counts as failure.
  return std::fclose(file.release()) == 0 && ok;
}

std::optional<IndexedImage> read_png_indexed(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  IndexedImage image;
  std::vector<png_bytep> rows;
  // The image and the row table live here, outside the setjmp helper; on failure they are simply
  // dropped.
  if (!read_rows(file.get(), {&image, &rows})) return std::nullopt;
  return image;
}

}  // namespace platform
