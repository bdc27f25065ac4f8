// Reading description lines: the value rule, flags, presence and screen
// measures. Every lookup reads its file afresh.
#pragma once
#include <string>

#include "screen/host.h"
#include "screen/measures.h"

namespace screen {

enum class ValueTrim { Trimmed, LowerTrimmed, Untrimmed };

// The value of `key` in `fileName`: first line that contains the key (exactly
// or ignoring case), text after the key as written, up to the next "#".
std::string ReadValue(const std::string& fileName, const std::string& key, KeyCase keyCase,
                      ValueTrim trim = ValueTrim::Trimmed);
// The same with the host's case rule for builder value lookups.
std::string ReadValue(const BuilderHost& host, const std::string& fileName, const std::string& key,
                      ValueTrim trim = ValueTrim::Trimmed);
// A yes/no flag item is set when some line contains it, ignoring case.
bool FlagSet(const std::string& fileName, const std::string& item);
// The same counted exactly or ignoring case (the designer's Ura buttons count
// their flags exactly).
bool FlagSet(const std::string& fileName, const std::string& item, KeyCase keyCase);
// Presence of text blocks, lists and text windows (ignoring case).
bool Present(const std::string& fileName, const std::string& key);

// Rounding of the builders: extended precision, halves to even.
int RoundHalfEven(long double x);

// Sizes and places read from task files, and the sizes computed from them,
// are held to this range either side of 0: far beyond any screen, within what
// the window system holds, and small enough that the sums and differences the
// builders make of a few of them never leave the integer range.
constexpr int kMeasureLimit = 1 << 22;
// x rounded half to even and held to the measure range.
int ClampMeasure(long double x);

// Size and position rule of pictures and buttons: W, H the natural size.
struct Placement {
  int width = 0, height = 0, left = 0, top = 0;
};
Placement PlacePicture(MeasureReader& reader, const std::string& fileName, const std::string& prefix,
                       int naturalW, int naturalH, int clientW, int clientH);

}  // namespace screen
