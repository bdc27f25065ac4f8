// Files as the run-time library sees them. Every path given here is cp1251
// text and may be written the Windows way: "\" separates folders and a name
// whose letter case differs from the file on disk still finds it when exactly
// one entry of that folder matches ignoring case.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The path on disk that a Windows-style path names (UTF-8, "/"-separated).
// When nothing matches, the path with "\" turned into "/" (so creating a new
// file works). Exact names win over case-insensitive ones; an ambiguous
// case-insensitive match does not resolve.
std::string ResolvePath(const std::string& windowsPath);

bool FileExists(const std::string& path);       // a regular file, not a folder
// How many times this program has changed the files through this layer (a
// file written, replaced or deleted, a folder made): a text read before
// stays what the file holds only while this is unchanged.
std::uint64_t FileChanges();
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
std::string GetCurrentDir();                     // cp1251, "/"-separated, no trailing "/"
// Creates one folder (its parent must exist). False with the system's reason
// in `reason` when it cannot be made.
bool CreateDir(const std::string& path, std::string& reason);
// The names (cp1251) of the folders directly inside `path`, sorted; names
// that cp1251 cannot hold are left out, since no path could name them.
std::vector<std::string> ListFolders(const std::string& path);

// Splits a text into lines the way text files are read: a line ends at LF
// with an optional CR before it, and a lone CR is dropped. The views stay
// valid while the text does (a line with a lone CR lives until the next call).
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string scratch_;
};

// A text file read line by line: a line ends at LF with an optional CR before
// it, a lone CR is dropped, Ctrl+Z ends the file. Failures raise EInOutError.
class TextFileReader {
 public:
  explicit TextFileReader(const std::string& path);  // EInOutError when it cannot be opened
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;
  bool ReadLine(std::string& line);  // false at the end of the file
  // The same without a copy: `line` stays valid until the next call.
  bool ReadLineView(std::string_view& line);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How a TextFileWriter treats what stands at its path.
enum class WriteMode {
  // The text goes to a temporary file beside the target and takes the
  // target's name when closed: until then the old file stays whole, a link
  // of that name is replaced (never followed), the old file's permissions are
  // kept, and a file marked read-only is refused ("Access denied"). Nothing
  // is left behind when the writer is destroyed unclosed or a write fails.
  Replace,
  // The file is made anew where it stands: an old regular file of that name
  // is removed first, anything else (a link, a folder, a pipe) is refused.
  // Removed again when destroyed unclosed or when a write fails.
  Fresh,
};

// A text file written from the start, every line ended by CR LF.
class TextFileWriter {
 public:
  // EInOutError when it cannot be made.
  explicit TextFileWriter(const std::string& path, WriteMode mode = WriteMode::Replace);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  void WriteLine(std::string_view line);
  void Close();  // flushes; EInOutError on failure

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The raw text of a file up to its first Ctrl+Z, line ends as stored, in one
// open and one read; false (and `text` empty) when no regular file is there
// (a pipe or a device is never opened). A loop of symbolic links raises
// EInOutError naming the file.
// A file that is there but cannot be read raises EInOutError.
// `Marks::Kept` leaves a Ctrl+Z and what follows it in `text`, for a caller
// that looks for the mark only in the part it reads.
enum class Marks { Cut, Kept };
bool ReadTextFileIfExists(const std::string& path, std::string& text, Marks marks = Marks::Cut);

// Whole-file helpers built on the two classes above.
std::vector<std::string> ReadAllLines(const std::string& path);
void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);

// Puts `source` in place of `target` in one atomic step (also across file
// systems, by copying next to the target first), with the target's old
// permissions. A target marked read-only is refused. When it cannot be done
// the target stays exactly as it was and EInOutError is raised.
void ReplaceFile(const std::string& source, const std::string& target);

// Removes the temporary files that interrupted writes of this layer left in
// `folder` (ours by name and owner, and old enough not to belong to a write
// still under way). Every write into a folder does so too.
void RemoveStaleTemporaries(const std::string& folder);

}  // namespace vcl
