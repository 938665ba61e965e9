/*
 * Plays the board's end of a serial exchange over a platform::BoardPort. run waits for bytes and
 * hands each to take. Outside an upload, take keeps the two previous bytes and calls command when
 * kLead, kLead is followed by kUpload or kDownload. command replies, then either starts an upload,
 * whose bytes take gathers in incoming_ until a zero and store keeps, or sends message_ and a
 * zero. Settings.fault bends these replies on purpose, and log prints every step with its time
 * when --log is given. The free function command parses the options, loads any earlier stored
 * message, opens the port and runs or shows the board.
 */
#include "app/virtual_board.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <utility>

#include "app/board_show.h"
#include "app/command_line.h"
#include "files/message_file.h"
#include "message/message_buffer.h"
#include "platform/files.h"

namespace board {

namespace {

// A command from the PC is kLead, kLead, then kUpload or kDownload. The accepting reply is kLead,
// kLead, kAccept.
constexpr std::uint8_t kLead = 0xCC;
constexpr std::uint8_t kUpload = 0x24;
constexpr std::uint8_t kDownload = 0x34;
constexpr std::uint8_t kAccept = 0x55;
constexpr std::uint8_t kWrong = 0x15;  // what a wrong reply has in place of the right byte
// An upload that pauses this long is given up, so that the board listens for commands again.
constexpr int kUploadWaitMs = 3000;
// The stream of --fault=long: more non-zero bytes than a message holds.
constexpr int kLongStream = kCapacity + 100;

// The plain names give their kind with after 0. For stall, the number must take up the whole rest
// of the text and not be negative: "stall-after=12" gives {stall, 12}, while "stall-after=12x",
// "stall-after=" and "stall-after=-1" are refused.
Fault fault_named(const std::string& name) {
  const struct {
    const char* name;
    Fault::Kind kind;
  } plain[] = {{"silent", Fault::silent},
               {"wrong-first", Fault::wrong_first},
               {"wrong-second", Fault::wrong_second},
               {"wrong-third", Fault::wrong_third},
               {"long", Fault::long_stream}};
  for (const auto& f : plain)
    if (name == f.name) return {f.kind, 0};
  const std::string stall = "stall-after=";
  if (name.starts_with(stall)) {
    const std::string n = name.substr(stall.size());
    int after = -1;
    const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), after);
    if (error != std::errc{} || end != n.data() + n.size() || after < 0)
      throw UsageError{"--fault=stall-after=N wants a whole number N, not '" + n + "'"};
    return {Fault::stall, after};
  }
  throw UsageError{"--fault: '" + name +
                   "' is none of silent, wrong-first, wrong-second, wrong-third, stall-after=N, "
                   "long"};
}

// The steady clock's epoch is arbitrary, so only differences from started_ are used.
double now_s() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VirtualBoard::VirtualBoard(platform::BoardPort& port, Settings settings,
                           std::vector<std::uint8_t> message)
    : port_(port), settings_(std::move(settings)), message_(std::move(message)) {}

void VirtualBoard::run() {
  started_ = now_s();
  std::vector<std::uint8_t> got;
  for (;;) {
    got.clear();
    // Between commands the wait has no limit (-1). Only while an upload is being taken does a
    // silence of kUploadWaitMs end it.
    const auto event = port_.receive(got, taking_ ? kUploadWaitMs : -1);
    if (event == platform::BoardPort::Event::stop) return;
    if (event == platform::BoardPort::Event::connected) {
      // A new caller starts afresh: nothing of the last one's exchange is taken for its bytes.
      if (taking_) log("upload broken off, nothing stored", nullptr, 0);
      taking_ = false;
      // Clearing the two kept bytes stops a previous caller's kLead, kLead from joining a new
      // caller's first byte into a command.
      last_[0] = last_[1] = 0;
      continue;
    }
    if (event == platform::BoardPort::Event::timeout) {
      log("upload broken off, nothing stored", nullptr, 0);
      // incoming_ is left as it is; the next upload command clears it.
      taking_ = false;
      continue;
    }
    log("PC -> board", got.data(), got.size());
    for (std::uint8_t b : got) take(b);
  }
}

void VirtualBoard::take(std::uint8_t byte) {
  if (taking_) {
    // The zero byte ends every upload. A stalled upload is dropped, and only an unstalled one
    // replaces the message.
    if (byte == 0) {
      taking_ = false;
      if (stalled_)
        log("upload not taken after the stall", nullptr, 0);
      else
        store();
      return;
    }
    // Bytes past kCapacity are dropped, but the upload still lasts until its zero, so an overlong
    // message is stored cut to kCapacity. With stall-after=N, the byte that arrives when N bytes
    // are held sets stalled_ for the rest of the upload; N = 0 stalls on the first byte.
    const bool full = static_cast<int>(incoming_.size()) >= kCapacity;
    const bool stall = settings_.fault.kind == Fault::stall &&
                       static_cast<int>(incoming_.size()) >= settings_.fault.after;
    if (stall) stalled_ = true;
    if (!stalled_ && !full) incoming_.push_back(byte);
    return;
  }
  // Example: CC CC CC 24. The third CC is not a command byte, so the window stays CC, CC, and 24
  // then makes the command. Clearing the window afterwards keeps the command's own bytes from
  // starting another.
  if (last_[0] == kLead && last_[1] == kLead && (byte == kUpload || byte == kDownload)) {
    last_[0] = last_[1] = 0;
    command(byte);
    return;
  }
  last_[0] = last_[1];
  last_[1] = byte;
}

void VirtualBoard::command(std::uint8_t what) {
  const Fault& f = settings_.fault;
  // A silent board starts no upload, so the bytes of an upload that follow are only watched for
  // another command.
  if (f.kind == Fault::silent) return;
  std::vector<std::uint8_t> reply = {kLead, kLead, kAccept};
  const int wrong = f.kind == Fault::wrong_first    ? 0
                    : f.kind == Fault::wrong_second ? 1
                    : f.kind == Fault::wrong_third  ? 2
                                                    : -1;
  // A wrong reply replaces byte 0, 1 or 2 of lead, lead, accept with kWrong. After it the board
  // takes no upload and sends no message.
  if (wrong >= 0) reply[static_cast<std::size_t>(wrong)] = kWrong;
  answer(reply);
  if (wrong >= 0) return;

  if (what == kUpload) {
    taking_ = true;
    stalled_ = false;
    incoming_.clear();
    return;
  }
  std::vector<std::uint8_t> stream = message_;
  // It stops after the N-th message byte: a longer message goes out cut off, without its zero.
  if (f.kind == Fault::stall && stream.size() > static_cast<std::size_t>(f.after)) {
    stream.resize(static_cast<std::size_t>(f.after));
    answer(stream);
    return;
  }
  if (f.kind == Fault::long_stream) {
    if (stream.empty()) stream.push_back(' ');
    // The message is repeated from its start until kLongStream bytes are queued. An empty message
    // is seeded with a space so there is something to repeat.
    for (std::size_t i = 0; stream.size() < kLongStream; ++i) stream.push_back(stream[i]);
  }
  stream.push_back(0);
  answer(stream);
}

void VirtualBoard::answer(const std::vector<std::uint8_t>& bytes) {
  // An empty answer is neither logged nor sent. A failed send is only reported, and the board
  // keeps serving.
  if (bytes.empty()) return;
  log("board -> PC", bytes.data(), bytes.size());
  if (!port_.send(bytes.data(), bytes.size()))
    std::fprintf(stderr, "tabloctl board: nobody takes the answer on %s\n", port_.name().c_str());
}

void VirtualBoard::store() {
  // message_ is replaced even if the store file cannot be written, so later downloads give the new
  // message.
  message_ = incoming_;
  log("message stored", nullptr, 0);
  if (!settings_.store.empty()) {
    const std::string error = platform::write_file(settings_.store, message_);
    if (!error.empty())
      std::fprintf(stderr, "tabloctl board: %s not written: %s\n", settings_.store.c_str(),
                   error.c_str());
  }
  if (on_message) on_message(message_);
}

// A line per 16 bytes: seconds since the board started, what happened, the bytes in hex.
void VirtualBoard::log(const char* what, const std::uint8_t* bytes, std::size_t n) {
  // The do-while prints one line even when n is 0, for the events without bytes. For example, 40
  // bytes make three lines of 16, 16 and 8 bytes, all with the same time.
  if (!settings_.log) return;
  const double at = now_s() - started_;
  std::size_t i = 0;
  do {
    std::printf("%10.3f  %s", at, what);
    for (std::size_t k = 0; k < 16 && i < n; ++k, ++i) std::printf(" %02X", bytes[i]);
    std::printf("\n");
  } while (i < n);
  std::fflush(stdout);
}

int command(const std::vector<std::string>& args) {
  const Arguments a(args, {"--pty", "--show", "--log"}, {"--listen", "--store", "--fault"});
  if (!a.words().empty()) throw UsageError{"unexpected " + a.words()[0]};
  // Both flags or neither make the two has() results equal, and either way is refused.
  if (a.has("--pty") == a.has("--listen")) throw UsageError{"one of --pty and --listen=HOST:PORT"};
  Settings settings;
  settings.store = a.value("--store").value_or("");
  settings.log = a.has("--log");
  if (const auto f = a.value("--fault")) settings.fault = fault_named(*f);

  // The stored message of an earlier run, if there was one.
  std::vector<std::uint8_t> message;
  // A store file that does not exist yet starts the board with an empty message; one that exists
  // but cannot be read ends the command.
  if (!settings.store.empty() && platform::path_exists(settings.store)) {
    if (const MessageRead read = read_message(settings.store, message); read != MessageRead::ok) {
      std::fprintf(stderr, "tabloctl board: %s: %s\n", settings.store.c_str(),
                   load_file_error().c_str());
      return kFailed;
    }
  }

  platform::BoardPort port;
  if (!(a.has("--pty") ? port.open_pty() : port.listen(*a.value("--listen")))) {
    std::fprintf(stderr, "tabloctl board: %s\n", port.error().c_str());
    return kFailed;
  }
  port.stop_when_input_closes();
  // The name is flushed before serving starts, so a script reading standard output can learn the
  // device or address, with the port chosen for port 0, while the board runs.
  std::printf("%s\n", port.name().c_str());
  std::fflush(stdout);

  VirtualBoard board(port, settings, message);
  if (a.has("--show")) return show(board, port, message);
  board.run();
  return kDone;
}

}  // namespace board
