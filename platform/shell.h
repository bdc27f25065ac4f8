// The shell's "open": start a program detached in a working directory. A file
// that is not executable is opened with the desktop's default application.
// The program path goes to the process start as it is, never through a
// shell command line.
#pragma once
#include <string>

namespace vcl {

// Returns false when nothing could be started. Paths are cp1251 and may be
// Windows-style.
bool ShellOpen(const std::string& file, const std::string& workingDir);

}  // namespace vcl
