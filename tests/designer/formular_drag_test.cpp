// The design screen and the fill-in form together: dragging an object writes
// its place into its cells, clicking it moves the highlight bar to its row.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "formular_fixture.h"
#include "designer/tarnwick_writeback.h"
#include "platform/qt_private.h"

namespace {

using formulartest::Formular;

class FormularDrag : public Formular {
 protected:
  void Build() {
    // Enough rows that the fill-in form's content reaches below its window,
    // over the place where the object is dragged.
    Write("allbacktexts.txt", {"*text1*string1*a#", "*text2*string1*b#", "*text3*string1*c#", "*text4*string1*d#",
                               "*text5*string1*e#", "*text6*string1*f#", "*text7*string1*g#", "*text8*string1*h#",
                               "*text9*string1*i#", "*text10*string1*j#", "*text11*string1*k#",
                               "*text12*string1*l#"});
    Write("allbackpictures.txt", {"*picture1*name*p.bmp#", "*picture1*widthinpixels*100#",
                                  "*picture1*heightinpixels*80#", "*picture1*topinpixels*600#",
                                  "*picture1*leftinpixels*300#", "*picture2*name*q.bmp#",
                                  "*picture2*widthinpixels*50#", "*picture2*heightinpixels*50#",
                                  "*picture2*topinpixels*500#", "*picture2*leftinpixels*700#"});
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(QString::fromStdString(task + "p.bmp"));
    img.save(QString::fromStdString(task + "q.bmp"));
    designer::DesignState = designer::kDoItAgain;
    form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1->Impl()->widget));
    ASSERT_TRUE(form2->Visible());
    picture = dynamic_cast<vcl::TControl*>(form1->FindComponent("picture1"));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Left(), 300);
  }
  vcl::TControl* picture = nullptr;
};

TEST_F(FormularDrag, DraggingAnObjectWritesItsTopAndLeftCells) {
  Build();
  ASSERT_EQ(Text("picture1_top"), "600");
  // Below the fill-in form, which stays on top of the design screen.
  QWidget* client = form1->Impl()->client;
  QTest::mousePress(client, Qt::LeftButton, {}, QPoint(310, 610));
  QTest::mouseMove(client, QPoint(360, 640));
  QTest::mouseMove(client, QPoint(410, 660));
  QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(410, 660));
  EXPECT_EQ(picture->Left(), 400);
  EXPECT_EQ(picture->Top(), 650);
  EXPECT_EQ(Text("picture1_left"), designer::HundredthsCell(400, form1->ClientWidth()));
  EXPECT_EQ(Text("picture1_top"), designer::HundredthsCell(650, form1->ClientHeight()));
  // The other picture's cells are left alone; nothing is written to a file.
  EXPECT_EQ(Text("picture2_left"), "700");
  EXPECT_NE(Read("allbackpictures.txt").find("*picture1*leftinpixels*300#"), std::string::npos);
}

TEST_F(FormularDrag, ClickingAnObjectMovesTheHighlightBarToItsRow) {
  Build();
  EXPECT_EQ(form2->Shape1->Top(), 50);
  form1->AnyControlClick(form1->FindComponent("picture2"));
  EXPECT_EQ(form2->Shape1->Top(), Caption("picture2")->Top());
  EXPECT_EQ(Caption("picture2")->Top(), 30 * 5 + 50);
}

// Leaving the edited screen (closing the design screen, switching the screen)
// after a drag asks whether to store the changes first.
enum class Leave { Close, Switch };
struct LeaveCase {
  Leave leave;
  int answer;  // 0 "RENEW", 1 "DISCARD", 2 "CANCEL"
};

class FormularLeave : public FormularDrag, public testing::WithParamInterface<LeaveCase> {
 protected:
  // Answers every question with `answer` and counts them.
  void Answer(int answer) {
    vcl::SetModalResponder([this, answer](const vcl::ModalRecord& r) {
      if (r.form) r.form->Close();
      if (r.answer) {
        questions.push_back(r);
        *r.answer = answer;
      }
    });
  }
  void Drag() {
    QWidget* client = form1->Impl()->client;
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(310, 610));
    QTest::mouseMove(client, QPoint(360, 640));
    QTest::mouseMove(client, QPoint(410, 660));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(410, 660));
  }
  void LeaveScreen(Leave leave) {
    if (leave == Leave::Close) form1->Close();
    else form2->ButtonScreenClick(form2->ButtonScreen);
  }
  // Whether the design screen is still the edited main screen, shown.
  bool Stayed() const { return form1->Visible() && form2->ButtonScreen->Caption() == designer::kEditingMain; }
  std::vector<vcl::ModalRecord> questions;
};

TEST_P(FormularLeave, AfterADragTheAuthorIsAskedWhetherToStoreTheChanges) {
  const LeaveCase c = GetParam();
  Build();
  const std::string before = Read("allbackpictures.txt");
  Drag();
  const std::string dragged = Text("picture1_left");
  ASSERT_NE(dragged, "300");
  std::vector<designer::PropertyCell> cells;
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(form2->RowEditCount); ++i)
    cells.push_back({form2->RowEdits[i]->Name(), form2->RowEdits[i]->Text(), form2->RowEdits[i]->Visible()});
  Answer(c.answer);
  LeaveScreen(c.leave);

  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Store the changes (Renew)?");
  EXPECT_EQ(questions[0].answers, (std::vector<std::string>{"RENEW", "DISCARD", "CANCEL"}));
  const std::string after = Read("allbackpictures.txt");
  switch (c.answer) {
    case 0: {
      // As "Renew" writes the same cells.
      scratch.Write("data_Pelmora/allbackpictures.txt", before);
      designer::WriteBackCells(task, designer::kEditingMain, cells);
      EXPECT_EQ(after, Read("allbackpictures.txt"));
      EXPECT_NE(after, before);
      EXPECT_FALSE(Stayed());
      break;
    }
    case 1:
      EXPECT_EQ(after, before);
      EXPECT_FALSE(Stayed());
      break;
    default:
      EXPECT_EQ(after, before);
      EXPECT_TRUE(Stayed());
      EXPECT_EQ(Text("picture1_left"), dragged);
      EXPECT_EQ(picture->Left(), 400);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, FormularLeave,
                         testing::Values(LeaveCase{Leave::Close, 0}, LeaveCase{Leave::Close, 1},
                                         LeaveCase{Leave::Close, 2}, LeaveCase{Leave::Switch, 0},
                                         LeaveCase{Leave::Switch, 1}, LeaveCase{Leave::Switch, 2}));

TEST_F(FormularLeave, NothingIsAskedWithoutAnEdit) {
  Build();
  const std::string before = Read("allbackpictures.txt");
  Answer(2);
  // A cell changed and changed back shows what it showed when it was built.
  Cell("picture1_name")->SetText("other.bmp");
  Cell("picture1_name")->SetText("p.bmp");
  LeaveScreen(Leave::Switch);
  LeaveScreen(Leave::Switch);
  LeaveScreen(Leave::Switch);
  LeaveScreen(Leave::Close);
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(form1->Visible());
  EXPECT_EQ(Read("allbackpictures.txt"), before);
}

}  // namespace

#include <QFile>

#include "platform/bass.h"
#include "support/media_files.h"

namespace {

class FormularSound : public formulartest::Formular {};

TEST_F(FormularSound, ScreenSwitchStopsTheDesignScreensSound) {
  QFile::copy(QString::fromStdString(testsupport::MediaFile("tone.wav")), QString::fromStdString(task + "tone.wav"));
  Write("allbackpictures.txt", {"*sound*tone.wav#"});
  form1->OpenMedia();
  designer::DesignState = designer::kDoItAgain;
  form1->FormActivate(form1);
  const vcl::HSTREAM stream = form1->SoundStream;
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(testsupport::WaitFor([&] { return vcl::BASS_ChannelIsActive(stream); }));
  EXPECT_EQ(Text("sound_sound"), "tone.wav");
  form2->ButtonScreenClick(form2->ButtonScreen);  // the victory screen plays no sound
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
  form1->CloseMedia();
}

}  // namespace
