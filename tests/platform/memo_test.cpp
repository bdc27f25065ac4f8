// The memo: its lines as code sets them and as the user types them (cp1251),
// no wrapping and both scroll bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"

using namespace vcl;

namespace {

QPlainTextEdit* EditOf(TMemo* memo) { return static_cast<QPlainTextEdit*>(memo->Impl()->widget.data()); }

// Key presses carrying characters, as a keyboard layout sends them.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

TEST(Memo, LinesAreClearedAddedCountedAndIndexed) {
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  EXPECT_EQ(memo->Lines().Count(), 0);
  EXPECT_EQ(memo->Lines().Add("*button1*click*#VICTORY^"), 0);
  EXPECT_EQ(memo->Lines().Add(""), 1);
  EXPECT_EQ(memo->Lines().Add(Utf8ToCp1251("Конь & ёж")), 2);
  ASSERT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines()[0], "*button1*click*#VICTORY^");
  EXPECT_EQ(memo->Lines()[1], "");
  EXPECT_EQ(memo->Lines()[2], Utf8ToCp1251("Конь & ёж"));
  EXPECT_EQ(memo->Lines()[3], "");  // past the end
  EXPECT_EQ(memo->Lines().Text(), "*button1*click*#VICTORY^\r\n\r\n" + Utf8ToCp1251("Конь & ёж") + "\r\n");
  memo->Lines().Clear();
  EXPECT_EQ(memo->Lines().Count(), 0);
  EXPECT_TRUE(memo->Lines().All().empty());
}

TEST(Memo, TypedTextIsReadBackInCp1251) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(0, 0, 300, 200);
  form.Show();
  memo->Lines().Add("first");
  QPlainTextEdit* edit = EditOf(memo);
  // The caret waits on the new line after the last one.
  Type(edit, QString::fromUtf8("Ответ 1"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(memo->Lines().All(), (std::vector<std::string>{"first", Utf8ToCp1251("Ответ 1")}));
  // The empty line after the last line end is no line of its own.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(memo->Lines().All(), (std::vector<std::string>{"first", Utf8ToCp1251("Ответ 1"), ""}));
}

TEST(Memo, LongLinesAreNotWrappedAndBothScrollBarsShow) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(0, 0, 200, 100);
  form.Show();
  memo->Lines().Add(std::string(300, 'x'));
  for (int i = 0; i < 30; ++i) memo->Lines().Add("line");
  QPlainTextEdit* edit = EditOf(memo);
  EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo->Lines().Count(), 31);
  QApplication::processEvents();
  EXPECT_TRUE(edit->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(edit->verticalScrollBar()->isVisible());
  EXPECT_GT(edit->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
}

}  // namespace
