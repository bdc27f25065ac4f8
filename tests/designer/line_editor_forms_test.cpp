// The line editor, the examples window and the button action constructor as
// windows: what they show, what a click appends, what "WRITE" stores, and
// which activations keep the memo.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "designer/tarnwick_buttonacts.h"
#include "designer/tarnwick_buttoncondtructor.h"
#include "designer/tarnwick_enterringtext.h"
#include "designer/tarnwick_formular.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "screen/description.h"
#include "support/crlf.h"
#include "support/scratch_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The forms and task files hold Windows-1251 text while these sources are UTF-8, so every Cyrillic
// literal goes through here before it is stored or compared. Without it the bytes would differ
// even where the letters look the same.
std::string Cp(const char* utf8) { return vcl::Utf8ToCp1251(utf8); }

// The three designer windows share namespace-level state (LastActiveForm, LinesFile, the guard
// strings), which SetUp does not set itself. A test therefore reads those variables only after
// opening the window that sets them.
class EditorWindows : public ::testing::Test {
 public:
  void SetUp() override {
    vcl::ClearModalHistory();
    // A modal form would wait for a user, so it is closed at once. The form pointer is checked
    // because a record may come without one, and the history keeps the text for TearDown.
    vcl::SetModalResponder([](const vcl::ModalRecord& r) {
      if (r.form) r.form->Close();
    });
    // Files written under a relative name land in this second folder, which keeps them apart from
    // the task files the tests compare.
    work.EnterAsCurrentDir();
    // The owner frees the four forms made below, so the raw pointers in the fixture must not be
    // deleted and are dead once the owner is reset.
    owner = std::make_unique<vcl::TComponent>(nullptr);
    form4 = new designer::TForm4(owner.get());
    form5 = new designer::TForm5(owner.get());
    form6 = new designer::TForm6(owner.get());
    other = new vcl::TForm(owner.get());
    // The sources are callbacks, asked when the form needs the value. A test can thus change
    // screenCaption between two openings and the next one sees the change.
    form4->TaskFolderSource = [this] { return Folder(); };
    form4->ScreenCaptionSource = [this] { return screenCaption; };
    form5->TaskFolderSource = [this] { return Folder(); };
  }
  void TearDown() override {
    // The forms go first, while the folders and the caption their callbacks refer to still exist.
    // A dialog raised during destruction is also still recorded before the history is read.
    owner.reset();
    // No test here expects a dialog, so each recorded one becomes a failure that carries its text.
    for (const vcl::ModalRecord& r : vcl::ModalHistory()) ADD_FAILURE() << "shown: " << r.text;
    vcl::SetModalResponder(nullptr);
    vcl::ClearModalHistory();
  }
  // File names are appended to this directly, hence the closing slash.
  std::string Folder() const { return vcl::Utf8ToCp1251(task.Path()) + "/"; }
  void Write(const std::string& name, const Lines& lines) {
    task.Write(name, testsupport::CrLfLines(lines));
  }
  std::string Read(const std::string& name) const { return task.Read(name); }
  // The special button of the object's row, pressed on another window.
  void Open(const std::string& object) {
    // Showing another window first takes the activation away from the editor, so that the Show
    // below activates it again even if it was already open. The caption must be set in between,
    // because activation reads the object's name from Label1.
    other->Show();
    form4->Label1->SetCaption(object);
    form4->Show();
  }
  Lines Memo() const { return form4->Memo1->Lines().All(); }
  // Goes through the mouse handlers instead of calling OnClick, so a control without a handler can
  // be clicked too and simply does nothing.
  void Click(vcl::TControl* c) {
    c->HandleMouseDown(vcl::TMouseButton::mbLeft, 0, 1, 1);
    c->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 1, 1);
  }

  ScratchFolder task;
  ScratchFolder work;
  std::string screenCaption = designer::kEditingMain;
  std::unique_ptr<vcl::TComponent> owner;
  designer::TForm4* form4 = nullptr;
  designer::TForm5* form5 = nullptr;
  designer::TForm6* form6 = nullptr;
  vcl::TForm* other = nullptr;
};

TEST_F(EditorWindows, ATextWindowsAnswersAreEditedAndWritten) {
  // The blanks around "old" are deliberate: answers are trimmed on loading, so the memo shows
  // "old" and "WRITE" later stores it without them.
  Write("alltextwindows.txt", {"*textwindow1*text*#", "*textwindow1*rightanswer* old #", "*textwindow1*top*5#"});
  Open("textwindow1");
  EXPECT_EQ(designer::LastActiveForm, "Form4");
  EXPECT_EQ(designer::LinesFile, Folder() + "alltextwindows.txt");
  EXPECT_EQ(Memo(), (Lines{"old"}));
  // Examples and the constructor deal with button actions only, so a text window gets neither
  // button.
  EXPECT_FALSE(form4->ButtonExamples->Visible());
  EXPECT_FALSE(form4->ButtonButConstructor->Visible());
  EXPECT_EQ(form4->Top(), 20);
  EXPECT_EQ(form4->Label3->Caption(), Cp("   ЧТОБЫ ЗАПОМНИТЬ ВВЕДЕННЫЕ ОТВЕТЫ, НАЖМИТЕ КНОПКУ WRITE.    "));
  EXPECT_EQ(form4->Label2->Font().Size(), form4->ClientHeight() / 35);
  EXPECT_EQ(form4->Label4->Font().Size(), form4->Label2->Font().Size());
  EXPECT_EQ(form4->Label2->Width(), form4->ClientWidth() - 2 * form4->Label2->Left());
  EXPECT_EQ(form4->Label5->Font().Color(), vcl::clTeal);
  EXPECT_EQ(form4->Label3->Top(), form4->Label2->Top() + form4->Label2->Height());
  EXPECT_EQ(form4->Label4->Top(), form4->Label3->Top() + form4->Label3->Height());
  // The last label stands off by three half font sizes, halved in integers: a size of 21 gives 3 *
  // 10 = 30 pixels, not 31.
  EXPECT_EQ(form4->Label5->Top(),
            form4->Label4->Top() + form4->Label4->Height() + 3 * (form4->Label2->Font().Size() / 2));
  EXPECT_GT(form4->Memo1->Top(), form4->Label5->Top());

  form4->Memo1->Lines().Add(Cp("Конь"));
  // "WRITE" is called as its handler; it stores the memo and also hides the window.
  form4->Button1Click(form4->Button1);
  EXPECT_FALSE(form4->Visible());
  // Both answers stand where the first one stood, between the text and top lines, and each gets
  // the ">>>" mark. Lines that are not answers keep their bytes.
  EXPECT_EQ(Read("alltextwindows.txt"),
            "*textwindow1*text*#\r\n>>>*textwindow1*rightanswer*old#\r\n>>>*textwindow1*rightanswer*" + Cp("Конь") +
                "#\r\n*textwindow1*top*5#\r\n");
}

TEST_F(EditorWindows, TypedLinesSurviveALookAtAnotherWindowButNotAnotherObjectOrScreen) {
  // Three different values, "a", "b" and "v", show from the memo alone which object and which file
  // was loaded.
  Write("allbacktexts.txt", {"*text1*string1*a#", "*text2*string1*b#"});
  Write("victorytexts.txt", {"*text1*string1*v#"});
  Open("text1");
  form4->Memo1->Lines().Add("typed");
  other->Show();
  EXPECT_FALSE(form4->Active());
  // Label1 and the screen are unchanged here, so this activation must not reload: a reload would
  // give only "a" and lose "typed".
  form4->Show();
  EXPECT_TRUE(form4->Active());
  EXPECT_EQ(Memo(), (Lines{"a", "typed"}));

  // Another object starts afresh.
  Open("text2");
  EXPECT_EQ(Memo(), (Lines{"b"}));
  // And so does the same object on another edited screen.
  other->Show();
  screenCaption = designer::kEditingVictory;
  // The object is the same as before and only the screen differs. victorytexts.txt has no line for
  // text2, so the later check on text1 tells the files apart: "v" there, "a" in allbacktexts.txt.
  Open("text2");
  other->Show();
  Open("text1");
  EXPECT_EQ(Memo(), (Lines{"v"}));
  EXPECT_EQ(designer::LinesFile, Folder() + "victorytexts.txt");

  // Closing (or "WRITE") ends what was typed.
  form4->Memo1->Lines().Add("lost");
  // Closing without "WRITE" leaves the file as it was, so the next opening loads just "v".
  form4->Close();
  Open("text1");
  EXPECT_EQ(Memo(), (Lines{"v"}));
  form4->Memo1->Lines().Add("kept");
  // After "WRITE" the next opening reads the file again, which is why "kept" reappears: it now
  // comes from disk, not from the old memo.
  form4->Button1Click(form4->Button1);
  Open("text1");
  EXPECT_EQ(Memo(), (Lines{"v", "kept"}));
}

TEST_F(EditorWindows, ButtonLinesFromTheExamplesWindowAndTheConstructorAreKeptAndWritten) {
  // The click line is written with a capital B on purpose: it must be loaded for button1 all the
  // same, and be stored again with that capital.
  Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button1visible*yes#", "*Button1*click*#LOST^"});
  Write("buttonhints.txt", {"HEADING *button1*click*#x^", "*button2*click*#VICTORY^", "a comment"});
  Open("button1");
  EXPECT_TRUE(form4->ButtonExamples->Visible());
  EXPECT_TRUE(form4->ButtonButConstructor->Visible());
  // The hint line is added behind the loaded lines. It is an invitation to the author and is left
  // out when the memo is stored.
  EXPECT_EQ(Memo(), (Lines{"*Button1*click*#LOST^", designer::ButtonHintLine("button1")}));

  form4->ButtonExamplesClick(form4->ButtonExamples);
  EXPECT_TRUE(form5->Visible());
  EXPECT_FALSE(form4->ButtonExamples->Enabled());
  EXPECT_EQ(designer::LastActiveForm, "Form5");
  // Label 0 is the heading, so label 1 is the first line that can be taken. It names button2, yet
  // it is appended to button1's memo unchanged.
  Click(form5->HintLabels.at(1));
  form4->Show();
  EXPECT_EQ(designer::LastActiveForm, "Form4");

  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  EXPECT_TRUE(form6->Visible());
  EXPECT_FALSE(form4->ButtonButConstructor->Enabled());
  EXPECT_EQ(designer::LastActiveForm, "Form6");
  // Choice 4 needs an element as its argument and ends in "visible"; its neighbour, choice 5, ends
  // in "invisible".
  form6->ButtonActionVyborClick(form6->ChoiceButtons[4]);
  form6->Edit1->SetText("picture2");
  form6->ButtonEdit1Click(form6->ButtonEdit1);
  // Finishing appends the line to the editor's memo, closes the constructor and enables its button
  // again, all before the editor is shown.
  form6->ButtonResultClick(form6->ButtonResult);
  EXPECT_FALSE(form6->Visible());
  EXPECT_TRUE(form4->ButtonButConstructor->Enabled());
  form4->Show();
  // Additions follow the hint line in the order they were made, so both windows append and neither
  // replaces what is there.
  EXPECT_EQ(Memo(), (Lines{"*Button1*click*#LOST^", designer::ButtonHintLine("button1"), "*button2*click*#VICTORY^",
                           "*button1*click*picture2#visible^"}));

  form4->Button1Click(form4->Button1);
  EXPECT_FALSE(form5->Visible()) << "closing the editor closes its companions";
  EXPECT_TRUE(form4->ButtonExamples->Enabled());
  // The hint line is gone and button lines carry no ">>>" mark. As no click line is spelled
  // exactly "*button1*click", the block goes after the button1visible line.
  EXPECT_EQ(Read("allbuttons.txt"),
            "*button1*name*b.bmp#\r\n*button1visible*yes#\r\n*Button1*click*#LOST^\r\n*button2*click*#VICTORY^\r\n"
            "*button1*click*picture2#visible^\r\n");
}

TEST_F(EditorWindows, TheExamplesWindowShowsEveryLineOnceARun) {
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  // One line for each treatment: a first line that looks like an action, a proper action, an empty
  // line, an action with a capital B, and a comment. Only the second may end up clickable.
  Write("buttonhints.txt", {"*button1*click*#VICTORY^ heading", "*button1*click*#LOST^", "", "*Button2*click*#x^",
                            "just a comment"});
  Open("button1");
  form4->ButtonExamplesClick(form4->ButtonExamples);
  const int sw = vcl::Screen->Width(), sh = vcl::Screen->Height();
  EXPECT_EQ(form5->Left(), sw / 40);
  EXPECT_EQ(form5->Top(), sh / 10);
  // The width is 96 percent of the screen, rounded half to even: a width of 1024 gives 983.04, so
  // 983.
  EXPECT_EQ(form5->Width(), screen::RoundHalfEven(static_cast<long double>(sw) / 100 * 96));
  const auto& labels = form5->HintLabels;
  ASSERT_EQ(labels.size(), 5u);
  // The first label is black whatever it holds. After it, red marks a line that can be taken and
  // blue one that cannot, the empty one included.
  const std::vector<vcl::TColor> colours = {vcl::clBlack, vcl::clRed, vcl::clBlue, vcl::clBlue, vcl::clBlue};
  for (std::size_t n = 0; n < labels.size(); ++n) {
    EXPECT_EQ(labels[n]->Name(), "LabelHint" + std::to_string(n));
    EXPECT_EQ(labels[n]->Font().Color(), colours[n]) << n;
    // Red lines use the smaller font. With a screen height of 768 that is 768 / 65 = 11 against
    // 768 / 55 = 13.
    EXPECT_EQ(labels[n]->Font().Size(), colours[n] == vcl::clRed ? sh / 65 : sh / 55) << n;
    // Labels are stacked without gaps from 5 pixels down, so each position depends on the final,
    // wrapped height of the label above.
    EXPECT_EQ(labels[n]->Top(), n == 0 ? 5 : labels[n - 1]->Top() + labels[n - 1]->Height()) << n;
    EXPECT_EQ(labels[n]->Left(), form5->Width() / 50);
    EXPECT_TRUE(labels[n]->WordWrap());
    EXPECT_EQ(labels[n]->Hint(), "DOUBLE CLICK TO ADD");
    // The handler exists on the red label alone, which is what makes clicks on the others
    // harmless.
    EXPECT_EQ(static_cast<bool>(labels[n]->OnClick), n == 1) << n;
  }
  // An empty line still takes one line's height.
  EXPECT_EQ(labels[2]->Caption(), "");
  EXPECT_EQ(labels[2]->Height(), labels[4]->Height());

  // Clicks: the red line once, also for a double click; the others nothing.
  auto* red = labels[1];
  // This is the event order of a real double click: press, release, double click, release. The
  // line must be added by the first release and not a second time by the rest.
  red->HandleMouseDown(vcl::TMouseButton::mbLeft, 0, 1, 1);
  red->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 1, 1);
  red->HandleDblClick(vcl::TMouseButton::mbLeft, vcl::ssDouble, 1, 1);
  red->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 1, 1);
  for (std::size_t n : {0u, 2u, 3u, 4u}) Click(labels[n]);
  EXPECT_EQ(Memo(), (Lines{designer::ButtonHintLine("button1"), "*button1*click*#LOST^"}));

  // A changed file shows nothing new until the next run.
  Write("buttonhints.txt", {"heading", "*button9*click*#x^"});
  form5->Close();
  EXPECT_TRUE(form4->ButtonExamples->Enabled());
  // The labels built at the first opening are used again, so there are still five although the
  // file now has two lines.
  form4->ButtonExamplesClick(form4->ButtonExamples);
  EXPECT_EQ(form5->HintLabels.size(), 5u);
  EXPECT_EQ(form5->HintLabels[1]->Caption(), "*button1*click*#LOST^");
}

TEST_F(EditorWindows, NoHintsFileMakesAnEmptyExamplesWindow) {
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  Open("button1");
  form4->ButtonExamplesClick(form4->ButtonExamples);
  EXPECT_TRUE(form5->HintLabels.empty());
  // The guard is set even when there was nothing to read, so a missing file counts as done.
  EXPECT_EQ(designer::HintsGuard, "wehavealreadydoneit");
}

TEST_F(EditorWindows, TheConstructorLeadsThroughItsStages) {
  Write("allbuttons.txt", {"*button3*name*b.bmp#"});
  Open("button3");
  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  const int sw = vcl::Screen->Width(), sh = vcl::Screen->Height();
  EXPECT_EQ(form6->Left(), sw / 20);
  // Tall enough for the choices of every stage (see TheConstructorsChoicesFitItsWindow).
  EXPECT_EQ(form6->Top(), sh / 20);
  // Together with the left edge at a twentieth, 90 percent leaves an equal margin on both sides.
  // At 1024 the left edge is 51 and the width 922 (from 921.6).
  EXPECT_EQ(form6->Width(), screen::RoundHalfEven(static_cast<long double>(sw) / 100 * 90));
  EXPECT_EQ(form6->Height(), screen::RoundHalfEven(static_cast<long double>(sh) / 100 * 90));
  EXPECT_EQ(designer::ChoiceButtonsGuard, "buttonsmade");
  EXPECT_EQ(designer::ConstructorGuard, "form6isactivated");
  EXPECT_EQ(form6->LabelVybor1->Caption(), Cp("При нажатии на button3 осуществляется..."));
  // This text stands in the result label until the first choice starts a line.
  EXPECT_EQ(form6->LabelResult->Caption(), "  result");
  EXPECT_EQ(form6->LabelVybor1->Font().Size(), sh / 55);

  // Captions are collected in button order, so a comparison checks the order of the choices as
  // well as which are shown.
  auto visibleCaptions = [&] {
    std::vector<std::string> captions;
    for (vcl::TButton* b : form6->ChoiceButtons)
      if (b->Visible()) captions.push_back(b->Caption());
    return captions;
  };
  const auto& buttons = form6->ChoiceButtons;
  // The twenty buttons are shared by all stages. Each stage sets captions, places and visibility
  // anew, so an index means a different action in a different stage.
  ASSERT_EQ(buttons.size(), 20u);
  EXPECT_EQ(buttons[7]->Name(), "ButActs7");
  EXPECT_EQ(buttons[0]->Top(), form6->LabelVybor1->Top());
  EXPECT_EQ(buttons[1]->Top(), buttons[0]->Top() + buttons[0]->Height() + buttons[0]->Height() / 10);
  // The division comes first: a screen height of 768 gives 3 * 12 = 36 pixels, and the gap of a
  // tenth is then 3.
  EXPECT_EQ(buttons[0]->Height(), 3 * (sh / 60));
  EXPECT_TRUE(buttons[0]->WordWrap());
  EXPECT_EQ(visibleCaptions(), designer::FirstChoiceCaptions());
  EXPECT_TRUE(form6->Shape1->Visible());
  EXPECT_EQ(form6->Shape1->Brush().Color(), vcl::clYellow);
  EXPECT_EQ(form6->Shape1->Left(), buttons[0]->Left() - 10);
  EXPECT_EQ(form6->Shape1->Top(), buttons[0]->Top() - 10);
  // The frame spans the twelve choices with 10 pixels above and below. With buttons 36 high and 39
  // apart that is 11 * 39 + 36 + 20 = 485.
  EXPECT_EQ(form6->Shape1->Height(), buttons[11]->Top() + buttons[11]->Height() - buttons[0]->Top() + 20);
  EXPECT_EQ(form6->ButtonResult->Top(),
            form6->Shape1->Top() + form6->Shape1->Height() + buttons[11]->Height() / 10);  // under the frame

  // A text check: its argument, then the success stage.
  form6->ButtonActionVyborClick(buttons[0]);
  EXPECT_TRUE(visibleCaptions().empty());
  EXPECT_FALSE(form6->Shape1->Visible());
  EXPECT_TRUE(form6->Edit1->Visible());
  // The box is filled in with the common part of the name, so the author only has to add the
  // number.
  EXPECT_EQ(form6->Edit1->Text(), "textwindow");
  EXPECT_FALSE(form6->ColorBox1->Visible());
  EXPECT_EQ(form6->LabelEdit1->Caption(), Cp("Укажите номер текстового окошка для проверки"));
  // The first choice already writes the head of the line for the current button; the check itself
  // joins it once its argument is known.
  EXPECT_EQ(form6->LabelResult->Caption(), "*button3*click*");
  // Blanks and capitals test two separate steps: the box is trimmed but keeps its capitals, while
  // the finished line has "textwindow2" in lower case.
  form6->Edit1->SetText(" TextWindow2 ");
  form6->ButtonEdit1Click(form6->ButtonEdit1);
  EXPECT_EQ(form6->Edit1->Text(), "TextWindow2");
  EXPECT_FALSE(form6->Edit1->Visible());
  EXPECT_TRUE(form6->LabelVybor2GOOD->Visible());
  EXPECT_EQ(form6->LabelVybor1->Font().Color(), vcl::clBlack);
  // The choices move down beside the label of the current stage, and the frame follows with a new
  // colour.
  EXPECT_EQ(buttons[0]->Top(), form6->LabelVybor2GOOD->Top());
  EXPECT_EQ(visibleCaptions(), designer::BranchChoiceCaptions(true));
  EXPECT_EQ(form6->Shape1->Brush().Color(), vcl::clLime);

  // A colour for success: the colour box, and "OK" under it.
  form6->ButtonActionVyborClick(buttons[6]);
  EXPECT_TRUE(form6->ColorBox1->Visible());
  EXPECT_TRUE(form6->Edit1->ShowHint());
  EXPECT_EQ(form6->Edit1->Hint(), "text, list, textwindow");
  // This choice takes two arguments, so the button that confirms them moves below the colour box;
  // afterwards it returns to the right of the edit box.
  EXPECT_EQ(form6->ButtonEdit1->Top(), form6->ColorBox1->Top() + form6->ColorBox1->Height() + 10);
  form6->Edit1->SetText("text1");
  form6->ColorBox1->SetSelected(vcl::clRed);
  form6->ButtonEdit1Click(form6->ButtonEdit1);
  EXPECT_FALSE(form6->ColorBox1->Visible());
  EXPECT_FALSE(form6->Edit1->ShowHint());
  EXPECT_EQ(form6->ButtonEdit1->Left(), form6->Edit1->Left() + form6->Edit1->Width() + 3);
  EXPECT_TRUE(form6->LabelVybor2BAD->Visible());
  EXPECT_EQ(visibleCaptions(), designer::BranchChoiceCaptions(false));
  EXPECT_EQ(form6->Shape1->Brush().Color(), vcl::clRed);

  // The first failure choice, LOST, takes no argument, so the line is complete at once and no
  // further choices appear.
  form6->ButtonActionVyborClick(buttons[0]);
  EXPECT_TRUE(visibleCaptions().empty());
  // A caption shows a doubled ampersand as one, so the label doubles it, while the memo line
  // checked below has a single one.
  EXPECT_EQ(form6->LabelResult->Caption(), "*button3*click*textwindow2#checktext^text1&&textcolor clRed+=LOST~");
  form6->ButtonResultClick(form6->ButtonResult);
  EXPECT_EQ(designer::ConstructorGuard, "no");
  EXPECT_EQ(Memo().back(), "*button3*click*textwindow2#checktext^text1&textcolor clRed+=LOST~");

  // The next opening: the same buttons, the first stage again, the old line
  // until the first choice; "ДЕЙСТВИЕ ГОТОВО" at once appends it again.
  const std::vector<vcl::TButton*> made = buttons;
  form4->Show();
  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  EXPECT_EQ(form6->ChoiceButtons, made);
  EXPECT_EQ(visibleCaptions(), designer::FirstChoiceCaptions());
  EXPECT_FALSE(form6->LabelVybor2GOOD->Visible());
  // No choice was made in this opening, so the line left from the last one is appended and the
  // last two memo lines are equal.
  form6->ButtonResultClick(form6->ButtonResult);
  const Lines memo = Memo();
  EXPECT_EQ(memo[memo.size() - 1], memo[memo.size() - 2]);
}

// On screens from 1024 x 768 up, at every stage of building a line, every
// control shown lies inside the constructor's client area and none lies on
// another (the frame only surrounds the choices).
TEST_F(EditorWindows, TheConstructorsChoicesFitItsWindow) {
  Write("allbuttons.txt", {"*button3*name*b.bmp#"});
  // The windows built below are not opened from the editor. Opening button3 here is what puts
  // "*button3*" at the head of the line they build.
  Open("button3");
  struct Screen {
    int width, height;
  };
  for (const Screen screenSize : {Screen{1024, 768}, Screen{1280, 1024}, Screen{1920, 1080}, Screen{1920, 1200}}) {
    SCOPED_TRACE(std::to_string(screenSize.width) + "x" + std::to_string(screenSize.height));
    // Each size gets a form of its own, so nothing laid out for one screen carries over to the
    // next.
    auto ownerOfThis = std::make_unique<vcl::TComponent>(nullptr);
    auto* f = new designer::TForm6(ownerOfThis.get());
    // Set before Show, so that the first layout already works with the simulated size and not with
    // the real screen.
    f->ScreenSizeSource = [screenSize] { return std::make_pair(screenSize.width, screenSize.height); };
    auto check = [&](const char* stage) {
      SCOPED_TRACE(stage);
      std::vector<vcl::TControl*> shown;
      for (int i = 0; i < f->ControlCount(); ++i)
        if (f->Controls(i)->Visible()) shown.push_back(f->Controls(i));
      EXPECT_TRUE(f->ButtonResult->Visible());
      for (vcl::TControl* c : shown) {
        EXPECT_GE(c->Left(), 0) << c->Name();
        EXPECT_GE(c->Top(), 0) << c->Name();
        // Left plus width is the first column outside the control, so a control that ends exactly
        // at the client edge still fits.
        EXPECT_LE(c->Left() + c->Width(), f->ClientWidth()) << c->Name();
        EXPECT_LE(c->Top() + c->Height(), f->ClientHeight()) << c->Name();
      }
      auto isChoice = [&](vcl::TControl* c) {
        return std::find(f->ChoiceButtons.begin(), f->ChoiceButtons.end(), c) != f->ChoiceButtons.end();
      };
      // Each pair is looked at once, since j starts behind i.
      for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          vcl::TControl* a = shown[i];
          vcl::TControl* b = shown[j];
          // Only the pairing of the frame with a choice is excused. The frame must still keep
          // clear of labels, edit boxes and the result button.
          if ((a == f->Shape1 && isChoice(b)) || (b == f->Shape1 && isChoice(a))) continue;
          // Two rectangles are apart when one ends where the other begins, or earlier, in either
          // direction. Touching is allowed: top 40 with height 36 and a next top of 76 gives 76 <=
          // 76.
          const bool apart = a->Left() + a->Width() <= b->Left() || b->Left() + b->Width() <= a->Left() ||
                             a->Top() + a->Height() <= b->Top() || b->Top() + b->Height() <= a->Top();
          EXPECT_TRUE(apart) << a->Name() << " and " << b->Name();
        }
    };
    f->Show();
    check("first stage: 12 choices");
    f->ButtonActionVyborClick(f->ChoiceButtons[0]);  // a text check
    check("the text window asked for");
    f->Edit1->SetText("textwindow1");
    f->ButtonEdit1Click(f->ButtonEdit1);
    check("success stage: 11 choices");
    f->ButtonActionVyborClick(f->ChoiceButtons[6]);  // a font colour
    check("the text and its colour asked for");
    f->Edit1->SetText("text1");
    // The colour box is left untouched, so its initial choice, clBlack, appears in the finished
    // line.
    f->ButtonEdit1Click(f->ButtonEdit1);
    check("failure stage: 11 choices");
    f->ButtonActionVyborClick(f->ChoiceButtons[8]);  // a pause
    check("the pause asked for");
    f->Edit1->SetText("5");
    f->ButtonEdit1Click(f->ButtonEdit1);
    check("the line complete");
    // All three stages are in one line: the check up to "^", the success action up to "+=", and
    // the failure action up to "~".
    EXPECT_EQ(f->LabelResult->Caption(), "*button3*click*textwindow1#checktext^text1&&textcolor clBlack+=pause 5~");
    f->Close();
  }
}

TEST_F(EditorWindows, AnArgumentLeftOpenIsStillTakenAtTheNextOpening) {
  Write("allbuttons.txt", {"*button1*name*b.bmp#", "*button2*name*b.bmp#"});
  Open("button1");
  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  form6->ButtonActionVyborClick(form6->ChoiceButtons[5]);
  // The window closes while it is still waiting for the element, so the chosen action has no
  // argument yet.
  form6->Close();
  Open("button2");
  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  // The pending question survives both the closing and the change of object; the first stage is
  // not shown in its place.
  EXPECT_TRUE(form6->Edit1->Visible());
  EXPECT_TRUE(form6->ButtonEdit1->Visible());
  EXPECT_EQ(form6->LabelEdit1->Caption(), Cp("Укажите элемент (пример: button1)"));
  form6->Edit1->SetText("picture7");
  form6->ButtonEdit1Click(form6->ButtonEdit1);
  form6->ButtonResultClick(form6->ButtonResult);
  // The action comes from the earlier opening but the head from the present one: "invisible" was
  // chosen for button1 and is written for button2.
  EXPECT_EQ(Memo().back(), "*button2*click*picture7#invisible^");
}

// Which way the author comes back to the editor decides whether its memo
// stays: only the lines of the same object and file are kept.
TEST_F(EditorWindows, TheMemoIsKeptForTheSameObjectOnlyWhicheverWindowWasUsedLast) {
  const Lines buttons = {"*button1*name*b.bmp#", "*button1*click*#LOST^", "*button2*name*c.bmp#",
                         "*button2*click*#VICTORY^"};
  const Lines hints = {"heading", "*button9*click*#pause 5^"};
  struct Case {
    const char* what;
    bool examples;        // the examples window was used (one example taken) before coming back
    bool designScreen;    // a look at another window of the designer before coming back
    const char* comeBack;  // the object the editor is shown for again
    Lines memo;            // what the memo then holds
    bool companionsOpen;
    std::string stored;  // the buttons file after "WRITE"
  };
  const std::string hint1 = designer::ButtonHintLine("button1"), hint2 = designer::ButtonHintLine("button2");
  const Case cases[] = {
      {"the same object back from the examples window", true, false, "button1",
       {"*button1*click*#LOST^", hint1, "typed", "*button9*click*#pause 5^"}, true,
       "*button1*name*b.bmp#\r\n*button1*click*#LOST^\r\ntyped\r\n*button9*click*#pause 5^\r\n"
       "*button2*name*c.bmp#\r\n*button2*click*#VICTORY^\r\n"},
      {"another object after the examples window", true, false, "button2", {"*button2*click*#VICTORY^", hint2},
       false,
       "*button1*name*b.bmp#\r\n*button1*click*#LOST^\r\n*button2*name*c.bmp#\r\n*button2*click*#VICTORY^\r\n"
       "*button2*click*#x^\r\n"},
      {"the same object after a look at the design screen", false, true, "button1",
       {"*button1*click*#LOST^", hint1, "typed"}, false,
       "*button1*name*b.bmp#\r\n*button1*click*#LOST^\r\ntyped\r\n"
       "*button2*name*c.bmp#\r\n*button2*click*#VICTORY^\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends with "WRITE", which changes the file, so the fixture content is put back
    // first. The hints stay the same in every case, because the examples window keeps the labels
    // of its first opening.
    Write("allbuttons.txt", buttons);
    Write("buttonhints.txt", hints);
    Open("button1");
    // A line that exists in the memo only, so its presence later shows whether the memo was kept
    // or loaded again.
    form4->Memo1->Lines().Add("typed");
    if (c.examples) {
      form4->ButtonExamplesClick(form4->ButtonExamples);
      ASSERT_TRUE(form5->Visible());
      Click(form5->HintLabels.at(1));
      form4->ButtonButConstructorClick(form4->ButtonButConstructor);
      ASSERT_TRUE(form6->Visible());
    }
    if (c.designScreen) {
      // Here the editor returns by a plain Show with Label1 untouched, whereas Open sets the
      // object's name again, be it the same or another.
      other->Show();
      form4->Show();
    } else {
      Open(c.comeBack);
    }
    EXPECT_EQ(form4->Label1->Caption(), c.comeBack);
    EXPECT_EQ(Memo(), c.memo);
    // The companions stay open only when the editor returns to the object they were opened for.
    // Another object closes them and enables their buttons.
    EXPECT_EQ(form5->Visible(), c.companionsOpen);
    EXPECT_EQ(form6->Visible(), c.companionsOpen);
    if (!c.companionsOpen) {
      EXPECT_TRUE(form4->ButtonExamples->Enabled());
      EXPECT_TRUE(form4->ButtonButConstructor->Enabled());
    }
    // Gives the second object something to store. The expected file then shows that button1's
    // unsaved lines went neither to button1 nor to button2.
    if (std::string(c.comeBack) == "button2") form4->Memo1->Lines().Add("*button2*click*#x^");
    form4->Button1Click(form4->Button1);
    EXPECT_EQ(Read("allbuttons.txt"), c.stored);
    EXPECT_FALSE(form5->Visible());
    EXPECT_FALSE(form6->Visible());
  }
}

// The labels' widths and places are those of a later opening already at the
// first one, and the memo lies below the last label, inside the window.
TEST_F(EditorWindows, TheFirstOpeningIsLaidOutAsEveryLaterOne) {
  Write("allbacktexts.txt", {"*text1*string1*a#", "*list1*string1*b#"});
  Write("alltextwindows.txt", {"*textwindow1*text*#"});
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  // Puts left, top, width and height of five controls into one list of twenty numbers, so a single
  // comparison covers the whole layout.
  auto geometry = [](designer::TForm4* f) {
    std::vector<int> g;
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{f->Label2, f->Label3, f->Label4, f->Label5, f->Memo1})
      for (int v : {c->Left(), c->Top(), c->Width(), c->Height()}) g.push_back(v);
    return g;
  };
  // One object for each kind of instruction text, since the labels wrap to different heights and
  // the memo's place depends on them.
  for (const char* object : {"text1", "list1", "textwindow1", "button1"}) {
    SCOPED_TRACE(object);
    // A window of its own: the first opening of a run.
    auto freshOwner = std::make_unique<vcl::TComponent>(nullptr);
    auto* fresh = new designer::TForm4(freshOwner.get());
    fresh->TaskFolderSource = [this] { return Folder(); };
    fresh->ScreenCaptionSource = [this] { return screenCaption; };
    other->Show();
    fresh->Label1->SetCaption(object);
    fresh->Show();
    const std::vector<int> first = geometry(fresh);
    // The second Show lays out labels that already have their final widths. If the first pass
    // measured them too early, the two lists would differ.
    fresh->Close();
    other->Show();
    fresh->Show();
    EXPECT_EQ(geometry(fresh), first);
    EXPECT_GE(fresh->Label5->Width(), fresh->ClientWidth() - 2 * fresh->Label5->Left());
    EXPECT_GE(fresh->Memo1->Top(), fresh->Label5->Top() + fresh->Label5->Height());
    // Checked from top to bottom: the label ends above the memo, the memo above the "WRITE"
    // button, and the button inside the client area.
    EXPECT_LE(fresh->Memo1->Top() + fresh->Memo1->Height(), fresh->Button1->Top());
    EXPECT_LE(fresh->Button1->Top() + fresh->Button1->Height(), fresh->ClientHeight());
    fresh->Close();
  }
}

TEST_F(EditorWindows, ClosingTheEditorClosesItsCompanions) {
  Write("allbuttons.txt", {"*button1*name*b.bmp#"});
  Open("button1");
  form4->ButtonExamplesClick(form4->ButtonExamples);
  form4->Show();
  form4->ButtonButConstructorClick(form4->ButtonButConstructor);
  // Both companions are open at this point, so one Close has to hide two windows, enable two
  // buttons and reset the constructor's guard.
  form4->Close();
  EXPECT_FALSE(form5->Visible());
  EXPECT_FALSE(form6->Visible());
  EXPECT_TRUE(form4->ButtonExamples->Enabled());
  EXPECT_TRUE(form4->ButtonButConstructor->Enabled());
  EXPECT_EQ(designer::ConstructorGuard, "no");
}

}  // namespace
