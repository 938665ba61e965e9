/*
 * Encodes a picture of 8-bit palette indices as an indexed PNG held in memory, then writes the
 * bytes in one go. encode_png_indexed widens the 256 six-bit palette entries and builds one row
 * pointer per scan line into the caller's pixels. It hands both to encode, which drives libpng
 * with a write callback that appends to a vector instead of a file. write_png_indexed writes only
 * when encoding gave bytes, so a failed encode never reaches the file.
 */
#include "capture/png_writer.h"

#include <png.h>

#include <vector>

#include "platform/files.h"

namespace capture {

namespace {

using platform::widen6;

// libpng's output: the file's bytes, kept until it is whole.
void keep(png_structp png, png_bytep data, png_size_t length) {
  // The io pointer is the vector that encode passed to png_set_write_fn; each call appends the
  // next piece of the file to it.
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void flush_nothing(png_structp) {}

// libpng reports errors by longjmp, so the calls live in a function holding nothing that needs
// destroying; the buffers belong to the caller.
bool encode(std::vector<std::uint8_t>& into, png_bytep* rows, int width, int height,
            const png_color* colours) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when libpng jumps back after an error in any later call, so this branch
  // also handles failures in the writes below.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &into, keep, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // All 256 entries are stored, so every possible index byte in the pixels has a colour.
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png_indexed(const std::uint8_t* pixels, int width, int height,
                                             const platform::PaletteData& pal) {
  if (width <= 0 || height <= 0) return {};
  png_color colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {widen6(pal.c[i].r), widen6(pal.c[i].g), widen6(pal.c[i].b)};
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width);
  std::vector<std::uint8_t> bytes;
  // A failed encode may already have appended part of a file, so the bytes are dropped and the
  // caller sees an empty result.
  if (!encode(bytes, rows.data(), width, height, colours)) bytes.clear();
  return bytes;
}

bool write_png_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const platform::PaletteData& pal) {
  const std::vector<std::uint8_t> bytes = encode_png_indexed(pixels, width, height, pal);
  // write_file reports success with an empty result.
  return !bytes.empty() && platform::write_file(path, bytes).empty();
}

}  // namespace capture
