// The host base form that both programs' main windows derive from: its
// members, the measure readers each host owns, the screen freeing, button
// pictures in the program's key case, the task-folder rule, the designer's
// handler table and the named choice of the designer's Ura screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/host_form.h"
#include "screen/vostrel_serv_URA.h"
#include "screen/vostrel_serv_backpic.h"
#include "support/test_host.h"

namespace {

using screen::Flavour;
using testsupport::TestHost;
using K = screen::ObjectKind;

const char* FlavourName(Flavour f) { return f == Flavour::Designer ? "designer" : "player"; }

TEST(HostForm, MembersTheBuildersUse) {
  for (Flavour f : {Flavour::Designer, Flavour::Player}) {
    TestHost host(f);
    const std::string what = FlavourName(f);
    vcl::TImage& image = host.ImageServant();
    EXPECT_EQ(image.Name(), "ImageServant") << what;
    EXPECT_FALSE(image.Visible()) << what;
    EXPECT_TRUE(image.AutoSize()) << what;
    EXPECT_TRUE(image.Transparent()) << what;
    vcl::TLabel& label = host.LabelServant();
    EXPECT_EQ(label.Name(), "LabelServant") << what;
    EXPECT_FALSE(label.Visible()) << what;
    EXPECT_EQ(label.Font().Name(), "Arial") << what;
    EXPECT_EQ(label.Font().Height(), -23) << what;
    vcl::TVideoWindow& video = host.VideoWindow1();
    EXPECT_EQ(video.Name(), "VideoWindow1") << what;
    EXPECT_FALSE(video.Visible()) << what;
    // The colour is the program's: the designer's is $00B7B700.
    EXPECT_EQ(video.Color(), f == Flavour::Designer ? 12039936 : vcl::clBlack) << what;
    EXPECT_EQ(video.FilterGraph(), &host.FilterGraph1()) << what;
    EXPECT_EQ(host.FilterGraph1().Name(), "FilterGraph1") << what;
    EXPECT_EQ(&host.Form1(), static_cast<vcl::TForm*>(&host)) << what;
    EXPECT_EQ(host.SoundStream, 0u) << what;
  }
}

// A key written in capitals comes first: the designer's readers find that
// line and, cutting after the key as written, read nothing; the player's find
// the exact line. Each host keeps its own readers, so a build on the other
// host, in the other flavour, changes nothing of what this one reads.
TEST(HostForm, MeasureReadersBelongToTheirHost) {
  TestHost designer(Flavour::Designer, 1000, 700), player(Flavour::Player, 1000, 700);
  const std::vector<std::string> lines = {"*PICTURE1*WIDTHINPIXELS*40#", "*picture1*widthinpixels*25#",
                                          "*picture1*name*p.bmp#"};
  designer.Task().Write("allbackpictures.txt", lines);
  player.Task().Write("allbackpictures.txt", lines);
  player.Task().Picture("p.bmp", 30, 10);
  const std::string designerFile = designer.Task().File("allbackpictures.txt");
  const std::string playerFile = player.Task().File("allbackpictures.txt");
  const std::string key = "*picture1*widthinpixels*";

  EXPECT_EQ(screen::BackpicMeasures(designer).ReadInPixels(designerFile, key), 0);
  screen::BuildMainScreen(player);
  ASSERT_EQ(player.Tables().Pictures.size(), 1u);
  EXPECT_EQ(player.Tables().Pictures[0]->Width(), 25);
  EXPECT_EQ(screen::BackpicMeasures(designer).ReadInPixels(designerFile, key), 0);
  EXPECT_EQ(screen::UraMeasures(designer).ReadInPixels(designerFile, key), 0);
  EXPECT_EQ(screen::BackpicMeasures(player).ReadInPixels(playerFile, key), 25);
  EXPECT_EQ(screen::UraMeasures(player).ReadInPixels(playerFile, key), 25);
  // One unit's centre flag is its own.
  designer.Task().Write("c.txt", {"*a*2#center#"});
  screen::BackpicMeasures(designer).ReadInDivision(designer.Task().File("c.txt"), "*a*", 100);
  EXPECT_TRUE(screen::BackpicMeasures(designer).Centre());
  EXPECT_FALSE(screen::UraMeasures(designer).Centre());
  EXPECT_FALSE(screen::BackpicMeasures(player).Centre());
}

TEST(HostForm, FreeScreenKeepsTheMembersAndWhatItIsAskedToKeep) {
  TestHost host(Flavour::Designer, 1000, 700);
  host.Task().Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture2*name*p.bmp#", "*picture3*name*p.bmp#"});
  host.Task().Picture("p.bmp", 30, 10);
  screen::BuildMainScreen(host);
  ASSERT_EQ(host.Tables().Pictures.size(), 3u);
  vcl::TControl* second = host.Tables().Pictures[1].get();
  const auto kept = host.screen::HostForm::FreeScreen([&](const vcl::TControl& c) { return &c == second; });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].get(), second);
  EXPECT_TRUE(second->Visible());  // kept as it was
  std::vector<std::string> names;
  for (int i = 0; i < host.ComponentCount(); ++i) names.push_back(host.Components(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"ImageServant", "LabelServant", "FilterGraph1", "VideoWindow1",
                                              "picture2"}));
  EXPECT_FALSE(host.Tables().Pictures[0]);
  EXPECT_FALSE(host.Tables().Pictures[2]);
}

// Pressed and normal pictures come from the button's description file, the
// key found in the program's case.
TEST(HostForm, ButtonPicturesInTheProgramsKeyCase) {
  for (Flavour f : {Flavour::Designer, Flavour::Player}) {
    TestHost host(f, 1000, 700);
    const std::string what = FlavourName(f);
    host.Task().Picture("up.bmp", 30, 10);
    host.Task().Picture("down.bmp", 31, 11);
    host.Task().Write("allbuttons.txt", {"*BUTTON1*PRESSEDNAME*down.bmp#", "*button1*name*up.bmp#",
                                         "*button1*pressedname*down.bmp#"});
    auto* button = new vcl::TImage(&host);
    button->SetParent(&host);
    button->SetName("Nazhimalka1");
    // The designer finds the capital line first and reads nothing after the
    // key as written; the player finds the exact line.
    host.ShowPressedPicture(button);
    EXPECT_EQ(button->Picture().Width(), f == Flavour::Designer ? 0 : 31) << what;
    host.ShowNormalPicture(button);
    EXPECT_EQ(button->Picture().Width(), 30) << what;
    // A value naming no file leaves the picture.
    host.Task().Write("allbuttons.txt", {"*button1*pressedname*gone.bmp#"});
    host.ShowPressedPicture(button);
    EXPECT_EQ(button->Picture().Width(), 30) << what;
  }
  EXPECT_EQ(screen::HostForm::ButtonNumber("URAURANazhimalka12"), "12");
  EXPECT_EQ(screen::HostForm::ButtonNumber("Nazhimalka3"), "3");
}

TEST(TaskFolderRule, BothPrograms) {
  EXPECT_EQ(screen::TaskFolderFor("/home/u/work/", "Pelmora.exe"), "/home/u/work/data_Pelmora/");
  EXPECT_EQ(screen::TaskFolderFor("/home/u/work/", screen::PlayerFileName("/opt/Quiz")), "/home/u/work/data_Quiz/");
}

TEST(DesignerHandlers, PerKind) {
  struct Case {
    K kind;
    bool firstLine;
    screen::DesignerHandlerSet expected;  // drag over, drop, end of drag, mouse down, click
  };
  const screen::DesignerHandlerSet none{}, drop{true, true, false, false, false}, all{true, true, true, true, true},
      shape{true, true, true, true, false}, click{false, false, false, false, true};
  const Case cases[] = {
      {K::FonTile, false, drop},     {K::BigFon, false, drop},        {K::Corner, false, drop},
      {K::UraFonTile, false, drop},  {K::UraBigFon, false, drop},     {K::UraCorner, false, drop},
      {K::FrameVert, false, drop},   {K::UraFrameHoriz, false, drop}, {K::FrameHoriz, false, none},
      {K::UraFrameVert, false, none}, {K::Picture, false, all},       {K::List, false, all},
      {K::TextWindow, false, all},   {K::Button, false, all},         {K::UraPicture, false, all},
      {K::UraButton, false, all},    {K::Shape, false, shape},        {K::TextLine, true, all},
      {K::UraTextLine, true, all},   {K::TextLine, false, click},     {K::UraTextLine, false, click},
  };
  for (const Case& c : cases) {
    const screen::DesignerHandlerSet h = screen::DesignerHandlers(c.kind, c.firstLine);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(h.dragOver, c.expected.dragOver) << kind << " " << c.firstLine;
    EXPECT_EQ(h.dragDrop, c.expected.dragDrop) << kind << " " << c.firstLine;
    EXPECT_EQ(h.endDrag, c.expected.endDrag) << kind << " " << c.firstLine;
    EXPECT_EQ(h.mouseDown, c.expected.mouseDown) << kind << " " << c.firstLine;
    EXPECT_EQ(h.click, c.expected.click) << kind << " " << c.firstLine;
  }
}

TEST(PlayerHandlers, OnlyButtonsReactAndPressOnlyWithAPressedPicture) {
  struct Case {
    K kind;
    bool pressed;
    screen::PlayerHandlerSet expected;  // click, mouse down, mouse up
  };
  const screen::PlayerHandlerSet none{}, click{true, false, false}, press{true, true, true};
  const Case cases[] = {
      {K::Button, false, click},   {K::Button, true, press},       {K::UraButton, false, click},
      {K::UraButton, true, press}, {K::Picture, true, none},       {K::TextLine, true, none},
      {K::List, false, none},      {K::TextWindow, false, none},   {K::Shape, false, none},
      {K::FonTile, false, none},   {K::UraPicture, true, none},    {K::UraTextLine, false, none},
  };
  for (const Case& c : cases) {
    const screen::PlayerHandlerSet h = screen::PlayerHandlers(c.kind, c.pressed);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(h.click, c.expected.click) << kind << " " << c.pressed;
    EXPECT_EQ(h.mouseDown, c.expected.mouseDown) << kind << " " << c.pressed;
    EXPECT_EQ(h.mouseUp, c.expected.mouseUp) << kind << " " << c.pressed;
  }
}

// The designer names its Ura screen; a flag, such as the player's victory
// flag, reaches neither entry.
template <class Choice>
constexpr bool UraEntryTakes = requires(screen::BuilderHost& host, Choice choice) {
  screen::ShowUraScreen(host, choice);
};
static_assert(UraEntryTakes<screen::UraChoice>);
static_assert(UraEntryTakes<vcl::TControl*>);
static_assert(!UraEntryTakes<bool>);

}  // namespace
