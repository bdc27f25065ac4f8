// Components, forms, the application object and the modal hub.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/dialogs.h"
#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

using namespace vcl;

namespace {

// Records its own destruction into a shared log.
class Probe : public TComponent {
 public:
  // The owner passed to the base class is what later frees a heap-allocated probe, so tests never
  // delete one themselves. The log is kept as a bare pointer and must outlive the probe.
  Probe(TComponent* owner, std::string tag, std::vector<std::string>* log)
      : TComponent(owner), tag_(std::move(tag)), log_(log) {}
  // Runs both on an explicit free and when the owner is torn down, so the order of tags in the log
  // is the order of destruction.
  ~Probe() override { log_->push_back(tag_); }

 private:
  std::string tag_;
  std::vector<std::string>* log_;
};

// The responder and the history are shared by the whole program, so each test starts with an empty
// history. The responder must be removed afterwards: several tests install lambdas that capture
// their own locals by reference, and those are gone once the test body ends.
struct GuiModalHub : ::testing::Test {
  void SetUp() override { ClearModalHistory(); }
  void TearDown() override {
    SetModalResponder(nullptr);
    ClearModalHistory();
  }
};

}  // namespace

TEST(GuiComponents, NamesAreUniqueIgnoringCaseWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Picture1");
  try {
    // The refused call must leave the component as it was, which is why the name is still empty
    // after the catch block.
    b->SetName("PICTURE1");
    FAIL() << "duplicate name accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named PICTURE1 already exists");
  }
  EXPECT_EQ(b->Name(), "");
  b->SetName("Picture2");
  a->SetName("picture1");  // its own name in another case is no clash
  EXPECT_EQ(owner.FindComponent("PICTURE2"), b);
  EXPECT_EQ(owner.FindComponent("nothing"), nullptr);
  // Another owner's components may take the same name.
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  EXPECT_NO_THROW(c->SetName("Picture1"));
}

TEST(GuiComponents, FreedAndRenamedComponentsGiveTheirNamesBack) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Nazhimalka1");
  // A second pointer is handed over because only the variable passed in is set to null. The first
  // one keeps the old address and must not be used again.
  TComponent* gone = a;
  FreeAndNil(gone);
  EXPECT_EQ(owner.FindComponent("Nazhimalka1"), nullptr);
  auto* b = new TComponent(&owner);
  EXPECT_NO_THROW(b->SetName("NAZHIMALKA1"));  // the freed one's name is free again
  b->SetName("URANazhimalka1");                 // and a rename frees the old one
  auto* c = new TComponent(&owner);
  EXPECT_NO_THROW(c->SetName("Nazhimalka1"));
  EXPECT_EQ(owner.FindComponent("uranazhimalka1"), b);
  EXPECT_EQ(owner.FindComponent("nazhimalka1"), c);
  // An empty name also releases the name held before, so the lookup finds nothing and a new
  // component can take it.
  b->SetName("");  // no name takes no place
  EXPECT_EQ(owner.FindComponent("URANazhimalka1"), nullptr);
  auto* d = new TComponent(&owner);
  EXPECT_NO_THROW(d->SetName("URANazhimalka1"));
}

TEST(GuiComponents, OwnerKeepsCreationOrderAndFreesLastCreatedFirst) {
  // Declared outside the inner block because the owner destroys the remaining probes at the
  // closing brace, and they still write to the log then.
  std::vector<std::string> log;
  {
    TComponent owner(nullptr);
    new Probe(&owner, "first", &log);
    auto* second = new Probe(&owner, "second", &log);
    new Probe(&owner, "third", &log);
    ASSERT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(1), second);
    TComponent* p = second;
    FreeAndNil(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
  }
  // "second" was freed by hand. The owner then frees what is left from the back: "third", then
  // "first".
  EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "first"}));
}

TEST(GuiComponents, FreeingAControlRemovesItEverywhereAndEmptiesItsReferences) {
  TForm form(nullptr);
  // The constructor argument sets the owner, which ComponentCount counts; SetParent sets the
  // parent, which ControlCount counts. Here the form is both, and freeing a control has to take it
  // out of both lists.
  auto* image = new TImage(&form);
  image->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  TRef<TImage> imageRef(image);
  TRef<TControl> editRef(edit);
  // The table holds its own copy of the reference, so the test shows that copies are emptied too
  // and not just the reference made first.
  std::vector<TRef<TImage>> table{imageRef, nullptr};
  ASSERT_EQ(form.ControlCount(), 2);

  TComponent* c = image;
  FreeAndNil(c);
  EXPECT_FALSE(imageRef);
  EXPECT_EQ(table[0].get(), nullptr);
  EXPECT_EQ(form.ControlCount(), 1);
  EXPECT_EQ(form.ComponentCount(), 1);
  // The edit field was at index 1 and moves up to 0 once the image is gone.
  EXPECT_EQ(form.Controls(0), edit);

  c = edit;
  FreeAndNil(c);
  EXPECT_FALSE(editRef);
  EXPECT_EQ(form.ControlCount(), 0);
  EXPECT_EQ(form.ComponentCount(), 0);
}

TEST(GuiComponents, ControlsTakeTheParentsFontAndColourWhileTheyFollowIt) {
  TForm form(nullptr);
  form.SetColor(clYellow);
  form.Font().SetName("Arial");
  form.Font().SetHeight(-14);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  EXPECT_EQ(label->Font().Name(), "Arial");
  EXPECT_EQ(label->Font().Height(), -14);
  EXPECT_EQ(label->Color(), clYellow);  // a label follows the parent's colour
  EXPECT_EQ(edit->Font().Height(), -14);
  EXPECT_EQ(edit->Color(), clWindow);  // an edit field keeps its own

  // Changing the font through the control is enough to end ParentFont. The colour is followed
  // separately, so the label still turns red with the form below.
  label->Font().SetHeight(-30);  // its own font from now on
  form.Font().SetHeight(-20);
  form.SetColor(clRed);
  EXPECT_FALSE(label->ParentFont());
  EXPECT_EQ(label->Font().Height(), -30);
  EXPECT_EQ(label->Color(), clRed);
  EXPECT_EQ(edit->Font().Height(), -20);
}

TEST(GuiComponents, FontSizeAndHeightConvertAt96Dpi) {
  struct Case {
    int height;
    int size;
  };
  // Size = -Height * 72 / 96 rounded half away from zero.
  for (Case c : {Case{-11, 8}, Case{-14, 11}, Case{-23, 17}, Case{-33, 25}, Case{-1, 1}, Case{-2, 2}, Case{12, -9}}) {
    TFont f;
    f.SetHeight(c.height);
    EXPECT_EQ(f.Size(), c.size) << "height " << c.height;
  }
  // Height = -(Size * 96 / 72), rounded the same way.
  for (Case c : {Case{-11, 8}, Case{-25, 19}, Case{-36, 27}, Case{-24, 18}, Case{-13, 10}}) {
    TFont f;
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << "size " << c.size;
  }
}

TEST_F(GuiModalHub, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  // This responder does nothing; what was shown is read from the history afterwards.
  SetModalResponder([](const ModalRecord&) {});
  bool after = false;
  // Dispatch must contain the exception, whether it is one of the library's own or a plain
  // standard one. If one escaped, the later calls would not run and the test would fail.
  Dispatch(nullptr, [] { throw EConvertError("'xyz' is not a valid integer value"); });
  Dispatch(nullptr, [] { throw std::runtime_error("Cannot render the file."); });
  Dispatch(nullptr, [&] { after = true; });
  EXPECT_TRUE(after);
  const auto& h = ModalHistory();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].kind, ModalRecord::Kind::MessageBox);
  // The default handler ends the message with a full stop.
  EXPECT_EQ(h[0].text, "'xyz' is not a valid integer value.");
  // This text already ended with a full stop, so no second one is added.
  EXPECT_EQ(h[1].text, "Cannot render the file.");
}

TEST_F(GuiModalHub, ShowMessageGoesThroughTheResponder) {
  std::vector<std::string> seen;
  SetModalResponder([&](const ModalRecord& r) { seen.push_back(r.text); });
  ShowMessage("Hello");
  ASSERT_EQ(ModalHistory().size(), 1u);
  EXPECT_EQ(ModalHistory()[0].text, "Hello");
  EXPECT_EQ(seen, (std::vector<std::string>{"Hello"}));
}

TEST_F(GuiModalHub, AQuestionIsAnsweredByTheResponder) {
  const std::vector<std::string> answers = {"RENEW", "DISCARD", "CANCEL"};
  // The index given; anything out of range, or nothing, is no answer.
  for (const int given : {0, 2, 3, -1}) {
    SCOPED_TRACE(given);
    ClearModalHistory();
    SetModalResponder([&](const ModalRecord& r) {
      EXPECT_EQ(r.kind, ModalRecord::Kind::Question);
      EXPECT_EQ(r.answers, answers);
      ASSERT_NE(r.answer, nullptr);
      if (given >= 0) *r.answer = given;
    });
    // The expected results are 0, 2, -1 and -1 in turn.
    EXPECT_EQ(AskQuestion("Store?", answers), given <= 2 ? given : -1);
    ASSERT_EQ(ModalHistory().size(), 1u);
    EXPECT_EQ(ModalHistory()[0].text, "Store?");
    EXPECT_EQ(ModalHistory()[0].answers, answers);
    // The responder gets a pointer to write its answer through, but the stored record holds null,
    // so nothing read later can write to an answer that is over.
    EXPECT_EQ(ModalHistory()[0].answer, nullptr);
  }
}

TEST_F(GuiModalHub, ShowModalIsAnsweredAndActivationReturnsToTheOwnerForm) {
  TForm main(nullptr);
  TForm dialog(nullptr);
  dialog.SetCaption("ERROR");
  auto* l1 = new TLabel(&dialog);
  l1->SetParent(&dialog);
  l1->SetCaption("Can't find file  a.bmp");
  auto* l2 = new TLabel(&dialog);
  l2->SetParent(&dialog);
  l2->SetCaption("second");
  std::vector<std::string> events;
  main.OnActivate = [&](TObject*) { events.push_back("main activate"); };
  main.OnDeactivate = [&](TObject*) { events.push_back("main deactivate"); };
  dialog.OnActivate = [&](TObject*) { events.push_back("dialog activate"); };
  dialog.OnDeactivate = [&](TObject*) { events.push_back("dialog deactivate"); };
  dialog.OnClose = [&](TObject*, TCloseAction&) { events.push_back("dialog close"); };
  // Called once the dialog is visible and active. Closing the form here lets ShowModal return
  // without anyone at the screen.
  SetModalResponder([&](const ModalRecord& r) {
    events.push_back("responder");
    EXPECT_TRUE(r.form->Visible());
    EXPECT_TRUE(r.form->Active());
    r.form->Close();
  });

  main.Show();
  EXPECT_TRUE(main.Active());
  int result = dialog.ShowModal();
  // Closing a modal form without setting a result counts as cancel.
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(main.Active());
  main.Show();  // already active: no new activation
  // The order matters as much as the entries: the old form is deactivated before the new one is
  // activated, and OnClose runs before the dialog loses activation and the main form gets it back.
  EXPECT_EQ(events, (std::vector<std::string>{"main activate", "main deactivate", "dialog activate", "responder",
                                              "dialog close", "dialog deactivate", "main activate"}));
  ASSERT_EQ(ModalHistory().size(), 1u);
  EXPECT_EQ(ModalHistory()[0].kind, ModalRecord::Kind::Form);
  EXPECT_EQ(ModalHistory()[0].caption, "ERROR");
  // The record's text is made of the captions of the form's labels, in the order they were added,
  // joined by line breaks.
  EXPECT_EQ(ModalHistory()[0].text, "Can't find file  a.bmp\nsecond");
}

TEST_F(GuiModalHub, ModalFormLeftOpenByTheResponderRunsItsOwnLoopUntilClosed) {
  TForm dialog(nullptr);
  SetModalResponder([](const ModalRecord& r) {
    TForm* f = r.form;
    // Queued, so it runs only after the responder has returned and the form's own loop is handling
    // events. The form pointer is captured by value because the record is only a parameter of the
    // responder.
    QMetaObject::invokeMethod(qApp, [f] { f->SetModalResult(mrOk); }, Qt::QueuedConnection);
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(GuiModalHub, OnCloseThatRefusesKeepsTheModalFormOpen) {
  TForm dialog(nullptr);
  int closes = 0;
  dialog.OnClose = [&](TObject*, TCloseAction& action) {
    // Only the first close is refused; the second keeps the default action and goes through.
    if (++closes == 1) action = TCloseAction::caNone;
  };
  SetModalResponder([](const ModalRecord& r) {
    TForm* f = r.form;
    // This close happens at once, inside the responder, so the form is still open when its loop
    // starts. The queued one then ends that loop, which makes two calls of OnClose.
    f->Close();  // refused
    QMetaObject::invokeMethod(qApp, [f] { f->Close(); }, Qt::QueuedConnection);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2);
}

TEST(GuiForms, MaximisedFormTakesTheScreensWorkArea) {
  TForm form(nullptr);
  form.SetWindowState(TWindowState::wsMaximized);
  form.Show();
  // The available geometry leaves out areas such as task bars, while Screen reports the full
  // geometry, so the two are compared with different rectangles.
  QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form.Width(), avail.width());
  EXPECT_EQ(form.Height(), avail.height());
  EXPECT_EQ(form.ClientWidth(), form.Impl() ? form.ClientWidth() : 0);
  EXPECT_GT(form.ClientWidth(), 0);
  EXPECT_EQ(Screen->Width(), QGuiApplication::primaryScreen()->geometry().width());
  EXPECT_EQ(Screen->Height(), QGuiApplication::primaryScreen()->geometry().height());
  form.Hide();
}

TEST(GuiForms, FormBoundsAreTheOuterWindow) {
  TForm form(nullptr);
  form.SetBounds(10, 20, 300, 200);
  form.Show();
  EXPECT_EQ(form.Left(), 10);
  EXPECT_EQ(form.Top(), 20);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 200);
  // Not strictly smaller, since a window without a visible frame has a client area as large as
  // itself.
  EXPECT_LE(form.ClientWidth(), 300);
  EXPECT_LE(form.ClientHeight(), 200);
  form.SetClientWidth(250);
  EXPECT_EQ(form.ClientWidth(), 250);
  form.Hide();

  // A client size given to a hidden form is kept when it shows.
  TForm sized(nullptr);
  sized.SetClientWidth(321);
  sized.SetClientHeight(123);
  EXPECT_EQ(sized.ClientWidth(), 321);
  sized.Show();
  EXPECT_EQ(sized.ClientWidth(), 321);
  EXPECT_EQ(sized.ClientHeight(), 123);
  EXPECT_GE(sized.Width(), 321);
  sized.Hide();
}

TEST(GuiForms, CloseFollowsTheActionOfOnClose) {
  struct Case {
    TCloseAction action;
    bool visibleAfter;
    bool alive;
  };
  for (Case c : {Case{TCloseAction::caHide, false, true}, Case{TCloseAction::caNone, true, true},
                 Case{TCloseAction::caFree, false, false}}) {
    auto* form = new TForm(nullptr);
    // The reference empties itself when the form is destroyed, so it can be asked whether the form
    // is alive when the plain pointer no longer can.
    TRef<TForm> ref(form);
    bool destroyed = false;
    form->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->Show();
    form->Close();
    // Reading the form here is valid even for caFree, because Close only schedules the destruction
    // and the event loop carries it out below.
    EXPECT_EQ(form->Visible(), c.visibleAfter) << static_cast<int>(c.action);
    EXPECT_FALSE(destroyed);  // never inside the close itself
    QCoreApplication::processEvents();
    EXPECT_EQ(static_cast<bool>(ref), c.alive) << static_cast<int>(c.action);
    EXPECT_EQ(destroyed, !c.alive);
    // A form without an owner has to be freed by hand. After caFree the reference is already
    // empty, so the form is not freed twice.
    if (ref) {
      TComponent* f = ref.get();
      FreeAndNil(f);
      EXPECT_TRUE(destroyed);
    }
  }
}
