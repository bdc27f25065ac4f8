// End to end: the real Tarnwick binary under Xvfb, in an empty temporary
// working directory, its windows closed through the X server as a person
// would close them.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "support/xserver.h"

bool SendCloseBox(const QString& display, unsigned long window);  // player/e2e_x11.cpp
int StackingPlace(const QString& display, unsigned long window);  // e2e_x11_stack.cpp

namespace {

using namespace std::chrono_literals;

class DesignerRun {
 public:
  DesignerRun(const QString& display, const QString& workDir) : display_(display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("XAUTHORITY");
    designer_.setProcessEnvironment(env);
    designer_.setWorkingDirectory(workDir);
    designer_.setProgram(QString(PELMORA_BINARY_DIR) + "/designer/Tarnwick");
    designer_.setProcessChannelMode(QProcess::ForwardedChannels);
    designer_.start();
  }
  ~DesignerRun() {
    if (designer_.state() != QProcess::NotRunning) {
      designer_.terminate();
      if (!designer_.waitForFinished(5000)) designer_.kill();
      designer_.waitForFinished(2000);
    }
  }
  bool Started() { return designer_.waitForStarted(30000); }
  // The id of a visible window whose title matches `pattern`, 0 when there is
  // none; with `wait` it waits (up to a minute) for one to appear.
  unsigned long FindWindow(const QString& pattern, bool wait) {
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    x.setProcessEnvironment(env);
    QStringList args = {"search"};
    if (wait) args << "--sync";
    args << "--onlyvisible" << "--name" << pattern;
    x.start("xdotool", args);
    if (!x.waitForFinished(60000)) {
      x.kill();
      x.waitForFinished(2000);
      return 0;
    }
    const QList<QByteArray> ids = x.readAllStandardOutput().split('\n');
    return ids.isEmpty() ? 0 : ids.front().trimmed().toULong();
  }
  QProcess& Process() { return designer_; }

 private:
  QString display_;
  QProcess designer_;
};

TEST(DesignerEndToEnd, FirstStartInAnEmptyFolder) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_FAIL() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  DesignerRun run(x.Display(), work.path());
  ASSERT_TRUE(run.Started());

  // The notice that the task folder was made comes first, over the design screen.
  const QString errorTitle = "^ERROR \\(Form7\\)$";
  ASSERT_NE(run.FindWindow(errorTitle, true), 0u);
  EXPECT_TRUE(QDir(work.path() + "/data_Pelmora").exists());
  ASSERT_NE(run.FindWindow("^TASK DESIGN", false), 0u);

  // Then one report per missing description file; the fill-in form comes
  // after the last of them.
  int closed = 0;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (run.FindWindow("^FILL-IN FORM$", false) == 0 && std::chrono::steady_clock::now() < end) {
    if (const unsigned long error = run.FindWindow(errorTitle, false)) {
      ASSERT_TRUE(SendCloseBox(x.Display(), error));
      ++closed;
    }
    std::this_thread::sleep_for(300ms);
  }
  ASSERT_NE(run.FindWindow("^FILL-IN FORM$", false), 0u);
  EXPECT_GE(closed, 6);
  EXPECT_EQ(run.FindWindow(errorTitle, false), 0u);
  EXPECT_EQ(run.Process().state(), QProcess::Running);

  // The fill-in form stays over the design screen, which was brought forward
  // after it had been shown.
  const unsigned long design = run.FindWindow("^TASK DESIGN", false);
  ASSERT_NE(design, 0u);
  const int formPlace = StackingPlace(x.Display(), run.FindWindow("^FILL-IN FORM$", false));
  const int designPlace = StackingPlace(x.Display(), design);
  ASSERT_GE(designPlace, 0);
  EXPECT_GT(formPlace, designPlace);

  // Closing the design screen ends the designer, companions and all.
  ASSERT_TRUE(SendCloseBox(x.Display(), design));
  ASSERT_TRUE(run.Process().waitForFinished(60000));
  EXPECT_EQ(run.Process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.Process().exitCode(), 0);
}

}  // namespace
