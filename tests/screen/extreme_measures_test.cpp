// Task files with the most extreme measures an integer can hold: every kind
// of object is built without overflow (the sanitizer build fails on any) and
// lands within the range a window system can show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/forms.h"
#include "screen/description.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "screen/vostrel_serv_edits.h"
#include "screen/vostrel_serv_knopki.h"
#include "screen/vostrel_serv_nadpisi.h"
#include "support/scratch_folder.h"
#include "support/shown_messages.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;

// Every size and place of every object, written with measure `v` in pixels
// and in division, the places also centred.
std::vector<std::string> BackLines(const std::string& v) {
  // A division value is a pair, divisor first and multiplier second, so "1#v#" multiplies the
  // whole extent by v while "v#1#" divides it by v. "center#" may follow in either place, with the
  // numbers before it left out or kept. The lines mix these forms over the kinds of object, so v
  // gets into the multiplication, the division and the centring of a place.
  return {
      "*framehoriz*heightinpixels*" + v + "#", "*framevert*widthinpixels*" + v + "#",
      "*corner*heightinpixels*" + v + "#",
      "*picture1*name*p.bmp#*picture1*widthinpixels*" + v + "#*picture1*heightinpixels*" + v +
          "#*picture1*leftindivision*#center#*picture1*topinpixels*" + v + "#",
      "*picture2*name*p.bmp#*picture2*widthindivision*1#" + v + "#*picture2*topindivision*1#" + v +
          "#center#*picture2*leftinpixels*" + v + "#",
      "*picture3*name*p.bmp#*picture3*heightinpixels*" + v + "#*picture3*leftinpixels*" + v + "#",
      "*picture4*name*p.bmp#*picture4*widthinpixels*" + v + "#*picture4*topindivision*" + v + "#1#center#",
      "*shape1*form*circle#*shape1*widthinpixels*" + v + "#*shape1*heightinpixels*" + v +
          "#*shape1*leftindivision*#center#*shape1*topindivision*#center#",
      "*shape2*form*rectangle#*shape2*widthindivision*1#" + v + "#*shape2*leftinpixels*" + v + "#",
      "*video*v.avi#*videoscreen*widthinpixels*" + v + "#*videoscreen*heightindivision*1#" + v +
          "#*videoscreen*topindivision*#center#*videoscreen*leftinpixels*" + v + "#",
      "*button1*name*b.bmp#*button1*widthinpixels*" + v + "#*button1*heightinpixels*" + v +
          "#*button1*leftindivision*#center#*button1*topinpixels*" + v + "#",
      "*button2*name*b.bmp#*button2*heightindivision*1#" + v + "#*button2*topindivision*#center#",
  };
}

// The font size is a pair as well: text1 carries v as the second number and list1 as the first, so
// both sides of the pair meet the extreme value.
std::vector<std::string> TextLines(const std::string& v) {
  return {
      "*text1*string1*hello world#*text1*string2*again#*text1*widthinpixels*" + v +
          "#*text1*leftindivision*#center#*text1*topinpixels*" + v + "#*text1*fontsize*1#" + v + "#",
      "*text2*string1*x#*text2*widthindivision*1#" + v + "#*text2*leftinpixels*" + v + "#",
      "*list1*string1*item#*list1*widthinpixels*" + v + "#*list1*heightinpixels*" + v +
          "#*list1*leftindivision*#center#*list1*topindivision*#center#*list1*fontsize*" + v + "#1#",
      "*list2*string1*item#*list2*heightindivision*1#" + v + "#*list2*leftinpixels*" + v + "#",
  };
}

// The two windows split the forms between them: the first has a pixel width, centred places and an
// extreme font size, the second a width in division and a pixel top.
std::vector<std::string> WindowLines(const std::string& v) {
  return {"*textwindow1*text*t#*textwindow1*widthinpixels*" + v +
              "#*textwindow1*leftindivision*#center#*textwindow1*topindivision*#center#*textwindow1*fontsize*1#" +
              v + "#",
          "*textwindow2*text*t#*textwindow2*widthindivision*1#" + v + "#*textwindow2*topinpixels*" + v + "#"};
}

// This is 16777216, far below the 2147483647 of a 32-bit int, so an edge plus a size that both
// keep to it can still be added without overflow.
constexpr long long kShowable = 1LL << 24;  // what a window system holds

// Walks the controls of the form and names the one at fault in the trace. An empty form passes
// without a single check, so callers first make sure that objects were built.
void ExpectShowable(vcl::TForm& form) {
  for (int i = 0; i < form.ControlCount(); ++i) {
    const vcl::TControl* c = form.Controls(i);
    SCOPED_TRACE(c->Name());
    // Right and bottom edges are summed in long long, because a position of 2147483647 plus a
    // width of 1 would overflow int inside the test itself. The same widening lets llabs take
    // -2147483648.
    for (long long m : {static_cast<long long>(c->Left()), static_cast<long long>(c->Top()),
                        static_cast<long long>(c->Left()) + c->Width(), static_cast<long long>(c->Top()) + c->Height()})
      EXPECT_LE(std::llabs(m), kShowable);
    EXPECT_LE(c->Font().Size(), 4096);
  }
}

// The parameter stays text because it is pasted into the description lines as written, including
// the "$" hexadecimal forms.
class ExtremeMeasures : public ::testing::TestWithParam<const char*> {};

// Must run before the builders, which read these files. The pictures have small ordinary sizes, so
// an extreme measure can come only from v. The same back lines go into three files, which gives
// the main screen, the buttons and the victory screen their objects from one list.
void WriteTask(const TestHost& host, const std::string& v) {
  host.Task().Picture("p.bmp", 20, 10);
  host.Task().Picture("b.bmp", 30, 15);
  host.Task().Picture("ramkahor.bmp", 40, 8);
  host.Task().Picture("ramkavert.bmp", 8, 40);
  host.Task().Picture("cornerupleft.bmp", 12, 12);
  host.Task().WriteRaw("v.avi", "not played by the test host");
  const std::vector<std::string> back = BackLines(v);
  host.Task().Write("allbackpictures.txt", back);
  host.Task().Write("allbuttons.txt", back);
  host.Task().Write("allbacktexts.txt", TextLines(v));
  host.Task().Write("alltextwindows.txt", WindowLines(v));
  host.Task().Write("victorypictures.txt", back);
  host.Task().Write("victorytexts.txt", TextLines(v));
}

// Checks the four numbers of each recorded video call one by one; unlike the control check, it
// does not add a position to a size.
void ExpectShowableVideo(const TestHost& host) {
  for (const auto& call : host.videoCalls)
    for (long long m : {call.left, call.top, call.width, call.height}) EXPECT_LE(std::llabs(m), kShowable);
}

// Builds the main screen in both flavours, then the victory screen, checking the bounds after each
// stage. The test has no expected positions: it asks only that building survives and the results
// stay within the bound.
TEST_P(ExtremeMeasures, EveryObjectIsBuiltWithinShowableBounds) {
  const std::string v = GetParam();
  ScratchFolder cwd;
  cwd.EnterAsCurrentDir();
  testsupport::ShownMessages shown;
  for (Flavour f : {Flavour::Designer, Flavour::Player}) {
    SCOPED_TRACE(f == Flavour::Designer ? "designer" : "player");
    TestHost host(f, 1000, 700);
    WriteTask(host, v);
    screen::BuildMainScreen(host);
    screen::BuildTextsAndLists(host);
    screen::BuildTextWindows(host);
    screen::BuildButtons(host);
    // Without these three checks a builder that refused the extreme lines and made nothing would
    // let the bounds checks pass on an almost empty form.
    EXPECT_FALSE(host.Tables().Pictures.empty());
    EXPECT_FALSE(host.Tables().Shapes.empty());
    EXPECT_FALSE(host.Tables().Buttons.empty());
    ExpectShowable(host.Form1());
    ExpectShowableVideo(host);
    if (f == Flavour::Player) {
      // The player reuses the host that already shows the main screen and chooses the victory
      // screen by this flag, so it has to be set before the call.
      host.Victory = true;
      screen::ShowUraScreen(host, nullptr);
      EXPECT_FALSE(host.Tables().UraButtons.empty());
      ExpectShowable(host.Form1());
      ExpectShowableVideo(host);
    } else {
      // The designer shows a Ura screen on a design screen of its own.
      TestHost ura(f, 1000, 700);
      // The second host has its own task, so the files are written again for it.
      WriteTask(ura, v);
      screen::ShowUraScreen(ura, screen::UraChoice::Victory);
      EXPECT_FALSE(ura.Tables().UraButtons.empty());
      ExpectShowable(ura.Form1());
      ExpectShowableVideo(ura);
    }
  }
}

// -2147483648 has no positive int counterpart, so negating it overflows, while -2147483647 is the
// lowest value that can be negated. 1073741824 is 2 to the power 30, which overflows int when
// doubled. "$80000000" is one above the highest int if taken as unsigned.
INSTANTIATE_TEST_SUITE_P(Values, ExtremeMeasures,
                         ::testing::Values("-2147483648", "2147483647", "-2147483647", "1073741824", "$7FFFFFFF",
                                           "$80000000"));

// The measure readers themselves: whatever the file says, the result stays
// within what a window system holds.
TEST(ExtremeMeasures, ReadersClampTheirResults) {
  testsupport::TaskDir task;
  task.Write("m.txt", {"*a*inpixels*-2147483648#", "*b*indivision*1#2147483647#", "*c*indivision*-1#2147483647#",
                       "*d*inpixels*123#", "*e*indivision*4#1#"});
  screen::MeasureReader r(screen::KeyCase::Exact);
  const std::string f = task.File("m.txt");
  // The clamp works on both sides of zero and keeps the sign.
  EXPECT_EQ(r.ReadInPixels(f, "*a*inpixels*"), -screen::kMeasureLimit);
  // The product, 2147483647 times 2147483647, is about 4.6e18, so it has to be limited before it
  // is narrowed to int. With the divisor -1 in the next check the same size comes out negative.
  EXPECT_EQ(r.ReadInDivision(f, "*b*indivision*", 2147483647), screen::kMeasureLimit);
  EXPECT_EQ(r.ReadInDivision(f, "*c*indivision*", 2147483647), -screen::kMeasureLimit);
  EXPECT_EQ(r.ReadInPixels(f, "*d*inpixels*"), 123);
  // An ordinary value passes unclamped: 1000 divided by 4, times 1, is 250.
  EXPECT_EQ(r.ReadInDivision(f, "*e*indivision*", 1000), 250);
}

}  // namespace
