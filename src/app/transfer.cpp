#include "app/transfer.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/options.h"
#include "files/message_file.h"
#include "link/exchange.h"
#include "link/parol.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "shell/program.h"
#include "ui/buttons.h"

namespace transfer {

namespace {

struct Request {
  const char* command;
  std::string file;
  platform::Options options;  // --port as COM1 of a run without a screen
};

Request request(const char* command, const Arguments& a) {
  if (a.words().size() != 1) throw UsageError{"expected one message file"};
  const auto port = a.value("--port");
  if (!port) throw UsageError{"--port=DEV names the board's device (or tcp://HOST:PORT)"};
  Request r{command, a.words()[0], parse_options({}).platform};
  r.options.video = platform::Video::headless;
  r.options.com1 = *port;
  return r;
}

const Request* g_running = nullptr;
int g_total = 0;  // the bytes of an upload; 0 for a download, whose length comes with it
bool g_progress_shown = false;

// The progress line, redrawn in place every so many bytes.
void progress(int bytes) {
  if (bytes % 64 != 0 && bytes != g_total) return;
  g_progress_shown = true;
  if (g_total > 0)
    std::fprintf(stderr, "\rtabloctl %s: %d of %d bytes", g_running->command, bytes, g_total);
  else
    std::fprintf(stderr, "\rtabloctl %s: %d bytes", g_running->command, bytes);
}

// Runs the exchange on the port and says how it ended.
template <typename Exchange>
Outcome run(const Request& r, int total, Exchange exchange) {
  platform::start(r.options);
  reset_program_state();
  ComPort = 1;
  g_running = &r;
  g_total = total;
  g_progress_shown = false;
  const Outcome outcome = exchange(platform::error_stream_is_terminal() ? progress : nullptr);
  if (g_progress_shown) std::fputc('\n', stderr);
  platform::stop();
  if (outcome == Outcome::no_answer)
    std::fprintf(stderr, "tabloctl %s: no answer from the board on %s\n", r.command,
                 r.options.com1.c_str());
  if (outcome == Outcome::wrong_answer)
    std::fprintf(stderr, "tabloctl %s: a wrong answer from the board on %s\n", r.command,
                 r.options.com1.c_str());
  return outcome;
}

int exit_code(Outcome outcome) {
  switch (outcome) {
    case Outcome::done: return kDone;
    case Outcome::no_answer: return kNoAnswer;
    case Outcome::wrong_answer: return kWrongAnswer;
  }
  return kFailed;
}

}  // namespace

int send(const std::vector<std::string>& args) {
  const Arguments a(args, {}, {"--port", "--code"});
  const Request r = request("send", a);
  const std::string& code = r.options.access_code;
  if (!access_code_valid(code)) throw UsageError{"TABLO_ACCESS_CODE must be exactly four digits"};
  if (a.value("--code") != code) throw UsageError{"a wrong access code (--code=NNNN)"};

  std::vector<std::uint8_t> message;
  if (const MessageRead read = read_message(r.file, message); read != MessageRead::ok) {
    std::fprintf(stderr, "tabloctl send: %s: %s\n", r.file.c_str(), load_file_error().c_str());
    return kFailed;
  }
  message.push_back(0);
  const int size = static_cast<int>(message.size());
  return exit_code(run(r, size, [&](Progress p) { return upload(message.data(), size, p); }));
}

int receive(const std::vector<std::string>& args) {
  const Arguments a(args, {}, {"--port"});
  const Request r = request("receive", a);
  std::vector<std::uint8_t> message;
  const Outcome outcome = run(r, 0, [&](Progress p) { return download(message, p); });
  if (outcome != Outcome::done) return exit_code(outcome);
  if (const std::string why = platform::write_file(r.file, message); !why.empty()) {
    std::fprintf(stderr, "tabloctl receive: %s: %s\n", r.file.c_str(), why.c_str());
    return kFailed;
  }
  return kDone;
}

}  // namespace transfer
