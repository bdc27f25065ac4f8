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
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "designer/tarnwick_template.h"
#include "support/crlf.h"
#include "support/window_manager.h"
#include "support/xserver.h"

// player/e2e_x11.cpp
bool SendCloseBox(const QString& display, unsigned long window);
bool ClientPlacement(const QString& display, unsigned long window, int& x, int& y, int& width, int& height,
                     bool& maximised);
int StackingPlace(const QString& display, unsigned long window);  // e2e_x11_stack.cpp

namespace {

using namespace std::chrono_literals;

// One of the programs (the designer unless told), started on `display` in `workDir`.
class DesignerRun {
 public:
  DesignerRun(const QString& display, const QString& workDir, const char* program = "designer/Tarnwick")
      : display_(display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("XAUTHORITY");
    designer_.setProcessEnvironment(env);
    designer_.setWorkingDirectory(workDir);
    designer_.setProgram(QString(PELMORA_BINARY_DIR) + "/" + program);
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
  unsigned long FindWindow(const QString& pattern, bool wait) { return testsupport::XWindow(display_, pattern, wait); }
  QProcess& Process() { return designer_; }

 private:
  QString display_;
  QProcess designer_;
};

// Closes the design screen by its close box and waits until the designer has
// ended.
void CloseDesignScreen(DesignerRun& run, const QString& display) {
  const unsigned long design = run.FindWindow("^TASK DESIGN", false);
  ASSERT_NE(design, 0u);
  ASSERT_TRUE(SendCloseBox(display, design));
  ASSERT_TRUE(run.Process().waitForFinished(60000));
}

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
  const std::string expected = testsupport::CrLfLines(designer::BackgroundTemplateLines());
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
bool XDo(const QString& display, const QStringList& args) { return testsupport::XDo(display, args, 30000); }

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

  ASSERT_NO_FATAL_FAILURE(CloseDesignScreen(run, x.Display()));
}

}  // namespace

namespace {

// A screenshot of the whole X screen; null when it could not be taken.
QImage Screenshot(const QString& display) {
  QProcess import;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  import.setProcessEnvironment(env);
  import.start("import", {"-window", "root", "png:-"});
  if (!import.waitForFinished(60000)) {
    import.kill();
    import.waitForFinished(2000);
    return {};
  }
  return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) <= 8 && std::abs(qGreen(a) - b.green()) <= 8 &&
         std::abs(qBlue(a) - b.blue()) <= 8;
}

// Polls `done` every 100 ms until it holds or `limit` has passed.
template <class Pred>
bool WaitUntil(Pred done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The player's screen in pixels of its client area, which starts at the
// screen's origin without a window manager.
constexpr int kEditLeft = 100, kEditTop = 100, kEditWidth = 300;
constexpr int kCheckLeft = 100, kCheckTop = 300, kCheckW = 120, kCheckH = 50;
const QColor kCheckColour(0, 160, 0);

// A task of one text window without right answers and one button that checks
// it: only answers stored through the editor can win it.
void MakeAnswerTask(const QString& task) {
  ASSERT_TRUE(QDir().mkpath(task));
  auto write = [&](const char* name, const std::string& bytes) {
    QFile f(task + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  write("allbackpictures.txt", "*screencolor*clWhite#\r\n");
  write("allbacktexts.txt", "");
  write("allobjectstocopy.txt", "");
  write("alltextwindows.txt", "*textwindow1*widthinpixels*" + std::to_string(kEditWidth) +
                                  "# *textwindow1*leftinpixels*" + std::to_string(kEditLeft) +
                                  "# *textwindow1*topinpixels*" + std::to_string(kEditTop) + "#\r\n");
  write("allbuttons.txt", "*button1*name*check.png# *button1*leftinpixels*" + std::to_string(kCheckLeft) +
                              "# *button1*topinpixels*" + std::to_string(kCheckTop) +
                              "#\r\n*button1*click*textwindow1#checktext^+=LOST~\r\n"
                              "*button1*clickALLGOOD*#VICTORY^\r\n");
  write("victorypictures.txt", "*screencolor*clNavy#\r\n");
  write("lostpictures.txt", "*screencolor*clMaroon#\r\n");
  QImage check(kCheckW, kCheckH, QImage::Format_RGB32);
  check.fill(kCheckColour);
  ASSERT_TRUE(check.save(task + "check.png"));
}

// Rows of the fill-in form, 30 apart from 50 down in its client area: the
// background, the big background, sound and video screen come first, then
// (no pictures, texts or lists here) the text window. Its special button
// stands at a thirteenth of the form's width, 24 by 25. The menu bar above
// the client area is 19 high under Xvfb with the Liberation fonts; a miss of
// a few pixels still lands on the button.
constexpr int kTextWindowRowTop = 50 + 30 * 4;
constexpr int kMenuBarHeight = 19;

// The line editor opened from the special button of the fill-in form's row
// at `rowTop`; 0 when it did not open. The rows are made when the form is
// first activated: the button is pressed again until the editor shows.
unsigned long OpenEditor(DesignerRun& run, const QString& display, unsigned long form2, int rowTop) {
  int fx = 0, fy = 0, fw = 0, fh = 0;
  bool maximised = false;
  EXPECT_TRUE(ClientPlacement(display, form2, fx, fy, fw, fh, maximised));
  const int spX = fx + fw / 13 + 12, spY = fy + kMenuBarHeight + rowTop + 12;
  unsigned long form4 = 0;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (form4 == 0 && std::chrono::steady_clock::now() < end) {
    EXPECT_TRUE(XDo(display, {"mousemove", QString::number(spX), QString::number(spY), "click", "1"}));
    WaitUntil([&] { return (form4 = run.FindWindow("^Form4$", false)) != 0; }, 3s);
  }
  EXPECT_NE(form4, 0u) << "the editor did not open from the row's special button";
  return form4;
}

TEST(DesignerEndToEnd, AnswersTypedInTheEditorOfATextWindowAreStoredAndTheRealPlayerAcceptsOne) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_FAIL() << "Xvfb, xdotool and import are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString task = work.path() + "/data_Pelmora/";
  ASSERT_NO_FATAL_FAILURE(MakeAnswerTask(task));
  const std::string before = ReadFile(task + "alltextwindows.txt");

  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  {
    DesignerRun run(x.Display(), work.path());
    ASSERT_TRUE(run.Started());
    const unsigned long form2 = run.FindWindow("^FILL-IN FORM$", true);
    ASSERT_NE(form2, 0u);
    const unsigned long form4 = OpenEditor(run, x.Display(), form2, kTextWindowRowTop);
    ASSERT_NE(form4, 0u);
    bool maximised = false;
    // Shown last, it lies over the fill-in form, where the clicks below land.
    ASSERT_TRUE(WaitUntil(
        [&] { return StackingPlace(x.Display(), form4) > StackingPlace(x.Display(), form2); }, 10s));

    // Its memo fills the middle; WRITE, 120 by 25, stands 8 in from its bottom left corner.
    int ex = 0, ey = 0, ew = 0, eh = 0;
    ASSERT_TRUE(ClientPlacement(x.Display(), form4, ex, ey, ew, eh, maximised));
    const int buttonsTop = eh - 25 - 8;
    ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(ex + ew / 2), QString::number(ey + buttonsTop - 30),
                                  "click", "1"}));
    ASSERT_TRUE(XDo(x.Display(), {"type", "--delay", "40", "Amsterdam"}));
    ASSERT_TRUE(XDo(x.Display(), {"key", "Return"}));
    ASSERT_TRUE(XDo(x.Display(), {"type", "--delay", "40", "New York"}));
    ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(ex + 8 + 60), QString::number(ey + buttonsTop + 12),
                                  "click", "1"}));

    // WRITE puts the answers after the text window's line, in the memo's
    // order, and closes the editor.
    const std::string expected = before +
                                 ">>>*textwindow1*rightanswer*Amsterdam#\r\n"
                                 ">>>*textwindow1*rightanswer*New York#\r\n";
    WaitUntil([&] { return ReadFile(task + "alltextwindows.txt") == expected; }, 20s);
    EXPECT_EQ(ReadFile(task + "alltextwindows.txt"), expected);
    EXPECT_TRUE(WaitUntil([&] { return run.FindWindow("^Form4$", false) == 0; }, 10s));

    const unsigned long design = run.FindWindow("^TASK DESIGN", false);
    ASSERT_NE(design, 0u);
    ASSERT_TRUE(SendCloseBox(x.Display(), design));
    ASSERT_TRUE(run.Process().waitForFinished(60000));
    EXPECT_EQ(run.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.Process().exitCode(), 0);
    EXPECT_EQ(ReadFile(task + "alltextwindows.txt"), expected);
  }

  // The real player on the same folder takes the second answer, typed in
  // another case with blanks around it, and the check wins.
  DesignerRun player(x.Display(), work.path(), "player/Pelmora");
  ASSERT_TRUE(player.Started());
  ASSERT_NE(player.FindWindow("^PELMORA", true), 0u);
  auto mainScreen = [&] {
    const QImage shot = Screenshot(x.Display());
    return !shot.isNull() && Near(shot.pixel(900, 800), Qt::white) &&
           Near(shot.pixel(kCheckLeft + kCheckW / 2, kCheckTop + kCheckH / 2), kCheckColour);
  };
  ASSERT_TRUE(WaitUntil(mainScreen, 60s));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(kEditLeft + 20), QString::number(kEditTop + 8),
                                "click", "1"}));
  ASSERT_TRUE(XDo(x.Display(), {"type", "--delay", "40", " new york "}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(kCheckLeft + kCheckW / 2),
                                QString::number(kCheckTop + kCheckH / 2), "click", "1"}));
  const QString mark = work.path() + "/mark for Pelmora.txt";
  WaitUntil([&] { return !ReadFile(mark).empty(); }, 60s);
  EXPECT_EQ(ReadFile(mark), "5\r\n");
}

// A cell of the fill-in form is drawn until it is first used: clicked in
// the real designer it takes the caret, what is typed goes in where the
// caret is, and "Renew" writes it to the task.
TEST(DesignerEndToEnd, WhatIsTypedInACellIsWrittenByRenew) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_FAIL() << "Xvfb, xdotool and import are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString task = work.path() + "/data_Pelmora/";
  ASSERT_NO_FATAL_FAILURE(MakeAnswerTask(task));
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  DesignerRun run(x.Display(), work.path());
  ASSERT_TRUE(run.Started());
  const unsigned long form2 = run.FindWindow("^FILL-IN FORM$", true);
  ASSERT_NE(form2, 0u);
  int fx = 0, fy = 0, fw = 0, fh = 0;
  bool maximised = false;
  ASSERT_TRUE(ClientPlacement(x.Display(), form2, fx, fy, fw, fh, maximised));
  // The width cell of the text window's row: the first column, a tenth of
  // the form's width in, 46 wide. Its white shows right of its text once
  // the rows are made.
  const int cellX = fx + fw / 10 + 36, cellY = fy + kMenuBarHeight + kTextWindowRowTop + 10;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QImage shot = Screenshot(x.Display());
        return !shot.isNull() && Near(shot.pixel(cellX, cellY), Qt::white);
      },
      60s));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(cellX), QString::number(cellY), "click", "1"}));
  ASSERT_TRUE(XDo(x.Display(), {"key", "End"}));
  ASSERT_TRUE(XDo(x.Display(), {"type", "--delay", "40", "1"}));
  // "Renew" stands at the client area's upper left corner.
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(fx + 30),
                                QString::number(fy + kMenuBarHeight + 12), "click", "1"}));
  const std::string written = "*textwindow1*widthinpixels*" + std::to_string(kEditWidth) + "1#";
  EXPECT_TRUE(WaitUntil(
      [&] { return ReadFile(task + "alltextwindows.txt").find(written) != std::string::npos; }, 20s))
      << ReadFile(task + "alltextwindows.txt");
  ASSERT_NO_FATAL_FAILURE(CloseDesignScreen(run, x.Display()));
}

}  // namespace

namespace {

using testsupport::WindowManager;

// A shot kept for a person to look at when PELMORA_E2E_SHOTS names a folder.
void KeepShot(const QImage& shot, const char* name) {
  const QString folder = qEnvironmentVariable("PELMORA_E2E_SHOTS");
  if (!folder.isEmpty() && !shot.isNull()) shot.save(folder + "/" + name + ".png");
}

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

Placement PlacementOf(const QString& display, unsigned long window) {
  Placement p;
  bool maximised = false;
  ClientPlacement(display, window, p.x, p.y, p.width, p.height, maximised);
  return p;
}

void WriteTaskFile(const QString& task, const char* name, const std::string& bytes) {
  QFile f(task + name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const QColor kMaroon(128, 0, 0);
const QColor kFillInForm(0xCB, 0xA5, 0x89);  // opaque: no compositor blends it here
const QColor kErrorWindow(0xE6, 0xF7, 0x51);

// A task with every file there (no report comes first) on a maroon screen: a
// picture and a text window below the fill-in form, which takes 40 % of the
// screen's height from a fifth down.
void MakeStackTask(const QString& task, const char* pictureName) {
  ASSERT_TRUE(QDir().mkpath(task));
  ASSERT_NO_FATAL_FAILURE(WriteTaskFile(
      task, "allbackpictures.txt",
      std::string("*screencolor*clMaroon#\r\n*picture1*name*") + pictureName +
          "# *picture1*widthinpixels*100# *picture1*heightinpixels*80# *picture1*topinpixels*700#"
          " *picture1*leftinpixels*300#\r\n"));
  ASSERT_NO_FATAL_FAILURE(WriteTaskFile(task, "alltextwindows.txt",
                                        "*textwindow1*widthinpixels*200# *textwindow1*leftinpixels*600#"
                                        " *textwindow1*topinpixels*900#\r\n"));
  for (const char* name : {"allbacktexts.txt", "allbuttons.txt", "allobjectstocopy.txt"})
    ASSERT_NO_FATAL_FAILURE(WriteTaskFile(task, name, ""));
  QImage picture(100, 80, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(task + "p.bmp"));
}

// Rows of the fill-in form: background, big background, sound, video screen,
// the picture, then the text window.
constexpr int kStackTextWindowRowTop = 50 + 30 * 5;

TEST(DesignerEndToEnd, UnderAWindowManagerTheCompanionsStayAboveTheDesignScreen) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "openbox"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_FAIL() << "Xvfb, xdotool, import and openbox are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString task = work.path() + "/data_Pelmora/";
  ASSERT_NO_FATAL_FAILURE(MakeStackTask(task, "p.bmp"));
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  WindowManager wm(x.Display());
  ASSERT_TRUE(wm.Running());
  DesignerRun run(x.Display(), work.path());
  ASSERT_TRUE(run.Started());
  const unsigned long form2 = run.FindWindow("^FILL-IN FORM$", true);
  ASSERT_NE(form2, 0u);
  const unsigned long design = run.FindWindow("^TASK DESIGN", false);
  ASSERT_NE(design, 0u);
  auto above = [&](unsigned long window) {
    return StackingPlace(x.Display(), window) > StackingPlace(x.Display(), design);
  };
  // Right after the start, once the window manager has settled.
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(above(form2));

  // The text window's editor, from its row's special button.
  const unsigned long form4 = OpenEditor(run, x.Display(), form2, kStackTextWindowRowTop);
  ASSERT_NE(form4, 0u);

  const Placement d = PlacementOf(x.Display(), design);
  auto check = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_TRUE(WaitUntil([&] { return above(form2) && above(form4); }, 3s));
    std::this_thread::sleep_for(500ms);  // painted
    EXPECT_TRUE(above(form2));
    EXPECT_TRUE(above(form4));
    const Placement e = PlacementOf(x.Display(), form4);
    const Placement g = PlacementOf(x.Display(), form2);
    const QImage shot = Screenshot(x.Display());
    ASSERT_FALSE(shot.isNull());
    KeepShot(shot, after);
    // The fill-in form's own colour to the right of the editor, and the
    // editor's white memo.
    EXPECT_TRUE(Near(shot.pixel(g.x + g.width - 40, g.y + g.height - 40), kFillInForm));
    EXPECT_TRUE(Near(shot.pixel(e.x + e.width / 2, e.y + e.height - 25 - 8 - 30), Qt::white));
    EXPECT_TRUE(Near(shot.pixel(d.x + 1100, d.y + 950), kMaroon));
  };
  ASSERT_NO_FATAL_FAILURE(check("editor-open"));

  // A click on the design screen where nothing stands.
  ASSERT_TRUE(XDo(x.Display(),
                  {"mousemove", QString::number(d.x + 1100), QString::number(d.y + 950), "click", "1"}));
  ASSERT_NO_FATAL_FAILURE(check("after-click"));

  // A drag of the picture.
  ASSERT_TRUE(
      XDo(x.Display(), {"mousemove", QString::number(d.x + 350), QString::number(d.y + 740), "mousedown", "1"}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(d.x + 400), QString::number(d.y + 760)}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(d.x + 450), QString::number(d.y + 790)}));
  ASSERT_TRUE(XDo(x.Display(), {"mouseup", "1"}));
  ASSERT_NO_FATAL_FAILURE(check("after-drag"));
  EXPECT_EQ(run.Process().state(), QProcess::Running);
}

TEST(DesignerEndToEnd, WithoutAWindowManagerTheErrorWindowAfterRenewIsOnTopAndEscapeClosesIt) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_FAIL() << "Xvfb, xdotool and import are needed (scripts/setup.sh installs them)";
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString task = work.path() + "/data_Pelmora/";
  ASSERT_NO_FATAL_FAILURE(MakeStackTask(task, "missing.png"));
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  DesignerRun run(x.Display(), work.path());
  ASSERT_TRUE(run.Started());
  const QString errorTitle = "^ERROR \\(Form7\\)$";
  const unsigned long design = run.FindWindow("^TASK DESIGN", true);
  ASSERT_NE(design, 0u);

  // The error window is the top window, its colour shows, and Escape closes it.
  auto checkError = [&](const char* when) {
    SCOPED_TRACE(when);
    unsigned long error = 0;
    ASSERT_TRUE(WaitUntil([&] { return (error = run.FindWindow(errorTitle, false)) != 0; }, 30s));
    std::this_thread::sleep_for(500ms);  // painted
    const int place = StackingPlace(x.Display(), error);
    EXPECT_GT(place, StackingPlace(x.Display(), design));
    if (const unsigned long form2 = run.FindWindow("^FILL-IN FORM$", false)) {
      EXPECT_GT(place, StackingPlace(x.Display(), form2));
    }
    const Placement e = PlacementOf(x.Display(), error);
    const QImage shot = Screenshot(x.Display());
    ASSERT_FALSE(shot.isNull());
    KeepShot(shot, when);
    EXPECT_TRUE(Near(shot.pixel(e.x + e.width - 20, e.y + e.height - 20), kErrorWindow));
    EXPECT_TRUE(Near(shot.pixel(e.x + 20, e.y + e.height - 20), kErrorWindow));
    ASSERT_TRUE(XDo(x.Display(), {"key", "Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return run.FindWindow(errorTitle, false) == 0; }, 10s));
  };
  ASSERT_NO_FATAL_FAILURE(checkError("error-at-start"));
  const unsigned long form2 = run.FindWindow("^FILL-IN FORM$", true);
  ASSERT_NE(form2, 0u);
  std::this_thread::sleep_for(500ms);

  // The design screen and the fill-in form raised, then "Renew".
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", "1100", "950", "click", "1"}));
  const Placement f = PlacementOf(x.Display(), form2);
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(f.x + f.width - 40), QString::number(f.y + f.height - 40),
                                "click", "1"}));
  ASSERT_TRUE(XDo(x.Display(), {"mousemove", QString::number(f.x + 30), QString::number(f.y + kMenuBarHeight + 12),
                                "click", "1"}));
  ASSERT_NO_FATAL_FAILURE(checkError("error-after-renew"));
  EXPECT_EQ(run.Process().state(), QProcess::Running);
  EXPECT_NE(run.FindWindow("^FILL-IN FORM$", true), 0u);
}

}  // namespace
