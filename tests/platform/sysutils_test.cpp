/*
 * Checks number conversion, message formatting, letter case and process exit in the vcl helpers.
 * The three text-to-integer functions run over one shared table, so they must agree on which texts
 * are numbers and on their values, differing only in how they report failure: a false result, the
 * given default or an exception. The two Halt tests share the process-wide hook, which the first
 * sets and clears again.
 */
#include "platform/sysutils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// value counts only when ok is true; the 0 in failing rows is never compared.
struct IntCase {
  const char* text;
  bool ok;
  int value;
};

const IntCase kIntCases[] = {
    {"0", true, 0},
    {"42", true, 42},
    {"+42", true, 42},
    {"-42", true, -42},
    {"007", true, 7},
    {"2147483647", true, INT_MAX},
    {"-2147483648", true, INT_MIN},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"$10", true, 16},
    {"$ff", true, 255},
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"x10", true, 16},
    {"X10", true, 16},
    {"-$10", true, -16},
    {"+0x10", true, 16},
    {"$7FFFFFFF", true, INT_MAX},
    // Hexadecimal is read as a 32-bit pattern.
    {"$80000000", true, INT_MIN},
    {"$FFFFFFFF", true, -1},
    {"$8000000F", true, static_cast<int>(0x8000000Fu)},
    {"$000000010", true, 16},
    {"$100000000", false, 0},
    {"", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"x", false, 0},
    {" 5", false, 0},
    {"5 ", false, 0},
    {"5#", false, 0},
    {"1.5", false, 0},
    {"$1G", false, 0},
    {"--5", false, 0},
    {"$-5", false, 0},
    {"12a", false, 0},
};

TEST(SysUtils, IntegerConversionTable) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.text);
    // Neither 12345 nor the default 77 is a value in the table, so a conversion that reports
    // success without storing its result, or wrongly falls back to the default, is noticed.
    int v = 12345;
    EXPECT_EQ(vcl::TryStrToInt(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
      EXPECT_EQ(vcl::StrToIntDef(c.text, 77), c.value);
      EXPECT_EQ(vcl::StrToInt(c.text), c.value);
    } else {
      EXPECT_EQ(vcl::StrToIntDef(c.text, 77), 77);
      EXPECT_THROW(vcl::StrToInt(c.text), vcl::EConvertError);
    }
  }
}

TEST(SysUtils, StrToIntMessageQuotesTheText) {
  try {
    // The leading blank must survive into the message, which quotes the text as given.
    vcl::StrToInt(" 12x");
    FAIL() << "no exception";
  } catch (const vcl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "' 12x' is not a valid integer value");
    EXPECT_STREQ(e.what(), "' 12x' is not a valid integer value");
  }
}

TEST(SysUtils, FormatAndIntToStr) {
  EXPECT_EQ(vcl::Format("'%s' is bad", "x"), "'x' is bad");
  EXPECT_EQ(vcl::Format("I/O error %d", "5"), "I/O error 5");
  EXPECT_EQ(vcl::Format("100%% of %s", "it"), "100% of it");
  EXPECT_EQ(vcl::Format("no argument", "x"), "no argument");
  EXPECT_EQ(vcl::IntToStr(0), "0");
  EXPECT_EQ(vcl::IntToStr(-17), "-17");
  EXPECT_EQ(vcl::IntToStr(9000000000LL), "9000000000");
}

TEST(SysUtils, CaseChangesOnlyAsciiLetters) {
  // "ПРИВЕТ Ёж" in cp1251 keeps its Cyrillic letters.
  const std::string mixed = "AbZ\xCF\xF0\xE8\xA8 1_z";
  EXPECT_EQ(vcl::LowerCase(mixed), "abz\xCF\xF0\xE8\xA8 1_z");
  EXPECT_EQ(vcl::UpperCase(mixed), "ABZ\xCF\xF0\xE8\xA8 1_Z");
  EXPECT_EQ(vcl::LowerCase("CLRED"), "clred");
}

struct HaltCalled {
  int code;
};

TEST(SysUtils, HaltRunsTheHook) {
  // Throwing from the hook leaves Halt before it can end the test process, and carries the code
  // out.
  vcl::SetHaltHook([](int code) { throw HaltCalled{code}; });
  try {
    vcl::Halt(3);
  } catch (const HaltCalled& h) {
    EXPECT_EQ(h.code, 3);
  }
  // Without this reset the hook would still be installed for later tests in the same process,
  // where Halt has to exit for real.
  vcl::SetHaltHook(nullptr);
}

TEST(SysUtils, HaltEndsTheProcessWithItsCode) {
  // In this style the child process starts the test program afresh instead of continuing from a
  // bare fork, which matters when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(vcl::Halt(4), ::testing::ExitedWithCode(4), "");
}

}  // namespace
