// The exchange with a board on a real pseudo-terminal: the bytes and the pauses of an upload, the
// download into the buffer, and every way an exchange can fail, with what the operator sees and
// the message afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dos/cp866.h"
#include "editor/text_view.h"
#include "fonts/fonts.h"
#include "gfx/kit.h"
#include "link/send.h"
#include "link/settings.h"
#include "message/message_buffer.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/run.h"
#include "support/screen.h"
#include "test_board.h"

namespace {

using test::Bytes;
using test::Moment;
using test::ms_between;
using test::px;
using test::shows_text;
using test::TestBoard;

constexpr std::uint8_t kCC = 0xCC;
// Where only the order of events counts: the board's pauses and waits, shortened.
constexpr Timing kQuick = {.settle_ms = 20, .message_ms = 50, .wait_ms = 300, .whole_ms = 1500};
const Bytes kUploadCommand = {0xCC, 0xCC, 0x24};
const Bytes kDownloadCommand = {0xCC, 0xCC, 0x34};

Moment now() { return std::chrono::steady_clock::now(); }

bool wait_box_seen = false;

void look_for_wait_box(std::uint32_t) {
  if (shows_text(264, 117, "  Ж д и т е ..."_cp, 15, 13)) wait_box_seen = true;
}

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    read_fonts();
    tek_font = 0;
    load_font();
    palette = default_palette();
    // Something under the boxes, so that their closing shows.
    for (int i = 0; i < gfx::kWidth * gfx::kHeight; ++i) gfx::screen.pixels[i] = i % 7;
  }
  void TearDown() override { platform::stop(); }

  // Runs `what` headless with `keys` typed and COM1 on `device`, on `timing`. True when it came
  // back; false when the keys ran out while a box waited for one (the screen then shows that
  // box).
  bool run(const std::string& keys, const std::string& device, const std::function<void()>& what,
           const Timing& timing = kQuick) {
    platform::Options o;
    o.video = platform::Video::headless;
    o.keys = keys;
    platform::start(o);
    link_settings.com1 = device;
    link_settings.timing = timing;
    wait_box_seen = false;
    before_ = test::screen_copy();
    const platform::PresentHook before = platform::set_present_hook(look_for_wait_box);
    started_ = now();
    bool returned = true;
    try {
      what();
    } catch (const platform::ProgramExit&) {
      returned = false;
    }
    ended_ = now();
    platform::set_present_hook(before);
    return returned;
  }

  // The download as the file menu starts it; its result lands in `menu_stays_`.
  std::function<void()> download() {
    return [this] { menu_stays_ = load_tablo(); };
  }

  static void message(const std::string& text) {
    replace_message(reinterpret_cast<const std::uint8_t*>(text.data()),
                    static_cast<int>(text.size()));
  }
  static Bytes buffer() { return Bytes(text_buf, text_buf + sizeof text_buf); }
  // Whether the screen is as it was when the last run started.
  bool screen_restored() const { return test::screen_copy() == before_; }
  double elapsed_ms() const { return ms_between(started_, ended_); }

  static ::testing::AssertionResult shows_no_answer() {
    return shows_text(264, 117, " Нет связи с ТАБЛО!"_cp, 14, 4);
  }
  static ::testing::AssertionResult shows_data_error() {
    return shows_text(264, 117, "    Ошибка данных"_cp, 14, 4);
  }

  std::vector<std::uint8_t> before_;
  Moment started_, ended_;
  int menu_stays_ = -1;
};

TEST_F(Exchange, UploadIsTheCommandThenAfterTheReplyTheMessageAndOneZero) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  message("HELLO");
  EXPECT_TRUE(run("5081<Enter>", board.device(), send, kBoardTiming));
  const Bytes want = {0xCC, 0xCC, 0x24, 'H', 'E', 'L', 'L', 'O', 0};
  EXPECT_EQ(board.heard_bytes(want.size()), want);
  EXPECT_TRUE(wait_box_seen);
  EXPECT_EQ(platform::beep_count(), 4);  // three with the box, one after its key
  EXPECT_TRUE(screen_restored());

  // The pauses: 200 ms and 200 ms before the command, 500 ms between the reply and the message.
  // The upper bounds leave room for a busy machine; they catch a wait on the line's bound.
  const auto heard = board.heard(want.size());
  ASSERT_EQ(heard.size(), want.size());
  const double to_command = ms_between(started_, heard[0].at);
  const double to_message = ms_between(heard[2].at, heard[3].at);
  EXPECT_GE(to_command, 400);
  EXPECT_LT(to_command, 1200);
  EXPECT_GE(to_message, 500);
  EXPECT_LT(to_message, 1200);
  EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(text_buf), "HELLO", 6), 0)
      << "an upload leaves the message as it was";
}

TEST_F(Exchange, UploadEndsWithTheBoxOfDataWritten) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  message("A");
  EXPECT_FALSE(run("5081", board.device(), send));
  EXPECT_EQ(px(200, 150), 2);
  EXPECT_EQ(px(408, 180), 2);
  EXPECT_EQ(px(202, 152), 0);
  EXPECT_EQ(px(406, 178), 0);
  EXPECT_TRUE(shows_text(206, 157, " Данные записаны в ТАБЛО"_cp, 0, 2));
  EXPECT_TRUE(shows_text(206, 167, "  Нажмите любую клавишу"_cp, 0, 2));
  EXPECT_EQ(platform::beep_count(), 3);
}

TEST_F(Exchange, EmptyMessageUploadsTheSingleZeroByte) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  make_message_empty();
  EXPECT_TRUE(run("5081<Enter>", board.device(), send));
  EXPECT_EQ(board.heard_bytes(4), (Bytes{0xCC, 0xCC, 0x24, 0}));
}

TEST_F(Exchange, WrongOrAbandonedCodeSendsNothing) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  message("HELLO");
  for (const char* keys : {"9999<Enter>", "50<Esc>"}) {
    SCOPED_TRACE(keys);
    EXPECT_TRUE(run(keys, board.device(), send));
    EXPECT_FALSE(wait_box_seen);
    EXPECT_TRUE(board.heard_bytes().empty());
    EXPECT_TRUE(screen_restored());
    platform::stop();
  }
}

TEST_F(Exchange, BytesLeftInTheReceiverAreNotTakenForTheReply) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  message("HI");
  // The first exchange opens the device, which stays open with what arrives after it.
  EXPECT_TRUE(run("5081<Enter>", board.device(), send));
  board.say({0x15, 0x15, 0x15});
  EXPECT_FALSE(run("5081", board.device(), send));
  EXPECT_TRUE(shows_text(206, 157, " Данные записаны в ТАБЛО"_cp, 0, 2));
  const Bytes one = {0xCC, 0xCC, 0x24, 'H', 'I', 0};
  Bytes twice = one;
  twice.insert(twice.end(), one.begin(), one.end());
  EXPECT_EQ(board.heard_bytes(twice.size()), twice);
}

TEST_F(Exchange, F10MovesTheNextExchangeToTheOtherDevice) {
  TestBoard com1, com2;
  ASSERT_TRUE(com1.ready() && com2.ready());
  test::run_tablo("<F10><F3>5081<Enter>", {"--com1=" + com1.device(), "--com2=" + com2.device()});
  EXPECT_TRUE(com1.heard_bytes().empty());
  EXPECT_EQ(com2.heard_bytes(4), (Bytes{0xCC, 0xCC, 0x24, 0}));
  // F3 beeps with its button and once more when the upload is over: 1 + 4 + 1, after F10's.
  EXPECT_EQ(platform::beep_count(), 1 + 1 + 4 + 1);
}

TEST_F(Exchange, SilentBoardIsToldAfterThreeSeconds) {
  TestBoard board(Bytes{});
  ASSERT_TRUE(board.ready());
  message("HELLO");
  const Bytes kept = buffer();
  EXPECT_FALSE(run("5081", board.device(), send, kBoardTiming));
  EXPECT_TRUE(shows_no_answer());
  EXPECT_TRUE(shows_text(264, 127, "Нажмите любую клавишу"_cp, 14, 4));
  EXPECT_EQ(px(250, 100), 4);
  EXPECT_EQ(px(442, 150), 4);
  EXPECT_EQ(px(252, 102), 14);
  EXPECT_EQ(platform::beep_count(), 5);
  EXPECT_GE(elapsed_ms(), 400 + 3000);
  EXPECT_LT(elapsed_ms(), 400 + 3000 + 1500);
  EXPECT_EQ(board.heard_bytes(3), kUploadCommand);
  platform::stop();

  EXPECT_TRUE(run("<Enter>", board.device(), download()));
  EXPECT_EQ(menu_stays_, 1);
  EXPECT_EQ(buffer(), kept);
  EXPECT_TRUE(screen_restored());
}

TEST_F(Exchange, WrongReplyByteIsADataError) {
  const Bytes replies[] = {{0x15, kCC, 0x55}, {kCC, 0x15, 0x55}, {kCC, kCC, 0x15}};
  for (const Bytes& reply : replies) {
    SCOPED_TRACE(testing::PrintToString(reply));
    TestBoard board(reply, {'X', 0});
    ASSERT_TRUE(board.ready());
    message("HELLO");
    const Bytes kept = buffer();

    // The board's own timing once, the short one where only the order of bytes counts.
    const Timing& timing = &reply == &replies[0] ? kBoardTiming : kQuick;
    EXPECT_FALSE(run("5081", board.device(), send, timing));
    EXPECT_TRUE(shows_data_error());
    EXPECT_EQ(platform::beep_count(), 5);
    platform::stop();
    EXPECT_EQ(board.heard_bytes(3), kUploadCommand) << "nothing follows a wrong reply";

    EXPECT_TRUE(run("<Enter>", board.device(), download()));
    EXPECT_EQ(menu_stays_, 0);
    EXPECT_EQ(buffer(), kept);
    EXPECT_TRUE(screen_restored()) << "the error box and the wait box under it are gone";
    platform::stop();
  }
}

TEST_F(Exchange, DownloadReplacesTheMessageAndTheViewShowsIt) {
  TestBoard board({kCC, kCC, 0x55}, {'H', 'E', 'L', 'L', 'O', 0});
  ASSERT_TRUE(board.ready());
  message("AN OLDER AND LONGER MESSAGE");
  yes_edit = 1;
  EXPECT_FALSE(run("", board.device(), download()));
  EXPECT_TRUE(shows_text(206, 157, "Данные прочитаны из ТАБЛО"_cp, 0, 2));
  EXPECT_EQ(platform::beep_count(), 3);
  platform::stop();

  EXPECT_TRUE(run("<Enter>", board.device(), download()));
  EXPECT_EQ(menu_stays_, 0);
  EXPECT_EQ(board.heard_bytes(6), (Bytes{0xCC, 0xCC, 0x34, 0xCC, 0xCC, 0x34}));
  EXPECT_EQ(xvost, 4);
  EXPECT_EQ(std::memcmp(text_buf, "HELLO\0\0\0", 8), 0);
  EXPECT_EQ(adr_text, 0);
  EXPECT_EQ(golova, 0);
  EXPECT_EQ(yes_edit, 1) << "the changed flag stays as it was";
  put_text(golova);
  EXPECT_TRUE(shows_text(50, 50, "HELLO", 12, 0));
}

TEST_F(Exchange, DownloadLengths) {
  const struct Case {
    int length;  // non-zero bytes before the zero
    int menu_stays;
    bool replaces;
  } cases[] = {{0, 0, true}, {1, 0, true}, {kCapacity, 0, true}, {kCapacity + 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Bytes stream(static_cast<std::size_t>(c.length), 'Z');
    stream.push_back(0);
    TestBoard board({kCC, kCC, 0x55}, stream);
    ASSERT_TRUE(board.ready());
    message("OLD");
    const Bytes kept = buffer();
    const bool returned = run(c.replaces ? "<Enter>" : "", board.device(), download());
    if (c.replaces) {
      EXPECT_TRUE(returned);
      EXPECT_EQ(menu_stays_, c.menu_stays);
      EXPECT_EQ(xvost, c.length - 1);
      EXPECT_EQ(text_buf[c.length], 0);
      if (c.length > 0) {
        EXPECT_EQ(text_buf[c.length - 1], 'Z');
      }
    } else {
      EXPECT_FALSE(returned);
      EXPECT_TRUE(shows_data_error());
      EXPECT_EQ(buffer(), kept);
    }
    platform::stop();
  }
}

TEST_F(Exchange, StallInTheMiddleOfADownloadLeavesTheMessage) {
  TestBoard board({kCC, kCC, 0x55}, {'H', 'E', 'L'});
  ASSERT_TRUE(board.ready());
  message("KEPT");
  const Bytes kept = buffer();
  EXPECT_FALSE(run("", board.device(), download()));
  EXPECT_TRUE(shows_no_answer());
  EXPECT_GE(elapsed_ms(), 2 * kQuick.settle_ms + kQuick.wait_ms);
  EXPECT_LT(elapsed_ms(), 2 * kQuick.settle_ms + kQuick.wait_ms + 1000);
  EXPECT_EQ(buffer(), kept);
  platform::stop();

  EXPECT_TRUE(run("<Enter>", board.device(), download()));
  EXPECT_EQ(menu_stays_, 1);
  EXPECT_EQ(buffer(), kept);
}

TEST_F(Exchange, DeviceThatCannotBeUsedIsABoardThatDoesNotAnswerAtOnce) {
  const std::string missing = test::temp_dir() + "/ttyUSB9";
  for (const std::string& device : {missing, std::string("/dev/null"), std::string("tcp://")}) {
    SCOPED_TRACE(device);
    message("KEPT");
    const Bytes kept = buffer();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run("", device, download()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shows_no_answer());
    EXPECT_LT(elapsed_ms(), 350) << "no pauses, no waiting for an answer";
    EXPECT_NE(err.find(device + ":"), std::string::npos) << err;
    EXPECT_EQ(buffer(), kept);
    platform::stop();
  }
}

TEST_F(Exchange, ABoardThatDripsItsBytesEndsWithinTheWholeBound) {
  // Each byte well inside the wait for it, all of them together well past the whole bound.
  const int drip_ms = kQuick.wait_ms / 2;
  Bytes stream(static_cast<std::size_t>(2 * kQuick.whole_ms / drip_ms), 'D');
  stream.push_back(0);
  TestBoard board({kCC, kCC, 0x55}, stream, drip_ms);
  ASSERT_TRUE(board.ready());
  message("KEPT");
  const Bytes kept = buffer();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run("", board.device(), download()));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shows_no_answer());
  EXPECT_GE(elapsed_ms(), kQuick.whole_ms);
  EXPECT_LT(elapsed_ms(), 2 * kQuick.settle_ms + kQuick.whole_ms + 500);
  EXPECT_NE(err.find("the exchange took longer than"), std::string::npos) << err;
  EXPECT_EQ(buffer(), kept);
}

TEST_F(Exchange, ASecondProgramOnTheDeviceIsRefusedAtOnce) {
  TestBoard board;
  ASSERT_TRUE(board.ready());
  message("HI");
  auto other = std::make_unique<platform::SerialLine>();
  ASSERT_TRUE(other->open(board.device(), 1000)) << other->error();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run("5081", board.device(), send));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shows_no_answer());
  EXPECT_LT(elapsed_ms(), 350) << "no pauses, no waiting for an answer";
  EXPECT_NE(err.find(board.device() + ": the device is in use"), std::string::npos) << err;
  EXPECT_TRUE(board.heard_bytes().empty());
  platform::stop();

  other.reset();
  EXPECT_FALSE(run("5081", board.device(), send));
  EXPECT_TRUE(shows_text(206, 157, " Данные записаны в ТАБЛО"_cp, 0, 2));
  EXPECT_EQ(board.heard_bytes(6), (Bytes{0xCC, 0xCC, 0x24, 'H', 'I', 0}));
  // Between exchanges the editor keeps the device open but lets other programs have it.
  platform::SerialLine after;
  EXPECT_TRUE(after.open(board.device(), 1000)) << after.error();
}

// A device server restarted, a USB adapter pulled out and put back: the device kept open from
// the last exchange is dead, and the next exchange opens it anew instead of failing once.
TEST_F(Exchange, ADroppedLineIsOpenedAgainBeforeTheExchange) {
  const std::string dir = test::temp_dir();
  const std::string link = dir + "/ttyUSB0";
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "tcp" : "pseudo-terminal");
    auto first = tcp ? std::make_unique<TestBoard>(TestBoard::Tcp{"127.0.0.1:0"})
                     : std::make_unique<TestBoard>();
    ASSERT_TRUE(first->ready());
    std::string device = first->device();
    if (!tcp) {
      std::filesystem::remove(link);
      std::filesystem::create_symlink(first->device(), link);
      device = link;
    }
    message("HI");
    EXPECT_FALSE(run("5081", device, send));
    EXPECT_TRUE(shows_text(206, 157, " Данные записаны в ТАБЛО"_cp, 0, 2));
    platform::stop();

    const std::string host_port = first->device().substr(std::string("tcp://").size());
    first.reset();
    auto second = tcp ? std::make_unique<TestBoard>(TestBoard::Tcp{host_port})
                      : std::make_unique<TestBoard>();
    ASSERT_TRUE(second->ready());
    if (!tcp) {
      std::filesystem::remove(link);
      std::filesystem::create_symlink(second->device(), link);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run("5081", device, send));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shows_text(206, 157, " Данные записаны в ТАБЛО"_cp, 0, 2)) << err;
    EXPECT_EQ(second->heard_bytes(6), (Bytes{0xCC, 0xCC, 0x24, 'H', 'I', 0}));
    platform::stop();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(Exchange, AnAddressThatNeverAnswersIsToldWithinTheWait) {
  // TEST-NET-1: reserved for documentation, never routed.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(run("", "tcp://192.0.2.1:4001", download(), kBoardTiming));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shows_no_answer());
  EXPECT_LT(elapsed_ms(), kBoardTiming.wait_ms + 600);
}

// The file menu's last item through the whole program: the board's message in the text view
// and the menu gone; a board that does not answer leaves the menu open.
TEST(FileMenuDownload, ReplacesTheMessageOrKeepsTheMenuOpen) {
  const std::string item6 = "<F1><Down><Down><Down><Down><Down><Enter>";
  {
    TestBoard board({kCC, kCC, 0x55}, {'H', 'E', 'L', 'L', 'O', 0});
    ASSERT_TRUE(board.ready());
    EXPECT_EQ(test::run_tablo(item6 + "<Enter>", {"--com1=" + board.device()}), 0);
    EXPECT_EQ(board.heard_bytes(3), (Bytes{kCC, kCC, 0x34}));
    EXPECT_EQ(xvost, 4);
    EXPECT_TRUE(shows_text(50, 50, "HELLO", 12, 0));
    EXPECT_EQ(px(401, 51), 7) << "the menu is gone";
  }
  {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(test::run_tablo(item6 + "<Enter>", {"--com1=" + test::temp_dir() + "/ttyUSB9"}), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(px(401, 51), 2) << "the menu stays";
    EXPECT_TRUE(shows_text(406, 107, "Читать из табло"_cp, 15, 5));
  }
}

}  // namespace
