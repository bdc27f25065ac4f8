// Screen measures: sizes and places read from description lines, in division
// of the client area or in pixels, with the centre flag of the unit reading.
#pragma once
#include <string>

namespace screen {

// How a reader finds the line of a key: exactly or ignoring case.
enum class KeyCase { Exact, IgnoreCase };

// Each builder unit has its own measure readers and centre flag, set or
// cleared by every ReadInDivision. Every host holds its own set (see
// BuilderHost::Measures): their key case is the host program's and no build
// changes it.
class MeasureReader {
 public:
  explicit MeasureReader(KeyCase keyCase) : keyCase_(keyCase) {}
  KeyCase Case() const { return keyCase_; }
  int ReadInDivision(const std::string& fileName, const std::string& key, int total);
  int ReadInPixels(const std::string& fileName, const std::string& key);
  // A size: prefix + what + "indivision*" against `total`, and when that gives
  // 0, prefix + what + "inpixels*". `what` is "*width" or "*height".
  int ReadSize(const std::string& fileName, const std::string& prefix, const std::string& what, int total);
  // A place: prefix + what + "indivision*" against `total`; on the centre
  // flag (total - size) div 2; when still 0, prefix + what + "inpixels*".
  // `what` is "*left" or "*top".
  int ReadPlace(const std::string& fileName, const std::string& prefix, const std::string& what, int total,
                int size);
  // A place whose centring waits for the object's final size: prefix + what +
  // "indivision*" against `total`, when 0 prefix + what + "inpixels*";
  // `centred` tells whether the division read met "#center#".
  int ReadPlaceCentredLater(const std::string& fileName, const std::string& prefix, const std::string& what,
                            int total, bool& centred);
  bool Centre() const { return centre_; }
  void ClearCentre() { centre_ = false; }

 private:
  KeyCase keyCase_;
  bool centre_ = false;
};

}  // namespace screen
