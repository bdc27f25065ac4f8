// Edit fields as cells, the colour box, the font and colour dialogs, main
// menus and scrolling forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/colorbox.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt_private.h"
#include "platform/stddialogs.h"
#include "platform/stdctrls.h"

using namespace vcl;

namespace {

// Gives each test a form of 400 by 300 that is not shown yet, so controls can be set up before or
// after ShowForm. Tests hand the form to their controls as owner and keep plain pointers to them.
struct GuiCells : ::testing::Test {
  void SetUp() override {
    // The modal history is shared by the whole program, so records of an earlier test would upset
    // the counts here.
    ClearModalHistory();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    // Responders may capture a test's local variables by reference; one left in place would reach
    // for them in the next test, after they are gone.
    SetModalResponder(nullptr);
    ClearModalHistory();
  }
  // Reaches the Qt widget behind a control, for sending it events and reading its looks. For an
  // ordinary TEdit it is a QLineEdit, which the casts below rely on.
  QWidget* Widget(TWinControl* c) { return c->Impl()->widget; }
  void ShowForm() {
    form->Show();
    // Mouse, focus and grabbing tests need a window that is really on screen. A failed ASSERT here
    // leaves this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(form.get())));
  }
  std::unique_ptr<TForm> form;
};

TEST_F(GuiCells, EditTakesClicksAndDoubleClicksWhoseHandlersChangeWhileTheyRun) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 120, 24);
  edit->SetText("some text");
  ShowForm();
  int clicks = 0;
  std::string log;
  edit->OnClick = [&](TObject*) { ++clicks; };
  // Each double click hands the next one to the other handler, from inside
  // the running handler.
  std::function<void(TObject*)> second;
  // Holds second by reference, so it may be written before second is filled. The assignment
  // overwrites the field this handler was started from; a control running the closure straight out
  // of that field would destroy it in mid-run.
  TNotifyEvent first = [&](TObject* s) {
    log += "1";
    static_cast<TEdit*>(s)->OnDblClick = second;
  };
  second = [&](TObject* s) {
    log += "2";
    static_cast<TEdit*>(s)->OnDblClick = first;
  };
  edit->OnDblClick = first;
  QWidget* w = Widget(edit);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  // Checked before the double clicks, whose presses may count as clicks too.
  EXPECT_EQ(clicks, 1);
  // Four double clicks run first, second, first, second, so the log reads 1212. A swap that took
  // hold late or not at all would repeat a digit.
  for (int i = 0; i < 4; ++i) QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(log, "1212");
}

TEST_F(GuiCells, EditSelectAllInADoubleClickOutlastsTheWordSelection) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 200, 24);
  edit->SetText("two words.bmp");
  edit->OnDblClick = [](TObject* s) { static_cast<TEdit*>(s)->SelectAll(); };
  ShowForm();
  // The point lies on the first word. Qt's line edit selects the word under a double click, so a
  // handler run before that would end with just "two" selected instead of all 13 characters.
  QTest::mouseDClick(Widget(edit), Qt::LeftButton, {}, QPoint(5, 12));
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 13);
}

// A cell too narrow for its text shows the text's start when the text was set
// from code, as a box holding only that start shows it; typing goes on where
// the caret is.
TEST_F(GuiCells, ANarrowEditShowsTheStartOfATextSetFromCode) {
  struct Case {
    const char* text;
    const char* start;  // what fits in the box
  };
  const Case cases[] = {{"clBtnFace", "clB"}, {"picture.png", "pic"}, {"/100*36", "/10"}};
  auto* full = new TEdit(form.get());
  full->SetParent(form.get());
  full->SetBounds(10, 10, 34, 24);
  auto* start = new TEdit(form.get());
  start->SetParent(form.get());
  start->SetBounds(10, 50, 34, 24);
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Another text goes in first, so that the one under test is a real change in each round.
    full->SetText("x");
    full->SetText(c.text);
    start->SetText(c.start);
    // Lets pending layout and paint events run before the pictures are taken.
    QApplication::processEvents();
    const QImage a = Widget(full)->grab().toImage(), b = Widget(start)->grab().toImage();
    ASSERT_EQ(a.size(), b.size());
    // Compares a strip 12 pixels wide from x = 4. Further right the long text goes on where the
    // short one ends, so whole pictures would differ.
    const QRect inside(4, 4, 12, a.height() - 8);  // the first letters, inside the frame
    EXPECT_EQ(a.copy(inside), b.copy(inside));
    EXPECT_EQ(full->Text(), c.text);
  }
  // The loop leaves the last text, /100*36, in the field. End moves the caret behind it, and the
  // typed 7 must be added there although the view showed the start.
  QWidget* w = Widget(full);
  w->setFocus();
  QTest::keyClick(w, Qt::Key_End);
  QTest::keyClicks(w, "7");
  EXPECT_EQ(full->Text(), "/100*367");
}

TEST_F(GuiCells, EditLooksBoldInItsFontColourOnItsBackground) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->Font().SetColor(clRed);
  edit->Font().SetStyle(fsBold);
  edit->SetColor(clYellow);
  // Read from the widget's font and palette, so the test needs no shown window.
  auto* line = static_cast<QLineEdit*>(Widget(edit));
  EXPECT_TRUE(line->font().bold());
  EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
}

// A cell made whole before it joins its form (the fill-in form's rows) looks
// as one whose properties were set once it was there, also after it has left
// the form and been changed outside it.
TEST_F(GuiCells, EditGivenItsLookBeforeItsParentShowsItThere) {
  auto* before = new TEdit(form.get());
  // Without a parent there is no form font to take over, so it is assigned by hand; the field made
  // the other way round gets its parent first.
  before->Font().Assign(form->Font());
  before->Font().SetColor(clRed);
  before->Font().SetStyle(fsBold);
  before->SetColor(clYellow);
  before->SetParent(form.get());
  auto* after = new TEdit(form.get());
  after->SetParent(form.get());
  after->Font().SetColor(clRed);
  after->Font().SetStyle(fsBold);
  after->SetColor(clYellow);
  // The height is compared as well, since a font set before joining the form must size the field
  // just as one set afterwards.
  EXPECT_EQ(before->Height(), after->Height());
  for (TEdit* edit : {before, after}) {
    auto* line = static_cast<QLineEdit*>(Widget(edit));
    EXPECT_EQ(line->font(), Widget(after)->font());
    EXPECT_TRUE(line->font().bold());
    EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
  }
  // Changes made while the field has no parent must not be lost: style 0 takes the bold away, and
  // the new background has to show once it is back.
  before->SetParent(nullptr);
  before->Font().SetStyle(0);
  before->SetColor(clLime);
  before->SetParent(form.get());
  // The widget is fetched again after the return to the form, so nothing here depends on the old
  // one having outlived the move.
  auto* line = static_cast<QLineEdit*>(Widget(before));
  EXPECT_FALSE(line->font().bold());
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(0, 255, 0));
}

// Setting the text a field holds again still shows its start and drops what
// was selected or typed there.
TEST_F(GuiCells, EditGivenItsOwnTextAgainShowsItsStart) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 120, 24);
  ShowForm();
  auto* line = static_cast<QLineEdit*>(Widget(edit));
  // The field is empty already, so this sets an equal text; even then the caret must be at 0 with
  // nothing to undo.
  edit->SetText("");
  EXPECT_EQ(line->cursorPosition(), 0);
  EXPECT_FALSE(line->isUndoAvailable());
  edit->SetText("abc");
  edit->SelectAll();
  edit->SetText("abc");
  EXPECT_FALSE(line->hasSelectedText());
  EXPECT_EQ(edit->SelStart(), 0);
  line->setFocus();
  // Deleting the c and typing it again gives the same text but leaves an undo history. A SetText
  // that skipped equal texts would keep that history and the caret at the end.
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_Backspace);
  QTest::keyClicks(line, "c");
  ASSERT_EQ(edit->Text(), "abc");
  edit->SetText("abc");
  EXPECT_EQ(line->cursorPosition(), 0);
  EXPECT_FALSE(line->isUndoAvailable());
}

// ---- fields drawn until they are used -------------------------------------------

struct Look {
  const char* title;
  const char* text;
  int width;
  // The background is the field's own colour, letters the colour of its font.
  TColor background, letters;
  bool bold, frame;
};

// A drawn field beside a line edit given the same: the same pixels.
TEST_F(GuiCells, ADrawnFieldLooksAsItsLineEdit) {
  // The octal escape \001 takes at most three digits, so the c behind it stays a letter. The
  // Cyrillic text is given as cp1251 bytes.
  const Look looks[] = {
      {"Plain", "picture1.png", 120, clWindow, clWindowText, false, true},
      {"Empty", "", 120, clWindow, clWindowText, false, true},
      {"BoldOnSilver", "/20*1", 60, clSilver, clNavy, true, true},
      {"ColouredCell", "clYellow", 50, clYellow, clRed, true, true},
      {"TooLongForItsBox", "a text much too long for so narrow a box", 40, clWindow, clBlack, false, true},
      {"ControlCharactersAndTab", "a\tb\001c\nd", 120, clWindow, clBlack, false, true},
      {"Cyrillic", "\xd1\xf2\xf0\xee\xea\xe0 1", 120, clAqua, clBlack, true, true},
      {"WithoutFrame", "no frame", 120, clWindow, clBlack, false, false},
  };
  ShowForm();
  for (const Look& look : looks) {
    SCOPED_TRACE(look.title);
    // Index 0 is the ordinary line edit, index 1 the drawn field. Both get the same calls in the
    // same order, before they join the form.
    TEdit* made[2] = {new TEdit(form.get()), new TEdit(form.get(), TEdit::DrawnUntilUsed{})};
    for (int i = 0; i < 2; ++i) {
      TEdit* e = made[i];
      e->SetText(look.text);
      e->Font().Assign(form->Font());
      e->Font().SetColor(look.letters);
      if (look.bold) e->Font().SetStyle(fsBold);
      e->SetColor(look.background);
      if (!look.frame) e->SetBorderStyle(TBorderStyle::bsNone);
      // The tops are 10 and 50, so the two do not overlap. Each keeps its own height, and a
      // difference there shows in the size check below.
      e->SetBounds(10, 10 + 40 * i, look.width, e->Height());
      e->SetParent(form.get());
    }
    QApplication::processEvents();
    const QImage line = Widget(made[0])->grab().toImage(), drawn = Widget(made[1])->grab().toImage();
    ASSERT_EQ(line.size(), drawn.size());
    EXPECT_TRUE(line == drawn) << "the drawn field's pixels differ from its line edit's";
    EXPECT_EQ(made[1]->Text(), made[0]->Text());
    // Used (its line edit made), and then given other colours, the same.
    made[1]->SelectAll();
    // SelectAll makes the line edit, but its highlight would colour the pixels; setting the text
    // again drops the selection.
    made[1]->SetText(look.text);
    for (TEdit* e : made) {
      e->SetColor(clLime);
      e->Font().SetColor(clMaroon);
    }
    QApplication::processEvents();
    EXPECT_TRUE(Widget(made[0])->grab().toImage() == Widget(made[1])->grab().toImage())
        << "the used field's pixels differ from its line edit's";
    // The next pair is placed at the same spots, so this one has to go first.
    delete made[0];
    delete made[1];
  }
}

// The first use makes the line edit, and from then on the field works as
// one: each of its events comes once, typing goes in where the caret is.
TEST_F(GuiCells, ADrawnFieldWorksAsALineEditFromItsFirstUse) {
  ShowForm();
  auto* field = new TEdit(form.get(), TEdit::DrawnUntilUsed{});
  auto* next = new TEdit(form.get(), TEdit::DrawnUntilUsed{});
  int i = 0;
  for (TEdit* e : {field, next}) {
    e->SetText("abc");
    e->SetBounds(10, 10 + 40 * i++, 120, 24);
    e->SetParent(form.get());
  }
  int downs = 0, clicks = 0, doubles = 0;
  field->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  field->OnClick = [&](TObject*) { ++clicks; };
  field->OnDblClick = [&](TObject*) { ++doubles; };
  QWidget* w = Widget(field);
  // Three pixels from the left edge puts the caret before the a, hence xabc below. The same click
  // both makes the line edit and has to be reported, so an event passed on carelessly would count
  // twice.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 12));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(field->Focused());
  // Keys go to whatever holds the focus, as the line edit made by the click may be a widget of its
  // own, apart from w.
  QTest::keyClicks(QApplication::focusWidget(), "x");
  EXPECT_EQ(field->Text(), "xabc");
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_EQ(doubles, 1);
  // The tab order runs through the fields as they were made, both ways.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // This field gets its line edit from the Tab key and not from the mouse. Selecting all on entry
  // would make the y replace the text; yabc shows that the caret stands at the start instead.
  EXPECT_TRUE(next->Focused());
  QTest::keyClicks(QApplication::focusWidget(), "y");
  EXPECT_EQ(next->Text(), "yabc");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(field->Focused());
  // A text set from code shows its start in the line edit too.
  field->SetText("/100*36");
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->Text(), "/100*36");
}

// Asked for its selection, a drawn field makes its line edit: a select-all
// from a double click's handler outlasts the word selection there too.
TEST_F(GuiCells, ADrawnFieldSelectsAllFromItsDoubleClick) {
  auto* field = new TEdit(form.get(), TEdit::DrawnUntilUsed{});
  field->SetParent(form.get());
  field->SetBounds(10, 10, 200, 24);
  field->SetText("two words.bmp");
  // Asking already turns the field into a line edit, so the double click below meets one that
  // exists but has not been shown yet.
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->SelLength(), 0);
  field->OnDblClick = [](TObject* s) { static_cast<TEdit*>(s)->SelectAll(); };
  ShowForm();
  QTest::mouseDClick(Widget(field), Qt::LeftButton, {}, QPoint(5, 12));
  EXPECT_EQ(field->SelStart(), 0);
  EXPECT_EQ(field->SelLength(), 13);
  field->SelectAll();
  EXPECT_EQ(field->SelLength(), 13);
}

TEST_F(GuiCells, ColorBoxListsItsColoursAndSelectedFromCodeFiresNothing) {
  auto* box = new TColorBox(form.get());
  box->SetParent(form.get());
  int changes = 0;
  box->OnChange = [&](TObject*) { ++changes; };
  // One custom entry, then 16 basic colours at 1 to 16, 4 more at 17 to 20 and the system colours
  // from 21 on. The names checked below sit at the borders of these groups.
  ASSERT_GE(box->Count(), 1 + 16 + 4 + 25);
  EXPECT_EQ(box->ColorNames(0), "Custom...");
  EXPECT_EQ(box->ColorNames(1), "clBlack");
  EXPECT_EQ(box->ColorNames(16), "clWhite");
  EXPECT_EQ(box->ColorNames(17), "clMoneyGreen");
  EXPECT_EQ(box->ColorNames(21), "clScrollBar");
  box->SetSelected(clRed);
  EXPECT_EQ(box->Selected(), clRed);
  EXPECT_EQ(box->ColorNames(box->ItemIndex()), "clRed");
  box->SetSelected(clBtnFace);
  EXPECT_EQ(box->ColorNames(box->ItemIndex()), "clBtnFace");
  box->SetSelected(0x00123456);  // not listed: the custom entry takes it
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->Selected(), 0x00123456);
  // Covers the three SetSelected calls above, the one that fell back to the custom entry included.
  EXPECT_EQ(changes, 0);
  // The user picking an entry in the drop-down list fires OnChange.
  auto* combo = static_cast<QComboBox*>(Widget(box));
  // Qt sends activated for a user's choice. Sent by hand it does not move the combo's own index,
  // so the box has to go by the number passed: entry 10 is clRed.
  emit combo->activated(10);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->Selected(), clRed);
}

TEST_F(GuiCells, ColorBoxCustomEntryAsksTheColourDialog) {
  auto* box = new TColorBox(form.get());
  box->SetParent(form.get());
  int changes = 0;
  box->OnChange = [&](TObject*) { ++changes; };
  box->SetSelected(clAqua);
  // A responder that does not call Accept leaves the dialog cancelled, so the colour stays clAqua
  // and OnChange is silent.
  SetModalResponder([](const ModalRecord&) {});  // cancelled
  box->UserPicked(0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(box->Selected(), clAqua);
  ASSERT_EQ(ModalHistory().size(), 1u);
  EXPECT_EQ(ModalHistory()[0].kind, ModalRecord::Kind::Dialog);
  EXPECT_EQ(ModalHistory()[0].caption, "Color");
  SetModalResponder([](const ModalRecord& r) {
    auto* d = dynamic_cast<TColorDialog*>(r.dialog);
    // A failed ASSERT leaves just this lambda; the dialog then counts as cancelled and the checks
    // after the call fail too.
    ASSERT_NE(d, nullptr);
    d->SetColor(0x00ABCDEF);
    d->Accept();
  });
  box->UserPicked(0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->Selected(), 0x00ABCDEF);
  // A colour without a name is written as a dollar sign and eight hex digits, a listed one by its
  // name.
  EXPECT_EQ(ColorToString(box->Selected()), "$00ABCDEF");
  EXPECT_EQ(ColorToString(clYellow), "clYellow");
}

TEST_F(GuiCells, FontDialogConfirmedOrCancelledAndKeepingTheLastChoice) {
  // One dialog object serves both runs, because the font chosen in the first has to be offered
  // again in the second.
  TFontDialog dialog(nullptr);
  std::string offered;
  SetModalResponder([&](const ModalRecord& r) {
    auto* d = dynamic_cast<TFontDialog*>(r.dialog);
    ASSERT_NE(d, nullptr);
    offered = d->Font().Name();
    d->Font().SetName("Liberation Mono");
    d->Accept();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Name(), "Liberation Mono");
  // Reads the offered font and does not accept, so Execute gives false while the earlier choice is
  // still there.
  SetModalResponder([&](const ModalRecord& r) { offered = static_cast<TFontDialog*>(r.dialog)->Font().Name(); });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(offered, "Liberation Mono");
  EXPECT_EQ(ModalHistory().back().caption, "Font");
}

TEST_F(GuiCells, MainMenuShowsItsItemAndEntriesAndRunsTheirHandlers) {
  auto* menu = new TMainMenu(form.get());
  auto* top = new TMenuItem(form.get());
  top->SetCaption("ADD");
  menu->Items().Add(top);
  std::string chosen;
  for (const char* caption : {"text", "textwindow", "picture", "button", "list", "shape"}) {
    auto* entry = new TMenuItem(form.get());
    entry->SetCaption(caption);
    // The caption pointer is captured by value because the loop variable changes each round; the
    // string literals it points to last for the whole program.
    entry->OnClick = [&chosen, caption](TObject*) { chosen = caption; };
    top->Add(entry);
  }
  // Taken before the menu is set, since the menu bar uses up part of the form's client area.
  const int clientBefore = form->ClientHeight();
  form->SetMenu(menu);
  ShowForm();
  EXPECT_LT(form->ClientHeight(), clientBefore);
  auto* bar = Widget(form.get())->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), "ADD");
  QMenu* sub = bar->actions()[0]->menu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->actions().size(), 6);
  EXPECT_EQ(sub->actions()[4]->text(), "list");
  // The Qt action and, below, the item's own Click are two ways to the same handler, and both must
  // run it.
  sub->actions()[4]->trigger();
  EXPECT_EQ(chosen, "list");
  top->Items(5)->Click();
  EXPECT_EQ(chosen, "shape");
}

TEST_F(GuiCells, ScrollingFormKeepsContentCoordinates) {
  form->SetAutoScroll(true);
  auto* near = new TEdit(form.get());
  near->SetParent(form.get());
  near->SetBounds(10, 10, 50, 20);
  auto* far = new TEdit(form.get());
  far->SetParent(form.get());
  far->SetBounds(1500, 900, 60, 20);
  ShowForm();
  EXPECT_TRUE(form->HorzScrollBar().IsScrollBarVisible());
  EXPECT_TRUE(form->VertScrollBar().IsScrollBarVisible());
  // The right edge of the far field sets the range: 1500 + 60 = 1560.
  EXPECT_EQ(form->HorzScrollBar().Range(), 1560);
  form->HorzScrollBar().SetPosition(1000);
  form->VertScrollBar().SetPosition(500);
  EXPECT_EQ(form->HorzScrollBar().Position(), 1000);
  EXPECT_EQ(far->Left(), 1500);  // places stay in content coordinates
  QWidget* window = Widget(form.get());
  // On screen the scroll position is taken off: 1500 - 1000 = 500 across and 900 - 500 = 400 down,
  // while Left above still says 1500.
  EXPECT_EQ(Widget(far)->mapTo(window, QPoint(0, 0)), QPoint(500, 400));
  form->HorzScrollBar().SetPosition(0);
  EXPECT_EQ(form->HorzScrollBar().Position(), 0);
  EXPECT_EQ(form->VertScrollBar().Position(), 500);
  // The two bars move apart from each other: across is back at 10, down is still scrolled by 500,
  // so 10 - 500 = -490.
  EXPECT_EQ(Widget(near)->mapTo(window, QPoint(0, 0)), QPoint(10, -490));
  // Too far is as far as the content goes.
  form->HorzScrollBar().SetPosition(100000);
  // The last position is the range less the visible width, which puts the content's right edge at
  // the window's.
  EXPECT_EQ(form->HorzScrollBar().Position(), 1560 - form->ClientWidth());
}

}  // namespace
