// The demo task of the repository, played in the player itself (off screen):
// it builds without any error window or message box, with objects of every
// kind it describes, and a wrong and a right answer reach the loss and the
// victory screen through the player's own mouse handling.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <string>

#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "player/vostrel_main.h"
#include "screen/vostrel_serv_URA.h"

namespace {

using player::TForm1;

int CountLive(const auto& table) {
  int n = 0;
  for (const auto& entry : table)
    if (entry) ++n;
  return n;
}

int CountVisible(const auto& table) {
  int n = 0;
  for (const auto& entry : table)
    if (entry && entry->Visible()) ++n;
  return n;
}

class DemoTask : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work_.isValid());
    // The player plays the folder named after its own program file: here
    // the test program's.
    exeName_ = screen::PlayerFileName(vcl::Application->ExeName());
    const QString source = QString(PELMORA_SOURCE_DIR) + "/examples/data_Pelmora";
    const QString target = work_.path() + "/data_" + QString::fromStdString(exeName_);
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList files = QDir(source).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) ASSERT_TRUE(QFile::copy(source + "/" + f, target + "/" + f)) << f.toStdString();

    // The result file goes into the current directory.
    oldDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work_.path()));
    vcl::ClearModalHistory();
    vcl::SetModalResponder([](const vcl::ModalRecord& r) {
      if (r.form) r.form->Close();
    });

    form_ = new TForm1(nullptr);
    form_->DoCreate();
    form_->Show();  // the first activation builds the main screen
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Impl()->widget));
    window_ = form_->Impl()->widget->windowHandle();
  }
  void TearDown() override {
    vcl::TComponent* f = form_;
    vcl::FreeAndNil(f);
    vcl::SetModalResponder(nullptr);
    vcl::ClearModalHistory();
    QDir::setCurrent(oldDir_);
  }

  // Every window or message box shown so far, one per line.
  static std::string ModalsShown() {
    std::string all;
    for (const vcl::ModalRecord& r : vcl::ModalHistory()) all += r.caption + ": " + r.text + "\n";
    return vcl::Cp1251ToUtf8(all);
  }

  // A left click in the middle of a control, as the mouse makes it.
  void ClickOn(const vcl::TControl& c) {
    QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(c.Left() + c.Width() / 2, c.Top() + c.Height() / 2));
  }
  vcl::TImage& Button(int n) {
    const vcl::TRef<vcl::TImage>& b = form_->Tables().Buttons.at(static_cast<size_t>(n - 1));
    EXPECT_TRUE(b);
    return *b;
  }
  vcl::TEdit& AnswerWindow() { return *form_->Tables().TextWindows.at(0); }
  // The visible lines of text block n.
  int VisibleLinesOfBlock(int n) {
    const screen::TextBlockInfo& info = form_->TextLabelMap.at(static_cast<size_t>(n - 1));
    int visible = 0;
    for (int i = 0; i < info.LabelCount; ++i) {
      const auto& label = form_->Tables().TextLineLabels.at(static_cast<size_t>(info.FirstLabel + i));
      if (label && label->Visible()) ++visible;
    }
    return visible;
  }
  QByteArray ResultFile() {
    QFile f(work_.path() + "/" + QString::fromStdString(screen::PlayerResultFileName(exeName_)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir work_;
  QString oldDir_;
  std::string exeName_;
  TForm1* form_ = nullptr;
  QWindow* window_ = nullptr;
};

TEST_F(DemoTask, BuildsEveryKindOfObjectWithoutAnyError) {
  EXPECT_TRUE(vcl::ModalHistory().empty()) << ModalsShown();
  const screen::ObjectTables& t = form_->Tables();
  EXPECT_GT(CountLive(t.FonTiles), 0);
  EXPECT_TRUE(t.BigFonImage);
  EXPECT_GT(CountLive(t.FrameTiles), 0);
  EXPECT_EQ(CountLive(t.Corners), 4);
  EXPECT_EQ(CountLive(t.Pictures), 4);
  EXPECT_EQ(CountVisible(t.Pictures), 3);  // the star waits for its button
  EXPECT_EQ(CountLive(t.Shapes), 3);
  ASSERT_EQ(form_->TextLabelMap.size(), 4u);
  EXPECT_EQ(CountLive(t.TextLineLabels), 6);
  EXPECT_EQ(VisibleLinesOfBlock(3), 0);  // the hint
  EXPECT_EQ(VisibleLinesOfBlock(4), 0);  // "Right!"
  ASSERT_EQ(CountLive(t.Lists), 1);
  EXPECT_EQ(t.Lists[0]->Items().Count(), 4);
  ASSERT_EQ(CountLive(t.TextWindows), 1);
  EXPECT_EQ(CountLive(t.Buttons), 5);
  EXPECT_EQ(CountVisible(t.Buttons), 5);
  EXPECT_EQ(form_->VideoFileName, form_->TaskFolder + "clip.mp4");
  EXPECT_FALSE(form_->VideoWindow1().Visible());
  EXPECT_NE(form_->SoundStream, 0u);  // the intro sound
  EXPECT_TRUE(ResultFile().isEmpty());
}

TEST_F(DemoTask, WrongAnswerShowsTheHintAndGivingUpReachesTheLossScreen) {
  AnswerWindow().SetText(vcl::Utf8ToCp1251("Лондон"));
  ClickOn(Button(1));
  EXPECT_EQ(VisibleLinesOfBlock(3), 1);  // the hint
  EXPECT_EQ(VisibleLinesOfBlock(4), 0);
  EXPECT_EQ(AnswerWindow().Color(), vcl::clYellow);
  EXPECT_TRUE(ResultFile().isEmpty());

  ClickOn(Button(5));  // "Give up"
  EXPECT_EQ(ResultFile(), QByteArray("2\r\n"));
  EXPECT_FALSE(form_->Victory);
  const screen::ObjectTables& t = form_->Tables();
  EXPECT_EQ(CountVisible(t.Buttons), 0);
  EXPECT_EQ(CountLive(t.TextWindows), 0);
  EXPECT_EQ(CountLive(t.Lists), 0);
  EXPECT_EQ(CountLive(t.Shapes), 0);
  EXPECT_EQ(CountLive(t.UraButtons), 1);
  EXPECT_EQ(CountLive(t.Pictures), 1);  // the rain
  EXPECT_EQ(CountLive(t.TextLineLabels), 3);
  EXPECT_EQ(form_->Color(), vcl::clSilver);
  EXPECT_TRUE(vcl::ModalHistory().empty()) << ModalsShown();
}

TEST_F(DemoTask, RightAnswerReachesTheVictoryScreen) {
  AnswerWindow().SetText(vcl::Utf8ToCp1251(" париж "));
  ClickOn(Button(1));
  EXPECT_EQ(ResultFile(), QByteArray("5\r\n"));
  EXPECT_TRUE(form_->Victory);
  const screen::ObjectTables& t = form_->Tables();
  EXPECT_EQ(CountVisible(t.Buttons), 0);
  EXPECT_EQ(CountLive(t.TextWindows), 0);
  ASSERT_EQ(CountLive(t.UraButtons), 1);
  EXPECT_EQ(CountLive(t.Pictures), 2);
  EXPECT_EQ(CountVisible(t.Pictures), 1);  // the trophy; the sun waits for the button
  EXPECT_EQ(CountLive(t.TextLineLabels), 2);
  EXPECT_EQ(form_->Color(), vcl::StringToColor("clMoneyGreen"));

  // The victory screen's own button shows its picture.
  ClickOn(*t.UraButtons[0]);
  EXPECT_EQ(CountVisible(t.Pictures), 2);
  EXPECT_TRUE(vcl::ModalHistory().empty()) << ModalsShown();
}

}  // namespace
