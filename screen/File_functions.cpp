#include "screen/File_functions.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PELMORA_AVX2 1
#endif
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/bench_probe.h"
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

// How much a byte of a key tells its lines apart in description files,
// where every line is made of the same few words: the numbers of the keys
// most (0), then bytes other than the keys' words (1), the rarer letters
// (2), the common ones (3) and blanks, "*" and "#" least (4).
// Every lookup ranks its key's bytes, so the ranks are a table.
constexpr std::array<unsigned char, 256> kCommonness = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    unsigned char rank = 1;
    if (c >= '0' && c <= '9') rank = 0;
    else if (c == ' ' || c == '*' || c == '#') rank = 4;
    else if (std::string_view("etinrsaolcu").find(static_cast<char>(c)) != std::string_view::npos) rank = 3;
    else if (c >= 'a' && c <= 'z') rank = 2;
    t[static_cast<std::size_t>(c)] = rank;
  }
  return t;
}();
int Commonness(unsigned char c) { return kCommonness[c]; }

// Finds a key in a text, exactly or ignoring case, and in the same pass the
// first lone CR (a CR not followed by LF). Every key begins with "*", which
// stands everywhere in these files, so the search looks, sixteen or
// thirty-two places at a time, for two of the key's most telling bytes at
// their distance in the key, and compares the whole key only where both are
// found.
class KeySearch {
 public:
  static constexpr std::size_t npos = std::string_view::npos;
  struct Hit {
    std::size_t key = npos;     // where the key starts
    std::size_t loneCr = npos;  // a lone CR found before the key (the key is then not looked for further)
  };

  KeySearch(std::string_view key, bool ignoreCase)
      : key_(ignoreCase ? LowerBoth(key) : std::string(key)), ignoreCase_(ignoreCase) {
    static constexpr std::array<unsigned char, 256> kSame = [] {
      std::array<unsigned char, 256> t{};
      for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
      return t;
    }();
    fold_ = ignoreCase_ ? vcl::detail::kLowerCp1251.data() : kSame.data();
    const std::size_t m = key_.size();
    if (m == 0) return;
    // The most telling byte (the last of them), then the most telling at
    // another place (the farthest of them).
    auto rank = [&](std::size_t i) { return Commonness(Byte(key_[i])); };
    for (std::size_t i = 1; i < m; ++i)
      if (rank(i) <= rank(first_)) first_ = i;
    auto distance = [&](std::size_t i) { return i > first_ ? i - first_ : first_ - i; };
    second_ = first_ == 0 ? m - 1 : 0;
    for (std::size_t i = 0; i < m; ++i) {
      if (i == first_) continue;
      if (rank(i) < rank(second_) || (rank(i) == rank(second_) && distance(i) > distance(second_))) second_ = i;
    }
    Variants(Byte(key_[first_]), a1_, a2_);
    Variants(Byte(key_[second_]), b1_, b2_);
  }

  // The first place at or after `from` where the key stands.
  std::size_t Find(std::string_view text, std::size_t from) const { return Scan(text, from, false).key; }

  // The first place at or after `from` where the key stands, or the first
  // lone CR in the text from `from` on, whichever comes first (a lone CR
  // comes first when it stands before the place of the key's first anchor
  // byte). When neither is found, nothing of the text after `from` holds a
  // lone CR.
  Hit Scan(std::string_view text, std::size_t from, bool lookForCr) const {
    Hit hit;
    const std::size_t m = key_.size(), n = text.size();
    if (m == 0) return hit;
    const char* p = text.data();
    const std::size_t k1 = first_, k2 = second_;
    // The bytes before the first anchor of the first candidate.
    if (lookForCr) {
      const std::size_t stop = std::min(n, from + k1);
      for (std::size_t i = from; i < stop; ++i)
        if (LoneCrAt(text, i)) return hit.loneCr = i, hit;
    }
    std::size_t pos = from;  // the candidate place of the key
#if defined(PELMORA_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && Blocks32(p, n, pos, lookForCr, hit)) return hit;
#endif
#if defined(__SSE2__)
    const std::size_t kMax = std::max(k1, k2);
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(a1_)), a2 = _mm_set1_epi8(static_cast<char>(a2_));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(b1_)), b2 = _mm_set1_epi8(static_cast<char>(b2_));
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    // Sixteen candidates at a time while every byte loaded is in the text.
    for (; pos + kMax + 17 <= n && pos + m + 15 <= n; pos += 16) {
      const __m128i atA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + k1));
      const __m128i atB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + k2));
      const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(atA, a1), _mm_cmpeq_epi8(atA, a2)),
                                         _mm_or_si128(_mm_cmpeq_epi8(atB, b1), _mm_cmpeq_epi8(atB, b2)));
      unsigned candidates = static_cast<unsigned>(_mm_movemask_epi8(both));
      unsigned lone = 0;
      if (lookForCr) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos + k1 + 1));
        lone = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(atA, cr))));
      }
      if ((candidates | lone) != 0 && Resolve(p, pos, candidates, lone, hit)) return hit;
    }
#endif
    for (; pos + m <= n; ++pos) {
      if (lookForCr && LoneCrAt(text, pos + k1)) return hit.loneCr = pos + k1, hit;
      if (Matches(p + pos)) return hit.key = pos, hit;
    }
    // The bytes after the first anchor of the last candidate.
    if (lookForCr)
      for (std::size_t i = std::max(from, pos + k1); i < n; ++i)
        if (LoneCrAt(text, i)) return hit.loneCr = i, hit;
    return hit;
  }

 private:
#if defined(PELMORA_AVX2)
  // Thirty-two candidates at a time on processors that can, from `pos` on
  // while every byte loaded is in the text; true when `hit` is found. `pos`
  // ends where the search goes on with sixteen at a time.
  __attribute__((target("avx2"))) bool Blocks32(const char* p, std::size_t n, std::size_t& pos, bool lookForCr,
                                                Hit& hit) const {
    const std::size_t m = key_.size(), k1 = first_, k2 = second_, kMax = std::max(k1, k2);
    const __m256i a1 = _mm256_set1_epi8(static_cast<char>(a1_)), a2 = _mm256_set1_epi8(static_cast<char>(a2_));
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(b1_)), b2 = _mm256_set1_epi8(static_cast<char>(b2_));
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
    for (; pos + kMax + 33 <= n && pos + m + 31 <= n; pos += 32) {
      const __m256i atA = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + pos + k1));
      const __m256i atB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + pos + k2));
      const __m256i both =
          _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(atA, a1), _mm256_cmpeq_epi8(atA, a2)),
                           _mm256_or_si256(_mm256_cmpeq_epi8(atB, b1), _mm256_cmpeq_epi8(atB, b2)));
      const unsigned candidates = static_cast<unsigned>(_mm256_movemask_epi8(both));
      unsigned lone = 0;
      if (lookForCr) {
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + pos + k1 + 1));
        lone = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(atA, cr))));
      }
      if ((candidates | lone) != 0 && Resolve(p, pos, candidates, lone, hit)) return true;
    }
    return false;
  }
#endif
  // The first lone CR or key among the candidates of a block starting at
  // `pos`, in the text's order; true when there is one.
  bool Resolve(const char* p, std::size_t pos, unsigned candidates, unsigned lone, Hit& hit) const {
    for (unsigned bits = candidates | lone; bits != 0; bits &= bits - 1) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(bits));
      if (lone & (1u << bit)) return hit.loneCr = pos + bit + first_, true;
      if (Matches(p + pos + bit)) return hit.key = pos + bit, true;
    }
    return false;
  }
  static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
  static bool LoneCrAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && text[i] == '\r' && text[i + 1] != '\n';
  }
  // The two bytes that stand for `lowered` (the same one twice when case
  // does not matter or the byte has no other case).
  void Variants(unsigned char lowered, unsigned char& one, unsigned char& two) const {
    static constexpr std::array<unsigned char, 256> kOtherCase = [] {
      std::array<unsigned char, 256> t{};
      for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
      for (int c = 0; c < 256; ++c) {
        const unsigned char lower = vcl::detail::kLowerCp1251[static_cast<std::size_t>(c)];
        if (lower != c) t[lower] = static_cast<unsigned char>(c);
      }
      return t;
    }();
    one = lowered;
    two = ignoreCase_ ? kOtherCase[lowered] : lowered;
  }
  bool Matches(const char* at) const {
    for (std::size_t i = 0; i < key_.size(); ++i)
      if (fold_[Byte(at[i])] != Byte(key_[i])) return false;
    return true;
  }
  std::string key_;
  bool ignoreCase_;
  const unsigned char* fold_ = nullptr;  // what each byte is compared as
  std::size_t first_ = 0, second_ = 0;
  unsigned char a1_ = 0, a2_ = 0, b1_ = 0, b2_ = 0;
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
  for (std::size_t i = text.find('\r'); i != std::string_view::npos && i + 1 < text.size();
       i = text.find('\r', i + 1))
    if (text[i + 1] != '\n') return true;
  return false;
}

enum class Match { Exact, NoCase };
enum class Numbers { Needed, NotNeeded };

// Calls visit(line, number) for every line of `text` that contains the key
// (each line once, in file order, numbered from 1 where `numbers` asks for
// it, else 1) until it returns false. `markFree`: the text holds no Ctrl+Z.
//
// The key is searched in the whole text at once and each hit is mapped back
// to its line; the result is what reading line by line gives.
template <class Visit>
void SearchText(std::string_view text, bool markFree, const std::string& key, Match match, Visit& visit,
                Numbers numbers) {
  // The text ends at its first Ctrl+Z; that is looked for only as far as the
  // lookup gets.
  std::string_view hay = text;
  std::size_t markChecked = markFree ? hay.size() : 0;  // no Ctrl+Z before this place
  auto endsBefore = [&](std::size_t upTo) {
    upTo = std::min(upTo, hay.size());
    if (markChecked >= upTo) return false;
    const std::size_t mark = hay.find('\x1A', markChecked);
    if (mark < upTo) {
      hay = hay.substr(0, mark);
      markChecked = mark;
      return true;
    }
    markChecked = upTo;
    return false;
  };
  // Line by line from `from` (a line start whose line is numbered `number`):
  // for a key that holds a line end, and from a line with a lone CR on.
  auto lineByLine = [&](std::size_t from, int number) {
    endsBefore(hay.size());
    if (from > hay.size()) return;
    vcl::TextLines lines(hay.substr(from));
    NoCaseMatcher noCase(key);
    std::string_view line;
    for (; lines.Next(line); ++number)
      if ((match == Match::Exact ? Contains(line, key) : noCase(line)) && !visit(line, number)) return;
  };
  if (key.find_first_of("\r\n") != std::string::npos) return lineByLine(0, 1);

  const KeySearch search(key, match == Match::NoCase);
  int number = 1;
  std::size_t counted = 0;  // line ends before this place are counted in `number`
  auto numberAt = [&](std::size_t start) {
    if (numbers == Numbers::Needed) {
      number += static_cast<int>(std::count(hay.begin() + static_cast<std::ptrdiff_t>(counted),
                                            hay.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
      counted = start;
    }
    return number;
  };
  auto lineStart = [&](std::size_t at) {
    const std::size_t start = at == 0 ? std::string_view::npos : hay.rfind('\n', at - 1);
    return start == std::string_view::npos ? 0 : start + 1;
  };
  for (std::size_t from = 0; from < hay.size();) {
    const KeySearch::Hit hit = search.Scan(hay, from, true);
    if (hit.loneCr != std::string_view::npos) {
      // Also the byte after it: a Ctrl+Z there leaves the CR at the end of the text.
      if (endsBefore(hit.loneCr + 2)) continue;  // the text ends before: look again
      const std::size_t start = lineStart(hit.loneCr);
      return lineByLine(start, numberAt(start));
    }
    if (hit.key == std::string_view::npos) return;
    std::size_t end = hay.find('\n', hit.key);
    if (end == std::string_view::npos) end = hay.size();
    if (endsBefore(end + 1)) continue;  // the text ends before the line does: look again
    const std::size_t start = lineStart(hit.key);
    // The rest of the line (the scan has seen what comes before the key).
    if (HasLoneCr(hay.substr(hit.key, end + 1 - hit.key))) return lineByLine(start, numberAt(start));
    std::string_view line = hay.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line, numberAt(start))) return;
    from = end + 1;
  }
}

// ---- the build snapshot ------------------------------------------------------

// A description file as one build read it.
struct SnapshotFile {
  bool exists = false;
  std::string text;     // up to its first Ctrl+Z
  bool loneCr = false;  // a CR that ends no line: lines are then read one by one
  bool indexed = false;
  // Where the items of each head stand (see HeadOf), in text order.
  std::unordered_map<std::string, std::vector<std::uint32_t>> heads;
};

struct SnapshotState {
  int depth = 0;
  std::uint64_t changes = 0;  // the program's file changes when the texts were read
  std::unordered_map<std::string, std::unique_ptr<SnapshotFile>> files;
};

SnapshotState& Snapshot() {
  static thread_local SnapshotState state;
  return state;
}

bool AsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The head of what starts at `at`: "*", every letter that follows, then every
// digit, lowered ("*text12" of "*TEXT12*string3*"). Its length, or 0 when no
// letter follows the "*".
std::size_t HeadLength(std::string_view s, std::size_t at) {
  std::size_t i = at + 1;
  while (i < s.size() && AsciiLetter(static_cast<unsigned char>(s[i]))) ++i;
  if (i == at + 1) return 0;
  while (i < s.size() && Digit(static_cast<unsigned char>(s[i]))) ++i;
  return i - at;
}

void AppendLowered(std::string& out, std::string_view s) {
  for (char c : s) out += AsciiLetter(static_cast<unsigned char>(c)) ? static_cast<char>(c | 0x20) : c;
}

// A key's head, when every place where the key stands has the same head: the
// key starts with it and goes on with something that ends it (neither a
// letter nor a digit, or a letter after digits). Lowering a text changes no
// byte into or out of a letter or a digit, so this holds ignoring case too.
bool HeadOf(std::string_view key, std::string& head) {
  if (key.empty() || key[0] != '*') return false;
  const std::size_t length = HeadLength(key, 0);
  if (length == 0 || length >= key.size()) return false;
  head.clear();
  AppendLowered(head, key.substr(0, length));
  return true;
}

void IndexHeads(SnapshotFile& file) {
  file.indexed = true;
  const std::string_view text = file.text;
  std::string head;
  for (std::size_t at = text.find('*'); at != std::string_view::npos; at = text.find('*', at + 1)) {
    const std::size_t length = HeadLength(text, at);
    if (length == 0) continue;
    head.clear();
    AppendLowered(head, text.substr(at, length));
    file.heads[head].push_back(static_cast<std::uint32_t>(at));
  }
}

// The file as this build read it; nothing outside a build. A file that
// cannot be read raises and is not kept: the next lookup tries again.
SnapshotFile* SnapshotOf(const std::string& fileName) {
  SnapshotState& state = Snapshot();
  if (state.depth == 0) return nullptr;
  const std::uint64_t changes = vcl::FileChanges();
  if (changes != state.changes) {
    state.files.clear();
    state.changes = changes;
  }
  auto found = state.files.find(fileName);
  if (found != state.files.end()) return found->second.get();
  auto file = std::make_unique<SnapshotFile>();
  file->exists = vcl::ReadTextFileIfExists(fileName, file->text);
  file->loneCr = HasLoneCr(file->text);
  return state.files.emplace(fileName, std::move(file)).first->second.get();
}

// The lines of a snapshot's text that hold the key, found through the places
// of the key's head alone: a lookup costs the items of one object, not the
// whole text, so finding line k of a block does not pass lines 1 to k-1
// again. False when the key has no head that tells its places.
template <class Visit>
bool SearchHeads(SnapshotFile& file, const std::string& key, Match match, Visit& visit, Numbers numbers) {
  // The places take up to twice the text; a text far larger than any task's
  // is searched whole instead.
  constexpr std::size_t kMaxIndexedText = std::size_t{4} << 20;
  if (file.loneCr || file.text.size() > kMaxIndexedText) return false;
  const std::string wanted = match == Match::NoCase ? LowerBoth(key) : key;
  std::string head;
  if (!HeadOf(wanted, head)) return false;
  if (!file.indexed) IndexHeads(file);
  const auto places = file.heads.find(head);
  if (places == file.heads.end()) return true;
  const std::string_view text = file.text;
  const std::size_t m = wanted.size();
  auto matches = [&](std::size_t at) {
    if (match == Match::Exact) return text.compare(at, m, wanted) == 0;
    for (std::size_t i = 0; i < m; ++i)
      if (vcl::LowerCp1251Char(static_cast<unsigned char>(text[at + i])) != static_cast<unsigned char>(wanted[i]))
        return false;
    return true;
  };
  int number = 1;
  std::size_t counted = 0, next = 0;  // line ends before `counted` are in `number`; `next`: the next line's start
  for (const std::uint32_t at : places->second) {
    if (at < next) continue;  // in a line already visited
    if (at + m > text.size()) break;
    if (!matches(at)) continue;
    const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (numbers == Numbers::Needed) {
      number += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                            text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
      counted = start;
    }
    if (!visit(line, number)) return true;
    next = end + 1;
  }
  return true;
}

// Calls visit(line, number) for every line of the file that contains the key
// (each line once, in file order, numbered from 1 where `numbers` asks for
// it, else 1) until it returns false. A missing file has no lines; one that
// cannot be read raises EInOutError. Inside a build the build's text of the
// file is searched; outside, the file is read afresh.
template <class Visit>
void ForEachLineWithKey(const std::string& fileName, const std::string& key, Match match, Visit visit,
                        Numbers numbers = Numbers::NotNeeded) {
  if (key.empty()) return;
  const vcl::probe::Timer timer(vcl::probe::Phase::Lookups);
  if (SnapshotFile* file = SnapshotOf(fileName)) {
    if (!file->exists) return;
    if (key.find_first_of("\r\n") == std::string::npos && SearchHeads(*file, key, match, visit, numbers)) return;
    return SearchText(file->text, true, key, match, visit, numbers);
  }
  // One buffer for every lookup: the same files are read again and again.
  static thread_local std::string text;
  if (!vcl::ReadTextFileIfExists(fileName, text, vcl::Marks::Kept)) return;
  SearchText(text, false, key, match, visit, numbers);
}

// Whether some line contains the key: the search ends at the first one.
bool AnyLineWithKey(const std::string& fileName, const std::string& key, Match match) {
  bool found = false;
  ForEachLineWithKey(fileName, key, match, [&](std::string_view, int) { return found = true, false; });
  return found;
}

// Writes the file anew through the temporary file, which then takes the old
// file's place in one step: when anything fails the old file stays exactly
// as it was (and the error is raised). A missing file is left alone and no
// temporary file is made. The temporary file is made afresh (whatever else
// of its name stands in the current directory is refused, never followed)
// and does not outlive the rewrite, whether it succeeds or fails; the new
// file keeps the old one's permissions, and a read-only file is refused.
void PutTempInPlaceOf(const std::string& fileName) {
  try {
    vcl::ReplaceFile(kTempFile, fileName);
  } catch (...) {
    vcl::DeleteFile(kTempFile);
    throw;
  }
}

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
  PutTempInPlaceOf(fileName);
}

}  // namespace

BuildSnapshot::BuildSnapshot() {
  SnapshotState& state = Snapshot();
  if (state.depth++ == 0) state.changes = vcl::FileChanges();
}

BuildSnapshot::~BuildSnapshot() {
  SnapshotState& state = Snapshot();
  if (--state.depth == 0) state.files.clear();
}

void WriteLinesThroughTemp(const std::string& fileName, const std::vector<std::string>& lines) {
  {
    vcl::TextFileWriter writer(kTempFile, vcl::WriteMode::Fresh);
    for (const std::string& line : lines) writer.WriteLine(line);
    writer.Close();
  }
  PutTempInPlaceOf(fileName);
}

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

bool HasLine(const std::string& fileName, const std::string& key) { return AnyLineWithKey(fileName, key, Match::Exact); }

bool HasLineNoCase(const std::string& fileName, const std::string& key) {
  return AnyLineWithKey(fileName, key, Match::NoCase);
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

void ReplaceEqualLinesNoCase(const std::string& fileName, const std::string& line, const std::string& newLine) {
  const std::string wanted = LowerBoth(line);
  std::string lowered;
  Rewrite(fileName, [&](vcl::TextFileReader& in, vcl::TextFileWriter& out) {
    std::string_view old;
    while (in.ReadLineView(old)) {
      bool equal = old.size() == wanted.size();
      if (equal) {
        vcl::LowerCp1251Into(old, lowered);
        equal = lowered == wanted;
      }
      out.WriteLine(equal ? std::string_view(newLine) : old);
    }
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
