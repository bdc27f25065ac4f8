// Action lines and typed answers as any button file or any pupil may give
// them: the segments are cut without fault, and normalising an answer is the
// same in its fast and plain forms.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "player/vostrel_serv_serv.h"
#include "screen/Stroki_functions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string tag, line;
  fuzzsupport::Split(data, size, tag, line);
  const player::ActionLine parsed = player::ParseActionLine(line, tag);
  if (parsed.firstAction != player::SegmentText(line, "#", "^")) std::abort();
  for (const char* open : {"^", "&", "+", "=", "~"}) player::SegmentText(line, open, "#");
  const std::string normal = screen::NormalizeAnswer(line);
  std::string fast;
  screen::NormalizeAnswerInto(line, false, fast);
  if (fast != normal) std::abort();
  if (player::PauseMilliseconds(static_cast<int>(size)) != 100ull * size) std::abort();
  return 0;
}
