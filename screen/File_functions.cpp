#include "screen/File_functions.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
std::string LowerBoth(std::string_view s) { return vcl::LowerCp1251(s); }

// Finds a key in a text, exactly or ignoring case. Every key begins with "*",
// which stands everywhere in these files, so a search that stops at each
// occurrence of the first byte is slow; this one (Horspool's) skips ahead by
// the last byte of each window, lowering only the bytes it looks at.
class KeySearch {
 public:
  KeySearch(std::string_view key, bool ignoreCase)
      : key_(ignoreCase ? LowerBoth(key) : std::string(key)), ignoreCase_(ignoreCase) {
    skip_.fill(key_.size());
    for (std::size_t i = 0; i + 1 < key_.size(); ++i) skip_[Byte(key_[i])] = key_.size() - 1 - i;
  }
  std::size_t Find(std::string_view text, std::size_t from) const {
    const std::size_t m = key_.size();
    for (std::size_t pos = from; m != 0 && pos + m <= text.size();) {
      const unsigned char last = Fold(text[pos + m - 1]);
      if (last == Byte(key_[m - 1]) && Matches(text, pos)) return pos;
      pos += skip_[last];
    }
    return std::string_view::npos;
  }

 private:
  static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
  unsigned char Fold(char c) const { return ignoreCase_ ? vcl::LowerCp1251Char(Byte(c)) : Byte(c); }
  bool Matches(std::string_view text, std::size_t pos) const {
    for (std::size_t i = 0; i + 1 < key_.size(); ++i)
      if (Fold(text[pos + i]) != Byte(key_[i])) return false;
    return true;
  }
  std::string key_;
  bool ignoreCase_;
  std::array<std::size_t, 256> skip_{};
};

// Tests lines against a key ignoring case. The key is lowered once; every
// line is lowered into one reused buffer.
class NoCaseMatcher {
 public:
  explicit NoCaseMatcher(const std::string& key) : key_(LowerBoth(key)) {}
  bool operator()(std::string_view line) {
    vcl::LowerCp1251Into(line, buffer_);
    return Contains(buffer_, key_);
  }

 private:
  std::string key_;
  std::string buffer_;
};

// A CR that does not end a line is dropped when the line is read, which can
// join two parts of a line into a match the raw text does not show.
bool HasLoneCr(std::string_view text) {
  // Every line of a Windows file ends in CR LF, so looking CR up one by one
  // would stop at every line: sixteen bytes are tested at once instead.
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 < n; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
    if (_mm_movemask_epi8(lone) != 0) return true;
  }
#endif
  for (; i + 1 < n; ++i)
    if (p[i] == '\r' && p[i + 1] != '\n') return true;
  return false;
}

enum class Match { Exact, NoCase };
enum class Numbers { Needed, NotNeeded };

// Calls visit(line, number) for every line of the file that contains the key
// (each line once, in file order, numbered from 1 where `numbers` asks for
// it, else 1) until it returns false. A
// missing file has no lines; one that cannot be read raises EInOutError.
//
// The builders look keys up thousands of times per screen and every lookup
// reads its file afresh, so the key is searched in the whole text at once and
// each hit is mapped back to its line; the result is what reading line by line
// gives.
template <class Visit>
void ForEachLineWithKey(const std::string& fileName, const std::string& key, Match match, Visit visit,
                        Numbers numbers = Numbers::NotNeeded) {
  if (key.empty()) return;
  // One buffer for every lookup: the same files are read again and again.
  static thread_local std::string text;
  if (!vcl::ReadTextFileIfExists(fileName, text)) return;

  if (HasLoneCr(text) || key.find_first_of("\r\n") != std::string::npos) {
    vcl::TextLines lines(text);
    NoCaseMatcher noCase(key);
    std::string_view line;
    for (int number = 1; lines.Next(line); ++number)
      if ((match == Match::Exact ? Contains(line, key) : noCase(line)) && !visit(line, number)) return;
    return;
  }

  const std::string_view hay = text;
  const KeySearch search(key, match == Match::NoCase);
  int number = 1;
  std::size_t counted = 0;  // line ends before this place are counted in `number`
  for (std::size_t from = 0; from < hay.size();) {
    const std::size_t hit = search.Find(hay, from);
    if (hit == std::string_view::npos) return;
    std::size_t start = hay.rfind('\n', hit);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::size_t end = hay.find('\n', hit);
    if (end == std::string_view::npos) end = hay.size();
    if (numbers == Numbers::Needed) {
      for (std::size_t p = hay.find('\n', counted); p != std::string_view::npos && p < start; p = hay.find('\n', p + 1))
        ++number;
      counted = start;
    }
    std::string_view line = hay.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line, number)) return;
    from = end + 1;
  }
}

// Calls visit(line) for every line of the file until it returns false.
template <class Visit>
void ForEachLine(const std::string& fileName, Visit visit) {
  std::string text;
  if (!vcl::ReadTextFileIfExists(fileName, text)) return;
  vcl::TextLines lines(text);
  std::string_view line;
  while (lines.Next(line))
    if (!visit(line)) break;
}

// Writes the file anew through the temporary file, which then takes the old
// file's place in one step: when anything fails the old file stays exactly
// as it was (and the error is raised). A missing file is left alone and no
// temporary file is made. The temporary file is made afresh (whatever else
// of its name stands in the current directory is refused, never followed)
// and does not outlive the rewrite, whether it succeeds or fails; the new
// file keeps the old one's permissions, and a read-only file is refused.
template <class Produce>
void Rewrite(const std::string& fileName, Produce produce) {
  if (!vcl::FileExists(fileName)) return;
  {
    vcl::TextFileReader reader(fileName);
    vcl::TextFileWriter writer(kTempFile, vcl::WriteMode::Fresh);
    produce(reader, writer);
    writer.Close();
    reader.Close();
  }
  try {
    vcl::ReplaceFile(kTempFile, fileName);
  } catch (...) {
    vcl::DeleteFile(kTempFile);
    throw;
  }
}

}  // namespace

std::string FindLine(const std::string& fileName, const std::string& key) {
  std::string result;
  ForEachLineWithKey(fileName, key, Match::Exact, [&](std::string_view line, int) {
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
  if (n < 1) return result;
  int seen = 0;
  ForEachLineWithKey(fileName, key, Match::NoCase, [&](std::string_view line, int) {
    if (++seen != n) return true;
    result = line;
    return false;
  });
  return result;
}

std::vector<std::string> AllLinesNoCase(const std::string& fileName, const std::string& key) {
  std::vector<std::string> lines;
  ForEachLineWithKey(fileName, key, Match::NoCase, [&](std::string_view line, int) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

bool ContainsNoCase(std::string_view line, std::string_view key) {
  return Contains(LowerBoth(line), LowerBoth(key));
}

int CountLines(const std::string& fileName, const std::string& key) {
  int count = 0;
  ForEachLineWithKey(fileName, key, Match::Exact, [&](std::string_view, int) { return ++count, true; });
  return count;
}

int CountLinesNoCase(const std::string& fileName, const std::string& key) {
  int count = 0;
  ForEachLineWithKey(fileName, key, Match::NoCase, [&](std::string_view, int) { return ++count, true; });
  return count;
}

int LineNumber(const std::string& fileName, const std::string& key) {
  int found = 0;
  ForEachLineWithKey(
      fileName, key, Match::Exact,
      [&](std::string_view, int number) {
        found = number;
        return false;
      },
      Numbers::Needed);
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
  // with the normalising, in one pass.
  std::string wanted;
  NormalizeAnswerInto(key, true, wanted);
  if (wanted.empty()) return 0;
  // Normalising never makes two characters other than blanks neighbours
  // that were not neighbours before (what it takes out leaves a blank in its
  // place), and lowering is all it does to them. So a line whose normalised
  // form holds the normalised key holds, ignoring case, the key's longest
  // stretch without a blank as it stands; only such lines are normalised.
  std::string_view core;
  for (std::size_t from = 0; from < wanted.size();) {
    std::size_t to = wanted.find(' ', from);
    if (to == std::string::npos) to = wanted.size();
    if (to - from > core.size()) core = std::string_view(wanted).substr(from, to - from);
    from = to + 1;
  }
  const KeySearch search(wanted, false);
  std::string buffer;
  int count = 0;
  ForEachLineWithKey(fileName, std::string(core), Match::NoCase, [&](std::string_view line, int) {
    NormalizeAnswerInto(line, true, buffer);
    if (search.Find(buffer, 0) != std::string_view::npos) ++count;
    return true;
  });
  return count;
}

}  // namespace screen
