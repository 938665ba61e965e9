// The text form's reader on any text; what it takes for a message must come back whole through
// the writer and the reader again.
#include "message/text_form.h"

#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const text_form::Composed read =
      text_form::compose(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.errors.empty()) return 0;
  const text_form::Composed again = text_form::compose(text_form::dump(read.message));
  if (!again.errors.empty() || again.message != read.message) std::abort();
  return 0;
}
