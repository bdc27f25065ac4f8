// The answer normalising done in single passes gives exactly what the plain
// rule gives: each punctuation character a blank, then blank-hyphen-blank,
// blank-en-dash-blank and double blanks each replaced by one blank, the
// search starting again from the beginning after every replacement, then
// the blanks at both ends removed. Checked on every text of up to six
// characters made of the characters that take part, also lower-cased.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"

namespace {

std::string ReplaceFromStartUntilNone(std::string s, const std::string& search) {
  for (std::size_t p; (p = s.find(search)) != std::string::npos;) s.replace(p, search.size(), " ");
  return s;
}

std::string PlainRule(std::string s) {
  for (char p : std::string(".,?!;:\"_=<>'\"()][}{`"))
    for (char& c : s)
      if (c == p) c = ' ';
  s = ReplaceFromStartUntilNone(s, " - ");
  s = ReplaceFromStartUntilNone(s, " \x96 ");
  s = ReplaceFromStartUntilNone(s, "  ");
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

TEST(NormalizeAnswerRule, SameAsThePlainRuleOnEveryShortText) {
  // Blank, hyphen, en dash, a Latin and a Russian capital, full stop, "#".
  const std::string alphabet = " -\x96" "A\xC0.#";
  std::string lowered;
  int checked = 0;
  for (int len = 0; len <= 6; ++len) {
    std::vector<int> digits(static_cast<std::size_t>(len), 0);
    for (;;) {
      std::string s;
      for (int d : digits) s += alphabet[static_cast<std::size_t>(d)];
      ASSERT_EQ(screen::NormalizeAnswer(s), PlainRule(s)) << "[" << s << "]";
      // The answer check's form: ASCII lower-casing, normalising, Russian
      // lower-casing, in one pass.
      screen::NormalizeAnswerInto(s, true, lowered);
      ASSERT_EQ(lowered, screen::LowerCyrillic(PlainRule(vcl::LowerCase(s)))) << "[" << s << "]";
      ++checked;
      int i = 0;
      while (i < len && ++digits[static_cast<std::size_t>(i)] == static_cast<int>(alphabet.size()))
        digits[static_cast<std::size_t>(i++)] = 0;
      if (i == len) break;
    }
  }
  EXPECT_GT(checked, 130000);
}

// The answer check counts the lines of a file whose normalised form holds
// the normalised key; it looks closely only at lines that can match. On
// random files and keys made of the pieces that matter (letters in both
// cases, Russian ones too, punctuation, blanks, dashes, a CR inside a line),
// it counts what the plain rule counts on every line as the file is read.
TEST(NormalizeAnswerRule, AnswerCheckCountsWhatThePlainRuleCounts) {
  const std::vector<std::string> pieces = {
      "*textwindow1*rightanswer*", "textwindow1", "*rightanswer*", "Paris", "PARIS", "pa", "ris", " ", "  ",
      " - ", "-", " \x96 ", "\x96", ",", ".", "!", "#", "*", "\xCF\xE0\xF0", "\xEF\xE0\xF0", "a", "\r"};
  std::mt19937 random(20241221);
  auto text = [&](int parts) {
    std::string t;
    const int n = std::uniform_int_distribution<int>(0, parts)(random);
    for (int i = 0; i < n; ++i) t += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return t;
  };
  auto plain = [](const std::string& x) { return screen::LowerCyrillic(PlainRule(vcl::LowerCase(x))); };
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("answers_" + std::to_string(::getpid()));
  int matched = 0;
  for (int round = 0; round < 40; ++round) {
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (int i = 0; i < 30; ++i) out << text(8) << "\r\n";
    }
    const std::vector<std::string> lines = vcl::ReadAllLines(file.string());
    for (int k = 0; k < 30; ++k) {
      const std::string key = k % 2 ? text(4) : "textwindow1*rightanswer*" + text(3) + "#";
      const std::string wanted = plain(key);
      int expected = 0;
      for (const std::string& line : lines)
        if (!wanted.empty() && plain(line).find(wanted) != std::string::npos) ++expected;
      ASSERT_EQ(screen::CountLinesNormalized(file.string(), key), expected) << "[" << key << "]";
      if (expected > 0) ++matched;
    }
  }
  std::filesystem::remove(file);
  EXPECT_GT(matched, 100);  // the keys do find lines
}

}  // namespace
