/*
 * Turns the "key value#" lines of description files into strings, flags and whole-number measures.
 * A lookup finds the line, cuts the text after the key up to "#", and for measures converts,
 * scales and clamps it. A reader's division read also leaves a centre flag behind, which the place
 * methods must use before the next division read overwrites it. PlacePicture joins these steps and
 * settles the size first, because centring depends on it.
 */
#include "screen/description.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace screen {

namespace {

std::string FindKeyLine(const std::string& fileName, const std::string& key, KeyCase keyCase) {
  return keyCase == KeyCase::Exact ? FindLine(fileName, key) : FindLineNoCase(fileName, key);
}

std::string WithoutBlanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Text that is no number gives 0, which the measure methods treat the same as a measure that was
// not given.
int ReadInt(const std::string& text) { return vcl::StrToIntDef(text, 0); }

}  // namespace

std::string ReadValue(const std::string& fileName, const std::string& key, KeyCase keyCase, ValueTrim trim) {
  const std::string line = FindKeyLine(fileName, key, keyCase);
  // A missing key and a key without a value both come back empty, so callers cannot tell them
  // apart.
  if (line.empty()) return {};
  // The cut is always made after the key as written, also when the line was
  // found ignoring case.
  std::string value = TextBefore(TextAfter(line, key), "#");
  switch (trim) {
    case ValueTrim::Trimmed:
      return TrimSpaces(value);
    case ValueTrim::LowerTrimmed:
      return TrimSpaces(vcl::LowerCase(value));
    case ValueTrim::Untrimmed:
      break;
  }
  return value;
}

std::string ReadValue(const BuilderHost& host, const std::string& fileName, const std::string& key,
                      ValueTrim trim) {
  return ReadValue(fileName, key, host.ValueLookupsIgnoreCase() ? KeyCase::IgnoreCase : KeyCase::Exact, trim);
}

bool FlagSet(const std::string& fileName, const std::string& item) { return HasLineNoCase(fileName, item); }

bool FlagSet(const std::string& fileName, const std::string& item, KeyCase keyCase) {
  return keyCase == KeyCase::Exact ? HasLine(fileName, item) : HasLineNoCase(fileName, item);
}

bool Present(const std::string& fileName, const std::string& key) { return HasLineNoCase(fileName, key); }

int MeasureReader::ReadInDivision(const std::string& fileName, const std::string& key, int total) {
  centre_ = false;
  int result = 0;
  std::string rest;
  // A missing file has no lines.
  const std::string line = FindKeyLine(fileName, key, keyCase_);
  if (!line.empty()) {
    // With the blanks gone, "4 # 3 #" reads like "4#3#": for a total of 800 that is 800 / 4 * 3 =
    // 600.
    rest = WithoutBlanks(TextAfter(line, key));
    const int parts = ReadInt(TextBefore(rest, "#"));
    rest = TextAfter(rest, "#");
    const int many = ReadInt(TextBefore(rest, "#"));
    if (parts != 0) {
      result = ClampMeasure(static_cast<long double>(total) / static_cast<long double>(parts) *
                            static_cast<long double>(many));
    }
  }
  // "center" stands in the place of the second number, as in "2#center#". It then reads as 0, so a
  // centred line gives the result 0 and the flag carries the meaning.
  if (rest.rfind("center#", 0) == 0) centre_ = true;
  return result;
}

int MeasureReader::ReadInPixels(const std::string& fileName, const std::string& key) {
  const std::string line = FindKeyLine(fileName, key, keyCase_);
  if (line.empty()) return 0;
  return ClampMeasure(ReadInt(TextBefore(WithoutBlanks(TextAfter(line, key)), "#")));
}

int MeasureReader::ReadSize(const std::string& fileName, const std::string& prefix, const std::string& what,
                            int total) {
  int size = ReadInDivision(fileName, prefix + what + "indivision*", total);
  // A division that rounds to 0 also falls through to the pixel line.
  if (size == 0) size = ReadInPixels(fileName, prefix + what + "inpixels*");
  return size;
}

int MeasureReader::ReadPlace(const std::string& fileName, const std::string& prefix, const std::string& what,
                             int total, int size) {
  int place = ReadInDivision(fileName, prefix + what + "indivision*", total);
  // The division drops the half towards 0: 800 and 301 give 249, while a picture of 1001 starts at
  // -100.
  if (centre_) place = (total - size) / 2;
  if (place == 0) place = ReadInPixels(fileName, prefix + what + "inpixels*");
  return place;
}

int MeasureReader::ReadPlaceCentredLater(const std::string& fileName, const std::string& prefix,
                                         const std::string& what, int total, bool& centred) {
  int place = ReadInDivision(fileName, prefix + what + "indivision*", total);
  // Taken over here because the flag lasts just until this reader's next division read. The place
  // returned does not include the centring.
  centred = centre_;
  if (place == 0) place = ReadInPixels(fileName, prefix + what + "inpixels*");
  return place;
}

int RoundHalfEven(long double x) {
  // Not a number or an infinity only comes from a picture without size; such
  // a value places nothing.
  if (!std::isfinite(x)) return 0;
  long double whole = std::floor(x);
  const long double fraction = x - whole;
  // Examples: 2.5 stays 2 and 3.5 becomes 4. For -2.5 the floor is -3 and fmod gives -1, hence the
  // test against 0 and not 1; the result is -2.
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  // A result beyond 32 bits keeps its low 32 bits, as the integer assignment
  // of the original platform does.
  constexpr long double limit = 9.2e18L;
  // The clamp keeps the value inside 64 bits, since converting a larger one is undefined. The next
  // step then cuts it: 4294967301 becomes 5.
  const std::int64_t wide = static_cast<std::int64_t>(std::clamp(whole, -limit, limit));
  return static_cast<int>(static_cast<std::uint32_t>(wide));
}

int ClampMeasure(long double x) {
  if (!std::isfinite(x)) return 0;  // as RoundHalfEven
  const long double limit = kMeasureLimit;
  // Clamping before rounding keeps measures out of the 32-bit wrap of RoundHalfEven. An infinity
  // has to be caught earlier, or it would become the limit and not 0.
  return RoundHalfEven(std::clamp(x, -limit, limit));
}

Placement PlacePicture(MeasureReader& reader, const std::string& fileName, const std::string& prefix,
                       int naturalW, int naturalH, int clientW, int clientH) {
  Placement p;
  p.width = reader.ReadSize(fileName, prefix, "*width", clientW);
  p.height = reader.ReadSize(fileName, prefix, "*height", clientH);
  const long double W = naturalW, H = naturalH;
  if (p.width == 0 && p.height == 0) {
    p.width = naturalW;
    p.height = naturalH;
  } else if (p.width == 0) {
    // Keeps the proportions: a 400 x 300 picture with height 150 gets 400 / (300 / 150) = 200. A
    // natural height of 0 makes this infinite, which ClampMeasure turns into 0.
    p.width = ClampMeasure(W / (H / static_cast<long double>(p.height)));
  } else if (p.height == 0) {
    p.height = ClampMeasure(H / (W / static_cast<long double>(p.width)));
  }
  p.left = reader.ReadPlace(fileName, prefix, "*left", clientW, p.width);
  p.top = reader.ReadPlace(fileName, prefix, "*top", clientH, p.height);
  return p;
}

}  // namespace screen
