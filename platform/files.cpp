#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/cp1251.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

// Messages in the words of the run-time library.
[[noreturn]] void ThrowIo(int err) {
  switch (err) {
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

bool EntryExists(const std::string& utf8Path) {
  struct stat st;
  return ::lstat(utf8Path.c_str(), &st) == 0;
}

// The disk name of the one entry of `folder` whose name equals `name`
// ignoring case (cp1251 comparison); empty when none or several match.
std::string UniqueCaseInsensitiveMatch(const std::string& folder, const std::string& nameCp1251) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  const std::string wanted = LowerCp1251(nameCp1251);
  std::string found;
  int matches = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string diskName = e->d_name;
    if (diskName == "." || diskName == "..") continue;
    std::string cp = Utf8ToCp1251(diskName);
    if (cp.size() != wanted.size()) continue;
    if (LowerCp1251(cp) != wanted) continue;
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

int OpenOrThrow(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    struct stat st;
    if (err == ENOENT && ::stat(FolderOf(path).c_str(), &st) != 0) err = ENOTDIR;  // the folder is missing
    ThrowIo(err);
  }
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

// Reads an open file of `expected` bytes (0: unknown, read to its end) into
// `text`, whose storage is reused, and cuts it at its first Ctrl+Z; returns 0
// or the errno of the failure.
int ReadText(int fd, std::size_t expected, std::string& text) {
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
      const int err = errno;
      text.clear();
      return err;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  std::size_t eof = text.find('\x1A');
  if (eof != std::string::npos) text.resize(eof);
  return 0;
}

}  // namespace

std::string ResolvePath(const std::string& windowsPath) {
  std::string slashed = windowsPath;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  std::string direct = Cp1251ToUtf8(slashed);
  if (direct.empty() || EntryExists(direct)) return direct;  // the usual case: written as on disk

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

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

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
  int fd = OpenOrThrow(ResolvePath(path), O_RDONLY);
  struct stat st;
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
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

struct TextFileWriter::Impl {
  int fd = -1;
  std::string buffer;

  int Flush() {
    int err = WriteAll(fd, buffer.data(), buffer.size());
    buffer.clear();
    return err;
  }
};

TextFileWriter::TextFileWriter(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->fd = OpenOrThrow(ResolvePath(path), O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

TextFileWriter::~TextFileWriter() {
  if (impl_->fd >= 0) {
    impl_->Flush();
    ::close(impl_->fd);
  }
}

void TextFileWriter::WriteLine(std::string_view line) {
  Impl& d = *impl_;
  if (d.fd < 0) throw EInOutError("File not open");
  d.buffer += line;
  d.buffer += "\r\n";
  if (d.buffer.size() >= 65536) {
    if (int err = d.Flush()) ThrowIo(err);
  }
}

void TextFileWriter::Close() {
  Impl& d = *impl_;
  if (d.fd < 0) return;
  int err = d.Flush();
  if (::close(d.fd) != 0 && err == 0) err = errno;
  d.fd = -1;
  if (err) ThrowIo(err);
}

bool ReadTextFileIfExists(const std::string& path, std::string& text) {
  // Most names are written as they stand on disk: try that first and resolve
  // the Windows way only when it is not there.
  std::string disk = Cp1251ToUtf8(path);
  for (char& c : disk)
    if (c == '\\') c = '/';
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    if (attempt == 1) {
      std::string resolved = ResolvePath(path);
      if (resolved == disk) break;
      disk = std::move(resolved);
    }
    do {
      fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR) ThrowIo(errno);
  }
  if (fd < 0) {
    text.clear();
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a folder is no file
    ::close(fd);
    text.clear();
    return false;
  }
  // Into what `text` already holds: a buffer reused for the same file is
  // neither allocated nor cleared.
  const int err = ReadText(fd, static_cast<std::size_t>(st.st_size), text);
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

// Copies `source` into a new hidden file of `folder`; returns its path or
// throws (nothing is left behind then).
std::string CopyNextTo(const std::string& source, const std::string& folder) {
  int in = OpenOrThrow(source, O_RDONLY);
  struct stat st;
  if (::fstat(in, &st) != 0) {
    int err = errno;
    ::close(in);
    ThrowIo(err);
  }
  std::string temp = folder + "/.replace-XXXXXX";
  int out = ::mkstemp(temp.data());
  if (out < 0) {
    int err = errno;
    ::close(in);
    ThrowIo(err);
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
  if (!err && ::fchmod(out, st.st_mode & 07777) != 0) err = errno;
  if (!err && ::fsync(out) != 0 && errno != EINVAL) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  ::close(in);
  if (err) {
    ::unlink(temp.c_str());
    ThrowIo(err);
  }
  return temp;
}

}  // namespace

void ReplaceFile(const std::string& source, const std::string& target) {
  const std::string from = ResolvePath(source);
  const std::string to = ResolvePath(target);
  if (int err = SyncFile(from)) ThrowIo(err);
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  if (errno != EXDEV) ThrowIo(errno);

  // Another file system: copy next to the target first, then one rename.
  const std::string temp = CopyNextTo(from, FolderOf(to));
  if (::rename(temp.c_str(), to.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    ThrowIo(err);
  }
  ::unlink(from.c_str());  // the target is in place; a source left over does no harm
}

// ---- folders -----------------------------------------------------------------

bool CreateDir(const std::string& path, std::string& reason) {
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
