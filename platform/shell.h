// The shell's "open": start a program detached in a working directory. A file
// that is not executable is opened with the desktop's default application for
// its type. Neither the program nor the document ever passes through a shell
// command line.
#pragma once
#include <string>
#include <vector>

namespace vcl {

// Returns false when nothing could be started. Paths are cp1251 and may be
// Windows-style. The working directory is `workingDir`, or the file's own
// folder when it is empty.
bool ShellOpen(const std::string& file, const std::string& workingDir);

// The command that opens a document (a UTF-8 path) in the desktop's default
// application for its type, program first, the document as one argument of
// its own: the freedesktop default lists and the application's desktop entry,
// read here. Empty when there is no such application, or when it would hand
// the document to a command interpreter or a terminal.
std::vector<std::string> OpenCommandFor(const std::string& utf8Path);

}  // namespace vcl
