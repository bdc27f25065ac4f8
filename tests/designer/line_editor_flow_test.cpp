// From the fill-in form's special button to the file the player reads: the
// editor of a text window opened from its row, two answers typed into the
// memo, "WRITE", and the player's answer matching finds them.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/qt_private.h"
#include "screen/File_functions.h"
#include "screen/Stroki_functions.h"
#include "tests/designer/formular_fixture.h"

namespace {

using formulartest::Formular;

// Cyrillic letters have no plain key codes to click, so each character travels as the text of a
// press and release pair. A newline goes as the Return key instead, which makes the memo start a
// new line, so two answers become two memo lines.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(w, Qt::Key_Return);
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

void Click(vcl::TControl* c) {
  c->HandleMouseDown(vcl::TMouseButton::mbLeft, 0, 2, 2);
  c->HandleMouseUp(vcl::TMouseButton::mbLeft, 0, 2, 2);
}

// The player's check of a typed answer against the stored right answers.
bool PlayerAccepts(const std::string& file, const std::string& word, const std::string& typed) {
  // The asterisk before the answer and the hash after it fix both ends, so a part of an answer
  // does not fit: "слон" gives "*textwindow1*rightanswer*слон#", while the stored line has "белый
  // слон#".
  std::string key = word + "*rightanswer*" + screen::TrimSpaces(screen::NormalizeAnswer(typed + "#"));
  // These two steps drop a space left after an asterisk or before the hash, so padding around the
  // typed words cannot spoil the match.
  key = screen::ReplaceAll("* ", "*", key);
  key = screen::ReplaceAll(" #", "#", key);
  return screen::CountLinesNormalized(file, key) > 0;
}

TEST_F(Formular, AnswersTypedInTheEditorOfATextWindowReachThePlayer) {
  Write("allbackpictures.txt", {"*backcolor*clWhite#"});
  Write("allbacktexts.txt", {});
  Write("allbuttons.txt", {});
  Write("alltextwindows.txt", {"*textwindow1*width*/10*2#", "*textwindow1*text*#", "*textwindow1*top*/10*1#"});
  Open();
  auto* special = dynamic_cast<vcl::TButton*>(form2->FindComponent("textwindow1_SpButton"));
  ASSERT_NE(special, nullptr);
  Click(special);
  ASSERT_TRUE(form4->Visible());
  EXPECT_EQ(form4->Label1->Caption(), "textwindow1");
  EXPECT_EQ(form4->Memo1->Lines().Count(), 0);

  // The keys go to the Qt widget behind the memo, so the test also covers the way from typed text
  // to the lines that "WRITE" stores.
  auto* memo = static_cast<QPlainTextEdit*>(form4->Memo1->Impl()->widget.data());
  memo->setFocus();
  Type(memo, QString::fromUtf8("Конь\nбелый слон"));
  Click(form4->Button1);
  EXPECT_FALSE(form4->Visible());
  // The answers go in right after the window's text line, in typed order and with the ">>>"
  // prefix; the neighbouring lines keep their places.
  EXPECT_EQ(Read("alltextwindows.txt"),
            vcl::Utf8ToCp1251("*textwindow1*width*/10*2#\r\n*textwindow1*text*#\r\n"
                              ">>>*textwindow1*rightanswer*Конь#\r\n"
                              ">>>*textwindow1*rightanswer*белый слон#\r\n*textwindow1*top*/10*1#\r\n"));

  const std::string file = task + "alltextwindows.txt";
  EXPECT_TRUE(PlayerAccepts(file, "*textwindow1", vcl::Utf8ToCp1251("КОНЬ")));
  // Letter case, outer and doubled spaces and the exclamation mark do not count in the comparison.
  EXPECT_TRUE(PlayerAccepts(file, "*textwindow1", vcl::Utf8ToCp1251(" Белый  слон!")));
  EXPECT_FALSE(PlayerAccepts(file, "*textwindow1", vcl::Utf8ToCp1251("слон")));
}

}  // namespace
