#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <QString>

#include "platform/qt_private.h"

namespace {

TEST(Cp1251, RussianTextBothWays) {
  // "Привет, Ёлка! ёжик №5" in cp1251 and UTF-8.
  const std::string cp = "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xEB\xEA\xE0! \xB8\xE6\xE8\xEA \xB9" "5";
  const std::string utf8 = "Привет, Ёлка! ёжик №5";
  EXPECT_EQ(vcl::Cp1251ToUtf8(cp), utf8);
  EXPECT_EQ(vcl::Utf8ToCp1251(utf8), cp);
}

TEST(Cp1251, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = vcl::Cp1251ToUtf8(all);
  EXPECT_EQ(vcl::Utf8ToCp1251(utf8), all);
  // Known points of the upper half.
  EXPECT_EQ(vcl::Cp1251ToUtf8("\x80"), "Ђ");
  EXPECT_EQ(vcl::Cp1251ToUtf8("\x88"), "€");
  EXPECT_EQ(vcl::Cp1251ToUtf8("\x96\x97"), "–—");
  EXPECT_EQ(vcl::Cp1251ToUtf8("\xA0"), "\u00A0");
  EXPECT_EQ(vcl::Cp1251ToUtf8("\xC0\xDF\xE0\xFF"), "АЯая");
  EXPECT_EQ(vcl::Cp1251ToUtf8("\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3"), "ҐґЄєЇїІі");
  // 0x98 has no character of its own; it travels as U+0098.
  EXPECT_EQ(vcl::Cp1251ToUtf8("\x98"), "\xC2\x98");
  EXPECT_EQ(vcl::Utf8ToCp1251("\xC2\x98"), "\x98");
}

TEST(Cp1251, TextForQtIsTheUtf8Text) {
  // Every byte, a NUL inside included, reaches Qt as the character its UTF-8 form names.
  std::string all(1, 'a');
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(vcl::ToQString(all), QString::fromUtf8(vcl::Cp1251ToUtf8(all)));
  EXPECT_EQ(vcl::ToQString(all).size(), 257);
  EXPECT_EQ(vcl::ToQString(""), QString());
}

TEST(Cp1251, UnknownCharactersBecomeQuestionMarks) {
  EXPECT_EQ(vcl::Utf8ToCp1251("a\u00E9b"), "a?b");           // é is not in the code page
  EXPECT_EQ(vcl::Utf8ToCp1251("\u4E2D\U0001F600"), "??");   // CJK, emoji (4 bytes)
  EXPECT_EQ(vcl::Utf8ToCp1251("x\xFFy"), "x?y");             // not UTF-8 at all
  EXPECT_EQ(vcl::Utf8ToCp1251("\xD0"), "?");                 // cut-off sequence
  EXPECT_EQ(vcl::Utf8ToCp1251("\xC0\xAF"), "??");            // overlong form
  EXPECT_EQ(vcl::Utf8ToCp1251(""), "");
}

TEST(Cp1251, LowerCaseTable) {
  for (int c = 0; c < 256; ++c) {
    unsigned char expected = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') expected = static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF) expected = static_cast<unsigned char>(c + 32);
    if (c == 0xA8) expected = 0xB8;
    EXPECT_EQ(vcl::LowerCp1251Char(static_cast<unsigned char>(c)), expected) << c;
  }
  // Ukrainian and Belarusian capitals stay (Ґ, Є, І, Ї, Ў).
  for (unsigned char c : {0xA5, 0xAA, 0xB2, 0xAF, 0xA1}) EXPECT_EQ(vcl::LowerCp1251Char(c), c);
}

}  // namespace
