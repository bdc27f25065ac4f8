// End to end: the real Tarnwick binary under Xvfb, in an empty temporary
// working directory, its windows closed through the X server as a person
// would close them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "designer/tarnwick_template.h"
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
  // Its rows were built from the background template, which went into the
  // missing background file; the texts file was made empty.
  std::string expected;
  for (const std::string& line : designer::BackgroundTemplateLines()) expected += line + "\r\n";
  auto read = [&](const char* name) {
    std::ifstream in((work.path() + "/data_Pelmora/" + name).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("allbackpictures.txt"), expected);
  EXPECT_TRUE(QFile::exists(work.path() + "/data_Pelmora/allbacktexts.txt"));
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

namespace {

// xdotool with `args` on `display`; true when it ran and succeeded.
bool XDo(const QString& display, const QStringList& args) {
  QProcess x;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  x.setProcessEnvironment(env);
  x.start("xdotool", args);
  return x.waitForFinished(30000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
}

TEST(DesignerEndToEnd, ADragWithTheMouseWritesTheCellsThatRenewStores) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_FAIL() << "Xvfb and xdotool are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString task = work.path() + "/data_Pelmora/";
  ASSERT_TRUE(QDir().mkpath(task));
  auto write = [&](const char* name, const std::string& bytes) {
    QFile f(task + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  // Every file there, so that no report comes first. The picture lies below
  // the fill-in form, which takes 40 % of the 1024 lines from line 204 on.
  write("allbackpictures.txt",
        "*screencolor*clWhite#\r\n*picture1*name*p.bmp#\r\n*picture1*widthinpixels*100#\r\n"
        "*picture1*heightinpixels*80#\r\n*picture1*topinpixels*700#\r\n*picture1*leftinpixels*300#\r\n");
  for (const char* name : {"allbacktexts.txt", "allbuttons.txt", "alltextwindows.txt", "allobjectstocopy.txt"})
    write(name, "");
  QImage picture(100, 80, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(task + "p.bmp"));

  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  DesignerRun run(x.Display(), work.path());
  ASSERT_TRUE(run.Started());
  ASSERT_NE(run.FindWindow("^FILL-IN FORM$", true), 0u);
  ASSERT_NE(run.FindWindow("^TASK DESIGN", false), 0u);
  std::this_thread::sleep_for(500ms);  // both windows painted

  ASSERT_TRUE(XDo(x.Display(), {"mousemove", "350", "740", "mousedown", "1"}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", "400", "760"}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", "450", "790"}));
  ASSERT_TRUE(XDo(x.Display(), {"mouseup", "1"}));
  std::this_thread::sleep_for(300ms);
  // "Renew", at the fill-in form's top left corner (below its menu bar): the
  // dragged place, 400 of 1280 and 750 of 1024 in hundredths, is stored.
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", "62", "236", "click", "1"}));
  auto read = [&] {
    std::ifstream in((task + "allbackpictures.txt").toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (read().find("indivision*100#") == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(200ms);
  const std::string stored = read();
  EXPECT_NE(stored.find("*picture1*leftindivision*100#31#"), std::string::npos) << stored;
  EXPECT_NE(stored.find("*picture1*topindivision*100#73#"), std::string::npos) << stored;
  EXPECT_EQ(run.Process().state(), QProcess::Running);

  const unsigned long design = run.FindWindow("^TASK DESIGN", false);
  ASSERT_NE(design, 0u);
  ASSERT_TRUE(SendCloseBox(x.Display(), design));
  ASSERT_TRUE(run.Process().waitForFinished(60000));
}

}  // namespace
