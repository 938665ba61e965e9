#pragma once
// Layer files/: message files and the file menu.
// Message files (*.$$$): the buffer's bytes, no header. Loading, saving under a typed name, the
// question about a changed message before it is given up, and the name of the current file.
#include <cstdint>
#include <string>
#include <vector>

extern char tek_file[14];  // the current file's name as the screen shows it (code page 866)

// The file type every saved name gets.
inline constexpr const char* kFileType = ".$$$";

// How reading a message file went.
enum class MessageRead { ok, unreadable, too_large };

// A message file made into a message.
struct MessageFile {
  MessageRead read = MessageRead::ok;
  std::string error;                  // why it is no message the editor loads; empty when it is
  std::vector<std::uint8_t> bytes;    // the file as it is, when it could be read
  std::vector<std::uint8_t> message;  // its bytes less the zero bytes, which carry nothing
};

// The message the bytes of a message file hold: too large beyond the buffer's capacity (the
// bytes are kept all the same, for the tools that show such a file).
MessageFile message_of(std::vector<std::uint8_t> bytes);
// Reads the message file `path` (its name on disk) and makes a message of it, without a word
// to the operator. Files far larger than any message are not read.
MessageFile read_message_file(const std::string& path);

// The message of the file `path` into `bytes`, for the tools that send and keep messages;
// `load_file_error` then says why it failed.
MessageRead read_message(const std::string& path, std::vector<std::uint8_t>& bytes);

// Reads the message file `buff` (its name on disk) into the buffer, dropping zero bytes:
// 0 when read, 1 when it cannot be opened or is too large (then after a box that says so).
// The current file stays as it was: the caller makes the file current once it is loaded.
int load_file(const char* buff);
// Why the last `read_message` or `load_file` failed, for the error stream ("No such file or
// directory", "too large for a message (...)", ...).
const std::string& load_file_error();

// Asks for a name and writes the buffer to it, which becomes the current file. The field
// starts empty when `empty_field` ("Сохранить как ..."), else from the current file's name:
// Enter on it as offered writes the current *.$$$ file itself, whatever its name. A name that
// names another existing file is written only when the operator answers "Да" to replacing it.
// 0 when the file was written; 1 when it was not, after a box that says so (the old file of
// that name is untouched, `yes_edit` keeps its value).
int save_file(bool empty_field = false);

// Asks whether the changed message is to be saved, and saves it after the access code when the
// answer is "Да". 0 when the message may now be given up (saved, not wanted, or the code was
// refused); 1 when the save failed, and the message is still counted as changed.
int no_save_file();

// Makes the file `name` (its name on disk) the current file; the screen shows it in code page
// 866 (a character it lacks as '?'), cut to 13 characters.
void set_tek_file(const std::string& name);
// The current file's name on disk ("noname" when the message has none).
const std::string& current_file();
// Shows the current file name at the top of the main screen.
void put_tek_file();

// The current file back to "noname", as at start-up.
void reset_files();
