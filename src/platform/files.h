#pragma once
#include <string>

namespace platform {

// Where a data file of the program is found: the current directory first, then the program's
// own data directory. Gives `name` itself when neither has it.
std::string find_data_file(const std::string& name);

}  // namespace platform
