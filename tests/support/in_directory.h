#pragma once
// A test that works in a fresh directory of its own, which the program takes as its working
// directory; the directory the tests started in is back afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/run.h"

namespace test {

class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    dir_ = temp_dir();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    platform::write_file_fail_next(0);
    std::filesystem::current_path(cwd_);
  }

  std::filesystem::path cwd_, dir_;
};

}  // namespace test
