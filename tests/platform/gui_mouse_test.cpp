// Mouse input on a form: which control gets it, in which order the handlers
// run, errors inside handlers, stacking, drag and drop, hints and cursors.
// Events are real mouse input on the off-screen window.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

using namespace vcl;

namespace {

// Sends mouse input to an off-screen form and compares the calls it causes with expected lists.
// The fixture shows one form at 0,0, Add places named controls on it, and Watch makes their
// handlers write to the shared log. Input is given in window coordinates and goes to the window,
// not to a control, so the form itself has to find the control hit, while the handlers report
// places relative to that control. The responder does nothing, which lets error boxes return at
// once and leaves them in the modal history for checking.
std::string ButtonName(TMouseButton b) {
  return b == TMouseButton::mbLeft ? "left" : b == TMouseButton::mbRight ? "right" : "middle";
}

class GuiMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalHistory();
    SetModalResponder([](const ModalRecord&) {});
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    QWidget* w = form->Impl()->widget;
    // Input to a window that is not yet exposed may be lost, so nothing is sent before this. The
    // window handle read next also needs the native window to exist.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    window = w->windowHandle();
    // The inner area of the form, which carries the cursor and receives the tooltip events for
    // controls without a widget of their own.
    client = form->Impl()->client;
  }
  void TearDown() override {
    TComponent* f = form;
    // Frees the form together with the controls that Add gave it, before the responder is taken
    // away. The handlers still refer to the fixture, which is alive at this point.
    FreeAndNil(f);
    SetModalResponder(nullptr);
    ClearModalHistory();
  }

  template <class T>
  T* Add(int left, int top, int width, int height, const std::string& name) {
    // The form is both owner and parent: as owner it frees the control, as parent it shows it. A
    // test may still free a control earlier.
    T* c = new T(form);
    c->SetParent(form);
    c->SetName(name);
    c->SetBounds(left, top, width, height);
    return c;
  }

  // Records every mouse handler of `c` into `log`.
  void Watch(TControl* c) {
    c->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
      // The sender arrives as a TObject and is cast without a check, so Watch is meant for
      // handlers whose sender is a component. The shift state is logged just for the second press
      // of a double click.
      log.push_back("down " + static_cast<TComponent*>(s)->Name() + " " + ButtonName(b) +
                    ((shift & ssDouble) ? " double" : "") + " " + std::to_string(x) + "," + std::to_string(y));
    };
    c->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState, int x, int y) {
      log.push_back("up " + static_cast<TComponent*>(s)->Name() + " " + ButtonName(b) + " " + std::to_string(x) +
                    "," + std::to_string(y));
    };
    c->OnClick = [this](TObject* s) { log.push_back("click " + static_cast<TComponent*>(s)->Name()); };
    c->OnDblClick = [this](TObject* s) { log.push_back("dblclick " + static_cast<TComponent*>(s)->Name()); };
  }

  TForm* form = nullptr;
  QWindow* window = nullptr;
  QWidget* client = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(GuiMouse, PictureControlEventOrder) {
  auto* image = Add<TImage>(20, 30, 100, 80, "Img");
  Watch(image);
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  // The image covers 20 to 119 across and 30 to 109 down, so 25,35 is reported as 5,5 and 119,109
  // is its last pixel at 99,79. One step further, at 120,110, the form is hit and the image logs
  // nothing. OnClick runs before OnMouseUp, and for the left button only.
  std::vector<Case> cases = {
      {"press and release over it",
       [&] { QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(25, 35)); },
       {"down Img left 5,5", "click Img", "up Img left 5,5"}},
      {"release outside",
       [&] {
         // The control that took the press keeps the mouse until the release, even outside its
         // bounds: 300 - 20 = 280 and 250 - 30 = 220. Released there, it gets no click.
         QTest::mousePress(window, Qt::LeftButton, {}, QPoint(25, 35));
         QTest::mouseMove(window, QPoint(300, 250));
         QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(300, 250));
       },
       {"down Img left 5,5", "up Img left 280,220"}},
      {"right button",
       [&] { QTest::mouseClick(window, Qt::RightButton, {}, QPoint(119, 109)); },
       {"down Img right 99,79", "up Img right 99,79"}},
      {"double click",
       [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(40, 40)); },
       {"down Img left 20,10", "click Img", "up Img left 20,10", "dblclick Img", "down Img left double 20,10",
        "up Img left 20,10"}},
      {"beside it: the form's own events",
       [&] { QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(120, 110)); },
       {}},
  };
  for (const Case& c : cases) {
    log.clear();
    c.act();
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST_F(GuiMouse, ErrorInTheClickIsShownAndAbandonsTheRestOfTheEvent) {
  auto* image = Add<TImage>(0, 0, 100, 100, "Img");
  Watch(image);
  int clicks = 0;
  image->OnClick = [&](TObject*) {
    // Click and release handler belong to one event and the click runs first, so the exception
    // also skips OnMouseUp. It still has to end in a message box rather than leave the event code.
    if (++clicks == 1) throw EConvertError("'clPink' is not a valid integer value");
    log.push_back("click");
  };
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"down Img left 10,10"}));  // no release handler
  ASSERT_EQ(ModalHistory().size(), 1u);
  EXPECT_EQ(ModalHistory()[0].kind, ModalRecord::Kind::MessageBox);
  EXPECT_EQ(ModalHistory()[0].text, "'clPink' is not a valid integer value.");
  log.clear();
  // The second click runs in full, which shows that the abandoned event did not leave the image
  // stuck in a pressed state.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"down Img left 10,10", "click", "up Img left 10,10"}));
}

TEST_F(GuiMouse, TopmostVisibleGraphicControlGetsTheMouseAndWindowedControlsLieOverAll) {
  auto* under = Add<TImage>(0, 0, 200, 200, "Under");
  auto* over = Add<TShape>(50, 50, 100, 100, "Over");
  auto* label = Add<TLabel>(120, 120, 60, 60, "Label");
  // Without this the label could shrink to its text and no longer cover the point 130,130 that is
  // tried below.
  label->SetAutoSize(false);
  auto* edit = Add<TEdit>(0, 0, 40, 40, "Edit");
  auto* late = Add<TImage>(0, 0, 60, 60, "Late");  // created after the edit, yet under it
  for (TControl* c : std::initializer_list<TControl*>{under, over, label, edit, late}) {
    c->OnClick = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name()); };
  }
  struct Case {
    QPoint at;
    std::string expected;
  };
  auto run = [&](const std::vector<Case>& cases, const char* stage) {
    for (const Case& c : cases) {
      log.clear();
      QTest::mouseClick(window, Qt::LeftButton, {}, c.at);
      EXPECT_EQ(log, std::vector<std::string>{c.expected}) << stage << " at " << c.at.x() << "," << c.at.y();
    }
  };
  // At 60,60 the shape lies over Under, while Late ends at 59. At 50,50 Late, Under and the shape
  // overlap and the last created one wins. At 10,10 the edit field wins over Late although Late is
  // newer, because windowed controls lie above graphic ones.
  run({{{10, 150}, "Under"}, {{60, 60}, "Over"}, {{130, 130}, "Label"}, {{10, 10}, "Edit"}, {{50, 50}, "Late"}},
      "creation order");
  EXPECT_EQ(form->GraphicControlAt(60, 60), over);

  under->BringToFront();  // over every graphic control, still under the edit field
  run({{{60, 60}, "Under"}, {{130, 130}, "Under"}, {{10, 10}, "Edit"}}, "brought to front");
  under->SendToBack();
  over->SetVisible(false);  // hidden controls are passed by
  // The point 100,100 is covered by the hidden shape and by Under alone, so the click has to fall
  // through to Under. At 55,55 Late is on top again now that Under is at the back.
  run({{{55, 55}, "Late"}, {{100, 100}, "Under"}}, "hidden shape");

  // Windowed controls reorder among themselves.
  auto* second = Add<TEdit>(20, 20, 40, 40, "Second");
  second->SetAutoSize(false);
  edit->SetAutoSize(false);
  // The loop above ran before this field existed, so it needs its own handler.
  second->OnClick = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name()); };
  run({{{30, 30}, "Second"}}, "later edit");
  edit->BringToFront();
  // The two fields share the area from 20 to 39 in both directions. At 30,30 the front one gets
  // the click, while 50,50 lies in Second alone and must still reach it.
  run({{{30, 30}, "Edit"}, {{50, 50}, "Second"}}, "edit brought to front");
  edit->SendToBack();
  run({{{30, 30}, "Second"}}, "edit sent back");
}

TEST_F(GuiMouse, WindowedControlsGetTheirOwnClicks) {
  auto* edit = Add<TEdit>(10, 10, 100, 25, "Edit");
  auto* list = Add<TListBox>(10, 50, 100, 80, "List");
  list->Items().Add("one");
  Watch(edit);
  Watch(list);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 60));
  // These controls have widgets of their own, yet the order down, click, up and the local
  // coordinates match those of an image: 20 - 10 = 10 and 60 - 50 = 10.
  EXPECT_EQ(log, (std::vector<std::string>{"down Edit left 10,10", "click Edit", "up Edit left 10,10",
                                           "down List left 10,10", "click List", "up List left 10,10"}));
}

TEST_F(GuiMouse, ButtonClicksOnlyWhileEnabled) {
  auto* button = Add<TButton>(10, 10, 100, 30, "Button");
  button->SetCaption("CHOOSE");
  int clicks = 0;
  button->OnClick = [&](TObject* s) {
    EXPECT_EQ(s, button);
    ++clicks;
  };
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  // The same point as before, so the missing click can come only from the button being disabled.
  // Enabling it again brings the clicks back.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->Enabled());
  button->SetEnabled(true);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 20));
  EXPECT_EQ(clicks, 2);
}

TEST_F(GuiMouse, ClickHandlerMayFreeControlsEvenItself) {
  auto* image = Add<TImage>(0, 0, 100, 100, "Img");
  auto* edit = Add<TEdit>(150, 0, 100, 25, "Edit");
  auto* self = Add<TEdit>(150, 50, 100, 25, "Self");
  TRef<TEdit> editRef(edit);
  TRef<TEdit> selfRef(self);
  // Watches the Qt widget apart from the control, since the widget may outlive the control that is
  // freed inside its own event. A QPointer turns null when the widget is deleted.
  QPointer<QWidget> selfWidget = self->Impl()->widget.data();
  image->OnClick = [&](TObject*) {
    // Goes through the reference instead of the captured pointer because the image is clicked
    // twice. The second time the reference is empty and FreeAndNil is given null, which it has to
    // accept.
    TComponent* e = editRef.get();
    FreeAndNil(e);
  };
  self->OnClick = [&](TObject* sender) {
    TComponent* e = static_cast<TComponent*>(sender);
    // Frees the control whose click is being handled. The event code must notice this after the
    // call and not touch the control again, for example to run its release handler.
    FreeAndNil(e);
  };
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(editRef);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(160, 60));
  EXPECT_FALSE(selfRef);
  EXPECT_EQ(form->ControlCount(), 1);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));  // nothing left to free
  // Delivers the pending deferred deletions by hand instead of relying on an event loop to do it.
  // After that the widget of the freed control must be gone too.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(selfWidget.isNull());
  EXPECT_EQ(form->ControlCount(), 1);
}

TEST_F(GuiMouse, DragFollowsTheMouseAndDropsOnAnAcceptingControl) {
  auto* source = Add<TImage>(10, 10, 50, 50, "Source");
  auto* target = Add<TShape>(200, 100, 80, 80, "Target");
  auto* refusing = Add<TImage>(100, 200, 50, 50, "Refusing");
  source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    log.push_back("down");
    source->BeginDrag(true);
  };
  // Set only to prove that it stays silent: "click" appears in neither expected list, because both
  // drags move the mouse.
  source->OnClick = [&](TObject*) { log.push_back("click"); };
  source->OnEndDrag = [&](TObject*, TObject* t, int x, int y) {
    log.push_back("end " + (t ? static_cast<TComponent*>(t)->Name() : std::string("none")) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  };
  target->OnDragOver = [&](TObject*, TObject* s, int x, int y, TDragState state, bool& accept) {
    EXPECT_EQ(s, source);
    log.push_back("over " + std::to_string(x) + "," + std::to_string(y) +
                  (state == TDragState::dsDragEnter ? " enter" : state == TDragState::dsDragLeave ? " leave" : ""));
    // The target has to agree on each call. The drop depends on this answer, as the refusing image
    // shows in the second half.
    accept = true;
  };
  target->OnDragDrop = [&](TObject*, TObject* s, int x, int y) {
    EXPECT_EQ(s, source);
    log.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
  };
  refusing->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };

  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(source->Dragging());
  QTest::mouseMove(window, QPoint(210, 110));
  QTest::mouseMove(window, QPoint(220, 130));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(220, 130));
  EXPECT_FALSE(source->Dragging());
  // The target lies at 200,100, so 210,110 enters it at 10,10 and 220,130 is 20,30. The release
  // asks once more at that same point, which is why it is listed twice, then drops and finally
  // tells the source.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "over 10,10 enter", "over 20,30", "over 20,30", "drop 20,30",
                                           "end Target 20,30"}));
  log.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(window, QPoint(110, 210));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(110, 210));
  // Refused: the drag ends without a target, at the point under the mouse.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "end none 10,10"}));
}

TEST_F(GuiMouse, HintAndCursorFollowTheControlUnderTheMouse) {
  auto* image = Add<TImage>(10, 10, 50, 50, "Img");
  image->SetHint(" picture1 (a.bmp) ");
  image->SetShowHint(true);
  image->SetCursor(TCursor::crHandPoint);
  auto* quiet = Add<TImage>(100, 10, 50, 50, "Quiet");
  quiet->SetHint("never shown");

  QTest::mouseMove(window, QPoint(20, 20));
  EXPECT_EQ(client->cursor().shape(), Qt::PointingHandCursor);
  // Sent straight to the client area, which avoids waiting for the delay before a tooltip. It
  // carries the place in both local and screen coordinates, as Qt expects.
  QHelpEvent tip(QEvent::ToolTip, QPoint(20, 20), client->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(client, &tip);
  // The hint is shown exactly as set, with the spaces at both ends kept.
  EXPECT_EQ(QToolTip::text(), " picture1 (a.bmp) ");

  QTest::mouseMove(window, QPoint(110, 20));
  // The second image has no cursor of its own, so the client area has to go back to the arrow
  // instead of keeping the hand.
  EXPECT_EQ(client->cursor().shape(), Qt::ArrowCursor);
  QHelpEvent quietTip(QEvent::ToolTip, QPoint(110, 20), client->mapToGlobal(QPoint(110, 20)));
  QApplication::sendEvent(client, &quietTip);
  // This rules out the quiet hint and does not ask for an empty text, so a tip left from the first
  // image would not fail it.
  EXPECT_NE(QToolTip::text(), "never shown");  // ShowHint is off
  QToolTip::hideText();
}

TEST_F(GuiMouse, WindowedControlDraggedOntoTheFormItself) {
  auto* edit = Add<TEdit>(10, 10, 100, 25, "Edit");
  edit->SetAutoSize(false);
  edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { edit->BeginDrag(true); };
  edit->OnClick = [&](TObject*) { log.push_back("click"); };
  form->OnDragOver = [&](TObject* sender, TObject*, int x, int y, TDragState, bool& accept) {
    // The form is the target here: it gets the event as sender because no control lies under the
    // mouse at that point.
    EXPECT_EQ(sender, form);
    edit->SetLeft(x + 5);  // the dragged object follows the mouse (beside it: not under it)
    edit->SetTop(y + 5);
    // The form accepts at each move, so the later drop goes to it and OnEndDrag receives the form
    // as target.
    accept = true;
  };
  form->OnDragDrop = [&](TObject*, TObject* s, int x, int y) {
    EXPECT_EQ(s, edit);
    log.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
  };
  edit->OnEndDrag = [&](TObject*, TObject* t, int, int) { log.push_back(t == form ? "end form" : "end other"); };
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(15, 15));
  QTest::mouseMove(window, QPoint(200, 150));
  QTest::mouseMove(window, QPoint(250, 200));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(250, 200));
  // The form's coordinates equal those of the window, so the drop is reported at 250,200
  // unchanged. No click is listed, since the field was dragged.
  EXPECT_EQ(log, (std::vector<std::string>{"drop 250,200", "end form"}));
  // The last drag-over at 250,200 put the field 5 further each way, at 255,205, and the drop
  // itself does not move it.
  EXPECT_EQ(edit->Left(), 255);
  EXPECT_EQ(edit->Top(), 205);
}
