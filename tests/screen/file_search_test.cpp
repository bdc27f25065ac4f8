// The line readers search a file's whole text at once and map hits back to
// lines. Checked here against the plain rule: read line by line, test each
// line for the key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/files.h"
#include "screen/File_functions.h"
#include "support/open_counter.h"
#include "support/scratch_folder.h"

namespace {

// Folds byte by byte, which works because cp1251 has one byte per letter. The cast to unsigned
// char keeps Russian letters, all above 0x7F, from arriving as negative numbers.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(vcl::LowerCp1251Char(static_cast<unsigned char>(c)));
  return s;
}

// The slow, obvious model that the fast search is compared with. Its lines come from
// vcl::ReadAllLines, so the rules for line ends, lone CRs and Ctrl+Z are taken from there and not
// tested on their own.
struct Reference {
  std::vector<std::string> lines;
  std::vector<std::string> Matching(const std::string& key, bool ignoreCase) const {
    std::vector<std::string> out;
    // std::string::find reports an empty key at position 0 of any line, so the rule that it
    // matches nothing has to be stated here.
    if (key.empty()) return out;
    for (const std::string& l : lines)
      if ((ignoreCase ? Lower(l) : l).find(ignoreCase ? Lower(key) : key) != std::string::npos) out.push_back(l);
    return out;
  }
  // Exact case only, like LineNumber: counted from 1, with 0 for no match.
  int Number(const std::string& key) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!key.empty() && lines[i].find(key) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
  }
};

TEST(FileSearch, WholeTextSearchAgreesWithLineByLineReading) {
  ScratchFolder folder;
  const std::string cyr = vcl::Utf8ToCp1251("*ТЕКСТ1*string1*Ёлка#");
  // The texts cover what a whole-text search can get wrong: no final line end, a key broken by a
  // lone CR, several hits within one line, a key behind Ctrl+Z and an empty file. In the fourth
  // text "*a*" occurs four times but on two lines, so the count must be 2.
  const std::vector<std::string> files = {
      "*picture1*name*a.bmp#\r\n*picture10*name*b.bmp# *picture1visible*no# \r\n*PICTURE1*Name*c.bmp#\r\n",
      "no line end at all *picture1*name*x#",
      "*picture1*na\rme*joined by a lone CR#\r\n*picture1*name*y#\n",
      "\r\n\r\n*a**a**a*\r\n*a*\r\n" + cyr + "\r\n" + vcl::Utf8ToCp1251("*текст1*STRING1*ёлка#") + "\r\n",
      "*picture1*name*before Ctrl+Z#\r\n\x1A*picture1*name*after#\r\n",
      "",
  };
  const std::vector<std::string> keys = {"*picture1*name*", "*picture1", "*PICTURE1*NAME*", "*a*", "*a**a*", "#",
                                         "me*jo", vcl::Utf8ToCp1251("*текст1*string1*ёлка"), "not there", "*",
                                         "x#", ""};
  for (std::size_t f = 0; f < files.size(); ++f) {
    folder.Write("d.txt", files[f]);
    const std::string path = vcl::Utf8ToCp1251(folder.Path()) + "/d.txt";
    Reference ref{vcl::ReadAllLines(path)};
    for (const std::string& key : keys) {
      SCOPED_TRACE("file " + std::to_string(f) + ", key " + key);
      const auto exact = ref.Matching(key, false);
      const auto noCase = ref.Matching(key, true);
      EXPECT_EQ(screen::FindLine(path, key), exact.empty() ? "" : exact[0]);
      EXPECT_EQ(screen::CountLines(path, key), static_cast<int>(exact.size()));
      EXPECT_EQ(screen::LineNumber(path, key), ref.Number(key));
      EXPECT_EQ(screen::CountLinesNoCase(path, key), static_cast<int>(noCase.size()));
      // Runs from 0 to one past the number of matches, so both ends outside the valid range are
      // asked for and must give an empty string.
      for (int n = 0; n <= static_cast<int>(noCase.size()) + 1; ++n)
        EXPECT_EQ(screen::FindNthLineNoCase(path, key, n),
                  n >= 1 && n <= static_cast<int>(noCase.size()) ? noCase[static_cast<std::size_t>(n - 1)] : "");
    }
  }
}

// The same on generated texts (fixed seed) of few distinct bytes, so that
// keys match often and at every place of a block of sixteen or thirty-two
// bytes that the search tests at once: lone CRs in a quarter of them, both
// letter cases, Russian letters, lines of every length.
TEST(FileSearch, GeneratedTextsAgreeWithLineByLineReading) {
  ScratchFolder folder;
  std::mt19937 random(15);
  // The four high bytes are Ё, ё, А and а in cp1251. "*" stands twice, which doubles its chance of
  // being drawn.
  const std::string alphabet = "**#ab AB1\xA8\xB8\xC0\xE0";
  // Gives 0 to n - 1. n must be above zero, which is why a stretch is cut only from a text that is
  // not empty.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto letter = [&] { return alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]; };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int length = pick(4) == 0 ? pick(40) : pick(700);
    const int crChance = round % 4 == 0 ? 30 : 100000;
    for (int i = 0; i < length; ++i) {
      // 70 draws in 1000 end a line, so lines average about 14 characters and many begin or end
      // inside a block.
      const int r = pick(1000);
      if (r < 60) text += "\r\n";
      else if (r < 70) text += '\n';
      else if (pick(crChance) == 0) text += '\r';
      else text += letter();
    }
    folder.Write("d.txt", text);
    const std::string path = vcl::Utf8ToCp1251(folder.Path()) + "/d.txt";
    const Reference ref{vcl::ReadAllLines(path)};
    for (int k = 0; k < 6; ++k) {
      std::string key;
      if (!text.empty() && k < 4) {  // a stretch of the text, lowered at times
        key = text.substr(static_cast<std::size_t>(pick(static_cast<int>(text.size()))),
                          static_cast<std::size_t>(1 + pick(12)));
        // No line holds a CR or LF, so a key with one could not match. Removing them joins the
        // pieces, and a stretch of nothing but line ends becomes the empty key, which must match
        // nothing.
        std::erase(key, '\r');
        std::erase(key, '\n');
        if (k == 3) key = Lower(key);
      } else {
        // One to five random letters, a key that may well be absent from the text.
        for (int i = 1 + pick(5); i > 0; --i) key += letter();
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", key " + key);
      const auto exact = ref.Matching(key, false);
      const auto noCase = ref.Matching(key, true);
      EXPECT_EQ(screen::FindLine(path, key), exact.empty() ? "" : exact[0]);
      EXPECT_EQ(screen::CountLines(path, key), static_cast<int>(exact.size()));
      EXPECT_EQ(screen::LineNumber(path, key), ref.Number(key));
      EXPECT_EQ(screen::CountLinesNoCase(path, key), static_cast<int>(noCase.size()));
      EXPECT_EQ(screen::FindNthLineNoCase(path, key, 3), noCase.size() >= 3 ? noCase[2] : "");
    }
  }
}

// The folder and file are stored in mixed case and asked for in lower case with backslashes. A
// folder given as the file counts 0 lines, just as a missing file finds none.
TEST(FileSearch, NamesResolveTheWindowsWayAndFoldersAreNoFiles) {
  ScratchFolder folder;
  folder.Write("Sub/Desc.TXT", "*k*v#\r\n");
  const std::string base = vcl::Utf8ToCp1251(folder.Path());
  EXPECT_EQ(screen::FindLine(base + "\\sub\\desc.txt", "*k*"), "*k*v#");
  EXPECT_EQ(screen::CountLines(base + "/Sub", "*k*"), 0);
  EXPECT_EQ(screen::FindLine(base + "/missing.txt", "*k*"), "");
}


// What a lookup gives for texts whose line ends and lone CRs sit before,
// inside and after the line of the first match: a search that stops at that
// line must give what reading every line gives.
TEST(FileSearch, LookupsStopAtTheFirstLineWithTheKey) {
  struct Case {
    const char* what;
    std::string text, key;
    std::string first;  // FindLine and FindLineNoCase
    int count;          // CountLines
    int number;         // LineNumber
  };
  const std::string pad(29, 'x');  // puts the key across the 32nd byte
  const Case cases[] = {
      {"CR LF", "a\r\n*k*v#\r\nb\r\n", "*k*", "*k*v#", 1, 2},
      {"LF only", "a\n*k*v#\nb\n", "*k*", "*k*v#", 1, 2},
      {"last line without end", "a\r\n*k*v#", "*k*", "*k*v#", 1, 2},
      {"CR at the very end", "a\r\n*k*v#\r", "*k*", "*k*v#", 1, 2},
      {"CR CR LF", "*k*v#\r\r\nb\r\n", "*k*", "*k*v#", 1, 1},
      {"lone CR before the match joins the key", "*k*a\rb#\r\n*k*ab#\r\n", "*k*ab", "*k*ab#", 2, 1},
      {"lone CR in an earlier line", "x\ry\r\n*k*v#\r\n", "*k*", "*k*v#", 1, 2},
      {"lone CR after the key in its line", "*k*v\rw#\r\n*k*z#\r\n", "*k*", "*k*vw#", 2, 1},
      {"lone CR in a later line", "*k*1#\r\nx\ry\r\n", "*k*", "*k*1#", 1, 1},
      {"later line joined into a match", "*k*1#\r\n*k\r*2#\r\n", "*k*", "*k*1#", 2, 1},
      {"only a joined line matches", "a\r\n*k\r*2#\r\n", "*k*", "*k*2#", 1, 2},
      {"key across the 32nd byte", pad + "*k*v#\r\n", "*k*", pad + "*k*v#", 1, 1},
      {"Ctrl+Z before the key", "a\r\n\x1A*k*v#\r\n", "*k*", "", 0, 0},
      {"Ctrl+Z inside the matching line", "*k*ab\x1A" "cd#\r\n", "*k*ab", "*k*ab", 1, 1},
      {"Ctrl+Z ends the key", "*k*a\x1A" "b#\r\n", "*k*ab", "", 0, 0},
      {"Ctrl+Z after the first match", "*k*1#\r\n\x1A*k*2#\r\n", "*k*", "*k*1#", 1, 1},
      {"lone CR right before Ctrl+Z", "*k*1#\r\n*k*2\r\x1A\r\n", "*k*", "*k*1#", 2, 1},
      {"lone CR after Ctrl+Z", "*k*1#\r\n\x1Ax\ry\r\n*k*2#", "*k*", "*k*1#", 1, 1},
      {"key holding a line end", "*k*\r\nv#\r\n", "*k*\r\nv", "", 0, 0},
      {"empty file", "", "*k*", "", 0, 0},
  };
  ScratchFolder folder;
  const std::string path = vcl::Utf8ToCp1251(folder.Path()) + "/d.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("d.txt", c.text);
    EXPECT_EQ(screen::FindLine(path, c.key), c.first);
    EXPECT_EQ(screen::FindLineNoCase(path, Lower(c.key)), c.first);
    EXPECT_EQ(screen::CountLines(path, c.key), c.count);
    EXPECT_EQ(screen::LineNumber(path, c.key), c.number);
    EXPECT_EQ(screen::HasLine(path, c.key), c.count > 0);
    EXPECT_EQ(screen::HasLineNoCase(path, c.key), c.count > 0);
  }
  folder.Write("d.txt", "*K*V#\r\n");
  EXPECT_FALSE(screen::HasLine(path, "*k*"));
  EXPECT_TRUE(screen::HasLineNoCase(path, "*k*"));
}

// Which file a lookup reads: the name as written, else the one entry of its
// folder that matches it ignoring case; anything but a regular file under the
// name reads as no file, and a pipe is never waited for.
TEST(FileSearch, LookupsFindTheirFileTheWindowsWay) {
  ScratchFolder folder;
  folder.Write("Sub/Desc.TXT", "*k*sub#\r\n");
  folder.Write("Exact.txt", "*k*exact#\r\n");
  folder.Write("exact.TXT", "*k*other#\r\n");
  folder.Write("Both.txt", "*k*1#\r\n");
  folder.Write("BOTH.txt", "*k*2#\r\n");
  folder.Write("Folder.txt/inside.txt", "*k*inside#\r\n");
  ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0644), 0);
  std::filesystem::create_symlink("nowhere.txt", folder / "broken.txt");
  folder.Write("BROKEN.TXT", "*k*beside the broken link#\r\n");
  struct Case {
    const char* name;  // after the folder
    const char* first;
  };
  const Case cases[] = {
      {"/Sub/Desc.TXT", "*k*sub#"},    {"\\sub\\desc.txt", "*k*sub#"},  // whole path in another case
      {"/Sub/DESC.txt", "*k*sub#"},    {"\\SUB\\Desc.TXT", "*k*sub#"},  // the file's or the folder's name
      {"/Exact.txt", "*k*exact#"},     {"/exact.TXT", "*k*other#"},     // the name as written wins
      {"/EXACT.txt", ""},              {"/both.TXT", ""},               // ambiguous
      {"/missing.txt", ""},            {"/Sub/missing.txt", ""},        {"/missing/Desc.TXT", ""},
      {"/Folder.txt", ""},             {"/folder.TXT", ""},             // a folder is no file
      {"/pipe.txt", ""},               {"/PIPE.txt", ""},               // nor a pipe
      {"/broken.txt", ""},  // a broken link under the exact name stays the file meant
  };
  const std::string base = vcl::Utf8ToCp1251(folder.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screen::FindLine(base + c.name, "*k*"), c.first);
    EXPECT_EQ(screen::HasLineNoCase(base + c.name, "*k*"), *c.first != '\0');
  }
}

// Inside a build the lookups search the text the build read, a key with a
// head ("*", letters, digits) only where items of that head stand: the same
// lines as reading line by line, on generated description texts (fixed seed)
// with keys in both letter cases, numbers that share their first digits, keys
// that end with their head, lone CRs and Ctrl+Z.
TEST(FileSearch, LookupsInsideABuildAgreeWithLineByLineReading) {
  ScratchFolder folder;
  std::mt19937 random(23);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::string> words = {"text", "TEXT", "Text", "list", "textwindow", "string", "STRING", "a"};
  const std::vector<std::string> numbers = {"", "1", "12", "2", "10", "0"};
  const std::vector<std::string> values = {"v", "#", " ", "# ", "yes# ", vcl::Utf8ToCp1251("Ёлка"), "**", "*1"};
  auto item = [&] {
    return "*" + words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))] +
           numbers[static_cast<std::size_t>(pick(static_cast<int>(numbers.size())))];
  };
  const std::string path = vcl::Utf8ToCp1251(folder.Path()) + "/d.txt";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int line = pick(30); line > 0; --line) {
      if (pick(8) == 0) text += ">>>";
      for (int i = 1 + pick(4); i > 0; --i)
        text += item() + (pick(2) ? item() : "") + "*" + values[static_cast<std::size_t>(pick(8))];
      if (round % 5 == 0 && pick(10) == 0) text += '\r';  // a lone CR
      if (round % 7 == 0 && pick(20) == 0) text += '\x1A';
      text += pick(6) == 0 ? "\n" : "\r\n";
    }
    folder.Write("d.txt", text);
    const Reference ref{vcl::ReadAllLines(path)};
    const screen::BuildSnapshot snapshot;
    for (int k = 0; k < 8; ++k) {
      std::string key = item();
      if (k % 4 != 3) key += (pick(2) ? item() : "") + "*";  // else ends with its head
      if (k % 2 == 0 && !text.empty()) {  // a stretch of the text from one of its "*"
        const std::size_t at = text.find('*', static_cast<std::size_t>(pick(static_cast<int>(text.size()))));
        if (at != std::string::npos) key = text.substr(at, static_cast<std::size_t>(2 + pick(14)));
        std::erase(key, '\r');
        std::erase(key, '\n');
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", key " + key);
      const auto exact = ref.Matching(key, false);
      const auto noCase = ref.Matching(key, true);
      EXPECT_EQ(screen::FindLine(path, key), exact.empty() ? "" : exact[0]);
      EXPECT_EQ(screen::FindLineNoCase(path, key), noCase.empty() ? "" : noCase[0]);
      EXPECT_EQ(screen::CountLines(path, key), static_cast<int>(exact.size()));
      EXPECT_EQ(screen::LineNumber(path, key), ref.Number(key));
      EXPECT_EQ(screen::CountLinesNoCase(path, key), static_cast<int>(noCase.size()));
      EXPECT_EQ(screen::FindNthLineNoCase(path, key, 3), noCase.size() >= 3 ? noCase[2] : "");
      EXPECT_EQ(screen::HasLine(path, key), !exact.empty());
      EXPECT_EQ(screen::HasLineNoCase(path, key), !noCase.empty());
    }
  }
}

// A build reads each file once by its name, a missing one included: a change
// made by another program meanwhile is seen from the next build on, while
// what the program itself writes (a rewrite, a file it creates) is seen by the
// build's next lookup. Builds nest; lookups outside one read their file.
TEST(FileSearch, ABuildReadsEachFileOnceAndSeesTheProgramsOwnWrites) {
  ScratchFolder folder;
  const std::string base = vcl::Utf8ToCp1251(folder.Path());
  const std::string path = base + "/d.txt", missing = base + "/m.txt";
  folder.Write("d.txt", "*picture1*name*a.bmp#\r\n");
  OpenCounter opens(folder.Path());
  ASSERT_TRUE(opens.Valid());
  {
    const screen::BuildSnapshot build;
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*a.bmp#");
    folder.Write("d.txt", "*picture1*name*b.bmp#\r\n");  // another program
    opens.Take();
    {
      const screen::BuildSnapshot inner;
      EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*a.bmp#");
    }
    EXPECT_EQ(screen::CountLinesNoCase(path, "*PICTURE1*"), 1);
    EXPECT_EQ(screen::FindLine(missing, "*k*"), "");
    EXPECT_EQ(screen::FindLine(missing, "*k*"), "");
    EXPECT_EQ(opens.Take(), (std::map<std::string, int>{}));

    // The program's own writes.
    screen::ReplaceLinesNoCase(path, "*picture1*name*", "*picture1*name*c.bmp#");
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*c.bmp#");
    vcl::WriteAllLines(missing, {"*k*made#"});
    EXPECT_EQ(screen::FindLine(missing, "*k*"), "*k*made#");
    // Every write drops what the build read; each file is read once again.
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*c.bmp#");
    opens.Take();
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*c.bmp#");
    EXPECT_EQ(screen::FindLine(missing, "*k*"), "*k*made#");
    EXPECT_EQ(opens.Take(), (std::map<std::string, int>{}));
    folder.Write("d.txt", "*picture1*name*d.bmp#\r\n");  // another program again
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*c.bmp#");
  }
  // Read afresh by the next build, and by every lookup outside one (the
  // opens are taken after each lookup: the system folds repeated ones).
  opens.Take();
  const std::map<std::string, int> none, once{{"d.txt", 1}};
  {
    const screen::BuildSnapshot next;
    EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*d.bmp#");
    EXPECT_EQ(opens.Take(), once);
    EXPECT_TRUE(screen::HasLine(path, "*picture1*"));
    EXPECT_EQ(opens.Take(), none);
  }
  EXPECT_EQ(screen::FindLine(path, "*picture1*name*"), "*picture1*name*d.bmp#");
  EXPECT_EQ(opens.Take(), once);
  EXPECT_TRUE(screen::HasLine(path, "*picture1*"));
  EXPECT_EQ(opens.Take(), once);
}

}  // namespace
