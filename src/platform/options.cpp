// The command line of `tablo` and the settings it takes from the environment.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace platform {

namespace {

Video video_named(std::string_view name, const std::string& where) {
  if (name == "sdl") return Video::sdl;
  if (name == "headless") return Video::headless;
  throw std::invalid_argument(where + ": unknown video '" + std::string(name) +
                              "' (sdl or headless)");
}

int scale_of(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc{} || p != end || n < 1 || n > 16)
    throw std::invalid_argument("--scale: '" + text + "' is not a whole number from 1 to 16");
  return n;
}

// A key script is typed by hand; a file much larger than any such script is not one.
constexpr off_t kMaxScriptBytes = 1 << 20;

// Reads the script of --keys=@FILE: a regular file only (a device or a pipe could give bytes
// without end or none at all), and not larger than a script ever is.
std::string script_file(const std::string& path) {
  auto refuse = [&](const std::string& why) {
    return std::invalid_argument("--keys: cannot read the key script file '" + path + "': " + why);
  };
  // Not blocking, so that opening a pipe does not wait for a writer before it can be refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw refuse(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw refuse("not a regular file");
  if (st.st_size > kMaxScriptBytes)
    throw refuse("larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(std::strerror(errno));
    if (n == 0) return text;
    text.append(chunk, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > static_cast<std::size_t>(kMaxScriptBytes))
      throw refuse("larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  }
}

std::string script_of(const std::string& value) {
  return value.starts_with('@') ? script_file(value.substr(1)) : value;
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

}  // namespace

Options parse_options(int argc, char** argv) {
  Options o;
  if (const char* v = env("TABLO_VIDEO")) o.video = video_named(v, "TABLO_VIDEO");
  if (const char* v = env("TABLO_COM1")) o.com1 = v;
  if (const char* v = env("TABLO_COM2")) o.com2 = v;
  // Set but empty is a code too (and a wrong one): an empty expansion must not quietly fall back
  // to the default code.
  if (const char* v = std::getenv("TABLO_ACCESS_CODE")) o.access_code = v;

  bool options_end = false;
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    if (options_end || word.size() < 2 || word[0] != '-') {
      o.args.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    const std::size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    const bool has_value = eq != std::string::npos;
    const std::string value = has_value ? word.substr(eq + 1) : std::string();
    auto need_value = [&] {
      if (!has_value || value.empty())
        throw std::invalid_argument(name + " needs a value: " + name + "=...");
    };
    auto no_value = [&] {
      if (has_value) throw std::invalid_argument(name + " takes no value");
    };
    if (name == "--video") {
      need_value();
      o.video = video_named(value, "--video");
    } else if (name == "--scale") {
      need_value();
      o.scale = scale_of(value);
    } else if (name == "--fullscreen") {
      no_value();
      o.fullscreen = true;
    } else if (name == "--realtime") {
      no_value();
      o.realtime = true;
    } else if (name == "--com1") {
      need_value();
      o.com1 = value;
    } else if (name == "--com2") {
      need_value();
      o.com2 = value;
    } else if (name == "--keys") {
      if (!has_value)
        throw std::invalid_argument("--keys needs a value: --keys=SCRIPT or --keys=@FILE");
      o.keys = script_of(value);
    } else if (name == "--screenshot") {
      need_value();
      o.screenshot = value;
    } else if (name == "--record") {
      need_value();
      o.record = value;
    } else {
      throw std::invalid_argument("unknown option '" + word + "'");
    }
  }
  // A second name is a mistake (a name with a space left unquoted, say): nothing would open it.
  if (o.args.size() > 1)
    throw std::invalid_argument("one message file only, not also '" + o.args[1] + "'");
  // A bad script is reported now rather than when the run starts.
  parse_key_script(o.keys);
  return o;
}

}  // namespace platform
