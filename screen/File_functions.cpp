#include "screen/File_functions.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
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
// occurs nowhere. Keys are searched for in every line of a file, and they
// begin with "*", which every description line is full of: a skip table,
// made once per key, passes over most of a line.
class KeyFinder {
 public:
  explicit KeyFinder(std::string key)
      : key_(std::move(key)), searcher_(key_.begin(), key_.end()) {}
  bool In(std::string_view line) const {
    return !key_.empty() && key_.size() <= line.size() &&
           std::search(line.begin(), line.end(), searcher_) != line.end();
  }

 private:
  std::string key_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

// ASCII and Russian lower-casing in one step (the same as LowerCase followed
// by LowerCyrillic).
// The platform's lower-casing, kept here as a table: the matchers lower every
// character of every line they test.
const std::array<char, 256>& LowerTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int i = 0; i < 256; ++i)
      t[static_cast<std::size_t>(i)] = static_cast<char>(vcl::LowerCp1251Char(static_cast<unsigned char>(i)));
    return t;
  }();
  return table;
}

std::string LowerBoth(std::string_view s) {
  const std::array<char, 256>& lower = LowerTable();
  std::string r(s);
  for (char& c : r) c = lower[static_cast<unsigned char>(c)];
  return r;
}

// Tests lines against a key ignoring case. The key is lowered once; every
// line is lowered into one reused buffer.
class NoCaseMatcher {
 public:
  explicit NoCaseMatcher(const std::string& key) : key_(LowerBoth(key)) {}
  NoCaseMatcher(const NoCaseMatcher&) = delete;
  NoCaseMatcher& operator=(const NoCaseMatcher&) = delete;
  bool operator()(std::string_view line) {
    const std::array<char, 256>& lower = LowerTable();
    buffer_.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) buffer_[i] = lower[static_cast<unsigned char>(line[i])];
    return key_.In(buffer_);
  }

 private:
  KeyFinder key_;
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
  const KeyFinder finder(key);
  ForEachLine(fileName, [&](std::string_view line) {
    if (!finder.In(line)) return true;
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
  const KeyFinder finder(key);
  ForEachLine(fileName, [&](std::string_view line) {
    if (finder.In(line)) ++count;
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
  const KeyFinder finder(key);
  ForEachLine(fileName, [&](std::string_view line) {
    ++number;
    if (!finder.In(line)) return true;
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
  // ASCII lower-casing, normalising, then Russian lower-casing: lowering
  // touches no character that normalising looks at, so both lowerings go
  // with the normalising, in one pass. Every line goes through one reused
  // buffer.
  std::string buffer;
  auto prepare = [&buffer](std::string_view s) -> const std::string& {
    NormalizeAnswerInto(s, true, buffer);
    return buffer;
  };
  const KeyFinder wanted(prepare(key));
  int count = 0;
  ForEachLine(fileName, [&](std::string_view line) {
    if (wanted.In(prepare(line))) ++count;
    return true;
  });
  return count;
}

}  // namespace screen
