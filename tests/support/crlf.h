// Lines as a task's text files hold them: every line followed by CR LF, the
// last one too.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace testsupport
