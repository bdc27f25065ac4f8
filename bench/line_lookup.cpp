// Cost of one key lookup in a description file of typical size (every
// lookup of the builders reads its file again).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "screen/File_functions.h"

namespace {

// Makes a fresh temporary folder holding one description file and deletes it again with everything
// in it. The file has 50 pictures with 8 items each, so 400 lines, for instance
// ">>>*picture1*name*pic.bmp#".
struct TaskFolder {
  std::string path;
  TaskFolder() {
    // mkdtemp replaces the X characters inside the string itself, so the template has to be a
    // modifiable string.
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

TaskFolder& Folder() {
  // Built at the first call and shared by the benchmarks after that; its destructor removes the
  // folder at program exit.
  static TaskFolder f;
  return f;
}

// The read alone, as a yardstick for the lookups.
void BM_ReadOnly(benchmark::State& state) {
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
  // The key is in capitals while the file has small letters, so an exact comparison would not
  // match.
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLineNoCase(file, "*PICTURE50*NAME*"));
}
BENCHMARK(BM_FindLineNoCase);

void BM_CountLinesNoCase(benchmark::State& state) {
  const std::string file = Folder().path + "/AllBackPictures.txt";
  // Exactly one line holds this text, the last item of picture 7.
  for (auto _ : state) benchmark::DoNotOptimize(screen::CountLinesNoCase(file, "*picture7visible*no# "));
}
BENCHMARK(BM_CountLinesNoCase);

void BM_LookupThroughOtherLetterCase(benchmark::State& state) {
  // Separator and letter case both differ from the name the file was created with.
  const std::string file = Folder().path + "\\allbackpictures.TXT";
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLine(file, "*picture50*name*"));
}
BENCHMARK(BM_LookupThroughOtherLetterCase);

void BM_MissingFile(benchmark::State& state) {
  // The folder's constructor never writes this file.
  const std::string file = Folder().path + "/alltextwindows.txt";
  for (auto _ : state) benchmark::DoNotOptimize(screen::FindLineNoCase(file, "*textwindow1*text*"));
}
BENCHMARK(BM_MissingFile);

}  // namespace

BENCHMARK_MAIN();
