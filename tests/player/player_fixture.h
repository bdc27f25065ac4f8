// The player's own windows on an off-screen display, started as the program
// starts them: the current directory is a fresh folder, the program file is
// named "Quiz" (so its task folder is "data_Quiz"), and every modal window is
// answered by closing it. Tests write the task's files, start the windows (the
// first activation builds the main screen) and click with real mouse input.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/sysutils.h"
#include "player/vostrel_error.h"
#include "player/vostrel_main.h"
#include "support/crlf.h"
#include "support/media_files.h"
#include "support/scratch_folder.h"

namespace playertest {

// Stands in for the end of the process in tests; not a std::exception, so no
// event dispatcher takes it for a run-time error.
struct Halted {
  int code;
};

// Gives the application another program file name for a while (as if the
// player had been copied under that name).
class ExeNameScope {
 public:
  explicit ExeNameScope(const std::string& argv0) : old_(vcl::Application->ExeName()) { Set(argv0); }
  ~ExeNameScope() { Set(old_); }
  ExeNameScope(const ExeNameScope&) = delete;
  ExeNameScope& operator=(const ExeNameScope&) = delete;

 private:
  static void Set(std::string name) {
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    vcl::Application->Initialize(argc, argv);
  }
  std::string old_;
};

using testsupport::MediaFile;
using testsupport::WaitFor;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.EnterAsCurrentDir();
    std::filesystem::create_directory(scratch / "data_Quiz");
    vcl::ClearModalHistory();
    vcl::SetModalResponder([this](const vcl::ModalRecord& r) {
      if (r.kind == vcl::ModalRecord::Kind::Form) {
        if (onErrorWindow) onErrorWindow(r);
        r.form->Close();
      }
    });
    vcl::SetHaltHook([](int code) { throw Halted{code}; });
  }

  void TearDown() override {
    vcl::TComponent* f2 = form2;
    vcl::TComponent* f1 = form1;
    vcl::FreeAndNil(f2);
    vcl::FreeAndNil(f1);
    form1 = nullptr;
    form2 = nullptr;
    vcl::SetModalResponder(nullptr);
    vcl::SetHaltHook(nullptr);
    vcl::ClearModalHistory();
    player::FatalError = false;
    player::StartOnClose = false;
    player::StartProgramName.clear();
    player::StartProgramDir.clear();
    player::ClickedControl = vcl::TRef<vcl::TControl>();
  }

  std::string Task() const { return scratch / "data_Quiz"; }
  // A file of the task folder, written as given (cp1251), lines ended by CR LF.
  void Write(const std::string& name, const std::vector<std::string>& lines) const {
    scratch.Write("data_Quiz/" + name, testsupport::CrLfLines(lines));
  }
  void Picture(const std::string& name, int w, int h, Qt::GlobalColor colour = Qt::red) const {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.save(QString::fromStdString(Task() + "/" + name));
  }
  void CopyMedia(const std::string& fixture, const std::string& name) const {
    QFile::copy(QString::fromStdString(MediaFile(fixture)), QString::fromStdString(Task() + "/" + name));
  }

  // Creates the two windows as the program does and shows the main window;
  // its first activation builds the main screen.
  void Start() {
    form1 = new player::TForm1(nullptr);
    form1->DoCreate();
    form2 = new player::TForm2(nullptr);
    form1->Show();
    QWidget* w = form1->Impl()->widget;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    window = w->windowHandle();
  }

  template <class T = vcl::TControl>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(form1->FindComponent(name));
  }
  vcl::TImage* Button(int n) const { return Find<vcl::TImage>("Nazhimalka" + std::to_string(n)); }
  static QPoint Middle(const vcl::TControl* c) {
    return QPoint(c->Left() + c->Width() / 2, c->Top() + c->Height() / 2);
  }
  void Click(const vcl::TControl* c) const { QTest::mouseClick(window, Qt::LeftButton, {}, Middle(c)); }

  // The texts of the error windows shown so far.
  static std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const vcl::ModalRecord& r : vcl::ModalHistory())
      if (r.kind == vcl::ModalRecord::Kind::Form) texts.push_back(r.text);
    return texts;
  }
  static std::vector<std::string> MessageBoxes() {
    std::vector<std::string> texts;
    for (const vcl::ModalRecord& r : vcl::ModalHistory())
      if (r.kind == vcl::ModalRecord::Kind::MessageBox) texts.push_back(r.text);
    return texts;
  }

  ScratchFolder scratch;
  ExeNameScope exeName{"/opt/games/Quiz"};
  player::TForm1* form1 = nullptr;
  player::TForm2* form2 = nullptr;
  QWindow* window = nullptr;
  std::function<void(const vcl::ModalRecord&)> onErrorWindow;
};

}  // namespace playertest
