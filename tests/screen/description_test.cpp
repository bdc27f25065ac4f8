// Reading description lines: the value rule, the key case rule, flags,
// presence, screen measures and the size and position rule.
#include <gtest/gtest.h>

#include "screen/description.h"
#include "support/test_host.h"

namespace {

using screen::KeyCase;
using screen::ValueTrim;
using testsupport::TaskDir;

struct ValueCase {
  const char* line;
  const char* key;
  KeyCase keyCase;
  ValueTrim trim;
  const char* expected;
};

class ValueRule : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueRule, ReadsTheValue) {
  const ValueCase& c = GetParam();
  TaskDir dir;
  dir.Write("d.txt", {"---heading", c.line, "*picture3*name*second.bmp#"});
  EXPECT_EQ(screen::ReadValue(dir.File("d.txt"), c.key, c.keyCase, c.trim), c.expected) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueRule,
    ::testing::Values(
        // Trimmed names, blanks inside kept; only the first line counts.
        ValueCase{"*picture3*name* tree.bmp #", "*picture3*name*", KeyCase::Exact, ValueTrim::Trimmed, "tree.bmp"},
        ValueCase{"*picture3*name*my tree.bmp#", "*picture3*name*", KeyCase::Exact, ValueTrim::Trimmed,
                  "my tree.bmp"},
        // Text lines keep every blank.
        ValueCase{"*text1*string2*  Hello #", "*text1*string2*", KeyCase::Exact, ValueTrim::Untrimmed, "  Hello "},
        // Up to the next "#", later items cut off; without "#" the rest of the line.
        ValueCase{"x *sound*a.wav#*video*b.avi#", "*sound*", KeyCase::Exact, ValueTrim::Trimmed, "a.wav"},
        ValueCase{"*sound*a.wav", "*sound*", KeyCase::Exact, ValueTrim::Trimmed, "a.wav"},
        ValueCase{"*sound*#", "*sound*", KeyCase::Exact, ValueTrim::Trimmed, ""},
        // The form word: lower-cased (Latin only), then trimmed.
        ValueCase{"*shape1*form* CiRcLe #", "*shape1*form*", KeyCase::Exact, ValueTrim::LowerTrimmed, "circle"},
        ValueCase{"*shape1*form*\xC0\xC1#", "*shape1*form*", KeyCase::Exact, ValueTrim::LowerTrimmed, "\xC0\xC1"},
        // Exact lookups miss a key in another case; the no-case lookup finds
        // the line but cuts after the key as written: from position
        // Length(key) on.
        ValueCase{"*Picture4*Name*tree.bmp#", "*picture4*name*", KeyCase::Exact, ValueTrim::Trimmed, ""},
        ValueCase{"*Picture4*Name*tree.bmp#", "*picture4*name*", KeyCase::IgnoreCase, ValueTrim::Trimmed,
                  "*tree.bmp"},
        ValueCase{"*PICTURE4*NAME*tree.bmp#", "*picture4*name*", KeyCase::IgnoreCase, ValueTrim::Trimmed,
                  "*tree.bmp"},
        // Found ignoring case with the key in its own case: cut as usual.
        ValueCase{">>>*picture4*name*tree.bmp#", "*picture4*name*", KeyCase::IgnoreCase, ValueTrim::Trimmed,
                  "tree.bmp"},
        // Cyrillic letters are matched ignoring case as well.
        ValueCase{"*text1*string1*\xCF\xD0\xC8#", "*TEXT1*string1*\xEF\xF0\xE8", KeyCase::IgnoreCase,
                  ValueTrim::Untrimmed, "\xC8"},
        // Keys of picture 1 never match picture 11.
        ValueCase{"*picture11*name*eleven.bmp#", "*picture1*name*", KeyCase::Exact, ValueTrim::Trimmed, ""}));

TEST(ValueRule, FirstLineWinsAndMissingFileIsEmpty) {
  TaskDir dir;
  dir.Write("d.txt", {"*picture3*name*first.bmp#", "*picture3*name*second.bmp#"});
  EXPECT_EQ(screen::ReadValue(dir.File("d.txt"), "*picture3*name*", KeyCase::Exact), "first.bmp");
  EXPECT_EQ(screen::ReadValue(dir.File("none.txt"), "*picture3*name*", KeyCase::IgnoreCase), "");
}

TEST(ValueRule, HostLookupFollowsTheProgram) {
  testsupport::TestHost designer(screen::Flavour::Designer), player(screen::Flavour::Player);
  for (testsupport::TestHost* h : {&designer, &player})
    h->Task().Write("d.txt", {"*FON*name*tile.bmp#"});
  EXPECT_EQ(screen::ReadValue(designer, designer.Task().File("d.txt"), "*fon*name*"), "*tile.bmp");
  EXPECT_EQ(screen::ReadValue(player, player.Task().File("d.txt"), "*fon*name*"), "");
}

struct FlagCase {
  const char* line;
  bool set;
};

TEST(Flags, TrailingBlankAndCase) {
  const FlagCase cases[] = {
      {"*picture3visible*no#", false},  // line ends right after "#"
      {"*picture3visible*no# ", true},
      {"*PICTURE3VISIBLE*NO# *picture3transparent*yes# ", true},
      {"*picture13visible*no# ", false},
      {"*picture3visible*yes# ", false},
      {"", false},
  };
  for (const FlagCase& c : cases) {
    TaskDir dir;
    dir.Write("d.txt", {"*picture3*name*a.bmp#", c.line});
    EXPECT_EQ(screen::FlagSet(dir.File("d.txt"), "*picture3visible*no# "), c.set) << c.line;
  }
  TaskDir dir;
  dir.Write("d.txt", {"*FrameTransparent*YES#"});
  EXPECT_TRUE(screen::FlagSet(dir.File("d.txt"), "*frametransparent*yes#"));
  // Counted exactly, another case is not seen.
  EXPECT_FALSE(screen::FlagSet(dir.File("d.txt"), "*frametransparent*yes#", KeyCase::Exact));
  EXPECT_TRUE(screen::FlagSet(dir.File("d.txt"), "*FrameTransparent*YES#", KeyCase::Exact));
  EXPECT_FALSE(screen::FlagSet(dir.File("none.txt"), "*frametransparent*yes#"));
}

TEST(Presence, AnyLineIgnoringCase) {
  TaskDir dir;
  dir.Write("d.txt", {"*list2*string3*x#", "abc *TEXT1*STRING1*hello#"});
  EXPECT_TRUE(screen::Present(dir.File("d.txt"), "*text1*string1*"));
  EXPECT_FALSE(screen::Present(dir.File("d.txt"), "*list2*string1*"));
  EXPECT_FALSE(screen::Present(dir.File("none.txt"), "*text1*string1*"));
}

struct DivisionCase {
  const char* value;  // after the key
  int total;
  int expected;
  bool centre;
};

TEST(ReadInDivision, Forms) {
  const DivisionCase cases[] = {
      {" 4 # 3 #", 1000, 750, false},  // blanks removed first
      {"2#1#", 1001, 500, false},      // 500.5 to the even 500
      {"2#1#", 1003, 502, false},      // 501.5 to the even 502
      {"2#3#", 5, 8, false},           // 7.5 to 8
      {"3#1#", 1000, 333, false},
      {"3#2#", 1000, 667, false},
      {"#center#", 1000, 0, true},
      {"4#center#", 1000, 0, true},  // the text after the first "#" begins with "center#"
      {"#Center#", 1000, 0, false},  // the test is exact
      {"center#", 1000, 0, false},   // no first "#": nothing left after it
      {"4", 1000, 1000, false},      // no "#": D = 4 and M = 4
      {"4#", 1000, 0, false},        // M empty
      {"0#5#", 1000, 0, false},      // D = 0
      {"$A#x2#", 1000, 200, false},  // hexadecimal forms
      {"-4#1#", 1000, -250, false},
      {"4#1#center#", 1000, 250, false},
      {"99999999999#1#", 1000, 0, false},  // out of range: 0
  };
  for (const DivisionCase& c : cases) {
    TaskDir dir;
    // Later items of the line follow, except where the value must end the line.
    std::string line = std::string("*picture3*leftindivision*") + c.value;
    if (line.back() == '#') line += " *picture3*topinpixels*7#";
    dir.Write("d.txt", {line});
    screen::MeasureReader reader(KeyCase::Exact);
    EXPECT_EQ(reader.ReadInDivision(dir.File("d.txt"), "*picture3*leftindivision*", c.total), c.expected)
        << c.value;
    EXPECT_EQ(reader.Centre(), c.centre) << c.value;
  }
}

TEST(ReadInDivision, EveryCallSetsOrClearsItsCentreFlag) {
  TaskDir dir;
  dir.Write("d.txt", {"*a*leftindivision*#center#", "*b*leftindivision*2#1#"});
  screen::MeasureReader reader(KeyCase::Exact), other(KeyCase::Exact);
  reader.ReadInDivision(dir.File("d.txt"), "*a*leftindivision*", 100);
  EXPECT_TRUE(reader.Centre());
  EXPECT_FALSE(other.Centre());  // each unit has its own
  reader.ReadInPixels(dir.File("d.txt"), "*a*leftindivision*");
  EXPECT_TRUE(reader.Centre());  // pixels leave it alone
  reader.ReadInDivision(dir.File("d.txt"), "*b*leftindivision*", 100);
  EXPECT_FALSE(reader.Centre());
  reader.ReadInDivision(dir.File("d.txt"), "*a*leftindivision*", 100);
  reader.ReadInDivision(dir.File("none.txt"), "*a*leftindivision*", 100);
  EXPECT_FALSE(reader.Centre());
}

TEST(ReadInDivision, KeyCaseOfTheReader) {
  TaskDir dir;
  dir.Write("d.txt", {"*Picture3*WidthInDivision*2#1#"});
  screen::MeasureReader exact(KeyCase::Exact), nocase(KeyCase::IgnoreCase);
  EXPECT_EQ(exact.ReadInDivision(dir.File("d.txt"), "*picture3*widthindivision*", 100), 0);
  // Found, but cut after the key as written: the rest is unreadable, 0.
  EXPECT_EQ(nocase.ReadInDivision(dir.File("d.txt"), "*picture3*widthindivision*", 100), 0);
  dir.Write("d.txt", {">>>*picture3*widthindivision*2#1#"});
  EXPECT_EQ(nocase.ReadInDivision(dir.File("d.txt"), "*picture3*widthindivision*", 100), 50);
}

TEST(ReadInPixels, IntegerForms) {
  const std::pair<const char*, int> cases[] = {
      {"-20#", -20}, {"$10#", 16}, {"0x1F#", 31}, {"X10#", 16}, {" 1 2 #", 12}, {"+5#", 5},  {"12px#", 0},
      {"#", 0},      {"", 0},      {"2147483647#", screen::kMeasureLimit}, {"2147483648#", 0},        {"7", 7},
  };
  for (const auto& [value, expected] : cases) {
    TaskDir dir;
    dir.Write("d.txt", {std::string("*corner*heightinpixels*") + value});
    screen::MeasureReader reader(KeyCase::Exact);
    EXPECT_EQ(reader.ReadInPixels(dir.File("d.txt"), "*corner*heightinpixels*"), expected) << value;
  }
  screen::MeasureReader reader(KeyCase::Exact);
  EXPECT_EQ(reader.ReadInPixels("/nonexistent/d.txt", "*corner*heightinpixels*"), 0);
}

TEST(Rounding, HalvesToEven) {
  const std::pair<long double, int> cases[] = {
      {0.5L, 0},  {1.5L, 2},   {2.5L, 2},    {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
      {2.4L, 2},  {2.6L, 3},   {-2.6L, -3},  {7.0L, 7},  {1000.0L / 3 * 2, 667},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(screen::RoundHalfEven(x), expected) << static_cast<double>(x);
}

struct PlaceCase {
  std::vector<std::string> lines;
  screen::Placement expected;
};

TEST(PlacePicture, SizeAndPositionRule) {
  const std::string p = "*picture3";
  const PlaceCase cases[] = {
      {{}, {200, 100, 0, 0}},
      {{p + "*heightinpixels*50#"}, {100, 50, 0, 0}},
      {{p + "*widthinpixels*50#"}, {50, 25, 0, 0}},
      {{p + "*widthinpixels*50#", p + "*heightinpixels*70#"}, {50, 70, 0, 0}},
      // Division first; pixels only when it gave 0.
      {{p + "*widthindivision*10#3#", p + "*widthinpixels*50#"}, {300, 150, 0, 0}},
      {{p + "*widthindivision*10#0#", p + "*widthinpixels*50#"}, {50, 25, 0, 0}},
      // Centred: (CW - w) div 2; a centred 0 falls back to the pixel key.
      {{p + "*leftindivision*#center#", p + "*topindivision*#center#"}, {200, 100, 400, 300}},
      {{p + "*widthinpixels*999#", p + "*leftindivision*#center#", p + "*leftinpixels*17#"}, {999, 500, 17, 0}},
      // (1000 - 1003) div 2 truncates toward zero.
      {{p + "*widthinpixels*1003#", p + "*leftindivision*#center#", p + "*leftinpixels*17#"}, {1003, 502, -1, 0}},
      {{p + "*leftindivision*2#1#", p + "*topinpixels*33#"}, {200, 100, 500, 33}},
      {{p + "*leftindivision*2#0#", p + "*leftinpixels*9#"}, {200, 100, 9, 0}},
  };
  for (const PlaceCase& c : cases) {
    TaskDir dir;
    dir.Write("d.txt", c.lines);
    screen::MeasureReader reader(KeyCase::Exact);
    const screen::Placement got = screen::PlacePicture(reader, dir.File("d.txt"), p, 200, 100, 1000, 700);
    const std::string what = c.lines.empty() ? "(none)" : c.lines.front();
    EXPECT_EQ(got.width, c.expected.width) << what;
    EXPECT_EQ(got.height, c.expected.height) << what;
    EXPECT_EQ(got.left, c.expected.left) << what;
    EXPECT_EQ(got.top, c.expected.top) << what;
  }
}

}  // namespace
