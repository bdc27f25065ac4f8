#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/cp1251.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

// Messages in the words of the run-time library. A loop of symbolic links is
// no error the library knew; it names the file, since nothing else tells the
// user which of the task's files is broken.
[[noreturn]] void ThrowIo(int err, const std::string& utf8Path = std::string()) {
  switch (err) {
    case ELOOP:
      throw EInOutError(Format("Too many levels of symbolic links in \"%s\"", Utf8ToCp1251(utf8Path)));
    case ENOENT: throw EInOutError("File not found");
    case ENOTDIR: throw EInOutError("Path not found");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: throw EInOutError("Access denied");
    case ENOSPC:
    case EDQUOT: throw EInOutError("Disk full");
    case EMFILE:
    case ENFILE: throw EInOutError("Too many open files");
    default: throw EInOutError(Format("I/O error %d", IntToStr(err)));
  }
}

std::atomic<std::uint64_t> g_fileChanges{0};

// Counted as the change begins (a writer also once its text is in place), so
// that no text read before can pass for what the file holds now.
void NoteChange() { g_fileChanges.fetch_add(1, std::memory_order_relaxed); }

bool EntryExists(const std::string& utf8Path) {
  struct stat st;
  return ::lstat(utf8Path.c_str(), &st) == 0;
}

// Whether a name on disk (UTF-8) reads, in cp1251, as `wanted` (lowered
// cp1251) ignoring case. Reading a name as cp1251 never makes it longer, and
// a plain ASCII name reads as it stands, so most names of a folder are told
// apart without converting them.
bool NameMatchesIgnoringCase(std::string_view diskName, std::string_view wanted) {
  if (diskName.size() < wanted.size()) return false;
  for (char c : diskName)
    if (static_cast<unsigned char>(c) >= 0x80) return LowerCp1251(Utf8ToCp1251(std::string(diskName))) == wanted;
  if (diskName.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (LowerCp1251Char(static_cast<unsigned char>(diskName[i])) != static_cast<unsigned char>(wanted[i]))
      return false;
  return true;
}

// The disk name of the one entry of `folder` whose name equals `name`
// ignoring case (cp1251 comparison); empty when none or several match.
// `folderRead` (when given) tells whether the folder could be read at all.
std::string UniqueCaseInsensitiveMatch(const std::string& folder, const std::string& nameCp1251,
                                       bool* folderRead = nullptr) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (folderRead) *folderRead = dir != nullptr;
  if (!dir) return {};
  const std::string wanted = LowerCp1251(nameCp1251);
  std::string found;
  int matches = 0;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view diskName = e->d_name;
    if (diskName == "." || diskName == "..") continue;
    if (!NameMatchesIgnoringCase(diskName, wanted)) continue;
    if (++matches > 1) break;
    found = diskName;
  }
  ::closedir(dir);
  return matches == 1 ? found : std::string();
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Opens an existing file for reading. Only a regular file is opened: a named
// pipe or a device in a task folder would block the open (and the whole
// program) for good, so the kind is checked first and the open itself never
// waits; a folder or any other kind of entry is "Access denied".
int OpenForReading(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    int err = errno;
    if (err == ENOENT && ::stat(FolderOf(path).c_str(), &st) != 0) err = ENOTDIR;  // the folder is missing
    ThrowIo(err, path);
  }
  if (!S_ISREG(st.st_mode)) ThrowIo(EACCES, path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowIo(errno, path);
  // The entry may have been swapped between the check and the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowIo(EACCES, path);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Writes all of `data`; returns 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// Lets reads of `fd` wait again; false when they already did or it fails.
bool MakeBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Reads an open file of `expected` bytes (0: unknown, read to its end) into
// `text`, whose storage is reused, and cuts it at its first Ctrl+Z unless
// `marks` keeps it; returns 0 or the errno of the failure.
int ReadText(int fd, std::size_t expected, std::string& text, Marks marks = Marks::Cut) {
  text.resize(expected > 0 ? expected : 4096);
  std::size_t size = 0;
  for (;;) {
    if (size == text.size()) {
      if (expected > 0) break;  // one read of the size the file has now
      text.resize(text.size() * 2);
    }
    ssize_t n = ::read(fd, text.data() + size, text.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A regular file opened without waiting reads as any other; should a
      // file system say otherwise, the waiting is put back.
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && MakeBlocking(fd)) continue;
      const int err = errno;
      text.clear();
      return err;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  if (marks == Marks::Kept) return 0;
  std::size_t eof = text.find('\x1A');
  if (eof != std::string::npos) text.resize(eof);
  return 0;
}

// A path as written, on disk: "\\" turned into "/" and cp1251 into UTF-8.
// Most paths are plain ASCII with "/" and are taken as they stand, without a
// copy; otherwise the converted path is made in `converted`.
const char* AsWrittenOnDisk(const std::string& path, std::string& converted) {
  if (std::none_of(path.begin(), path.end(), [](char c) { return c == '\\' || static_cast<unsigned char>(c) >= 0x80; }))
    return path.c_str();
  converted = Cp1251ToUtf8(path);
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted.c_str();
}

}  // namespace

std::string ResolvePath(const std::string& windowsPath) {
  std::string slashed = windowsPath;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  std::string direct = Cp1251ToUtf8(slashed);
  if (direct.empty() || EntryExists(direct)) return direct;  // the usual case: written as on disk

  // A folder that is there as written resolves to itself name by name (one
  // that can be read as written is there), so only the last name is looked
  // for: a missing file of the task folder costs one reading of the folder,
  // not a look at every name of its path.
  const std::size_t slash = slashed.rfind('/'), directSlash = direct.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = direct.substr(0, directSlash + 1), name = slashed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
      if (EntryExists(direct.substr(0, directSlash))) return direct;
    } else {
      bool folderRead = false;
      const std::string match = UniqueCaseInsensitiveMatch(folder, name, &folderRead);
      if (folderRead) return match.empty() ? direct : folder + match;
    }
  }

  // Walk the path one name at a time; a name not on disk as written takes the
  // one entry that matches it ignoring case. From the first name that cannot
  // be found the rest stays as written.
  std::string result;
  std::size_t pos = 0;
  if (slashed[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool resolving = true;
  for (;;) {
    std::size_t next = slashed.find('/', pos);
    const bool last = next == std::string::npos;
    if (last) next = slashed.size();
    const std::string name = slashed.substr(pos, next - pos);
    const std::string nameUtf8 = Cp1251ToUtf8(name);
    if (!resolving || name.empty() || name == "." || name == "..") {
      result += nameUtf8;
    } else if (EntryExists(result + nameUtf8)) {
      result += nameUtf8;
    } else {
      std::string match = UniqueCaseInsensitiveMatch(result, name);
      if (match.empty()) {
        result += nameUtf8;
        resolving = false;
      } else {
        result += match;
      }
    }
    if (last) break;
    result += '/';
    pos = next + 1;
  }
  return result;
}

namespace {

// The kind of entry a Windows-style path names (0 when none). Whatever is
// there as written is what the path resolves to, so that is looked at first.
mode_t KindOf(const std::string& path) {
  std::string converted;
  struct stat st;
  if (::stat(AsWrittenOnDisk(path, converted), &st) == 0) return st.st_mode & S_IFMT;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

}  // namespace

bool FileExists(const std::string& path) { return KindOf(path) == S_IFREG; }

bool DirectoryExists(const std::string& path) { return KindOf(path) == S_IFDIR; }

bool DeleteFile(const std::string& path) {
  NoteChange();
  return ::unlink(ResolvePath(path).c_str()) == 0;
}

std::uint64_t FileChanges() { return g_fileChanges.load(std::memory_order_relaxed); }

std::string GetCurrentDir() {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return Utf8ToCp1251(buf);
}

// ---- reading ---------------------------------------------------------------

bool TextLines::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view v = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
  if (v.find('\r') != std::string_view::npos) {  // a CR without LF is dropped
    scratch_.clear();
    for (char c : v)
      if (c != '\r') scratch_ += c;
    v = scratch_;
  }
  line = v;
  return true;
}

struct TextFileReader::Impl {
  std::string data;  // the file up to its first Ctrl+Z
  std::optional<TextLines> lines;
  bool open = true;
};

TextFileReader::TextFileReader(const std::string& path) : impl_(std::make_unique<Impl>()) {
  int fd = OpenForReading(ResolvePath(path));
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (!err) err = ReadText(fd, static_cast<std::size_t>(st.st_size), impl_->data);
  ::close(fd);
  if (err) ThrowIo(err);
  impl_->lines.emplace(impl_->data);
}

TextFileReader::~TextFileReader() = default;

bool TextFileReader::ReadLineView(std::string_view& line) {
  if (!impl_->open) throw EInOutError("File not open");
  return impl_->lines->Next(line);
}

bool TextFileReader::ReadLine(std::string& line) {
  std::string_view v;
  if (!ReadLineView(v)) return false;
  line.assign(v.data(), v.size());
  return true;
}

void TextFileReader::Close() {
  impl_->open = false;
  impl_->lines.reset();
  std::string().swap(impl_->data);
}

// ---- writing ---------------------------------------------------------------

namespace {

// Every temporary file this layer makes beside a target has this form, so an
// interrupted run's leftovers can be told from anything else in the folder.
const char kTempPrefix[] = ".pelmora-";
const char kTempSuffix[] = ".tmp";
const char kTempTemplate[] = ".pelmora-XXXXXX.tmp";
constexpr int kTempSuffixLength = 4;
// A leftover older than this cannot belong to a write still running.
constexpr time_t kStaleSeconds = 60;

bool IsOurTempName(const std::string& name) {
  const std::size_t prefix = sizeof kTempPrefix - 1, suffix = sizeof kTempSuffix - 1;
  if (name.size() != prefix + 6 + suffix) return false;
  return name.compare(0, prefix, kTempPrefix) == 0 && name.compare(name.size() - suffix, suffix, kTempSuffix) == 0;
}

// Removes the temporary files that an interrupted write (a killed process, a
// power cut) left in `folder`: ours by their name and owner, and old.
void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsOurTempName(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < kStaleSeconds) continue;
    ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// A new temporary file in `folder`, opened for writing; its path in `temp`.
int MakeTemp(const std::string& folder, std::string& temp) {
  RemoveStaleTemps(folder);
  temp = folder + "/" + kTempTemplate;
  int fd = ::mkstemps(temp.data(), kTempSuffixLength);
  if (fd < 0) ThrowIo(errno == ENOENT ? ENOTDIR : errno, folder);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

// The permission bits a file written anew gets: the old file's, or those of a
// new file under the process's umask.
mode_t ModeFor(const std::string& target) {
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A target that may not be written is refused before anything is made: a
// file marked read-only stays read-only, also for a user (root) whom the
// system would let write it.
void CheckWritable(const std::string& target) {
  struct stat st;
  // A link of the target's name is replaced, whatever it points to; a folder,
  // a pipe or a device is never put aside for a file.
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) ThrowIo(EACCES, target);
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) ThrowIo(EACCES, target);
}

// Creates `path` as a new regular file: an existing regular file of that name
// is removed first, anything else there (a link, a folder, a pipe) is left
// alone and refused, and no link is ever followed.
int CreateFresh(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      throw EInOutError(Format("\"%s\" exists and is not a regular file", Utf8ToCp1251(path)));
    if (::unlink(path.c_str()) != 0) ThrowIo(errno, path);
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT && ::stat(FolderOf(path).c_str(), &st) != 0) err = ENOTDIR;
    ThrowIo(err, path);
  }
  return fd;
}

}  // namespace

struct TextFileWriter::Impl {
  int fd = -1;
  std::string buffer;
  std::string target;  // where the text ends up
  std::string temp;    // where it is written meanwhile (empty: straight into target)
  mode_t mode = 0666;

  int Flush() {
    int err = WriteAll(fd, buffer.data(), buffer.size());
    buffer.clear();
    return err;
  }
  // Takes away what an unfinished write made.
  void Discard() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    ::unlink((temp.empty() ? target : temp).c_str());
  }
};

TextFileWriter::TextFileWriter(const std::string& path, WriteMode mode) : impl_(std::make_unique<Impl>()) {
  NoteChange();
  Impl& d = *impl_;
  d.target = ResolvePath(path);
  if (mode == WriteMode::Fresh) {
    d.fd = CreateFresh(d.target);
  } else {
    CheckWritable(d.target);
    d.mode = ModeFor(d.target);
    d.fd = MakeTemp(FolderOf(d.target), d.temp);
  }
}

TextFileWriter::~TextFileWriter() {
  if (impl_->fd >= 0) impl_->Discard();  // never closed: the target stays as it was
}

void TextFileWriter::WriteLine(std::string_view line) {
  Impl& d = *impl_;
  if (d.fd < 0) throw EInOutError("File not open");
  d.buffer += line;
  d.buffer += "\r\n";
  if (d.buffer.size() >= 65536) {
    if (int err = d.Flush()) {
      d.Discard();
      ThrowIo(err, d.target);
    }
  }
}

void TextFileWriter::Close() {
  Impl& d = *impl_;
  if (d.fd < 0) return;
  int err = d.Flush();
  if (!err && !d.temp.empty() && ::fchmod(d.fd, d.mode) != 0) err = errno;
  if (!err && ::fsync(d.fd) != 0 && errno != EINVAL) err = errno;
  if (::close(d.fd) != 0 && err == 0) err = errno;
  d.fd = -1;
  // The new text takes the target's name in one step: a link of that name is
  // replaced, never followed, and the old file stays whole until then.
  if (!err && !d.temp.empty() && ::rename(d.temp.c_str(), d.target.c_str()) != 0) err = errno;
  NoteChange();
  if (err) {
    d.Discard();
    ThrowIo(err, d.target);
  }
}

namespace {

// What opening a name for reading the description files' way found.
constexpr int kNotThere = -1;  // nothing of that name (it may be written in another letter case)
constexpr int kNotRegular = -2;  // a folder, pipe, device or other kind of entry

// Opens `disk` for reading when a regular file stands there. The kind is
// known before the open, which never waits (a named pipe would block it for
// good), and checked again on what was opened, in case the entry was swapped
// in between.
int OpenRegularFile(const char* disk) {
  struct stat st;
  if (::stat(disk, &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) ThrowIo(errno, disk);
    return kNotThere;
  }
  if (!S_ISREG(st.st_mode)) return kNotRegular;
  int fd;
  do {
    fd = ::open(disk, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) ThrowIo(errno, disk);
    return kNotThere;
  }
  return fd;
}

}  // namespace

bool ReadTextFileIfExists(const std::string& path, std::string& text, Marks marks) {
  // Most names are written as they stand on disk: try that first and resolve
  // the Windows way only when nothing is there.
  std::string converted;
  const char* disk = AsWrittenOnDisk(path, converted);
  int fd = OpenRegularFile(disk);
  if (fd == kNotThere) {
    const std::string resolved = ResolvePath(path);
    if (resolved != disk) fd = OpenRegularFile(resolved.c_str());
  }
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {  // swapped since the check
    ::close(fd);
    fd = kNotRegular;
  }
  if (fd < 0) {
    text.clear();
    return false;
  }
  // Into what `text` already holds: a buffer reused for the same file is
  // neither allocated nor cleared.
  const int err = ReadText(fd, static_cast<std::size_t>(st.st_size), text, marks);
  ::close(fd);
  if (err) ThrowIo(err);
  return true;
}

std::vector<std::string> ReadAllLines(const std::string& path) {
  TextFileReader reader(path);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  reader.Close();
  return lines;
}

void WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFileWriter writer(path);
  for (const std::string& line : lines) writer.WriteLine(line);
  writer.Close();
}

// ---- replacing -------------------------------------------------------------

namespace {

// Makes sure what was written to `path` is on the disk before it takes the
// target's name, so that a crash leaves the old file or the new one.
int SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err == EINVAL ? 0 : err;  // a file system without fsync
}

// Copies `source` into a new hidden file of `folder` with the permission
// bits `mode`; returns its path or throws (nothing is left behind then).
std::string CopyNextTo(const std::string& source, const std::string& folder, mode_t mode) {
  int in = OpenForReading(source);
  std::string temp;
  int out;
  try {
    out = MakeTemp(folder, temp);
  } catch (...) {
    ::close(in);
    throw;
  }
  int err = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    if ((err = WriteAll(out, buf, static_cast<std::size_t>(n)))) break;
  }
  if (!err && ::fchmod(out, mode) != 0) err = errno;
  if (!err && ::fsync(out) != 0 && errno != EINVAL) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  ::close(in);
  if (err) {
    ::unlink(temp.c_str());
    ThrowIo(err, folder);
  }
  return temp;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
  std::string disk = ResolvePath(folder);
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  RemoveStaleTemps(disk);
}

void ReplaceFile(const std::string& source, const std::string& target) {
  NoteChange();
  const std::string from = ResolvePath(source);
  const std::string to = ResolvePath(target);
  CheckWritable(to);
  // Whichever file system the source is on, the target's folder loses what
  // earlier interrupted writes left there.
  RemoveStaleTemps(FolderOf(to));
  // The file written anew keeps the old one's permissions.
  const mode_t mode = ModeFor(to);
  if (::chmod(from.c_str(), mode) != 0) ThrowIo(errno, from);
  if (int err = SyncFile(from)) ThrowIo(err, from);
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  if (errno != EXDEV) ThrowIo(errno, to);

  // Another file system: copy next to the target first, then one rename.
  const std::string temp = CopyNextTo(from, FolderOf(to), mode);
  if (::rename(temp.c_str(), to.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    ThrowIo(err, to);
  }
  ::unlink(from.c_str());  // the target is in place; a source left over does no harm
}

// ---- folders -----------------------------------------------------------------

bool CreateDir(const std::string& path, std::string& reason) {
  NoteChange();
  std::string disk = ResolvePath(path);
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  if (::mkdir(disk.c_str(), 0777) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

std::vector<std::string> ListFolders(const std::string& path) {
  std::vector<std::string> names;
  const std::string disk = ResolvePath(path);
  DIR* dir = ::opendir(disk.empty() ? "." : disk.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    const std::string full = (disk.empty() ? std::string(".") : disk) + "/" + name;
    if (::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const std::string cp = Utf8ToCp1251(name);
    if (Cp1251ToUtf8(cp) != name) continue;
    names.push_back(cp);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vcl
