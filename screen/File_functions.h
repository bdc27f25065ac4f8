// A text file as a list of lines: find, count and rewrite lines that contain a
// key. Missing files read as empty/0; the rewriters leave them alone. Every
// rewrite goes through "timtim.tim" in the current directory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace screen {

// One build's reading of the description files. While one is alive (builds
// nest: the outermost counts), each file is read once by the name given, a
// missing one included, and every lookup of the build searches the text read
// then. The texts are dropped when the outermost one ends and whenever the
// program changes a file, so its own writes are seen by the next lookup; a
// file that another program changes during the build is seen from the next
// build on. Lookups outside any build read their file each time. Per thread.
class BuildSnapshot {
 public:
  BuildSnapshot();
  ~BuildSnapshot();
  BuildSnapshot(const BuildSnapshot&) = delete;
  BuildSnapshot& operator=(const BuildSnapshot&) = delete;
};

std::string FindLine(const std::string& fileName, const std::string& key);
std::string FindLineNoCase(const std::string& fileName, const std::string& key);
std::string FindNthLineNoCase(const std::string& fileName, const std::string& key, int n);
// Every line that contains the key ignoring case, in file order, from one
// read of the file: the lines FindNthLineNoCase gives for N = 1, 2, ...
std::vector<std::string> AllLinesNoCase(const std::string& fileName, const std::string& key);
// Whether the line contains the key ignoring case, as the routines above see it.
bool ContainsNoCase(std::string_view line, std::string_view key);
// Whether some line contains the key (CountLines... > 0, without looking
// further than the first such line).
bool HasLine(const std::string& fileName, const std::string& key);
bool HasLineNoCase(const std::string& fileName, const std::string& key);
int CountLines(const std::string& fileName, const std::string& key);
int CountLinesNoCase(const std::string& fileName, const std::string& key);
int LineNumber(const std::string& fileName, const std::string& key);
void DeleteLinesNoCase(const std::string& fileName, const std::string& key);
void ReplaceLinesNoCase(const std::string& fileName, const std::string& key, const std::string& newLine);
// Rewrites the file with every line equal to `line` ignoring case (not merely
// containing it) replaced by NewLine as a whole.
void ReplaceEqualLinesNoCase(const std::string& fileName, const std::string& line, const std::string& newLine);
// Writes `lines` as the whole new text of the file (made when missing), through
// the temporary file like every rewrite: the old file stays whole on failure.
void WriteLinesThroughTemp(const std::string& fileName, const std::vector<std::string>& lines);
void InsertLine(const std::string& fileName, const std::string& line, int n);

// The player's answer matching: lines that contain the key once both are
// lower-cased and normalised.
int CountLinesNormalized(const std::string& fileName, const std::string& key);

}  // namespace screen
