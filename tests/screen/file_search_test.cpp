// The line readers search a file's whole text at once and map hits back to
// lines. Checked here against the plain rule: read line by line, test each
// line for the key.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/files.h"
#include "screen/File_functions.h"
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

}  // namespace
