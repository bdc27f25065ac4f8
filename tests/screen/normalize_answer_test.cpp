// The answer normalising done in single passes gives exactly what the plain
// rule gives: each punctuation character a blank, then blank-hyphen-blank,
// blank-en-dash-blank and double blanks each replaced by one blank, the
// search starting again from the beginning after every replacement, then
// the blanks at both ends removed. Checked on every text of up to six
// characters made of the characters that take part, also lower-cased.
#include <gtest/gtest.h>

#include <string>

#include "platform/sysutils.h"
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

}  // namespace
