// Description values and screen measures read from any file: values hold no
// "#", measures stay within the showable range, and nothing overflows (the
// sanitizers watch the arithmetic).
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "screen/description.h"

// The first byte before the NUL sets the total and the second the key case; what follows the NUL
// is the file being read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string head, content;
  fuzzsupport::Split(data, size, head, content);
  const std::string file = fuzzsupport::WriteFile("m.txt", content);
  // Byte 0 gives -1000000000, 125 gives 0 and 255 gives 1040000000; the product peaks at
  // 2040000000, which still fits a 32-bit int.
  const int total = head.empty() ? 1000 : static_cast<int>(static_cast<unsigned char>(head[0])) * 8000000 - 1000000000;
  screen::MeasureReader reader(head.size() > 1 && (head[1] & 1) ? screen::KeyCase::IgnoreCase : screen::KeyCase::Exact);
  for (const char* key : {"*picture1*widthindivision*", "*picture1*leftinpixels*", "*corner*heightindivision*"}) {
    const int d = reader.ReadInDivision(file, key, total);
    const int p = reader.ReadInPixels(file, key);
    if (d < -screen::kMeasureLimit || d > screen::kMeasureLimit) std::abort();
    if (p < -screen::kMeasureLimit || p > screen::kMeasureLimit) std::abort();
  }
  for (const char* prefix : {"*picture1", "*shape2", "*button3"}) {
    // The masks keep these two arguments positive, 1 to 65536 and 1 to 4096, even when the total
    // is negative.
    const screen::Placement place = screen::PlacePicture(reader, file, prefix, 1 + (total & 0xFFFF), 1 + (size & 0xFFF), 1000, 700);
    for (int m : {place.width, place.height, place.left, place.top})
      if (m < -screen::kMeasureLimit || m > screen::kMeasureLimit) std::abort();
    bool centred = false;
    // The results of these two calls are dropped: they run only for what the sanitizers may catch.
    reader.ReadPlaceCentredLater(file, prefix, "*top", total, centred);
    reader.ReadPlace(file, prefix, "*left", total, place.width);
  }
  // Covers all six pairs of key case and trimming.
  for (screen::KeyCase c : {screen::KeyCase::Exact, screen::KeyCase::IgnoreCase})
    for (screen::ValueTrim t : {screen::ValueTrim::Trimmed, screen::ValueTrim::LowerTrimmed, screen::ValueTrim::Untrimmed})
      if (screen::ReadValue(file, "*picture1*name*", c, t).find('#') != std::string::npos) std::abort();
  screen::FlagSet(file, "*picture1visible*no# ");
  screen::Present(file, "*text1*string1*");
  return 0;
}
