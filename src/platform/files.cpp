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
#include <map>
#include <optional>
#include <set>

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
int writes_before_failing = 0;
int kill_at = -1;  // the system call of a save before which the process ends (a test's crash)
int calls = 0;     // the system calls of the save so far

// Every system call of a save passes here first, so a test can end the process before any one.
bool next_call() {
  if (kill_at >= 0 && calls++ == kill_at) ::_exit(kSaveKilled);
  return true;
}

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Writes are cut in pieces so that a crash can come between them, as it can on a real disk.
constexpr std::size_t kPiece = 4096;

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  if (fail_writes > 0) {
    if (writes_before_failing > 0) {
      --writes_before_failing;
    } else {
      --fail_writes;
      errno = ENOSPC;
      return false;
    }
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    next_call();
    const ssize_t n = ::pwrite(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done),
                               static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the open file to its end, or until it holds more than `limit` bytes; false on a read
// error.
bool read_all(int fd, std::vector<std::uint8_t>& into, std::size_t limit) {
  std::uint8_t chunk[65536];
  while (into.size() <= limit) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    into.insert(into.end(), chunk, chunk + n);
  }
  return true;
}

bool sync_directory(const std::string& dir) {
  next_call();
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return false;
  const bool ok = ::fsync(dfd) == 0;
  ::close(dfd);
  return ok;
}

// The file a name stands for: links followed to their end, also to a file that does not exist
// yet, so that a save through a link writes its target and leaves the link a link.
std::optional<std::string> link_target(std::string name) {
  for (int hops = 0; hops < 40; ++hops) {
    char to[PATH_MAX];
    const ssize_t n = ::readlink(name.c_str(), to, sizeof to);
    if (n < 0) return name;
    const fs::path next(std::string(to, static_cast<std::size_t>(n)));
    name = (next.is_relative() ? fs::path(name).parent_path() / next : next).string();
  }
  return std::nullopt;
}

// What a save of one file calls its temporary files: after the file, hidden, and short enough
// for any file system.
struct SaveNames {
  std::string dir;
  std::string prefix;  // ".NAME.tablo-"

  explicit SaveNames(const std::string& target) {
    const fs::path path(target);
    dir = path.parent_path().empty() ? "." : path.parent_path().string();
    prefix = "." + path.filename().string().substr(0, 200) + ".tablo-";
  }
  std::string pattern(const char* kind) const { return dir + "/" + prefix + kind + "-XXXXXX"; }
};

// Removes from `dir` what killed saves of its files left: only names of the pattern of one of
// `prefixes` (of `SaveNames`), in one pass over the directory however many files were saved.
void remove_leftovers(const std::string& dir, const std::set<std::string>& prefixes) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const char* kind : {"save-", "old-"}) {
      const std::size_t kind_at = name.size() - std::min(name.size(), std::strlen(kind) + 6);
      std::error_code type_ec;
      if (name.compare(kind_at, std::strlen(kind), kind) == 0 &&
          prefixes.count(name.substr(0, kind_at)) != 0 && it->is_regular_file(type_ec))
        ::unlink(it->path().c_str());
    }
  }
}

// A new file with `bytes` beside the target, made to look like the old one, flushed to the disk
// when `flush` says so; its name in `temp`. Sets `kept_all` false (and leaves nothing) when the
// new file could not take the old one's owner.
std::string make_new_file(std::string& temp, const SaveNames& names,
                          const std::vector<std::uint8_t>& bytes, mode_t mode,
                          const struct stat* old, bool flush, bool& kept_all) {
  kept_all = true;
  temp = names.pattern("save");
  next_call();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno_text("cannot create a file in its directory");
  std::string failed;
  struct stat now {};
  if (!write_all(fd, bytes))
    failed = errno_text("cannot write");
  else if (old != nullptr && next_call() && ::fstat(fd, &now) == 0 &&
           (now.st_uid != old->st_uid || now.st_gid != old->st_gid) && next_call() &&
           ::fchown(fd, old->st_uid, old->st_gid) != 0)
    kept_all = false;
  // After the owner: a change of owner clears the set-id bits.
  else if (next_call() && ::fchmod(fd, mode) != 0)
    failed = errno_text("cannot set its permissions");
  else if (flush && next_call() && ::fsync(fd) != 0)
    failed = errno_text("cannot flush it to the disk");
  next_call();
  if (::close(fd) != 0 && failed.empty()) failed = errno_text("cannot close it");
  if (!failed.empty() || !kept_all) ::unlink(temp.c_str());
  return failed;
}

// A new file with `bytes`, flushed, made to look like the old one, then renamed over it. Sets
// `kept_all` false (and leaves nothing) when the new file could not take the old one's owner.
std::string replace_whole(const std::string& target, const SaveNames& names,
                          const std::vector<std::uint8_t>& bytes, mode_t mode,
                          const struct stat* old, bool& kept_all) {
  std::string temp;
  std::string failed = make_new_file(temp, names, bytes, mode, old, true, kept_all);
  if (!failed.empty() || !kept_all) return failed;
  if (next_call() && ::rename(temp.c_str(), target.c_str()) != 0) {
    failed = errno_text("cannot put it in place");
    ::unlink(temp.c_str());
    return failed;
  }
  // The new name is kept on the disk too (a failure here loses nothing already written).
  sync_directory(names.dir);
  return {};
}

// The file's new contents over its old ones, flushed to the disk.
bool write_over(int fd, const std::vector<std::uint8_t>& bytes) {
  return write_all(fd, bytes) && next_call() &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && next_call() && ::fsync(fd) == 0;
}

// A copy of `bytes` beside the file, on the disk (its name in `copy`); empty when it is there.
std::string keep_copy(std::string& copy, const SaveNames& names,
                      const std::vector<std::uint8_t>& bytes, mode_t mode) {
  copy = names.pattern("old");
  next_call();
  const int fd = ::mkstemp(copy.data());
  if (fd < 0) return errno_text("cannot create a file in its directory");
  std::string failed;
  if (!write_all(fd, bytes))
    failed = errno_text("cannot keep a copy of the old contents");
  else if (next_call() && (::fchmod(fd, mode & 0666) != 0 || ::fsync(fd) != 0))
    failed = errno_text("cannot flush the copy to the disk");
  next_call();
  if (::close(fd) != 0 && failed.empty()) failed = errno_text("cannot close the copy");
  if (failed.empty() && !sync_directory(names.dir))
    failed = errno_text("cannot flush the directory to the disk");
  if (!failed.empty()) ::unlink(copy.c_str());
  return failed;
}

// Writes over the file itself, which keeps everything the file is; a complete copy of the old
// contents stands beside it, on the disk, until the new contents are.
std::string write_in_place(const std::string& target, const SaveNames& names,
                           const std::vector<std::uint8_t>& bytes, mode_t mode) {
  next_call();
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno_text("cannot open it");
  std::vector<std::uint8_t> old;
  std::string copy;
  std::string failed;
  if (next_call() && !read_all(fd, old, SIZE_MAX - 1))
    failed = errno_text("cannot read its old contents");
  else
    failed = keep_copy(copy, names, old, mode);
  if (!failed.empty()) {
    ::close(fd);
    return failed;
  }
  if (!write_over(fd, bytes)) {
    failed = errno_text("cannot write");
    // The old contents go back; only when even that fails does the copy stay, to be used.
    if (!write_over(fd, old)) {
      ::close(fd);
      return failed + "; the old contents are kept in " + copy;
    }
  }
  next_call();
  ::close(fd);
  next_call();
  ::unlink(copy.c_str());
  sync_directory(names.dir);
  return failed;
}

}  // namespace

std::vector<ListedFile> list_files(const std::string& suffix) {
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
  out.reserve(found.size());
  for (Entry& e : found) out.push_back(std::move(e.file));
  return out;
}

FileBytes read_file(const std::string& path, std::size_t limit) {
  FileBytes out;
  // Not blocking on a pipe or a device: they are refused once open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.error = std::strerror(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    out.error = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    out.error = std::strerror(EISDIR);
  else if (!S_ISREG(st.st_mode))
    out.error = "not a plain file";
  else if (static_cast<std::uintmax_t>(st.st_size) > limit)
    out.too_large = true;
  else if (!read_all(fd, out.bytes, limit))
    out.error = std::strerror(errno);
  else if (out.bytes.size() > limit)
    out.too_large = true;  // it grew while it was read
  ::close(fd);
  out.size = std::max<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), out.bytes.size());
  if (out.too_large)
    out.error = std::to_string(out.size) + " bytes, more than " + std::to_string(limit);
  if (!out.error.empty()) out.bytes.clear();
  return out;
}

FileBytes read_standard_input(std::size_t limit) {
  FileBytes out;
  if (!read_all(STDIN_FILENO, out.bytes, limit))
    out.error = std::strerror(errno);
  else if (out.bytes.size() > limit)
    out.too_large = true;
  out.size = out.bytes.size();
  if (out.too_large) out.error = "more than " + std::to_string(limit) + " bytes";
  if (!out.error.empty()) out.bytes.clear();
  return out;
}

void write_file_fail_next(int n, int after) {
  fail_writes = n;
  writes_before_failing = after;
}

void write_file_kill_at(int step) {
  kill_at = step;
  calls = 0;
}

namespace {

// The file a save writes and what it must keep of it.
struct Target {
  std::string path;  // the name with its links followed
  bool exists = false;
  struct stat st {};
  mode_t mode = 0666;  // the permissions the new contents get
};

// Looks at the file `name` before it is saved: empty when it may be, else why not.
std::string look_at(const std::string& name, Target& into) {
  const std::optional<std::string> found = link_target(name);
  if (!found) return std::strerror(ELOOP);
  into.path = *found;
  into.exists = ::stat(into.path.c_str(), &into.st) == 0;
  if (into.exists) {
    if (!S_ISREG(into.st.st_mode)) return "not a plain file";
    // The new contents take the old ones' place only where the old ones could have been written.
    if ((into.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(into.path.c_str(), W_OK) != 0)
      return "the file is read-only";
    into.mode = into.st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    into.mode = 0666 & ~mask;
  }
  return {};
}

}  // namespace

std::string write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  Target t;
  if (std::string why = look_at(name, t); !why.empty()) return why;
  const SaveNames names(t.path);
  std::string failed;
  bool whole = true;  // the replacement kept everything the file is
  if (!t.exists || t.st.st_nlink == 1)
    failed = replace_whole(t.path, names, bytes, t.mode, t.exists ? &t.st : nullptr, whole);
  if (t.exists && (t.st.st_nlink > 1 || !whole))
    failed = write_in_place(t.path, names, bytes, t.mode);
  if (failed.empty()) remove_leftovers(names.dir, {names.prefix});
  return failed;
}

namespace {

// Flushes to the disk, together, the file system each of `dirs` is on.
bool sync_file_systems(const std::set<std::string>& dirs) {
  std::set<dev_t> done;
  for (const std::string& dir : dirs) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    if (!done.insert(st.st_dev).second) continue;
    next_call();
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    const bool ok = ::syncfs(dfd) == 0;
    const int why = errno;
    ::close(dfd);
    errno = why;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string write_files(const std::vector<FileToWrite>& files) {
  struct Pending {
    const FileToWrite* file;
    Target target;
    std::string temp;  // the new file beside the target, while there is one
  };
  std::vector<Pending> batch;
  std::vector<const FileToWrite*> in_place;
  batch.reserve(files.size());
  // Every name is looked at before anything is written, so a refusal changes nothing.
  for (const FileToWrite& f : files) {
    Pending p{&f, {}, {}};
    if (std::string why = look_at(f.name, p.target); !why.empty()) return f.name + ": " + why;
    if (p.target.exists && p.target.st.st_nlink > 1)
      in_place.push_back(&f);
    else
      batch.push_back(std::move(p));
  }

  const auto remove_temps = [&batch] {
    for (Pending& p : batch)
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
  };
  std::set<std::string> dirs;
  std::map<std::string, std::set<std::string>> prefixes;  // of the saved files, by directory
  std::string failed;
  for (Pending& p : batch) {
    const SaveNames names(p.target.path);
    bool whole = true;
    const struct stat* old = p.target.exists ? &p.target.st : nullptr;
    std::string temp;
    if (std::string why =
            make_new_file(temp, names, p.file->bytes, p.target.mode, old, false, whole);
        !why.empty()) {
      failed = p.file->name + ": " + why;
      break;
    }
    if (whole)
      p.temp = std::move(temp);
    else
      in_place.push_back(p.file);
    dirs.insert(names.dir);
    prefixes[names.dir].insert(names.prefix);
  }
  // All the new files reach the disk before any of them takes an old one's place.
  if (failed.empty() && !sync_file_systems(dirs))
    failed = errno_text("cannot flush the files to the disk");
  if (!failed.empty()) {
    remove_temps();
    return failed;
  }
  for (Pending& p : batch) {
    if (p.temp.empty()) continue;
    if (next_call() && ::rename(p.temp.c_str(), p.target.path.c_str()) != 0) {
      failed = p.file->name + ": " + errno_text("cannot put it in place");
      remove_temps();
      break;
    }
    p.temp.clear();
  }
  // The new names are kept on the disk too (a failure here loses nothing already written).
  for (const std::string& dir : dirs) sync_directory(dir);
  if (!failed.empty()) return failed;
  for (const auto& [dir, of_dir] : prefixes) remove_leftovers(dir, of_dir);
  for (const FileToWrite* f : in_place)
    if (std::string why = write_file(f->name, f->bytes); !why.empty()) return f->name + ": " + why;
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
