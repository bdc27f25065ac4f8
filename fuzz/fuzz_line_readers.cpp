// The line readers against the plain reading of a file line by line: first,
// N-th, counted and numbered lines with a key, exactly and ignoring case.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "screen/File_functions.h"

// The expected answers are gathered in one plain pass, then each reader is asked about the same
// file and any difference aborts. PlainContains finds nothing for an empty key, so the readers
// must then answer with empty lines and zeros.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string key, content;
  fuzzsupport::Split(data, size, key, content);
  const std::string file = fuzzsupport::WriteFile("d.txt", content);
  const std::vector<std::string> lines = fuzzsupport::PlainLines(content);

  std::string first, firstNoCase, second;
  int count = 0, countNoCase = 0, number = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (fuzzsupport::PlainContains(lines[i], key, false)) {
      if (count++ == 0) {
        first = lines[i];
        // Line numbers count from 1, which leaves 0 to mean that no line holds the key.
        number = static_cast<int>(i) + 1;
      }
    }
    if (fuzzsupport::PlainContains(lines[i], key, true)) {
      if (countNoCase == 0) firstNoCase = lines[i];
      // Tested before the increment, so a count of 1 here means this is the second match; with
      // fewer matches it stays empty.
      if (countNoCase == 1) second = lines[i];
      ++countNoCase;
    }
  }
  if (screen::FindLine(file, key) != first) std::abort();
  if (screen::FindLineNoCase(file, key) != firstNoCase) std::abort();
  if (screen::FindNthLineNoCase(file, key, 2) != second) std::abort();
  if (screen::CountLines(file, key) != count) std::abort();
  if (screen::CountLinesNoCase(file, key) != countNoCase) std::abort();
  if (screen::LineNumber(file, key) != number) std::abort();
  if (static_cast<int>(screen::AllLinesNoCase(file, key).size()) != countNoCase) std::abort();
  return 0;
}
