#pragma once
// Layer link/: the board link, and the access code that guards it and saving.
// What the program tells the link when it starts: the devices of COM1 and COM2 (from its
// command line and environment) and the access code (TABLO_ACCESS_CODE).
#include <optional>
#include <string>

#include "link/comport.h"

inline constexpr const char* kAccessCodeVariable = "TABLO_ACCESS_CODE";
inline constexpr const char* kDefaultAccessCode = "5081";

struct LinkSettings {
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  // Whether it is a usable code is for the program to judge when it starts.
  std::string access_code = kDefaultAccessCode;
  Timing timing = kBoardTiming;
};
extern LinkSettings link_settings;

// The access code the variable gives: its value when it is set (set but empty is a code too, and
// a wrong one, so that an empty expansion does not quietly fall back to the default), else the
// default.
std::string access_code_from(const std::optional<std::string>& variable);
