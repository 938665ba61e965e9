#pragma once
// Layer files/: message files and the file menu.
// Message files (*.$$$): the buffer's bytes, no header. Loading, saving under a typed name, the
// question about a changed message before it is given up, and the name of the current file.
#include <cstdint>
#include <string>
#include <vector>

extern char tek_file[14];  // current file name, at most 13 characters, in code page 866

// The file type every saved name gets.
inline constexpr const char* kFileType = ".$$$";

// How reading a message file went.
enum class MessageRead { ok, unreadable, too_large };
// Reads the message file `path` (its name on disk) into `bytes`, dropping zero bytes, without a
// word to the operator (the tools that need no screen read files so).
MessageRead read_message(const std::string& path, std::vector<std::uint8_t>& bytes);

// Reads the message file `buff` (its name on disk) into the buffer, dropping zero bytes:
// 0 when read, 1 when it cannot be opened or is too large (then after a box that says so).
int load_file(const char* buff);
// Why the last `read_message` or `load_file` failed, for the error stream ("No such file or
// directory", "too large for a message (...)", ...).
const std::string& load_file_error();

// Asks for a name and writes the buffer to it as `tek_file`. 0 when the file was written; 1 when
// it was not, after a box that says so (the old file of that name is untouched, `yes_edit` keeps
// its value).
int save_file();

// Asks whether the changed message is to be saved, and saves it after the access code when the
// answer is "Да". 0 when the message may now be given up (saved, not wanted, or the code was
// refused); 1 when the save failed, and the message is still counted as changed.
int no_save_file();

// Makes the name on disk `name` the current file name: in code page 866 (a character it lacks
// as '?'), cut to 13 characters.
void set_tek_file(const std::string& name);
// Shows the current file name at the top of the main screen.
void put_tek_file();

// The current file back to "noname", as at start-up.
void reset_files();
