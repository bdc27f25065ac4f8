#include "screen/Stroki_functions.h"

#include <array>

#include "platform/cp1251.h"

namespace screen {

std::string TrimRightSpaces(const std::string& s) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}

std::string TrimLeftSpaces(const std::string& s) {
  std::size_t begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return s.substr(begin);
}

std::string TrimSpaces(const std::string& s) { return TrimLeftSpaces(TrimRightSpaces(s)); }

std::string TextBefore(const std::string& s, const std::string& marker) {
  if (marker.empty()) return s;
  std::size_t p = s.find(marker);
  return p == std::string::npos ? s : s.substr(0, p);
}

// Without the marker the text is cut as if the marker stood at the very
// start: S from (1-based) position Length(Marker) on. A reader that found a
// key's line ignoring case but cuts after the key as written relies on it.
std::string TextAfter(const std::string& s, const std::string& marker) {
  std::size_t p = marker.empty() ? std::string::npos : s.find(marker);
  if (p != std::string::npos) return s.substr(p + marker.size());
  std::size_t from = marker.empty() ? 0 : marker.size() - 1;
  return from >= s.size() ? std::string() : s.substr(from);
}

// Every pass replaces the first occurrence of the current text, so what a
// replacement forms with its neighbours is replaced again ("  " -> " "
// collapses any run of blanks). The search resumes just before the last
// replacement instead of at the start: nothing before that point can match,
// so the result is the same.
//
// A replacement that contains its search text would never end that way; it
// gets a single left-to-right pass instead (each occurrence of the original
// text replaced once). Any other replacement that is not shorter than its
// search text is stopped after a number of passes far beyond what such texts
// need, so the routine always ends.
std::string ReplaceAll(const std::string& search, const std::string& replacement, const std::string& s) {
  if (search.empty()) return s;
  if (replacement.find(search) != std::string::npos) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t p; (p = s.find(search, pos)) != std::string::npos; pos = p + search.size()) {
      out.append(s, pos, p - pos);
      out += replacement;
    }
    out.append(s, pos, std::string::npos);
    return out;
  }
  std::string r = s;
  const bool shrinks = replacement.size() < search.size();
  const std::size_t passLimit = 16 * s.size() + 1024;
  std::size_t from = 0;
  for (std::size_t passes = 0; shrinks || passes < passLimit; ++passes) {
    std::size_t p = r.find(search, from);
    if (p == std::string::npos) break;
    r.replace(p, search.size(), replacement);
    from = p + 1 >= search.size() ? p + 1 - search.size() : 0;
  }
  return r;
}

std::string LowerCyrillic(const std::string& s) {
  std::string r = s;
  for (char& ch : r) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0xC0 && c <= 0xDF)
      ch = static_cast<char>(c + 0x20);
    else if (c == 0xA8)  // Ё
      ch = static_cast<char>(0xB8);
  }
  return r;
}

namespace {

// Punctuation that a typed answer may have or lack; the double quote is in
// the list twice, as it always was.
constexpr char kPunctuation[] = ".,?!;:\"_=<>'\"()][}{`";

// Per character: what it becomes before the blank rules apply (the
// punctuation a blank, with or without lower-casing).
struct CharMaps {
  std::array<char, 256> plain{}, lowered{};
  CharMaps() {
    for (int i = 0; i < 256; ++i) {
      plain[static_cast<std::size_t>(i)] = static_cast<char>(i);
      lowered[static_cast<std::size_t>(i)] = static_cast<char>(vcl::LowerCp1251Char(static_cast<unsigned char>(i)));
    }
    for (const char* p = kPunctuation; *p; ++p) {
      plain[static_cast<unsigned char>(*p)] = ' ';
      lowered[static_cast<unsigned char>(*p)] = ' ';
    }
  }
};

const CharMaps& Maps() {
  static const CharMaps maps;
  return maps;
}

}  // namespace

// The rules after the punctuation: blank-hyphen-blank, blank-en-dash-blank
// and two blanks each become one blank, each replaced again from the start
// until none is left, in that order. Whatever order they are replaced in,
// the same text is left in the end (each leaves one blank where it stood,
// and the overlaps of any two reduce alike), so one pass does them all: a
// character is added, and when the text now ends in one of the three, that
// ending becomes one blank; the text kept never holds any of them, so no
// earlier match can appear. Lower-casing touches none of the characters the
// rules look at, so it may go in the same pass.
void NormalizeAnswerInto(std::string_view s, bool lowerCase, std::string& out) {
  const std::array<char, 256>& map = lowerCase ? Maps().lowered : Maps().plain;
  out.resize(s.size());
  char* r = out.data();
  std::size_t n = 0;
  for (char ch : s) {
    const char c = map[static_cast<unsigned char>(ch)];
    r[n++] = c;
    if (c != ' ' || n < 2) continue;
    if (r[n - 2] == ' ')
      --n;
    else if (n >= 3 && (r[n - 2] == '-' || r[n - 2] == '\x96') && r[n - 3] == ' ')
      n -= 2;
  }
  // At most one blank is left at either end.
  if (n > 0 && r[n - 1] == ' ') --n;
  out.resize(n);
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
}

std::string NormalizeAnswer(const std::string& s) {
  std::string r;
  NormalizeAnswerInto(s, false, r);
  return r;
}

}  // namespace screen
