#include "app/transfer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/command_line.h"
#include "files/message_file.h"
#include "link/exchange.h"
#include "link/parol.h"
#include "link/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/secret_input.h"

namespace transfer {

namespace {

// One command's exchanges on its own line, with a progress line on a terminal.
class Transfer {
 public:
  Transfer(const char* command, const Arguments& a, const Timing& timing)
      : command_(command), timing_(timing) {
    if (a.words().size() != 1) throw UsageError{"expected one message file"};
    file_ = a.words()[0];
    const auto port = a.value("--port");
    if (!port) throw UsageError{"--port=DEV names the board's device (or tcp://HOST:PORT)"};
    if (!platform::device_name_valid(*port))
      throw UsageError{"--port=" + *port + ": not a device path or tcp://HOST:PORT"};
    device_ = *port;
  }

  const std::string& file() const { return file_; }

  Outcome upload(const std::vector<std::uint8_t>& message) {
    total_ = static_cast<int>(message.size());
    return said(::upload(link(), message));
  }
  Outcome download(std::vector<std::uint8_t>& message) {
    total_ = 0;
    return said(::download(link(), message));
  }

  // Says on the error stream what the command failed of.
  void fail(const std::string& what) const {
    std::fprintf(stderr, "tabloctl %s: %s\n", command_, what.c_str());
  }

 private:
  Link link() {
    Link l{line_, device_, timing_};
    if (platform::error_stream_is_terminal()) l.progress = [this](int bytes) { progress(bytes); };
    return l;
  }

  // The progress line, redrawn in place every so many bytes.
  void progress(int bytes) {
    if (bytes % 64 != 0 && bytes != total_) return;
    progress_shown_ = true;
    if (total_ > 0)
      std::fprintf(stderr, "\rtabloctl %s: %d of %d bytes", command_, bytes, total_);
    else
      std::fprintf(stderr, "\rtabloctl %s: %d bytes", command_, bytes);
  }

  Outcome said(const Result& r) {
    if (progress_shown_) std::fputc('\n', stderr);
    progress_shown_ = false;
    if (!r.why.empty()) fail(r.why);
    if (r.outcome == Outcome::no_answer) fail("no answer from the board on " + device_);
    if (r.outcome == Outcome::wrong_answer) fail("a wrong answer from the board on " + device_);
    return r.outcome;
  }

  const char* command_;
  Timing timing_;
  std::string file_, device_;
  platform::SerialLine line_;
  int total_ = 0;  // the bytes of an upload; 0 for a download, whose length comes with it
  bool progress_shown_ = false;
};

int exit_code(Outcome outcome) {
  switch (outcome) {
    case Outcome::done: return kDone;
    case Outcome::no_answer: return kNoAnswer;
    case Outcome::wrong_answer: return kWrongAnswer;
  }
  return kFailed;
}

// The code the operator gives, never from the command line unless asked for there: --code=-
// reads the first line of the standard input, --code-file the first line of a file, and
// without either a person at a terminal is asked. Nothing when the file cannot be read (said on
// the error stream).
std::optional<std::string> given_code(const Arguments& a, const Transfer& t) {
  const auto code = a.value("--code");
  const auto file = a.value("--code-file");
  if (code && file) throw UsageError{"--code and --code-file both give the access code"};
  std::optional<std::string> given;
  if (file) {
    std::string why;
    given = platform::read_first_line(*file, why);
    if (!given) {
      t.fail(*file + ": " + why);
      return std::nullopt;
    }
  } else if (code == "-") {
    given = platform::read_input_line();
  } else if (code) {
    given = code;
  } else if (platform::input_is_terminal()) {
    given = platform::read_hidden_line("Access code: ");
  }
  if (!given || given->empty())
    throw UsageError{
        "the access code is needed: --code-file=FILE, --code=- (the standard input) or typed "
        "at the terminal"};
  return given;
}

// Where the board's message first differs from the one sent: its index, or nothing.
std::optional<std::size_t> first_difference(const std::vector<std::uint8_t>& a,
                                            const std::vector<std::uint8_t>& b) {
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) return i;
  return std::nullopt;
}

}  // namespace

int send(const std::vector<std::string>& args, const Timing& timing) {
  const Arguments a(args, {"--verify"}, {"--port", "--code", "--code-file"});
  Transfer t("send", a, timing);
  const std::string code = access_code_from(platform::environment(kAccessCodeVariable));
  if (!access_code_valid(code)) throw UsageError{"TABLO_ACCESS_CODE must be exactly four digits"};

  std::vector<std::uint8_t> message;
  if (const MessageRead read = read_message(t.file(), message); read != MessageRead::ok) {
    t.fail(t.file() + ": " + load_file_error());
    return kFailed;
  }
  const std::optional<std::string> given = given_code(a, t);
  if (!given) return kFailed;
  if (*given != code) throw UsageError{"a wrong access code"};
  // What is sent ends at the first zero byte; that part is what the board is to hold.
  std::vector<std::uint8_t> sent(message.begin(), std::find(message.begin(), message.end(), 0));
  message = sent;
  message.push_back(0);
  if (const Outcome o = t.upload(message); o != Outcome::done || !a.has("--verify"))
    return exit_code(o);

  std::vector<std::uint8_t> held;
  if (const Outcome o = t.download(held); o != Outcome::done) return exit_code(o);
  if (const auto at = first_difference(sent, held)) {
    t.fail("the board holds another message than was sent (" + std::to_string(held.size()) +
           " bytes of " + std::to_string(sent.size()) + ", the first difference at byte " +
           std::to_string(*at) + ")");
    return kWrongAnswer;
  }
  return kDone;
}

int receive(const std::vector<std::string>& args, const Timing& timing) {
  const Arguments a(args, {}, {"--port"});
  Transfer t("receive", a, timing);
  std::vector<std::uint8_t> message;
  if (const Outcome o = t.download(message); o != Outcome::done) return exit_code(o);
  if (const std::string why = platform::write_file(t.file(), message); !why.empty()) {
    t.fail(t.file() + ": " + why);
    return kFailed;
  }
  return kDone;
}

}  // namespace transfer
