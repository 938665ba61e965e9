// tabloctl board, send and receive, run as an operator's script runs them: a round trip through
// a pseudo-terminal and through TCP, the faults of the virtual board, and every exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `tabloctl board ARGS` in the background: its standard input is ours, so closing it ends the
// board; its standard output goes to a file whose first line is the device.
class Board {
 public:
  Board(const std::string& dir, const std::string& args) : out_(dir + "/board.out") {
    const std::string command = "exec '" TABLO_TABLOCTL_EXE "' board " + args + " >'" + out_ +
                                "' 2>'" + dir + "/board.err'";
    fs::remove(out_);  // the device of an earlier board is not this one's
    pipe_ = popen(command.c_str(), "w");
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
  // Closes its input and gives its exit code.
  int end() {
    if (pipe_ == nullptr) return -1;
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string log() const { return read_text(out_); }
  // Whether its output comes to hold `text` within two seconds.
  bool says(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::string out_;
  FILE* pipe_ = nullptr;
  std::string device_;
};

class BoardTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::temp_dir();
    message_ = Bytes{'H', 'E', 'L', 'L', 'O', 17, 'X'};
    test::write_bytes(dir_ + "/msg.$$$", message_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs tabloctl in the test's directory; its error stream lands in err_.
  int tabloctl(const std::string& args) {
    const std::string command = "cd '" + dir_ + "' && '" TABLO_TABLOCTL_EXE "' " + args +
                                " >/dev/null 2>'" + dir_ + "/err'";
    const int status = std::system(command.c_str());
    err_ = read_text(dir_ + "/err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string send(const std::string& port) {
    return "send 'msg.$$$' --code=5081 '--port=" + port + "'";
  }
  std::string receive(const std::string& port, const std::string& file = "got.$$$") {
    return "receive '" + file + "' '--port=" + port + "'";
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
    EXPECT_EQ(tabloctl(send(board.device())), 0) << err_;
    EXPECT_EQ(tabloctl(receive(board.device())), 0) << err_;
    EXPECT_EQ(test::read_bytes(dir_ + "/got.$$$"), message_);
    // Stored by the time the board answered the download.
    EXPECT_EQ(test::read_bytes(dir_ + "/board.$$$"), message_);
    EXPECT_EQ(board.end(), 0);
  }
}

TEST_F(BoardTool, StoredMessageOutlivesTheBoard) {
  test::write_bytes(dir_ + "/board.$$$", {'K', 'E', 'P', 'T'});
  Board board(dir_, "--pty '--store=" + dir_ + "/board.$$$'");
  EXPECT_EQ(tabloctl(receive(board.device())), 0) << err_;
  EXPECT_EQ(test::read_bytes(dir_ + "/got.$$$"), (Bytes{'K', 'E', 'P', 'T'}));
}

TEST_F(BoardTool, LogShowsEveryByteWithItsDirectionAndTime) {
  Board board(dir_, "--pty --log");
  EXPECT_EQ(tabloctl(send(board.device())), 0) << err_;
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

TEST_F(BoardTool, FaultsGiveTheirExitCodesAndWriteNoFile) {
  const struct Case {
    const char* fault;
    int send_code, receive_code;
  } cases[] = {
      {"silent", 3, 3},      {"wrong-first", 4, 4},   {"wrong-second", 4, 4},
      {"wrong-third", 4, 4}, {"stall-after=3", 0, 3}, {"long", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Board board(dir_, std::string("--pty --fault=") + c.fault);
    ASSERT_FALSE(board.device().empty());
    EXPECT_EQ(tabloctl(send(board.device())), c.send_code) << err_;
    EXPECT_EQ(tabloctl(receive(board.device())), c.receive_code) << err_;
    EXPECT_FALSE(fs::exists(dir_ + "/got.$$$")) << "never a half file";
  }
}

TEST_F(BoardTool, ExitCodes) {
  Board board(dir_, "--pty");
  const std::string port = board.device();
  const struct Case {
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"send 'no such.$$$' --code=5081 --port=" + port, 1,
       "no such.$$$: No such file or directory"},
      {receive(port, "no/such/dir/got.$$$"), 1, "got.$$$"},
      {"send 'msg.$$$' --code=1234 --port=" + port, 2, "wrong access code"},
      {"send 'msg.$$$' --port=" + port, 2, "wrong access code"},
      {"send 'msg.$$$' --code=5081", 2, "--port"},
      {"receive --port=" + port, 2, "one message file"},
      {send(dir_ + "/ttyUSB7"), 3, "ttyUSB7: cannot open"},
      {receive("tcp://127.0.0.1:1"), 3, "Connection refused"},
      {"board", 2, "--pty"},
      {"board --pty --fault=loud", 2, "--fault"},
      {"board --pty --fault=stall-after=x", 2, "stall-after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(tabloctl(c.args), c.code);
    EXPECT_NE(err_.find(c.says), std::string::npos) << err_;
  }
  // A wrong code sends nothing: the board still has the message it started with.
  EXPECT_EQ(tabloctl(receive(port)), 0) << err_;
  EXPECT_TRUE(test::read_bytes(dir_ + "/got.$$$").empty());
}

}  // namespace
