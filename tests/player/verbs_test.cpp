// Every verb on every kind of object it reaches, on objects never built, and
// what "pause", "victory" and "lost" do to the running click.
#include <QTimer>

#include <string>
#include <vector>

#include "platform/bass.h"
#include "player/vostrel_serv_serv.h"
#include "player_fixture.h"

namespace {

using playertest::PlayerTest;

const std::vector<std::string> kButtons = {
    "*button1*name*b.bmp#*button1*leftinpixels*300#*button1*topinpixels*100#",
    "*button2*name*b.bmp#*button2*leftinpixels*400#*button2*topinpixels*100#",
    "*button3*name*b.bmp#*button3*leftinpixels*500#*button3*topinpixels*100#",
};

class Verbs : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Picture("p1.bmp", 20, 20);
    Picture("p2.bmp", 20, 20);
    Picture("b.bmp", 60, 40);
    Write("allbackpictures.txt",
          {"*picture1*name*p1.bmp#*picture1*leftinpixels*20#*picture1*topinpixels*20#",
           "*picture2*name*p2.bmp#*picture2*leftinpixels*50#*picture2*topinpixels*20#*picture2visible*no# ",
           "*shape1*form*circle#*shape1*widthinpixels*20#*shape1*heightinpixels*20#*shape1*leftinpixels*80#"
           "*shape1*topinpixels*20#",
           "*videoscreen*widthinpixels*160#*videoscreen*heightinpixels*120#*videoscreen*leftinpixels*600#"
           "*videoscreen*topinpixels*300#"});
    Write("allbacktexts.txt", {"*text1*string1*One# *text1*leftinpixels*20#*text1*topinpixels*150#",
                               "*text1*string2*Two#",
                               "*list1*string1*Item#*list1*leftinpixels*200#*list1*topinpixels*300#"
                               "*list1*widthinpixels*80#*list1*heightinpixels*60#"});
    Write("alltextwindows.txt", {"*textwindow1*leftinpixels*20#*textwindow1*topinpixels*400#",
                                 "*textwindow1*rightanswer*cat#"});
    Write("allbuttons.txt", kButtons);
    Start();
    ASSERT_NE(Button(2), nullptr);
    ASSERT_NE(Find("TLine1"), nullptr);
    ASSERT_NE(Find("LIST0"), nullptr);
    ASSERT_NE(Find("TW0"), nullptr);
    ASSERT_NE(Find("SHAP0"), nullptr);
  }

  // Gives button 2 these lines and clicks it.
  void Run(const std::vector<std::string>& lines) {
    std::vector<std::string> all = kButtons;
    all.insert(all.end(), lines.begin(), lines.end());
    Write("allbuttons.txt", all);
    Click(Button(2));
  }
  void RunFirst(const std::string& word, const std::string& action) {
    Run({"*button2*click*" + word + "#" + action + "^"});
  }
  int Stack(const std::string& name) const {
    const vcl::TControl* c = Find(name);
    for (int i = 0; i < form1->ControlCount(); ++i)
      if (form1->Controls(i) == c) return i;
    return -1;
  }
};

TEST_F(Verbs, VisibleAndInvisibleOnEveryKind) {
  struct Case {
    const char* word;
    std::vector<const char*> controls;
  } cases[] = {{"picture1", {"RIS0"}},  {"shape1", {"SHAP0"}},  {"text1", {"TLine0", "TLine1"}},
               {"list1", {"LIST0"}},    {"textwindow1", {"TW0"}}, {"button1", {"Nazhimalka1"}}};
  for (const Case& c : cases) {
    RunFirst(c.word, "invisible");
    for (const char* name : c.controls) EXPECT_FALSE(Find(name)->Visible()) << c.word << " " << name;
    RunFirst(c.word, "VISIBLE");
    for (const char* name : c.controls) EXPECT_TRUE(Find(name)->Visible()) << c.word << " " << name;
  }
  EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(Verbs, BringToFront) {
  EXPECT_LT(Stack("RIS0"), Stack("Nazhimalka3"));
  RunFirst("picture1", "bringtofront");
  EXPECT_GT(Stack("RIS0"), Stack("Nazhimalka3"));
  RunFirst("text1", "BringToFront");
  EXPECT_GT(Stack("TLine0"), Stack("RIS0"));
  EXPECT_GT(Stack("TLine1"), Stack("TLine0"));  // the last line ends on top
  RunFirst("list1", "bringtofront");
  EXPECT_GT(Stack("LIST0"), Stack("TW0"));
  RunFirst("shape1", "bringtofront");
  EXPECT_GT(Stack("SHAP0"), Stack("TLine1"));
}

TEST_F(Verbs, ObjectsNeverBuiltOrMisspeltAreSkippedAndCountAsDone) {
  const char* words[] = {"picture9", "shape5",  "text7",   "list4",      "textwindow50",
                         "button30", "Picture1", "TEXT1", "picture", "something1"};
  for (const char* word : words) {
    Find("RIS1")->Hide();
    Run({"*button2*click*" + std::string(word) + "#invisible^picture2&visible+"});
    EXPECT_TRUE(Find("RIS1")->Visible()) << word;  // the success branch ran
    EXPECT_TRUE(Find("RIS0")->Visible()) << word;
    EXPECT_TRUE(Find("TLine0")->Visible()) << word;
  }
  // The failure branch of a check of something never built does not run either.
  Find("RIS1")->Hide();
  Run({"*button2*click*textwindow9#checktext^+picture2=visible~"});
  EXPECT_FALSE(Find("RIS1")->Visible());
}

TEST_F(Verbs, TextColour) {
  auto* edit = Find<vcl::TEdit>("TW0");
  const vcl::TColor before = edit->Font().Color();
  RunFirst("textwindow1", "textcolor clRed");
  EXPECT_EQ(edit->Font().Color(), before);  // empty: unchanged
  edit->SetText("  ");
  RunFirst("textwindow1", "textcolor clRed");
  EXPECT_EQ(edit->Font().Color(), before);
  edit->SetText("word");
  RunFirst("textwindow1", "textcolor clRed");
  EXPECT_EQ(edit->Font().Color(), vcl::clRed);

  RunFirst("list1", "TextColor clBlue");
  EXPECT_EQ(Find("LIST0")->Font().Color(), vcl::clBlue);
  RunFirst("text1", "textcolor $00FF00");
  EXPECT_EQ(Find("TLine0")->Font().Color(), 0x00FF00);
  EXPECT_EQ(Find("TLine1")->Font().Color(), 0x00FF00);
  RunFirst("text1", "textcolor clYellow $000080");  // "$" wins
  EXPECT_EQ(Find("TLine1")->Font().Color(), 0x000080);

  // Kinds without a text colour are left alone, and the colour is not even
  // read, so a colour that cannot be converted does no harm there.
  const vcl::TColor picture = Find("RIS0")->Font().Color();
  for (const char* word : {"picture1", "button1", "shape1", "video", ""}) {
    RunFirst(word, "textcolor red");
    EXPECT_EQ(Find("RIS0")->Font().Color(), picture);
  }
  EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(Verbs, BackColour) {
  RunFirst("textwindow1", "backcolor clLime");  // also while empty
  EXPECT_EQ(Find("TW0")->Color(), vcl::clLime);
  RunFirst("list1", "backcolor clAqua");
  EXPECT_EQ(Find("LIST0")->Color(), vcl::clAqua);
  RunFirst("text1", "backcolor $FF0000");
  EXPECT_EQ(Find("TLine0")->Color(), 0xFF0000);
  EXPECT_EQ(Find("TLine1")->Color(), 0xFF0000);
  const vcl::TColor shape = Find("SHAP0")->Color();
  RunFirst("shape1", "backcolor clRed");
  EXPECT_EQ(Find("SHAP0")->Color(), shape);
}

TEST_F(Verbs, UnconvertibleColourAbandonsTheClick) {
  Run({"*button2*click*list1#textcolor red^", "*button2*click*picture2#visible^"});
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_FALSE(Find("RIS1")->Visible());
}

TEST_F(Verbs, CheckTextNeedsATextWindow) {
  Find<vcl::TEdit>("TW0")->SetText("cat");
  struct Case {
    const char* word;
    bool succeeds;
  } cases[] = {{"textwindow1", true}, {"picture1", false}, {"list1", false}, {"text1", false}, {"", false},
               {"video", false}};
  for (const Case& c : cases) {
    Find("RIS1")->Hide();
    Find("SHAP0")->Hide();
    Run({"*button2*click*" + std::string(c.word) + "#checktext^picture2&visible+shape1=visible~"});
    EXPECT_EQ(Find("RIS1")->Visible(), c.succeeds) << c.word;
    EXPECT_EQ(Find("SHAP0")->Visible(), !c.succeeds) << c.word;
  }
}

TEST_F(Verbs, OneSoundAtATime) {
  CopyMedia("tone.wav", "s1.wav");
  CopyMedia("tone.ogg", "s2.ogg");
  RunFirst("", "playsound s1.wav");
  const vcl::HSTREAM first = form1->SoundStream;
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(first));

  // A missing sound plays nothing, says nothing and keeps the one playing.
  RunFirst("", "playsound gone.wav");
  EXPECT_EQ(form1->SoundStream, first);
  EXPECT_TRUE(ErrorTexts().empty());

  Run({"*button2*click*#playsound s2.ogg^", "*button2*clickALLGOOD*#PlaySound s1.wav^"});
  const vcl::HSTREAM last = form1->SoundStream;
  EXPECT_NE(last, first);
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(first));
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(last - 1));  // the one cut off by the all-good line
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(last));
}

TEST_F(Verbs, VideoWindowVerbs) {
  vcl::TVideoWindow& video = form1->VideoWindow1();
  EXPECT_FALSE(video.Visible());
  // Nothing was named yet: the video cannot be rendered.
  RunFirst("video", "visible");
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_FALSE(video.Visible());

  RunFirst("", "playvideo gone.avi");
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Can't find file  " + form1->TaskFolder + "gone.avi"});
  EXPECT_EQ(form1->VideoFileName, form1->TaskFolder + "gone.avi");
  EXPECT_FALSE(video.Visible());

  CopyMedia("clip_mpeg1.mpg", "clip.mpg");
  RunFirst("", "playvideo clip.mpg");
  EXPECT_EQ(form1->VideoFileName, form1->TaskFolder + "clip.mpg");
  EXPECT_TRUE(video.Visible());
  EXPECT_TRUE(form1->FilterGraph1().Playing());
  EXPECT_EQ(video.Width(), 160);  // the sizes given are kept
  EXPECT_EQ(video.Left(), 600);

  RunFirst("VIDEO", "invisible");
  EXPECT_FALSE(video.Visible());
  EXPECT_FALSE(form1->FilterGraph1().Playing());
  EXPECT_FALSE(form1->FilterGraph1().Active());

  RunFirst("videoscreen", "visible");
  EXPECT_TRUE(video.Visible());
  EXPECT_TRUE(form1->FilterGraph1().Playing());

  // The video window takes no colour.
  RunFirst("video", "backcolor clRed");
  EXPECT_EQ(MessageBoxes().size(), 1u);
}

TEST_F(Verbs, VictoryReplacesTheScreenAndTheClickGoesOn) {
  Picture("v1.bmp", 30, 30);
  Write("victorypictures.txt", {"*picture1*name*v1.bmp#*picture1*leftinpixels*20#*picture1*topinpixels*20#",
                                "*button2*name*b.bmp#*button2*leftinpixels*100#*button2*topinpixels*100#",
                                "*button2*click*picture1#invisible^"});
  Write("lostpictures.txt", {"*button2*name*b.bmp#*button2*leftinpixels*100#*button2*topinpixels*100#",
                             "*button2*click*#victory^"});
  Run({"*button2*click*#VICTORY^picture1&invisible+", "*button2*click*shape1#invisible^",
       "*button2*clickALLGOOD*picture2#visible^"});
  EXPECT_TRUE(form1->Victory);
  EXPECT_EQ(scratch.Read("mark for Quiz.txt"), "5\r\n");
  EXPECT_EQ(Find("RIS0"), nullptr);
  EXPECT_EQ(Find("SHAP0"), nullptr);
  ASSERT_NE(Find("uraRIS0"), nullptr);
  EXPECT_FALSE(Find("uraRIS0")->Visible());  // the success branch acted on the new screen
  ASSERT_NE(Button(2), nullptr);             // the clicked button is kept, hidden
  EXPECT_FALSE(Button(2)->Visible());
  EXPECT_EQ(player::ClickedControl.get(), Button(2));
  EXPECT_TRUE(MessageBoxes().empty());

  // The Ura button runs the lines of the victory screen's file.
  auto* ura = Find("URANazhimalka2");
  ASSERT_NE(ura, nullptr);
  Click(ura);
  EXPECT_FALSE(Find("uraRIS0")->Visible());
  Find("uraRIS0")->Show();
  Click(ura);
  EXPECT_FALSE(Find("uraRIS0")->Visible());

  // The kept main-screen button still runs its own lines: a loss now.
  Button(2)->Show();
  Run({"*button2*click*#lost^"});
  EXPECT_FALSE(form1->Victory);
  EXPECT_EQ(scratch.Read("mark for Quiz.txt"), "2\r\n");
  EXPECT_EQ(Find("uraRIS0"), nullptr);
  // After a loss the Ura button reads the loss screen's lines: a victory.
  ura = Find("URANazhimalka2");
  ASSERT_NE(ura, nullptr);
  Click(ura);
  EXPECT_TRUE(form1->Victory);
  EXPECT_EQ(scratch.Read("mark for Quiz.txt"), "5\r\n");
}

TEST_F(Verbs, PauseLetsAWaitingClickRunInside) {
  // Button 3's click shows an error window (so its place in the order shows),
  // then wins; button 2 pauses, then shows its own error window.
  std::vector<std::string> lines = kButtons;
  lines.insert(lines.end(), {"*button2*click*#pause 0^", "*button2*click*#playvideo outer.avi^",
                             "*button2*click*button2#visible^", "*button3*click*#playvideo inner.avi^",
                             "*button3*click*#victory^"});
  Write("allbuttons.txt", lines);
  vcl::TRef<vcl::TControl> outer = Button(2);
  const QPoint inner = Middle(Button(3));
  bool outerRunningMeanwhile = false;
  onErrorWindow = [&](const vcl::ModalRecord& r) {
    if (r.text.find("inner.avi") != std::string::npos) outerRunningMeanwhile = outer && form1->ClickRunning(*outer);
  };
  QTimer::singleShot(0, [&] { QTest::mouseClick(window, Qt::LeftButton, {}, inner); });
  Click(Button(2));
  EXPECT_TRUE(outerRunningMeanwhile);
  EXPECT_FALSE(form1->ClickRunning(*outer));

  const std::string folder = form1->TaskFolder;
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"Can't find file  " + folder + "inner.avi",
                                                    "Can't find file  " + folder + "outer.avi"}));
  // The victory inside freed the screen but kept both running buttons; the
  // outer click went on and made its button visible again.
  EXPECT_EQ(scratch.Read("mark for Quiz.txt"), "5\r\n");
  ASSERT_TRUE(outer);
  EXPECT_TRUE(outer->Visible());
  EXPECT_NE(Button(3), nullptr);
  EXPECT_EQ(player::ClickedControl.get(), Button(3));  // the inner click started last
  EXPECT_EQ(Find("RIS0"), nullptr);
  EXPECT_EQ(player::PauseTenths, 0);
}

TEST_F(Verbs, PauseCountAndArgument) {
  struct Case {
    const char* action;
    int tenths;
  } cases[] = {{"pause 3", 3}, {"PAUSE-5", -5}, {"pause", 0}, {"pause x", 0}, {"playsound pause.wav", 0}};
  for (const Case& c : cases) {
    player::PauseTenths = 99;
    RunFirst("", c.action);
    EXPECT_EQ(player::PauseTenths, c.tenths) << c.action;
  }
}

TEST(Pause, SleepIsComputedWithoutOverflow) {
  EXPECT_EQ(player::PauseMilliseconds(3), 300u);
  EXPECT_EQ(player::PauseMilliseconds(0), 0u);
  EXPECT_EQ(player::PauseMilliseconds(-5), 0u);
  // Beyond the 32-bit range of milliseconds: no wrap to a few weeks or less.
  EXPECT_EQ(player::PauseMilliseconds(99999999), 9999999900u);
  EXPECT_EQ(player::PauseMilliseconds(2147483647), 214748364700u);
}

}  // namespace
