/*
 * Checks the conversions between colour values, their text and plain RGB. One table of text and
 * expected value drives the parsing test and, later, a round trip through ColorToString; separate
 * tests cover text that has to be refused, the printed forms and the mapping of system colours to
 * RGB. The tests share nothing but that constant table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/sysutils.h"

namespace {

struct NameCase {
  const char* text;
  vcl::TColor value;
};

// Hex text may use all 32 bits: $8000000F has the sign bit set and must still equal clBtnFace.
const NameCase kNames[] = {
    {"clBlack", vcl::clBlack},       {"clred", vcl::clRed},
    {"CLRED", vcl::clRed},           {"clWhite", vcl::clWhite},
    {"clltgray", vcl::clSilver},     {"clDkGray", vcl::clGray},
    {"clMoneyGreen", 0xC0DCC0},      {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},           {"clMedGray", 0xA4A0A0},
    {"clbtnface", vcl::clBtnFace},   {"clWindow", static_cast<vcl::TColor>(0x80000005u)},
    {"clMenuBar", vcl::clMenuBar},   {"clNone", 0x1FFFFFFF},
    {"cldefault", 0x20000000},       {"clGradientInactiveCaption", vcl::clGradientInactiveCaption},
    {"cl3ddkshadow", vcl::cl3DDkShadow},
    // Not a name: read as a number.
    {"255", 255},                    {"$0055C6F7", 0x0055C6F7},
    {"$FF", 0xFF},                   {"-1", -1},
    {"$8000000F", vcl::clBtnFace},
};

TEST(Colors, StringToColorTable) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vcl::StringToColor(c.text), c.value);
  }
}

TEST(Colors, BadTextRaisesWithTheTextAsGiven) {
  for (const char* bad : {"red", "clRedd", " clRed", "clRed ", "", "$", "#FF0000"}) {
    SCOPED_TRACE(bad);
    try {
      vcl::StringToColor(bad);
      ADD_FAILURE() << "no exception";
    } catch (const vcl::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  // 7 is a marker: a failed lookup has to leave the output argument alone, and the successful one
  // below overwrites it.
  vcl::TColor c = 7;
  EXPECT_FALSE(vcl::IdentToColor("clRedd", c));
  EXPECT_EQ(c, 7);
  EXPECT_TRUE(vcl::IdentToColor("CLAQUA", c));
  EXPECT_EQ(c, vcl::clAqua);
}

TEST(Colors, ColorToStringNamesAndHex) {
  EXPECT_EQ(vcl::ColorToString(vcl::clRed), "clRed");
  EXPECT_EQ(vcl::ColorToString(0x808080), "clGray");
  EXPECT_EQ(vcl::ColorToString(0xC0C0C0), "clSilver");
  EXPECT_EQ(vcl::ColorToString(vcl::clBtnFace), "clBtnFace");
  EXPECT_EQ(vcl::ColorToString(vcl::clNone), "clNone");
  EXPECT_EQ(vcl::ColorToString(vcl::clDefault), "clDefault");
  EXPECT_EQ(vcl::ColorToString(0x0055C6F7), "$0055C6F7");
  EXPECT_EQ(vcl::ColorToString(0x00000001), "$00000001");
  // The hex form shows the 32-bit pattern in eight digits, so -2 comes out as FFFFFFFE.
  EXPECT_EQ(vcl::ColorToString(-2), "$FFFFFFFE");
  // Every name reads back to a value that prints as a name.
  for (const NameCase& c : kNames) {
    std::string s = vcl::ColorToString(vcl::StringToColor(c.text));
    EXPECT_EQ(vcl::StringToColor(s), c.value) << s;
  }
}

TEST(Colors, ColorToRgb) {
  EXPECT_EQ(vcl::ColorToRGB(vcl::clRed), 0x0000FFu);
  EXPECT_EQ(vcl::ColorToRGB(0x0055C6F7), 0x0055C6F7u);
  EXPECT_EQ(vcl::ColorToRGB(vcl::clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(vcl::ColorToRGB(vcl::clWindow), 0xFFFFFFu);
  EXPECT_EQ(vcl::ColorToRGB(vcl::clWindowText), 0x000000u);
  // Red sits in the lowest byte and blue in the third: 215, 120 and 0 are D7, 78 and 00, which
  // gives D77800.
  EXPECT_EQ(vcl::ColorToRGB(vcl::clHighlight), 0xD77800u);  // RGB(0,120,215)
  EXPECT_EQ(vcl::ColorToRGB(vcl::clInfoBk), 0xE1FFFFu);     // RGB(255,255,225)
  EXPECT_EQ(vcl::ColorToRGB(vcl::SysColor(200)), 0x000000u);
  EXPECT_EQ(vcl::ColorToRGB(vcl::clNone), 0xFFFFFFu);
  EXPECT_EQ(vcl::ColorToRGB(vcl::clDefault), 0x000000u);
  // The top byte is dropped: 12345678 leaves 345678.
  EXPECT_EQ(vcl::ColorToRGB(0x12345678), 0x345678u);
}

}  // namespace
