// Several top-level forms of one program: which one is active and when
// OnActivate runs, stay-on-top companions, window opacity, closing hidden
// forms, and the folder list. Off screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/filectrl.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"
#include "support/scratch_folder.h"

using namespace vcl;

namespace {

// Drives several unowned top-level forms of one program and checks activation, closing, dragging
// and the folder list. Make creates a form, hooks its OnActivate to the shared log and keeps the
// pointer, and TearDown frees what Make created, so a test must not free such a form itself. The
// responder closes a form as soon as it is shown modally, which lets ShowModal return without a
// user. Mouse input goes to the native window of a form, so the form has to be shown first.
class TopLevelForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalHistory();
    SetModalResponder([](const ModalRecord& r) {
      if (r.form) r.form->Close();
    });
  }
  void TearDown() override {
    // Frees the latest form first. The responder is reset only afterwards, so it is still in place
    // while the forms' own handlers may run.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
      TComponent* c = *it;
      FreeAndNil(c);
    }
    SetModalResponder(nullptr);
    ClearModalHistory();
  }
  TForm* Make(const std::string& name) {
    auto* f = new TForm(nullptr);
    f->SetName(name);
    f->SetBounds(10, 10, 300, 200);
    f->OnActivate = [this, f](TObject*) { log.push_back("activate " + f->Name()); };
    forms.push_back(f);
    return f;
  }
  // Qt gives a top-level widget its window handle when the native window is created, so this may
  // be null for a form that was never shown.
  QWindow* WindowOf(TForm* f) { return f->Impl()->widget->windowHandle(); }

  std::vector<TForm*> forms;
  std::vector<std::string> log;
};

TEST_F(TopLevelForms, OnActivateRunsWhenAFormBecomesThisProgramsActiveForm) {
  TForm* main = Make("Main");
  TForm* companion = Make("Companion");
  TForm* modal = Make("Modal");
  main->Show();                          // first show
  companion->Show();                     // another form shown
  main->Show();                          // shown again while visible: brought forward
  EXPECT_TRUE(main->Active());
  QTest::mouseClick(WindowOf(companion), Qt::LeftButton, {}, QPoint(5, 5));  // a click into it
  EXPECT_TRUE(companion->Active());
  modal->ShowModal();                    // the return hands back to the form under it
  EXPECT_TRUE(companion->Active());
  // The whole program coming back from another application changes nothing.
  QEvent activate(QEvent::WindowActivate);
  // Sent to the main form's widget while the companion is the active form. Neither the active form
  // nor the log may change, since the program itself did not switch forms.
  QCoreApplication::sendEvent(main->Impl()->widget, &activate);
  // Six entries: three from the calls to Show, one from the click, one from the modal form and one
  // from the companion getting its activity back when that form closes.
  EXPECT_EQ(log, (std::vector<std::string>{"activate Main", "activate Companion", "activate Main",
                                           "activate Companion", "activate Modal", "activate Companion"}));
}

TEST_F(TopLevelForms, CloseOnAHiddenFormStillRunsItsOnClose) {
  TForm* main = Make("Main");
  TForm* hidden = Make("Hidden");
  main->Show();
  int closes = 0;
  hidden->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  hidden->Close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(main->Active());
}

TEST_F(TopLevelForms, StayOnTopCompanionsBelongToTheMainFormAndBlendWithIt) {
  // Application->MainForm() is the first form the application created.
  TForm* main = Application->CreateForm<TForm>();
  TForm* companion = Application->CreateForm<TForm>();
  ASSERT_EQ(Application->MainForm(), main);
  companion->SetFormStyle(TFormStyle::fsStayOnTop);
  companion->SetAlphaBlend(true);
  companion->SetAlphaBlendValue(200);
  main->Show();
  companion->Show();
  QWidget* w = companion->Impl()->widget;
  ASSERT_NE(w->windowHandle(), nullptr);
  EXPECT_EQ(w->windowHandle()->transientParent(), WindowOf(main));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));  // asks the window manager to keep it above
  EXPECT_NEAR(w->windowOpacity(), 200.0 / 255.0, 0.01);
  companion->SetAlphaBlend(false);
  EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
  // Closing the main form ends the program although a companion is up.
  QTimer::singleShot(0, [main] { main->Close(); });
  Application->Run();
  EXPECT_EQ(Application->ComponentCount(), 0);
}

// A modal form belongs to the main form and asks to be kept above, like the
// companions; Escape closes it, and only while it is modal.
TEST_F(TopLevelForms, AModalFormBelongsToTheMainFormAndClosesOnEscape) {
  TForm* main = Application->CreateForm<TForm>();
  TForm* dialog = Application->CreateForm<TForm>();
  main->Show();
  QWidget* w = dialog->Impl()->widget;
  bool checked = false;
  SetModalResponder([&](const ModalRecord& r) {
    ASSERT_EQ(r.form, dialog);
    checked = true;
    EXPECT_EQ(w->windowHandle()->transientParent(), WindowOf(main));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTimer::singleShot(0, [w] { QTest::keyClick(w, Qt::Key_Escape); });  // left open: a person presses Escape
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(dialog->Visible());
  SetModalResponder(nullptr);
  // Shown modelessly, Escape does nothing.
  dialog->Show();
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_TRUE(dialog->Visible());
  QTimer::singleShot(0, [main] { main->Close(); });
  Application->Run();
}

TEST_F(TopLevelForms, AClickAfterAPressThatNeverMovedFollowsTheEndOfTheDrag) {
  TForm* form = Make("Form");
  form->Show();
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(20, 20, 50, 50);
  image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    log.push_back("down");
    // The drag starts inside the press handler, without waiting for the mouse to move. The image
    // also accepts itself as a target, so a release on the spot is a full drop.
    image->BeginDrag(true);
  };
  image->OnDragOver = [&](TObject*, TObject*, int x, int y, TDragState, bool& accept) {
    log.push_back("over " + std::to_string(x) + "," + std::to_string(y));
    accept = true;
  };
  image->OnDragDrop = [&](TObject*, TObject*, int, int) { log.push_back("drop"); };
  image->OnEndDrag = [&](TObject*, TObject*, int, int) { log.push_back("end"); };
  image->OnClick = [&](TObject*) { log.push_back("click"); };
  QWindow* window = WindowOf(form);
  log.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
  // The image lies at 20,20, so the press at 30,30 is 10,10 inside it. The click comes last, after
  // the drag has ended, and only because the mouse never moved.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "over 10,10", "drop", "end", "click"}));
  // A right press: the drag takes it, but no click follows.
  log.clear();
  QTest::mousePress(window, Qt::RightButton, {}, QPoint(30, 30));
  EXPECT_TRUE(image->Dragging());
  QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(30, 30));
  EXPECT_EQ(log, (std::vector<std::string>{"down", "over 10,10", "drop", "end"}));
  // Moved away and back: a drag, not a click.
  log.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseMove(window, QPoint(33, 30));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 30));
  // The move to 33,30 is reported as 13,10 and the return as 10,10. Ending where it began does not
  // make it a click, because the mouse had moved in between.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "over 13,10", "over 10,10", "over 10,10", "drop", "end"}));
}

TEST_F(TopLevelForms, TheFolderListOffersTheFoldersDirectlyInsideOneFolder) {
  ScratchFolder work;
  work.EnterAsCurrentDir();
  const std::string before = GetCurrentDir();
  // The tree holds two folders at the top, one folder deeper down and one plain file. Only the
  // first two may appear in the list.
  work.Write("MyTask/deeper/file.txt", "");
  work.Write("data_Pelmora/allbuttons.txt", "");
  work.Write("plain.txt", "");
  TForm* form = Make("Form");
  auto* list = new TDirectoryListBox(form);
  list->SetParent(form);
  list->SetDirectory(before);
  ASSERT_EQ(list->Items().Count(), 2);
  // Capitals sort before small letters here. An order that ignored case would put data_Pelmora
  // first.
  EXPECT_EQ(list->Items()[0], "MyTask");
  EXPECT_EQ(list->Items()[1], "data_Pelmora");
  EXPECT_EQ(list->SelectedFolder(), "");
  list->SetItemIndex(1);
  EXPECT_EQ(list->SelectedFolder(), "data_Pelmora");
  // Choosing a folder in the list must not switch the program's current folder, as other relative
  // paths depend on it.
  EXPECT_EQ(GetCurrentDir(), before);

  std::string reason;
  // A slash at the end of the path is accepted. The second call fails because a plain file already
  // has that name, and the cause comes back through reason.
  EXPECT_TRUE(CreateDir(work / "New/", reason));
  EXPECT_TRUE(DirectoryExists(work / "New"));
  EXPECT_FALSE(CreateDir(work / "plain.txt", reason));
  EXPECT_EQ(reason, "File exists");
}

}  // namespace
