/*
 * Checks the string helpers with tables of inputs and expected results, working on cp1251 bytes.
 * Trimming, cutting at a marker, repeated replacement and lower-casing are tested one by one;
 * answer normalising comes last and combines blanking out punctuation, collapsing and trimming.
 * Many cases fix results that look odd but that callers see, such as the text returned when a
 * marker is absent. The tests share no state and can run in any order.
 */
#include "screen/Stroki_functions.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"

namespace {

using namespace screen;

// Literals in this source are UTF-8, where a Russian letter takes two bytes. Input and expected
// text both pass through here, so each letter is the single byte that the helpers work on.
std::string Cp(const std::string& utf8) { return vcl::Utf8ToCp1251(utf8); }

TEST(StrokiFunctions, Trimming) {
  struct Case {
    std::string in, right, left, both;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"  a b  ", "  a b", "a b  ", "a b"},
      {"\ta ", "\ta", "\ta ", "\ta"},                   // a tab is no blank
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // nor the no-break space
      {" x\r\n", " x\r\n", "x\r\n", "x\r\n"},
  };
  for (const Case& c : cases) {
    // PrintToString escapes tabs, line ends and high bytes, which would otherwise be unreadable in
    // a failure message.
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(TrimRightSpaces(c.in), c.right);
    EXPECT_EQ(TrimLeftSpaces(c.in), c.left);
    EXPECT_EQ(TrimSpaces(c.in), c.both);
  }
}

TEST(StrokiFunctions, TextBeforeAndAfter) {
  struct Case {
    std::string s, marker, before, after;
  };
  // With an absent marker TextBefore gives the whole text, and TextAfter gives the text from
  // position Length(marker), counted from 1. A one-character marker thus returns everything, a
  // 10-character marker returns "j" from "abcdefghij", and nine characters leave nothing.
  const Case cases[] = {
      {"x.bmp", "#", "x.bmp", "x.bmp"},  // one-character marker absent
      {"#5#", "#", "", "5#"},
      {"1#2#", "#", "1", "2#"},
      {"abc#", "#", "abc", ""},
      {"abc", "", "abc", "abc"},          // empty marker
      {"", "#", "", ""},
      // The marker is searched exactly; when absent the text is cut from
      // position Length(marker) on.
      {"*Fon*Name*x.bmp#", "*fon*name*", "*Fon*Name*x.bmp#", "*x.bmp#"},
      {"*fon*name*x.bmp#", "*fon*name*", "", "x.bmp#"},
      {"ab", "*fon*name*", "ab", ""},
      {"abcdefghi", "*fon*name*", "abcdefghi", ""},   // 9 characters, marker of 10
      {"abcdefghij", "*fon*name*", "abcdefghij", "j"},
      {"a*k*b*k*c", "*k*", "a", "b*k*c"},            // the first occurrence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s + " / " + c.marker);
    EXPECT_EQ(TextBefore(c.s, c.marker), c.before);
    EXPECT_EQ(TextAfter(c.s, c.marker), c.after);
  }
}

TEST(StrokiFunctions, ReplaceAllRescansFromTheStart) {
  struct Case {
    std::string search, replacement, s, result;
  };
  // Each replacement can form a new occurrence that must be found again: "abbb" becomes "abb",
  // "ab" and then "a", and "aab" becomes "aba" and then "baa".
  const Case cases[] = {
      {"  ", " ", "a    b", "a b"},
      {"  ", " ", "     ", " "},
      {"ab", "a", "abbb", "a"},
      {"", "x", "abc", "abc"},
      {"x", "", "xaxbx", "ab"},
      {"text", "", "text12", "12"},
      {"* ", "*", "a*   b", "a*b"},
      {" #", "#", "a   #", "a#"},
      {"aa", "b", "aaaaa", "bba"},
      {"ab", "ba", "aab", "baa"},        // same length: new occurrences are replaced too
      {"a", "bb", "aaa", "bbbbbb"},
      {"q", "z", "abc", "abc"},
      {"\xC0", "\xE0", "\xC0\xC0", "\xE0\xE0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search + " -> " + c.replacement + " in " + c.s);
    EXPECT_EQ(ReplaceAll(c.search, c.replacement, c.s), c.result);
  }
}

TEST(StrokiFunctions, ReplaceAllEndsWhenTheReplacementHoldsTheSearch) {
  // One left-to-right pass then.
  EXPECT_EQ(ReplaceAll("a", "aa", "aba"), "aabaa");
  EXPECT_EQ(ReplaceAll(" ", "  ", "a b"), "a  b");
  EXPECT_EQ(ReplaceAll("x", "x", "xx"), "xx");
  // Each "ab" of the input is replaced once; the "ab" inside an inserted "cabd" is skipped, or the
  // loop would never end.
  EXPECT_EQ(ReplaceAll("ab", "cabd", "abab"), "cabdcabd");
  // A growing rule that keeps forming new occurrences is stopped too.
  std::string r = ReplaceAll("ab", "bbaa", "aab");
  // "aab" becomes "abbaa", then "bbaabaa", and so on, longer each time. Only the return with some
  // text is checked, not the exact result.
  EXPECT_FALSE(r.empty());
}

TEST(StrokiFunctions, LowerCyrillicOnlyRussianCapitals) {
  EXPECT_EQ(LowerCyrillic(Cp("ЁЛКА Tree")), Cp("ёлка Tree"));
  const std::string upper = Cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  const std::string lower = Cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  // 33 bytes prove that the conversion gave one byte per letter, so the comparison covers the
  // whole alphabet, including Ё, which lies apart from the other capitals in cp1251.
  ASSERT_EQ(upper.size(), 33u);
  EXPECT_EQ(LowerCyrillic(upper), lower);
  EXPECT_EQ(LowerCyrillic(lower), lower);
  // Capitals of other Cyrillic alphabets, Latin letters and digits have to pass through unchanged.
  EXPECT_EQ(LowerCyrillic(Cp("ҐЄІЇЎ ABC 123")), Cp("ҐЄІЇЎ ABC 123"));
}

TEST(StrokiFunctions, NormalizeAnswer) {
  struct Case {
    const char* in;  // UTF-8 here, cp1251 to the routine
    const char* out;
  };
  // "a - - b" needs two rounds: the first " - " becomes a blank, which forms the next " - ". "#"
  // is no punctuation here, so "Paris.#" keeps the blank that replaced the full stop.
  const Case cases[] = {
      {"Paris", "Paris"},
      {"  Paris  ", "Paris"},
      {"Paris!", "Paris"},
      {"Hello, world", "Hello world"},
      {"hello,world", "hello world"},
      {"hello   world", "hello world"},
      {"a - b", "a b"},
      {"a – b", "a b"},                 // en dash between blanks
      {"a - - b", "a b"},
      {"a-b", "a-b"},                   // a hyphen touching letters stays
      {"a –b", "a –b"},
      {"a — b", "a — b"},              // the em dash stays
      {".,?!;:\"_=<>'()][}{`", ""},
      {"(Москва)", "Москва"},
      {"x#", "x#"},
      {"Paris.#", "Paris #"},
      {"a*b", "a*b"},
      {"\tx", "\tx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NormalizeAnswer(Cp(c.in)), Cp(c.out));
  }
}

}  // namespace
