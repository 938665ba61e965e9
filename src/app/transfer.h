#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// `tabloctl send` and `tabloctl receive`: the upload of F3 and the download of the file menu
// from scripts, on the device `--port` names, with the same pauses and limits. They open their
// own line; nothing of the editor's screen is started.
#include <string>
#include <vector>

#include "link/comport.h"

namespace transfer {

// The exit codes of the two commands beyond those every command shares.
inline constexpr int kNoAnswer = 3;
inline constexpr int kWrongAnswer = 4;  // also: the board holds another message (--verify)

// `send FILE --port=DEV [--code=NNNN|--code=-|--code-file=FILE] [--verify]`. Without a code
// option the code is asked for at the terminal of the standard input. A missing or wrong code
// is a bad command line: nothing is sent.
int send(const std::vector<std::string>& args, const Timing& timing = kBoardTiming);
// `receive FILE --port=DEV`: FILE is written only when the whole message came.
int receive(const std::vector<std::string>& args, const Timing& timing = kBoardTiming);

}  // namespace transfer
