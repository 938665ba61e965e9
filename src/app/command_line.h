#pragma once
// Layer app/: the programs' mains and tabloctl's commands.
// The command line of a tabloctl command, read in one place: its words and its options. A wrong
// command line is a UsageError, which tabloctl prints with the command's usage.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The exit codes every command shares; higher ones are a command's own.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // a file that cannot be read or written
inline constexpr int kUsage = 2;   // a bad command line

struct UsageError {
  std::string message;
};

class Arguments {
 public:
  // Reads the words after the command's name. `flags` are the options that stand alone
  // ("--bold"), `valued` the ones that take a value ("--from" as --from=N), which must not be
  // empty unless the option is among `may_be_empty` too. Any other word starting with '-' (a
  // lone "-" aside) is an unknown option; every word after "--" is a word. Throws UsageError.
  Arguments(const std::vector<std::string>& args, std::initializer_list<const char*> flags,
            std::initializer_list<const char*> valued = {},
            std::initializer_list<const char*> may_be_empty = {});

  // The words that are not options, in order.
  const std::vector<std::string>& words() const { return words_; }
  bool has(const std::string& option) const;
  // The option's value, or nothing when it was not given.
  std::optional<std::string> value(const std::string& option) const;
  // The option's value as a whole number from lo to hi, or `otherwise` when it was not given.
  // Throws UsageError for anything else.
  int number(const std::string& option, int lo, int hi, int otherwise) const;

 private:
  std::vector<std::string> words_;
  std::vector<std::pair<std::string, std::string>> options_;  // name, value ("" for a flag)
};
