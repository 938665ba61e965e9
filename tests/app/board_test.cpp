// tabloctl board, send and receive as an operator's script meets them: a round trip through a
// pseudo-terminal and through TCP, a full message through a serial device server, the faults of
// the virtual board, the ways of giving the access code, the board as a service, and every exit
// code. The board runs as its own process; send and receive run in this process on a short
// timing where only the order of events counts, and as the real program where the timing is the
// point.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/transfer.h"
#include "support/run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Args = std::vector<std::string>;
using Steady = std::chrono::steady_clock;

// Where only the order of events counts: the board's pauses and waits, shortened.
constexpr Timing kQuick = {.settle_ms = 20, .message_ms = 50, .wait_ms = 300, .whole_ms = 1500};

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double seconds_since(Steady::time_point from) {
  return std::chrono::duration<double>(Steady::now() - from).count();
}

// Starts `sh -c COMMAND` with its standard input from `input_fd`; gives its process id.
pid_t spawn(const std::string& command, int input_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int exit_code_of(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `tabloctl board ARGS` in the background; its standard output goes to a file whose first line
// is the device. Fed from a pipe, it ends when the pipe closes; started with /dev/null as its
// input, as a service manager or a script's `&` starts it, it ends on SIGTERM.
class Board {
 public:
  enum class Input { pipe, none };

  Board(const std::string& dir, const std::string& args, Input input = Input::pipe)
      : out_(dir + "/board.out"), err_(dir + "/board.err"), input_(input) {
    fs::remove(out_);  // the device of an earlier board is not this one's
    const std::string command =
        "exec '" TABLO_TABLOCTL_EXE "' board " + args + " >'" + out_ + "' 2>'" + err_ + "'";
    int fds[2] = {-1, -1};
    if (input == Input::pipe) {
      if (::pipe2(fds, O_CLOEXEC) != 0) return;
      feed_ = fds[1];
      pid_ = spawn(command, fds[0]);
      ::close(fds[0]);
    } else {
      const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      pid_ = spawn(command, null);
      ::close(null);
    }
    for (int i = 0; i < 500 && device_.empty(); ++i) {
      const std::string text = read_text(out_);
      if (const std::size_t end = text.find('\n'); end != std::string::npos)
        device_ = text.substr(0, end);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Board() { end(); }

  const std::string& device() const { return device_; }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Ends it as its input says (the pipe closed, or SIGTERM) and gives its exit code.
  int end() {
    if (pid_ <= 0) return -1;
    if (input_ == Input::pipe)
      ::close(feed_);
    else
      ::kill(pid_, SIGTERM);
    const int code = exit_code_of(pid_);
    pid_ = -1;
    return code;
  }
  std::string log() const { return read_text(out_); }
  std::string errors() const { return read_text(err_); }
  // Whether its output comes to hold `text` within two seconds.
  bool says(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::string out_, err_;
  Input input_;
  pid_t pid_ = -1;
  int feed_ = -1;
  std::string device_;
};

class BoardTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::temp_dir();
    message_ = Bytes{'H', 'E', 'L', 'L', 'O', 17, 'X'};
    test::write_bytes(dir_ + "/msg.$$$", message_);
    std::ofstream(dir_ + "/code") << "5081\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The real program in the test's directory, with `input` as its standard input; its error
  // stream lands in err_.
  int tabloctl(const std::string& args, const std::string& input = "/dev/null") {
    const std::string command = "cd '" + dir_ + "' && '" TABLO_TABLOCTL_EXE "' " + args + " <" +
                                input + " >/dev/null 2>'" + dir_ + "/err'";
    const int status = std::system(command.c_str());
    err_ = read_text(dir_ + "/err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // send or receive in this process, on the short timing, with the exit code tabloctl gives.
  int quick(int (*command)(const Args&, const Timing&), Args args) {
    const auto cwd = fs::current_path();
    fs::current_path(dir_);
    ::testing::internal::CaptureStderr();
    int code = -1;
    try {
      code = command(args, kQuick);
    } catch (const UsageError& e) {
      std::fprintf(stderr, "%s\n", e.message.c_str());
      code = kUsage;
    }
    err_ = ::testing::internal::GetCapturedStderr();
    fs::current_path(cwd);
    return code;
  }
  int send(const std::string& port, Args more = {}) {
    Args args = {"msg.$$$", "--code-file=code", "--port=" + port};
    args.insert(args.end(), more.begin(), more.end());
    return quick(transfer::send, args);
  }
  int receive(const std::string& port, const std::string& file = "got.$$$") {
    return quick(transfer::receive, {file, "--port=" + port});
  }

  std::string dir_, err_;
  Bytes message_;
};

TEST_F(BoardTool, RoundTripThroughAPseudoTerminalAndTcp) {
  for (const char* how : {"--pty", "--listen=127.0.0.1:0"}) {
    SCOPED_TRACE(how);
    fs::remove(dir_ + "/got.$$$");
    Board board(dir_, std::string(how) + " '--store=" + dir_ + "/board.$$$'");
    ASSERT_FALSE(board.device().empty());
    EXPECT_EQ(send(board.device()), 0) << err_;
    EXPECT_EQ(receive(board.device()), 0) << err_;
    EXPECT_EQ(test::read_bytes(dir_ + "/got.$$$"), message_);
    // Stored by the time the board answered the download.
    EXPECT_EQ(test::read_bytes(dir_ + "/board.$$$"), message_);
    EXPECT_EQ(board.end(), 0);
  }
}

TEST_F(BoardTool, StoredMessageOutlivesTheBoard) {
  test::write_bytes(dir_ + "/board.$$$", {'K', 'E', 'P', 'T'});
  Board board(dir_, "--pty '--store=" + dir_ + "/board.$$$'");
  EXPECT_EQ(receive(board.device()), 0) << err_;
  EXPECT_EQ(test::read_bytes(dir_ + "/got.$$$"), (Bytes{'K', 'E', 'P', 'T'}));
}

TEST_F(BoardTool, LogShowsEveryByteWithItsDirectionAndTime) {
  Board board(dir_, "--pty --log");
  EXPECT_EQ(send(board.device()), 0) << err_;
  EXPECT_TRUE(board.says("message stored"));
  EXPECT_EQ(board.end(), 0);
  // The bytes of each direction, whatever chunks they came in; every line starts with its time.
  std::map<std::string, std::string> bytes;
  std::istringstream log(board.log());
  std::getline(log, bytes["device"]);
  const std::regex line(R"( *[0-9]+\.[0-9]{3}  (PC -> board|board -> PC)((?: [0-9A-F]{2})+))");
  for (std::string text; std::getline(log, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line))
      bytes[m[1]] += m[2];
    else if (text.find("message stored") == std::string::npos)
      ADD_FAILURE() << text;
  }
  EXPECT_EQ(bytes["PC -> board"], " CC CC 24 48 45 4C 4C 4F 11 58 00");
  EXPECT_EQ(bytes["board -> PC"], " CC CC 55");
}

// Only --verify proves what the board holds: a board that stops taking the upload halfway looks
// like success without it.
TEST_F(BoardTool, FaultsGiveTheirExitCodesAndWriteNoFile) {
  const struct Case {
    const char* fault;
    int send_code, verify_code, receive_code;
    bool stores;        // whether the upload replaces the board's message
    const char* tells;  // what --verify says
  } cases[] = {
      {"silent", 3, 3, 3, false, "no answer"},
      {"wrong-first", 4, 4, 4, false, "a wrong answer"},
      {"wrong-second", 4, 4, 4, false, "a wrong answer"},
      {"wrong-third", 4, 4, 4, false, "a wrong answer"},
      // Stops after 5 bytes of the upload; its own message, 4 bytes, goes out whole.
      {"stall-after=5", 0, 4, 0, false,
       "the board holds another message than was sent (4 bytes of 7"},
      // Its message stops after 2 bytes, without the zero.
      {"stall-after=2", 0, 3, 3, false, "no answer"},
      {"long", 0, 4, 4, true, "a wrong answer"},
  };
  const Bytes kept = {'K', 'E', 'P', 'T'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    test::write_bytes(dir_ + "/board.$$$", kept);
    fs::remove(dir_ + "/got.$$$");
    Board board(dir_,
                std::string("--pty --fault=") + c.fault + " '--store=" + dir_ + "/board.$$$'");
    ASSERT_FALSE(board.device().empty());
    EXPECT_EQ(send(board.device()), c.send_code) << err_;
    EXPECT_EQ(send(board.device(), {"--verify"}), c.verify_code) << err_;
    EXPECT_NE(err_.find(c.tells), std::string::npos) << err_;
    EXPECT_EQ(receive(board.device()), c.receive_code) << err_;
    if (c.receive_code != 0) {
      EXPECT_FALSE(fs::exists(dir_ + "/got.$$$")) << "never a half file";
    }
    EXPECT_EQ(test::read_bytes(dir_ + "/board.$$$"), c.stores ? message_ : kept);
  }
  Board good(dir_, "--pty");
  EXPECT_EQ(send(good.device(), {"--verify"}), 0) << err_;
}

TEST_F(BoardTool, ExitCodes) {
  Board board(dir_, "--pty");
  const std::string port = board.device();
  using Command = int (*)(const Args&, const Timing&);
  const struct Case {
    Command command;
    Args args;
    int code;
    const char* says;
  } cases[] = {
      {transfer::send,
       {"no such.$$$", "--code=5081", "--port=" + port},
       1,
       "no such.$$$: No such file or directory"},
      {transfer::receive, {"no/such/dir/got.$$$", "--port=" + port}, 1, "got.$$$"},
      {transfer::send, {"msg.$$$", "--code=1234", "--port=" + port}, 2, "wrong access code"},
      {transfer::send, {"msg.$$$", "--code-file=code", "--code=5081", "--port=" + port}, 2, "both"},
      {transfer::send,
       {"msg.$$$", "--code-file=none", "--port=" + port},
       1,
       "none: No such file or directory"},
      {transfer::send, {"msg.$$$", "--code=5081"}, 2, "--port"},
      {transfer::receive, {"--port=" + port}, 2, "one message file"},
      {transfer::send,
       {"msg.$$$", "--code=5081", "--port=" + dir_ + "/ttyUSB7"},
       3,
       "ttyUSB7: cannot open"},
      {transfer::receive, {"got.$$$", "--port=tcp://127.0.0.1:1"}, 3, "Connection refused"},
      // A malformed address is a bad command line, before anything is sent.
      {transfer::send,
       {"msg.$$$", "--code=5081", "--port=tcp://localhost"},
       2,
       "not a device path or tcp://HOST:PORT"},
      {transfer::receive,
       {"got.$$$", "--port=tcp://:4001"},
       2,
       "not a device path or tcp://HOST:PORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(quick(c.command, c.args), c.code);
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
  }
  const struct {
    const char* args;
    int code;
    const char* says;
  } board_cases[] = {
      {"board", 2, "--pty"},
      {"board --pty --fault=loud", 2, "--fault"},
      {"board --pty --fault=stall-after=x", 2, "stall-after"},
  };
  for (const auto& c : board_cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(tabloctl(c.args), c.code);
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
  }
  // A wrong code sends nothing: the board still has the message it started with.
  EXPECT_EQ(receive(port), 0) << err_;
  EXPECT_TRUE(test::read_bytes(dir_ + "/got.$$$").empty());
}

// The code never has to stand on the command line. Each run sends to a device that is not
// there: exit 3 shows the code was taken, 2 that it was refused.
TEST_F(BoardTool, TheAccessCodeFromAFileTheStandardInputOrTheTerminal) {
  const std::string port = "'--port=" + dir_ + "/ttyUSB7'";
  std::ofstream(dir_ + "/wrong") << "1234\n";
  std::ofstream(dir_ + "/crlf") << "5081\r\n";
  std::ofstream(dir_ + "/empty");
  const struct Case {
    std::string args, input;
    int code;
    const char* says;
  } cases[] = {
      {"--code-file=code", "/dev/null", 3, "ttyUSB7"},
      {"--code-file=crlf", "/dev/null", 3, "ttyUSB7"},
      {"--code-file=wrong", "/dev/null", 2, "a wrong access code"},
      {"--code-file=empty", "/dev/null", 2, "the access code is needed"},
      {"--code=-", "code", 3, "ttyUSB7"},
      {"--code=-", "wrong", 2, "a wrong access code"},
      {"--code=-", "/dev/null", 2, "the access code is needed"},
      {"", "/dev/null", 2, "the access code is needed"},
      {"--code=5081", "/dev/null", 3, "ttyUSB7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " <" + c.input);
    EXPECT_EQ(tabloctl("send 'msg.$$$' " + c.args + " " + port, c.input), c.code);
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
  }

  // At a terminal it is asked for, and what is typed is not shown.
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string device = "--port=" + dir_ + "/ttyUSB7";
    ::execl(TABLO_TABLOCTL_EXE, "tabloctl", "send", (dir_ + "/msg.$$$").c_str(), device.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  auto read_until = [&](const std::string& text) {
    char chunk[256];
    for (int i = 0; i < 200 && shown.find(text) == std::string::npos; ++i) {
      pollfd p{terminal, POLLIN, 0};
      if (::poll(&p, 1, 50) == 0) continue;
      const ssize_t n = ::read(terminal, chunk, sizeof chunk);
      if (n <= 0) break;
      shown.append(chunk, static_cast<std::size_t>(n));
    }
  };
  read_until("Access code: ");
  ASSERT_NE(shown.find("Access code: "), std::string::npos) << shown;
  ASSERT_EQ(::write(terminal, "5081\n", 5), 5);
  read_until("ttyUSB7");
  EXPECT_EQ(exit_code_of(pid), 3) << shown;
  EXPECT_EQ(shown.find("5081"), std::string::npos) << "echoed: " << shown;
  ::close(terminal);
}

// The board reads at 9600 baud. A full message, straight through a pseudo-terminal and through
// a serial device server (ser2net) in front of one, is stored whole, and `send` ends no earlier
// than the line needs to carry it. A second program on the busy pseudo-terminal is turned away
// at once and spoils nothing.
TEST_F(BoardTool, AFullMessageReachesTheBoardDirectlyAndThroughADeviceServer) {
  ASSERT_EQ(std::system("command -v ser2net >/dev/null"), 0)
      << "ser2net is not installed (scripts/setup.sh test installs it)";
  Bytes full(5900);
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(' ' + i % 90);
  test::write_bytes(dir_ + "/full.$$$", full);
  fs::create_directories(dir_ + "/direct");
  fs::create_directories(dir_ + "/served");
  Board direct_board(dir_ + "/direct", "--pty '--store=" + dir_ + "/direct.$$$'");
  Board served_board(dir_ + "/served", "--pty '--store=" + dir_ + "/served.$$$'");
  ASSERT_FALSE(direct_board.device().empty());
  ASSERT_FALSE(served_board.device().empty());

  // A free port for the device server: taken from the system, then handed over.
  int port = 0;
  {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    ::close(s);
  }
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t server =
      spawn("exec ser2net -n -u -P '" + dir_ +
                "/ser2net.pid' -Y 'connection: &board' -Y "
                "'  accepter: tcp,127.0.0.1," +
                std::to_string(port) + "' -Y '  connector: serialdev," + served_board.device() +
                ",9600n81,local' >'" + dir_ + "/ser2net.log' 2>&1",
            null);
  ::close(null);
  ASSERT_GT(server, 0);
  const std::string served = "tcp://127.0.0.1:" + std::to_string(port);
  // Ready once it takes connections.
  for (int i = 0; i < 200; ++i) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    if (up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  auto send_full = [&](const std::string& device, const std::string& name) {
    const std::string command =
        "cd '" + dir_ +
        "' && exec '" TABLO_TABLOCTL_EXE "' send 'full.$$$' --code-file=code '--port=" + device +
        "' >/dev/null 2>'" + dir_ + "/" + name + ".err'";
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = spawn(command, in);
    ::close(in);
    return pid;
  };
  const auto from = Steady::now();
  const pid_t through_server = send_full(served, "served");
  const pid_t straight = send_full(direct_board.device(), "direct");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto second_from = Steady::now();
  EXPECT_EQ(tabloctl("send 'msg.$$$' --code-file=code '--port=" + direct_board.device() + "'"), 3);
  EXPECT_LT(seconds_since(second_from), 0.5) << "turned away at once";
  EXPECT_NE(err_.find("the device is in use"), std::string::npos) << err_;

  // Each one's end, as it comes.
  struct Sender {
    pid_t pid;
    const char* name;
    int code = -1;
    double took_s = 0;
  } senders[] = {{straight, "direct"}, {through_server, "served"}};
  for (int ended = 0, i = 0; ended < 2 && i < 3000; ++i) {
    for (Sender& sender : senders) {
      int status = 0;
      if (sender.code != -1 || ::waitpid(sender.pid, &status, WNOHANG) != sender.pid) continue;
      sender.code = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      sender.took_s = seconds_since(from);
      ++ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The pauses, then 5901 bytes of 10 bits at 9600 baud.
  const double line_s = 0.2 + 0.2 + 0.5 + 5901 * 10 / 9600.0;
  for (const Sender& sender : senders) {
    SCOPED_TRACE(sender.name);
    EXPECT_EQ(sender.code, 0) << read_text(dir_ + "/" + sender.name + ".err");
    EXPECT_GE(sender.took_s, line_s);
  }
  for (const char* stored : {"/direct.$$$", "/served.$$$"}) {
    for (int i = 0; i < 100 && test::read_bytes(dir_ + stored) != full; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(test::read_bytes(dir_ + stored), full) << stored;
  }
  ::kill(server, SIGTERM);
  exit_code_of(server);
}

// Started from a script with its input at /dev/null, the board serves until SIGTERM: two
// senders at once each get their whole exchange, a connection that sends garbage (an upload
// broken off) and then says nothing is given up after 3 s once another waits, and the next
// upload is stored exactly.
TEST_F(BoardTool, TheBoardAsAServiceServesEveryCallerInTurn) {
  Board board(dir_, "--listen=127.0.0.1:0 --log '--store=" + dir_ + "/board.$$$'",
              Board::Input::none);
  ASSERT_FALSE(board.device().empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(board.running()) << "the end of /dev/null does not end it";

  test::write_bytes(dir_ + "/a.$$$", {'A', 'A', 'A'});
  test::write_bytes(dir_ + "/b.$$$", {'B', 'B', 'B', 'B'});
  auto sender = [&](const char* file) {
    return "'" TABLO_TABLOCTL_EXE "' send '" + std::string(file) + "'" +
           " --code-file=code --port=" + board.device() + " </dev/null";
  };
  const std::string both = "cd '" + dir_ + "' && { " + sender("a.$$$") + " & a=$!; " +
                           sender("b.$$$") + " & b=$!; wait $a && wait $b; } 2>'" + dir_ + "/err'";
  const int status = std::system(both.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(dir_ + "/err");
  // Each stored whole, by the time the board has read them at the line's pace.
  auto stored = [&] {
    const std::string log = board.log();
    std::size_t n = 0;
    for (std::size_t at = log.find("message stored"); at != std::string::npos;
         at = log.find("message stored", at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 100 && stored() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(stored(), 2u) << board.log();
  const Bytes held = test::read_bytes(dir_ + "/board.$$$");
  EXPECT_TRUE(held == Bytes({'A', 'A', 'A'}) || held == Bytes({'B', 'B', 'B', 'B'}));

  const int garbage = ::socket(AF_INET, SOCK_STREAM, 0);
  {
    const std::string where = board.device().substr(board.device().rfind(':') + 1);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(std::stoi(where)));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(garbage, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const std::uint8_t junk[] = {0x01, 0xCC, 0xCC, 0x24, 'J', 'U', 'N', 'K'};
    ASSERT_EQ(::send(garbage, junk, sizeof junk, 0), static_cast<ssize_t>(sizeof junk));
  }
  // The sender's reply is due 3 s after its command, which follows its pauses (0.4 s); the
  // board gives the silent connection up 3 s after its garbage: a little apart is enough.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tabloctl("send 'msg.$$$' --code-file=code --port=" + board.device()), 0) << err_;
  for (int i = 0; i < 100 && test::read_bytes(dir_ + "/board.$$$") != message_; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(test::read_bytes(dir_ + "/board.$$$"), message_) << board.log();
  ::close(garbage);
  EXPECT_TRUE(board.running());
  EXPECT_EQ(board.end(), 0) << board.errors();
}

}  // namespace
