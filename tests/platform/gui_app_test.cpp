// The application object: creating forms, the message loop, closing the main
// form, and activation around a modal window.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/stdctrls.h"

using namespace vcl;

namespace {

// Takes the application object through one whole life and compares the order of its callbacks with
// a fixed list. The handlers append to the vector behind this pointer, so the test has to aim it
// at its own log before it creates a form and may reset it only after Run has returned and the
// forms are gone. The first activation of the main form opens the error form modally, the
// responder closes that one, and a queued call then closes the main form, which ends the loop.
std::vector<std::string>* g_log = nullptr;

class ErrorForm : public TForm {
 public:
  explicit ErrorForm(TComponent* owner) : TForm(owner) {
    SetCaption("ERROR");
    label = new TLabel(this);
    label->SetParent(this);
    OnActivate = [](TObject*) { g_log->push_back("error activate"); };
  }
  TLabel* label;
};

class MainForm : public TForm {
 public:
  explicit MainForm(TComponent* owner) : TForm(owner) {
    SetCaption("PELMORA");
    SetWindowState(TWindowState::wsMaximized);
    OnCreate = [this](TObject*) { g_log->push_back("create " + Caption()); };
    OnActivate = [this](TObject*) {
      g_log->push_back("activate " + std::to_string(Width()));
      // Returning from ShowModal activates this form again while this handler is still running.
      // The nested call finds shown at 1 and only logs; without the counter it would open the
      // error form again.
      if (shown++ == 0) {
        error->label->SetCaption("Can't find file  a.bmp");
        error->ShowModal();
        g_log->push_back("after modal");
        QTimer::singleShot(0, [this] {
          Close();
          g_log->push_back("rest of the event");
        });
      }
    };
    OnClose = [](TObject*, TCloseAction&) { g_log->push_back("close"); };
    OnDestroy = [this](TObject*) { g_log->push_back("destroy " + Caption()); };
  }
  ErrorForm* error = nullptr;
  int shown = 0;
};

}  // namespace

TEST(GuiApplication, RunShowsTheMainFormAndClosingItEndsTheLoop) {
  std::vector<std::string> log;
  g_log = &log;
  ClearModalHistory();
  SetModalResponder([](const ModalRecord& r) {
    g_log->push_back("shown " + r.text);
    if (r.form) r.form->Close();
  });
  MainForm* main = Application->CreateForm<MainForm>();
  main->error = Application->CreateForm<ErrorForm>();
  EXPECT_EQ(Application->MainForm(), main);
  EXPECT_FALSE(Application->ExeName().empty());
  Application->Run();
  // "rest of the event" stands before "destroy PELMORA": Close returns to its caller with the form
  // still alive, and the form is destroyed later.
  EXPECT_EQ(log, (std::vector<std::string>{"create PELMORA", "activate 800", "error activate",
                                           "shown Can't find file  a.bmp", "activate 800", "after modal", "close",
                                           "rest of the event", "destroy PELMORA"}));
  EXPECT_EQ(Application->ComponentCount(), 0);
  SetModalResponder(nullptr);
  ClearModalHistory();
  g_log = nullptr;
}
