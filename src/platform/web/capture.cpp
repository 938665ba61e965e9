// The page has no command line and so no --screenshot or --record: the picture files are not
// written in the browser, and asking for one is refused as a file that cannot be written.
#include <cerrno>

#include "platform/gif_writer.h"
#include "platform/png_writer.h"

namespace platform {

GifWriter::~GifWriter() = default;

bool GifWriter::open(const std::string&, int, int, bool) {
  errno = ENOTSUP;
  return false;
}

bool GifWriter::add_frame(const std::uint8_t*, const PaletteData&, int) { return false; }

bool GifWriter::close() { return true; }

bool write_png_indexed(const std::string&, const std::uint8_t*, int, int, const PaletteData&) {
  errno = ENOTSUP;
  return false;
}

}  // namespace platform
