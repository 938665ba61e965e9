#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "dos/cp866.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The directory of the running program's file.
fs::path program_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// The program's data directory: a program of the build tree uses the source tree's data/; an
// installed one the data directory of its prefix, found from where its file is, so an installed
// tree can be moved as a whole.
fs::path data_dir() {
  const fs::path dir = program_dir();
  std::error_code ec;
  if (fs::equivalent(dir, TABLO_BUILD_DIR, ec)) return TABLO_SOURCE_DATA_DIR;
  return dir / TABLO_DATA_FROM_BIN;
}

// The data directory in use: the one TABLO_DATA_DIR in the environment names (a copy of the
// data kept elsewhere, or tests that hide the fonts), else the program's own.
fs::path data_directory() {
  const char* from_env = std::getenv("TABLO_DATA_DIR");
  return from_env != nullptr ? fs::path(from_env) : data_dir();
}

// A directory, or anything else that is no file, of the name is passed over as if missing.
bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::string find_data_file(const std::string& name) {
  if (is_file(name)) return name;
  const fs::path in_data = data_directory() / name;
  if (is_file(in_data)) return in_data.string();
  return name;
}

std::string data_file_places() {
  std::error_code ec;
  std::string places = "the current directory (" + fs::current_path(ec).string() +
                       ") and the data directory " + data_directory().lexically_normal().string();
  if (std::getenv("TABLO_DATA_DIR") != nullptr) places += " (named by TABLO_DATA_DIR)";
  return places;
}

bool path_exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::uintmax_t> plain_file_size(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::string plain_file_problem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a plain file";
  return {};
}

std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit,
                                             std::string& why) {
  const auto refuse = [&](std::string reason) {
    why = std::move(reason);
    return std::nullopt;
  };
  const auto too_large = [&] { return refuse("larger than " + std::to_string(limit) + " bytes"); };
  // Not blocking, so that opening a pipe does not wait for a writer before it can be refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return too_large();
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::strerror(errno));
    if (n == 0) return text;
    text.append(chunk, static_cast<std::size_t>(n));
    // The file may grow while it is read.
    if (text.size() > limit) return too_large();
  }
}

std::string why_unwritable(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return {};
  }
  if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return {};
    }
  }
  return std::strerror(errno);
}

std::string absolute_path(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const auto absolute = fs::absolute(path, ec);
  return ec ? path : absolute.string();
}

bool make_directories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

namespace {

// The key by which names are ordered: code points, Latin and Cyrillic capitals as small letters,
// and ё just after е as in the alphabet (every key doubled to make room for it).
std::u32string folded(const std::string& utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = cp866::next_utf8(utf8, pos);
    if (c >= U'A' && c <= U'Z') c += 0x20;
    if (c >= 0x0410 && c <= 0x042F) c += 0x20;  // А..Я
    if (c >= 0x0400 && c <= 0x040F) c += 0x50;  // Ѐ..Џ, Ё among them
    out.push_back(c == 0x0451 ? 2 * char32_t{0x0435} + 1 : 2 * c);
  }
  return out;
}

// The name as the screen can show it: code page 866, nothing below a space.
std::string shown_name(const std::string& utf8) {
  std::string out = cp866::from_utf8(utf8);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return out;
}

int fail_writes = 0;

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  if (fail_writes > 0) {
    --fail_writes;
    errno = ENOSPC;
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<ListedFile> list_files(const std::string& suffix, std::size_t limit) {
  struct Entry {
    std::u32string key;
    ListedFile file;
  };
  std::vector<Entry> found;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    found.push_back({folded(name), {shown_name(name), name}});
  }
  // Names equal but for case keep an order of their own, so the list is the same every time.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.file.name < b.file.name;
  });
  std::vector<ListedFile> out;
  for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].file);
  return out;
}

void write_file_fail_next(int n) { fail_writes = n; }

std::string write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // A link is followed: the file it names gets the new contents, the link stays.
  std::string target = name;
  if (char resolved[PATH_MAX]; ::realpath(name.c_str(), resolved) != nullptr) target = resolved;

  struct stat st {};
  mode_t mode = 0666;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "not a plain file";
    // The new file takes the old one's place only where the old one could have been written.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
      return "the file is read-only";
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  const fs::path dir = fs::path(target).parent_path();
  std::string temp = (dir.empty() ? fs::path(".") : dir) / ".tablo-save-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno_text("cannot create a file in its directory");
  std::string failed;
  if (!write_all(fd, bytes))
    failed = errno_text("cannot write");
  else if (::fchmod(fd, mode) != 0)
    failed = errno_text("cannot set its permissions");
  else if (::fsync(fd) != 0)
    failed = errno_text("cannot flush it to the disk");
  if (::close(fd) != 0 && failed.empty()) failed = errno_text("cannot close it");
  if (failed.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    failed = errno_text("cannot put it in place");
  if (!failed.empty()) {
    ::unlink(temp.c_str());
    return failed;
  }
  // The new name is kept on the disk too (a failure here loses nothing already written).
  if (const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

bool create_new_file(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool remove_file(const std::string& name) { return ::unlink(name.c_str()) == 0; }

}  // namespace platform
