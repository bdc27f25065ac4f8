#include "screen/File_functions.h"

#include <string_view>

#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/Stroki_functions.h"

namespace screen {

namespace {

// The temporary file of every rewrite, in the current directory.
const char kTempFile[] = "timtim.tim";

// A key occurs in a line when it matches a stretch of it; an empty key
// occurs nowhere.
bool Contains(std::string_view line, std::string_view key) {
  return !key.empty() && line.find(key) != std::string_view::npos;
}

// ASCII and Russian lower-casing in one step (the same as LowerCase followed
// by LowerCyrillic).
std::string LowerBoth(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(vcl::LowerCp1251Char(static_cast<unsigned char>(c)));
  return r;
}

// Tests lines against a key ignoring case. The key is lowered once; every
// line is lowered into one reused buffer.
class NoCaseMatcher {
 public:
  explicit NoCaseMatcher(const std::string& key) : key_(LowerBoth(key)) {}
  bool operator()(std::string_view line) {
    buffer_.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
      buffer_[i] = static_cast<char>(vcl::LowerCp1251Char(static_cast<unsigned char>(line[i])));
    return Contains(buffer_, key_);
  }

 private:
  std::string key_;
  std::string buffer_;
};

// Calls visit(line) for every line of the file until it returns false. A
// missing file has no lines; one that cannot be read raises EInOutError.
template <class Visit>
void ForEachLine(const std::string& fileName, Visit visit) {
  if (!vcl::FileExists(fileName)) return;
  vcl::TextFileReader reader(fileName);
  std::string_view line;
  while (reader.ReadLineView(line))
    if (!visit(line)) break;
  reader.Close();
}

// Writes the file anew through the temporary file, which then takes the old
// file's place in one step: when anything fails the old file stays exactly
// as it was (and the error is raised). A missing file is left alone and no
// temporary file is made.
template <class Produce>
void Rewrite(const std::string& fileName, Produce produce) {
  if (!vcl::FileExists(fileName)) return;
  {
    vcl::TextFileReader reader(fileName);
    vcl::TextFileWriter writer(kTempFile);
    produce(reader, writer);
    writer.Close();
    reader.Close();
  }
  vcl::ReplaceFile(kTempFile, fileName);
}

}  // namespace

std::string FindLine(const std::string& fileName, const std::string& key) {
  std::string result;
  ForEachLine(fileName, [&](std::string_view line) {
    if (!Contains(line, key)) return true;
    result = line;
    return false;
  });
  return result;
}

std::string FindLineNoCase(const std::string& fileName, const std::string& key) {
  return FindNthLineNoCase(fileName, key, 1);
}

std::string FindNthLineNoCase(const std::string& fileName, const std::string& key, int n) {
  std::string result;
  NoCaseMatcher matches(key);
  int seen = 0;
  ForEachLine(fileName, [&](std::string_view line) {
    if (!matches(line) || ++seen != n) return true;
    result = line;
    return false;
  });
  return result;
}

int CountLines(const std::string& fileName, const std::string& key) {
  int count = 0;
  ForEachLine(fileName, [&](std::string_view line) {
    if (Contains(line, key)) ++count;
    return true;
  });
  return count;
}

int CountLinesNoCase(const std::string& fileName, const std::string& key) {
  int count = 0;
  NoCaseMatcher matches(key);
  ForEachLine(fileName, [&](std::string_view line) {
    if (matches(line)) ++count;
    return true;
  });
  return count;
}

int LineNumber(const std::string& fileName, const std::string& key) {
  int number = 0, found = 0;
  ForEachLine(fileName, [&](std::string_view line) {
    ++number;
    if (!Contains(line, key)) return true;
    found = number;
    return false;
  });
  return found;
}

void DeleteLinesNoCase(const std::string& fileName, const std::string& key) {
  NoCaseMatcher matches(key);
  Rewrite(fileName, [&](vcl::TextFileReader& in, vcl::TextFileWriter& out) {
    std::string_view line;
    while (in.ReadLineView(line))
      if (!matches(line)) out.WriteLine(line);
  });
}

void ReplaceLinesNoCase(const std::string& fileName, const std::string& key, const std::string& newLine) {
  NoCaseMatcher matches(key);
  Rewrite(fileName, [&](vcl::TextFileReader& in, vcl::TextFileWriter& out) {
    std::string_view line;
    while (in.ReadLineView(line)) out.WriteLine(matches(line) ? std::string_view(newLine) : line);
  });
}

// N = 0 puts the line first, 1..count before line N, anything larger at the
// end; a negative N inserts nothing.
void InsertLine(const std::string& fileName, const std::string& line, int n) {
  Rewrite(fileName, [&](vcl::TextFileReader& in, vcl::TextFileWriter& out) {
    if (n == 0) out.WriteLine(line);
    int i = 0;
    std::string_view old;
    while (in.ReadLineView(old)) {
      if (++i == n) out.WriteLine(line);
      out.WriteLine(old);
    }
    if (n > i) out.WriteLine(line);
  });
}

// Answers are compared after lower-casing (ASCII, then Russian) and
// normalising both sides; the key is prepared once.
int CountLinesNormalized(const std::string& fileName, const std::string& key) {
  auto prepare = [](std::string_view s) { return LowerCyrillic(NormalizeAnswer(vcl::LowerCase(std::string(s)))); };
  const std::string wanted = prepare(key);
  int count = 0;
  ForEachLine(fileName, [&](std::string_view line) {
    if (Contains(prepare(line), wanted)) ++count;
    return true;
  });
  return count;
}

}  // namespace screen
