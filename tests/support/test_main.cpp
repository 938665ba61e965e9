#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/program.h"

namespace {

// Every test starts from the program's state at start-up.
class FreshState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { reset_program_state(); }
};

}  // namespace

int main(int argc, char** argv) {
  // Tests never open a window unless they ask for one.
  setenv("TABLO_VIDEO", "headless", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return RUN_ALL_TESTS();
}
