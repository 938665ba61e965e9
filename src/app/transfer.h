#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl send` and `tabloctl receive`: the upload of F3 and the download of the file menu
// from scripts, on the device `--port` names, with the same pauses and limits.
#include <string>
#include <vector>

namespace transfer {

// The exit codes of the two commands beyond those every command shares.
inline constexpr int kNoAnswer = 3;
inline constexpr int kWrongAnswer = 4;

// `send FILE --port=DEV --code=NNNN`. A wrong code is a bad command line: nothing is sent.
int send(const std::vector<std::string>& args);
// `receive FILE --port=DEV`: FILE is written only when the whole message came.
int receive(const std::vector<std::string>& args);

}  // namespace transfer
