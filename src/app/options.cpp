// The command line of `tablo` and the settings it takes from the environment.
#include "app/options.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "dos/key_script.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

using platform::Video;

Video video_named(std::string_view name, const std::string& where) {
  if (name == "sdl") return Video::sdl;
  if (name == "headless") return Video::headless;
  throw std::invalid_argument(where + ": unknown video '" + std::string(name) +
                              "' (sdl or headless)");
}

// A key script is typed by hand; a file much larger than any such script is not one.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

// The script of --keys=@FILE: a regular file only (a device or a pipe could give bytes without
// end or none at all), and not larger than a script ever is.
std::string script_of(const std::string& value) {
  if (!value.starts_with('@')) return value;
  const std::string path = value.substr(1);
  const platform::FileBytes file = platform::read_file(path, kMaxScriptBytes);
  if (!file.error.empty())
    throw std::invalid_argument("--keys: cannot read the key script file '" + path +
                                "': " + file.error);
  return {file.bytes.begin(), file.bytes.end()};
}

// A variable set but empty counts as not set.
std::optional<std::string> env(const char* name) {
  std::optional<std::string> v = platform::environment(name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

TabloOptions read(const std::vector<std::string>& words) {
  TabloOptions o;
  platform::Options& p = o.platform;
  if (const auto v = env("TABLO_VIDEO")) p.video = video_named(*v, "TABLO_VIDEO");
  if (const auto v = env("TABLO_COM1")) p.com1 = *v;
  if (const auto v = env("TABLO_COM2")) p.com2 = *v;

  const Arguments a(
      words, {"--fullscreen", "--realtime"},
      {"--video", "--scale", "--com1", "--com2", "--keys", "--screenshot", "--record"}, {"--keys"});
  if (const auto v = a.value("--video")) p.video = video_named(*v, "--video");
  p.scale = a.number("--scale", 1, 16, p.scale);
  p.fullscreen = a.has("--fullscreen");
  p.realtime = a.has("--realtime");
  p.com1 = a.value("--com1").value_or(p.com1);
  p.com2 = a.value("--com2").value_or(p.com2);
  if (const auto v = a.value("--keys")) p.keys = script_of(*v);
  o.screenshot = a.value("--screenshot").value_or("");
  o.record = a.value("--record").value_or("");
  o.args = a.words();
  // A second name is a mistake (a name with a space left unquoted, say): nothing would open it.
  if (o.args.size() > 1)
    throw std::invalid_argument("one message file only, not also '" + o.args[1] + "'");
  // A bad script is reported now rather than when the run starts.
  dos::parse_key_script(p.keys);
  return o;
}

}  // namespace

TabloOptions parse_options(const std::vector<std::string>& words) {
  try {
    return read(words);
  } catch (const UsageError& e) {
    throw std::invalid_argument(e.message);
  }
}
