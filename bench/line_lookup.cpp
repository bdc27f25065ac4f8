// Cost of one key lookup in a description file of typical size (every
// lookup of the builders reads its file again).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/full_task.h"
#include "platform/files.h"
#include "screen/File_functions.h"
#include "screen/description.h"

namespace {

// Writes 50 pictures of 8 items each, 400 lines in all, in a fresh temporary folder. The stream
// closes at the end of the constructor, so the file is complete before a lookup opens it.
struct TaskFolder {
  std::string path;
  TaskFolder() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/pelmora-bench-XXXXXX";
    path = ::mkdtemp(tmpl.data());
    std::ofstream out(path + "/AllBackPictures.txt", std::ios::binary);
    for (int n = 1; n <= 50; ++n) {
      const std::string k = "*picture" + std::to_string(n);
      for (const char* item : {"*name*pic.bmp#", "*widthindivision*10#2#", "*heightindivision*10#2#",
                               "*topindivision*10#3#", "*leftindivision*10#4#", "transparent*yes# ",
                               "*hint*\xCF\xF0\xE8\xE2\xE5\xF2#", "visible*no# "})
        out << ">>>" << k << item << "\r\n";
    }
  }
  ~TaskFolder() { std::filesystem::remove_all(path); }
};

// Built on the first call and removed at program exit. The benchmarks share this one folder, so
// none of them may change its file.
TaskFolder& Folder() {
  static TaskFolder f;
  return f;
}

// The read alone, as a yardstick for the lookups.
void BM_ReadOnly(benchmark::State& state) {
  // Worked out before the loop, so that neither joining the path nor creating the folder is timed.
  const std::string file = Folder().path + "/AllBackPictures.txt";
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadTextFileIfExists(file, text));
}
BENCHMARK(BM_ReadOnly);

void BM_FindLineExact(benchmark::State& state) {
  const std::string file = Folder().path + "/AllBackPictures.txt";
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLine(file, "*picture50*name*"));
}
BENCHMARK(BM_FindLineExact);

void BM_FindLineNoCase(benchmark::State& state) {
  const std::string file = Folder().path + "/AllBackPictures.txt";
  // The file holds the key in lower case, so only a comparison that ignores case finds it.
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLineNoCase(file, "*PICTURE50*NAME*"));
}
BENCHMARK(BM_FindLineNoCase);

void BM_CountLinesNoCase(benchmark::State& state) {
  const std::string file = Folder().path + "/AllBackPictures.txt";
  for (auto _ : state) benchmark::DoNotOptimize(screen::CountLinesNoCase(file, "*picture7visible*no# "));
}
BENCHMARK(BM_CountLinesNoCase);

void BM_LookupThroughOtherLetterCase(benchmark::State& state) {
  // Separator and letter case both differ from the name TaskFolder wrote. The key is that of
  // BM_FindLineExact, so the difference between the two times is the price of resolving the path.
  const std::string file = Folder().path + "\\allbackpictures.TXT";
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLine(file, "*picture50*name*"));
}
BENCHMARK(BM_LookupThroughOtherLetterCase);

void BM_MissingFile(benchmark::State& state) {
  // TaskFolder writes no such file, so this times a lookup that has nothing to read.
  const std::string file = Folder().path + "/alltextwindows.txt";
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLineNoCase(file, "*textwindow1*text*"));
}
BENCHMARK(BM_MissingFile);

// The texts file of the task that fills every limit (50 blocks of 25 lines
// and 10 lists, about 70 KB): a key near its start, one near its end, and one
// it lacks (a flag that is not set), as the text builds look them up.
struct FullTexts {
  std::string path;
  FullTexts() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/pelmora-bench-XXXXXX";
    path = ::mkdtemp(tmpl.data());
    // WriteFullTask joins folder and file name directly, so the slash has to be there before the
    // call.
    path += "/";
    benchtask::WriteFullTask(path, false);
  }
  ~FullTexts() { std::filesystem::remove_all(path); }
};

const std::string& TextsFile() {
  // Must come before `file`, which is built from its path. Both last until exit, so the returned
  // reference stays valid.
  static FullTexts f;
  static const std::string file = f.path + "allbacktexts.txt";
  return file;
}

void BM_BigFileReadOnly(benchmark::State& state) {
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(vcl::ReadTextFileIfExists(TextsFile(), text));
}
BENCHMARK(BM_BigFileReadOnly);

void BM_BigFileKeyNearStart(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLine(TextsFile(), "*text2*string3*"));
}
BENCHMARK(BM_BigFileKeyNearStart);

void BM_BigFileKeyNearEnd(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLine(TextsFile(), "*list9*string3*"));
}
BENCHMARK(BM_BigFileKeyNearEnd);

void BM_BigFileFlagSetNearStart(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(screen::FlagSet(TextsFile(), "*text1transparent*yes# "));
}
BENCHMARK(BM_BigFileFlagSetNearStart);

void BM_BigFileKeyMissing(benchmark::State& state) {
  // WriteFullTask sets no "visible" flag, so no match can end the search early.
  for (auto _ : state) benchmark::DoNotOptimize(screen::CountLinesNoCase(TextsFile(), "*text7visible*no# "));
}
BENCHMARK(BM_BigFileKeyMissing);

}  // namespace

BENCHMARK_MAIN();
