#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// The command line of `tablo` and the settings it takes from the environment.
#include <string>
#include <vector>

#include "platform/platform.h"

struct TabloOptions {
  platform::Options platform;     // what the run of the platform is started with
  std::string screenshot;         // FILE.png, headless
  std::string record;             // FILE.gif
  std::vector<std::string> args;  // what is left of the command line: FILE
};

// Reads the words of the command line that follow the program's name and the environment
// (TABLO_VIDEO, TABLO_COM1, TABLO_COM2); the command line wins. Reads the key
// script of --keys=@FILE. Throws std::invalid_argument with a message for a bad option or a bad
// key script.
TabloOptions parse_options(const std::vector<std::string>& words);
