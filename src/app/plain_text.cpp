/*
 * Implements `tabloctl dump`, `compose` and `check`, which turn message files into the text form
 * and back and report what a file holds. Each command reads its words with Arguments and throws
 * UsageError for a wrong count. It prints failures on stderr as "tabloctl COMMAND: NAME: why" and
 * returns an exit code. The commands that write to stdout pass the result through finish_output,
 * so a failed write becomes kFailed. `check` also plays the message inside a PlayStage to time it,
 * which starts the headless platform for that block only.
 */
#include "app/plain_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/command_line.h"
#include "app/render.h"
#include "dos/cp866.h"
#include "files/message_file.h"
#include "message/message_buffer.h"
#include "message/message_check.h"
#include "message/text_form.h"
#include "platform/files.h"

namespace plain_text {

namespace {

// More than the text form of any message takes; a longer text is not read.
constexpr std::size_t kMaxText = std::size_t{1} << 20;

// The message file as it is, zero bytes included; nothing (and why on stderr) when it cannot
// be read.
std::optional<MessageFile> read_message_bytes(const char* command, const std::string& path) {
  MessageFile file = read_message_file(path);
  // A file that gave bytes despite an error (a too-large one, say) is still returned, and the
  // caller decides from `read`. Only an error with no bytes at all ends the command here.
  if (file.bytes.empty() && !file.error.empty()) {
    std::fprintf(stderr, "tabloctl %s: %s: %s\n", command, path.c_str(), file.error.c_str());
    return std::nullopt;
  }
  return file;
}

// Standard output is the command's result: a write that fails is a failed command.
int finish_output(const char* command) {
  // The flush forces buffered output out now, so a failing write is seen. ferror also catches
  // failures of earlier writes.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return kDone;
  std::fprintf(stderr, "tabloctl %s: cannot write the standard output: %s\n", command,
               std::strerror(errno));
  return kFailed;
}

std::string seconds(std::uint32_t ms) {
  // Rounds to the nearest tenth: 1249 ms gives (1249 + 50) / 100 = 12, so "1.2 s"; 1250 ms gives
  // 13, so "1.3 s".
  const std::uint32_t tenths = (ms + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// The start of `utf8`, at most `bytes` long and never ending inside a character, with "..."
// when something was cut.
std::string cut(const std::string& utf8, std::size_t bytes) {
  if (utf8.size() <= bytes) return utf8;
  while (bytes > 0 && (static_cast<unsigned char>(utf8[bytes]) & 0xC0) == 0x80) --bytes;
  return utf8.substr(0, bytes) + "...";
}

}  // namespace

int read_text(const char* command, const std::string& name, std::vector<std::uint8_t>& message) {
  const bool from_stdin = name == "-";
  const std::string shown = from_stdin ? "stdin" : name;
  const platform::FileBytes got =
      from_stdin ? platform::read_standard_input(kMaxText) : platform::read_file(name, kMaxText);
  // The size limit is checked before the read error, and it is answered as "not a message" because
  // no message's text is that long.
  if (got.too_large) {
    std::fprintf(stderr, "tabloctl %s: %s: more text than any message takes\n", command,
                 shown.c_str());
    return kNotAMessage;
  }
  if (!got.error.empty()) {
    std::fprintf(stderr, "tabloctl %s: %s: %s\n", command, shown.c_str(), got.error.c_str());
    return kFailed;
  }
  const std::string text(got.bytes.begin(), got.bytes.end());
  text_form::Composed composed = text_form::compose(text);
  // Every error that compose found is printed, not only the first.
  for (const auto& e : composed.errors)
    std::fprintf(stderr, "%s:%d:%d: %s\n", shown.c_str(), e.line, e.column, e.what.c_str());
  if (!composed.errors.empty()) {
    std::fprintf(stderr, "tabloctl %s: %s is not a message\n", command, shown.c_str());
    return kNotAMessage;
  }
  // `message` is set only on success; on any failure it keeps what it held.
  message = std::move(composed.message);
  return kDone;
}

int dump(const std::vector<std::string>& args) {
  const Arguments a(args, {});
  if (a.words().size() != 1) throw UsageError{"expected one message file"};
  const std::string& path = a.words()[0];
  const auto file = read_message_bytes("dump", path);
  if (!file) return kFailed;
  // A too-large file is still dumped in full, with a note on stderr.
  if (file->read == MessageRead::too_large)
    std::fprintf(stderr, "tabloctl dump: %s: %s; written all the same\n", path.c_str(),
                 file->error.c_str());
  // `bytes` holds the file as it is and `message` holds it with the zeros dropped, so their
  // difference is the number of zeros.
  if (const std::size_t zeros = file->bytes.size() - file->message.size(); zeros > 0)
    std::fprintf(stderr, "tabloctl dump: %s: %zu zero bytes left out, as loading leaves them\n",
                 path.c_str(), zeros);
  const std::string text = text_form::dump(file->message);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return finish_output("dump");
}

int compose(const std::vector<std::string>& args) {
  const Arguments a(args, {});
  if (a.words().size() != 2)
    throw UsageError{"expected the text (- for the standard input) and the message file to write"};
  const std::string& text_file = a.words()[0];
  // The text itself where its file belongs: a name no file has, with what a text has in it.
  if (text_file != "-" && !platform::path_exists(text_file) &&
      text_file.find_first_of("{} \n") != std::string::npos)
    throw UsageError{"no file is named '" + cut(text_file, 40) +
                     "': the text is read from TEXTFILE, or from the standard input with -, as in "
                     "printf '%s\\n' \"$text\" | tabloctl compose - OUT.$$$"};
  std::vector<std::uint8_t> message;
  // read_text has already printed why it failed.
  if (const int code = read_text("compose", text_file, message); code != kDone) return code;
  const std::string& out = a.words()[1];
  if (const std::string why = platform::write_file(out, message); !why.empty()) {
    std::fprintf(stderr, "tabloctl compose: %s: %s\n", out.c_str(), why.c_str());
    return kFailed;
  }
  return kDone;
}

int check(const std::vector<std::string>& args) {
  const Arguments a(args, {});
  if (a.words().size() != 1) throw UsageError{"expected one message file"};
  const std::string& path = a.words()[0];
  const auto file = read_message_bytes("check", path);
  if (!file) return kFailed;
  const message_check::Report report = message_check::check(file->bytes);

  std::string played = "not played";
  // A file over capacity is not played; the size line still shows how far over it is.
  if (!report.too_large) {
    // The stage lives only inside this block, so the headless platform is stopped before the
    // report is printed.
    const render::PlayStage stage;
    replace_message(file->message.data(), static_cast<int>(file->message.size()));
    open_for_editing();
    played = "plays in " + seconds(render::play_from(0).total_ms);
  }
  // `room` is negative when the file is over: a size of 6000 against a kCapacity of 5900 prints
  // "100 over".
  const int room = kCapacity - report.size;
  std::printf("%s: %d bytes of %d (%d %s), %s\n", path.c_str(), report.size, kCapacity,
              room < 0 ? -room : room, room < 0 ? "over" : "free", played.c_str());

  std::string effects;
  // Covers rows 0 through max_box_text inclusive. Each effect's name comes from rezim[row].k,
  // converted from CP866.
  for (int row = 0; row <= max_box_text; ++row)
    if (const int n = report.effects[static_cast<std::size_t>(row)]; n > 0)
      effects += (effects.empty() ? "" : ", ") + std::string("\"") + cp866::to_utf8(rezim[row].k) +
                 "\" " + std::to_string(n);
  std::printf("effects: %s\n", effects.empty() ? "none" : effects.c_str());
  std::string fonts;
  // The four font slots are printed in text_form::font_number's numbering, not as slot indices.
  for (int f = 0; f < 4; ++f)
    if (report.fonts[static_cast<std::size_t>(f)])
      fonts += (fonts.empty() ? "" : ", ") + std::to_string(text_form::font_number(f));
  std::printf("fonts: %s\n", fonts.empty() ? "none" : fonts.c_str());

  for (const auto& w : report.warnings) {
    // A negative `at` marks a warning about the whole file rather than about one byte.
    if (w.at >= 0)
      std::printf("warning: byte %d: %s\n", w.at, w.what.c_str());
    else
      std::printf("warning: %s\n", w.what.c_str());
  }
  const int code = finish_output("check");
  // A failed write to stdout wins over warnings. kWarnings is returned only when the output
  // succeeded and there is at least one warning.
  return code != kDone || report.warnings.empty() ? code : kWarnings;
}

}  // namespace plain_text
