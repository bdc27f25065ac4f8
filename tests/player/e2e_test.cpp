// End to end: the real Pelmora binary under Xvfb, driven through the X server
// as a person would (xdotool), in a temporary working directory that holds a
// task folder made here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/window_manager.h"
#include "support/xserver.h"

// e2e_x11.cpp
bool SendCloseBox(const QString& display, unsigned long window);
bool WindowManagerRunning(const QString& display);
bool ClientPlacement(const QString& display, unsigned long window, int& x, int& y, int& width, int& height,
                     bool& maximised);
bool FrameExtents(const QString& display, unsigned long window, int& left, int& right, int& top, int& bottom);

namespace {

using namespace std::chrono_literals;

// Writes a description file as Windows wrote them: cp1251 with CR LF.
void WriteTaskFile(const QString& path, const QStringList& lines) {
  QStringEncoder toCp1251("windows-1251");
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += QByteArray(toCp1251(line));
    bytes += "\r\n";
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void WriteSolidPicture(const QString& path, int w, int h, QColor color) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  ASSERT_TRUE(img.save(path));
}

// Places of the fixture, in pixels of the client area. Without a window manager
// the maximised main window's client area starts at the screen's origin.
constexpr int kEditLeft = 100, kEditTop = 100, kEditWidth = 300;
constexpr int kCheckLeft = 100, kCheckTop = 300, kButtonW = 120, kButtonH = 50;
constexpr int kPrizeLeft = 500, kPrizeTop = 200, kPrizeW = 80, kPrizeH = 60;

void MakeTask(const QString& work) {
  const QString task = work + "/data_Pelmora";
  ASSERT_TRUE(QDir().mkpath(task));
  WriteSolidPicture(task + "/check.png", kButtonW, kButtonH, QColor(0, 160, 0));
  WriteSolidPicture(task + "/prize.png", kPrizeW, kPrizeH, QColor(255, 0, 0));
  WriteTaskFile(task + "/allbackpictures.txt", {"*screencolor*clWhite#"});
  WriteTaskFile(task + "/alltextwindows.txt",
                {QString("*textwindow1*widthinpixels*%1# *textwindow1*leftinpixels*%2# *textwindow1*topinpixels*%3#")
                     .arg(kEditWidth).arg(kEditLeft).arg(kEditTop),
                 ">>>*textwindow1*rightanswer*Paris#", ">>>*textwindow1*rightanswer*Париж#"});
  WriteTaskFile(task + "/allbuttons.txt",
                {QString("*button1*name*check.png# *button1*leftinpixels*%1# *button1*topinpixels*%2#")
                     .arg(kCheckLeft).arg(kCheckTop),
                 "*button1*click*textwindow1#checktext^+=LOST~", "*button1*clickALLGOOD*#VICTORY^"});
  WriteTaskFile(task + "/victorypictures.txt",
                {"*screencolor*clNavy#",
                 QString("*picture1*name*prize.png# *picture1*leftinpixels*%1# *picture1*topinpixels*%2#")
                     .arg(kPrizeLeft).arg(kPrizeTop)});
  WriteTaskFile(task + "/victorytexts.txt", {"*text1*string1*Победа!#"});
  WriteTaskFile(task + "/lostpictures.txt", {"*screencolor*clMaroon#"});
}

using testsupport::XServer;

class PlayerRun {
 public:
  PlayerRun(const QString& display, const QString& workDir) : display_(display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("XAUTHORITY");
    player_.setProcessEnvironment(env);
    player_.setWorkingDirectory(workDir);
    player_.setProgram(QString(PELMORA_BINARY_DIR) + "/player/Pelmora");
    player_.setProcessChannelMode(QProcess::ForwardedChannels);
    player_.start();
  }
  ~PlayerRun() {
    if (player_.state() != QProcess::NotRunning) {
      player_.terminate();
      if (!player_.waitForFinished(5000)) player_.kill();
      player_.waitForFinished(2000);
    }
  }
  bool Started() { return player_.waitForStarted(30000); }

  // Runs xdotool against our X server; true when it succeeded.
  bool Xdo(const QStringList& args) { return testsupport::XDo(display_, args); }
  bool WaitForWindow() {
    return Xdo({"search", "--sync", "--onlyvisible", "--name", "PELMORA"});
  }
  // The id of the visible window with that exact title, 0 when none.
  unsigned long FindWindow(const QString& title) { return testsupport::XWindow(display_, "^" + title + "$"); }
  // The X server delivers the pointer's move, the click and any keys typed
  // next in this order; the player takes them in that order too.
  bool Click(int x, int y) {
    return Xdo({"mousemove", "--sync", QString::number(x), QString::number(y)}) && Xdo({"click", "1"});
  }
  bool Type(const QString& text) { return Xdo({"type", "--delay", "40", text}); }

  QImage Screenshot() {
    QProcess xwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    xwd.setProcessEnvironment(env);
    xwd.start("import", {"-window", "root", "png:-"});
    if (!xwd.waitForFinished(60000)) return {};
    return QImage::fromData(xwd.readAllStandardOutput(), "PNG");
  }
  // Takes screenshots until `shows` holds for one (that one is returned) or
  // the time is up (the last one is returned).
  template <class Pred>
  QImage WaitForScreen(Pred shows, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    QImage shot;
    do {
      shot = Screenshot();
      if (!shot.isNull() && shows(shot)) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < end);
    return shot;
  }
  QProcess& Process() { return player_; }

 private:
  QString display_;
  QProcess player_;
};

QByteArray WaitForFile(const QString& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
      QByteArray bytes = f.readAll();
      if (!bytes.isEmpty()) return bytes;
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) <= 8 && std::abs(qGreen(a) - b.green()) <= 8 &&
         std::abs(qBlue(a) - b.blue()) <= 8;
}

// A place of the window where no object of any of the screens stands (the
// victory text takes the top left corner).
constexpr int kFreeX = 900, kFreeY = 800;

// The main screen is up: its colour where nothing stands and the check
// button at its place, in a client area whose top left corner lies at
// `origin` on the screen.
bool MainScreenShown(const QImage& shot, QPoint origin = {}) {
  return Near(shot.pixel(origin.x() + kFreeX, origin.y() + kFreeY), Qt::white) &&
         Near(shot.pixel(origin.x() + kCheckLeft + kButtonW / 2, origin.y() + kCheckTop + kButtonH / 2),
              QColor(0, 160, 0));
}

using testsupport::WindowManager;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty() ||
        QStandardPaths::findExecutable("import").isEmpty())
      GTEST_FAIL() << "Xvfb, xdotool and import are needed (scripts/setup.sh installs them)";
    ASSERT_TRUE(work_.isValid());
    MakeTask(work_.path());
  }
  // Starts the player, waits for its main screen and answers `answer` in the
  // text window, then presses the check button.
  // `origin` is where the client area's top left corner lies on the screen.
  void Answer(PlayerRun& run, const QString& answer, QPoint origin = {}) {
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForWindow());
    auto shown = [origin](const QImage& shot) { return MainScreenShown(shot, origin); };
    ASSERT_TRUE(shown(run.WaitForScreen(shown)));
    ASSERT_TRUE(run.Click(origin.x() + kEditLeft + 20, origin.y() + kEditTop + 8));
    ASSERT_TRUE(run.Type(answer));
    ASSERT_TRUE(run.Click(origin.x() + kCheckLeft + kButtonW / 2, origin.y() + kCheckTop + kButtonH / 2));
  }
  QTemporaryDir work_;
};

TEST_F(EndToEnd, RightAnswerWinsAndShowsTheVictoryScreen) {
  XServer x;
  ASSERT_TRUE(x.Ok());
  PlayerRun run(x.Display(), work_.path());
  ASSERT_NO_FATAL_FAILURE(Answer(run, "  paris "));

  const QString mark = work_.path() + "/mark for Pelmora.txt";
  EXPECT_EQ(WaitForFile(mark, 60s), QByteArray("5\r\n"));

  // The victory screen: its colour where nothing stands, its picture at its
  // place, and the clicked button gone from view.
  const QColor navy(0, 0, 128), red(255, 0, 0);
  const QImage shot = run.WaitForScreen([&](const QImage& s) {
    return Near(s.pixel(kFreeX, kFreeY), navy) &&
           Near(s.pixel(kPrizeLeft + kPrizeW / 2, kPrizeTop + kPrizeH / 2), red);
  });
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(Near(shot.pixel(kFreeX, kFreeY), navy));
  EXPECT_TRUE(Near(shot.pixel(kPrizeLeft + 2, kPrizeTop + 2), red));
  EXPECT_TRUE(Near(shot.pixel(kPrizeLeft + kPrizeW - 3, kPrizeTop + kPrizeH - 3), red));
  EXPECT_TRUE(Near(shot.pixel(kPrizeLeft - 3, kPrizeTop - 3), navy));
  EXPECT_TRUE(Near(shot.pixel(kPrizeLeft + kPrizeW + 2, kPrizeTop + kPrizeH + 2), navy));
  EXPECT_TRUE(Near(shot.pixel(kCheckLeft + kButtonW / 2, kCheckTop + kButtonH / 2), navy));
  EXPECT_TRUE(Near(shot.pixel(kEditLeft + 20, kEditTop + 8), navy));
  EXPECT_EQ(run.Process().state(), QProcess::Running);
}

TEST_F(EndToEnd, WrongAnswerLoses) {
  XServer x;
  ASSERT_TRUE(x.Ok());
  PlayerRun run(x.Display(), work_.path());
  ASSERT_NO_FATAL_FAILURE(Answer(run, "London"));

  EXPECT_EQ(WaitForFile(work_.path() + "/mark for Pelmora.txt", 60s), QByteArray("2\r\n"));
  const QColor maroon(128, 0, 0);
  const QImage shot = run.WaitForScreen([&](const QImage& s) { return Near(s.pixel(kFreeX, kFreeY), maroon); });
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(Near(shot.pixel(kFreeX, kFreeY), maroon));
  EXPECT_TRUE(Near(shot.pixel(kCheckLeft + kButtonW / 2, kCheckTop + kButtonH / 2), maroon));
}

TEST_F(EndToEnd, UnderAWindowManagerTheWindowIsHeldMaximisedAndTheScreenFillsItsClientArea) {
  if (QStandardPaths::findExecutable("openbox").isEmpty())
    GTEST_FAIL() << "openbox is needed (scripts/setup.sh installs it)";
  // A picture centred in the client area shows where the builders measured it.
  constexpr int kMarkW = 40, kMarkH = 40;
  const QString task = work_.path() + "/data_Pelmora";
  WriteSolidPicture(task + "/mark.png", kMarkW, kMarkH, QColor(255, 0, 255));
  WriteTaskFile(task + "/allbackpictures.txt",
                {"*screencolor*clWhite#",
                 "*picture1*name*mark.png# *picture1*leftindivision*#center# *picture1*topindivision*#center#"});
  XServer x;
  ASSERT_TRUE(x.Ok());
  WindowManager wm(x.Display());
  ASSERT_TRUE(wm.Running());
  PlayerRun run(x.Display(), work_.path());
  ASSERT_TRUE(run.Started());
  const unsigned long window = run.FindWindow("PELMORA");
  ASSERT_NE(window, 0u);

  int cx = 0, cy = 0, cw = 0, ch = 0;
  bool maximised = false;
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end &&
         !(ClientPlacement(x.Display(), window, cx, cy, cw, ch, maximised) && maximised && cw > 640))
    std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(maximised);
  // The whole client area lies on the 1280 x 1024 screen, below a title bar
  // that is on screen too, and fills most of it.
  EXPECT_GE(cx, 0);
  EXPECT_GT(cy, 0);
  EXPECT_LE(cx + cw, 1280);
  EXPECT_LE(cy + ch, 1024);
  EXPECT_GE(cw, 1200);
  EXPECT_GE(ch, 900);

  const QPoint origin(cx, cy);
  const QPoint mark(cx + (cw - kMarkW) / 2, cy + (ch - kMarkH) / 2);
  const QColor magenta(255, 0, 255);
  const QImage shot = run.WaitForScreen([&](const QImage& s) {
    return MainScreenShown(s, origin) && Near(s.pixel(mark.x() + 2, mark.y() + 2), magenta);
  });
  EXPECT_TRUE(Near(shot.pixel(mark.x() + 2, mark.y() + 2), magenta));
  EXPECT_TRUE(Near(shot.pixel(mark.x() + kMarkW - 3, mark.y() + kMarkH - 3), magenta));
  EXPECT_TRUE(Near(shot.pixel(mark.x() - 3, mark.y() - 3), Qt::white));
  EXPECT_TRUE(Near(shot.pixel(mark.x() + kMarkW + 2, mark.y() + kMarkH + 2), Qt::white));
  EXPECT_TRUE(Near(shot.pixel(cx + cw - 2, cy + ch - 2), Qt::white));  // the screen colour to the far corner

  // And it plays there as without a window manager.
  ASSERT_NO_FATAL_FAILURE(Answer(run, "Paris", origin));
  EXPECT_EQ(WaitForFile(work_.path() + "/mark for Pelmora.txt", 60s), QByteArray("5\r\n"));
}

TEST_F(EndToEnd, UnderAWindowManagerTheErrorWindowsFrameLiesWhereItsRulesPutIt) {
  if (QStandardPaths::findExecutable("openbox").isEmpty())
    GTEST_FAIL() << "openbox is needed (scripts/setup.sh installs it)";
  WriteTaskFile(work_.path() + "/data_Pelmora/allbackpictures.txt",
                {"*screencolor*clWhite#", "*picture1*name*missing.png#"});
  XServer x;
  ASSERT_TRUE(x.Ok());
  WindowManager wm(x.Display());
  ASSERT_TRUE(wm.Running());
  PlayerRun run(x.Display(), work_.path());
  ASSERT_TRUE(run.Started());
  const unsigned long error = run.FindWindow("ERROR");
  ASSERT_NE(error, 0u);
  // The main window's frame is the whole 1280 x 1024 screen; the error window's
  // frame is half of it each way, a quarter in from its left and top.
  int cx = 0, cy = 0, cw = 0, ch = 0, left = 0, right = 0, top = 0, bottom = 0;
  bool maximised = false;
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end &&
         !(FrameExtents(x.Display(), error, left, right, top, bottom) &&
           ClientPlacement(x.Display(), error, cx, cy, cw, ch, maximised) && cw + left + right == 640))
    std::this_thread::sleep_for(50ms);
  EXPECT_GT(top, 0) << "the window manager framed it";
  EXPECT_EQ(cx - left, 320);
  EXPECT_EQ(cy - top, 256);
  EXPECT_EQ(cw + left + right, 640);
  EXPECT_EQ(ch + top + bottom, 512);
  // Closed, it hands back to the build, which goes on.
  ASSERT_TRUE(SendCloseBox(x.Display(), error));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(run.Process().state(), QProcess::Running);
}

TEST_F(EndToEnd, MissingTaskFolderShowsTheErrorWindowAndEndsWhenItCloses) {
  QDir(work_.path() + "/data_Pelmora").removeRecursively();
  XServer x;
  ASSERT_TRUE(x.Ok());
  PlayerRun run(x.Display(), work_.path());
  ASSERT_TRUE(run.Started());
  const unsigned long errorWindow = run.FindWindow("ERROR");
  ASSERT_NE(errorWindow, 0u);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(run.Process().state(), QProcess::Running);
  // Closing the error window with its close box ends the program.
  ASSERT_TRUE(SendCloseBox(x.Display(), errorWindow));
  EXPECT_TRUE(run.Process().waitForFinished(60000));
  EXPECT_EQ(run.Process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.Process().exitCode(), 0);
}

}  // namespace
