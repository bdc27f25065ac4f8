// Word wrap of labels: the same lines as wrapping by measuring the rest of
// the paragraph for every line, in time near linear in the text's length.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"

namespace {

QString Shown(const QString& raw) {
  QString out;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'&') {
      if (i + 1 < raw.size() && raw[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += raw[i];
  }
  return out;
}

// The wrap as the labels did it before: the rest of the paragraph measured
// for every line, then words taken while they fit.
QStringList RestByRestWrap(const QFont& font, const QString& text, int width) {
  const QFontMetrics fm(font);
  auto measure = [&](const QString& s) { return fm.horizontalAdvance(Shown(s)); };
  QStringList out;
  for (const QString& para : QString(text).replace("\r\n", "\n").split(u'\n')) {
    qsizetype pos = 0;
    const qsizetype n = para.size();
    if (n == 0) out << para;
    while (pos < n) {
      const QString rest = para.mid(pos);
      const int restWidth = measure(rest);
      if (restWidth <= width) {
        out << rest;
        break;
      }
      qsizetype end = pos, lastFit = -1;
      while (end < n) {
        qsizetype wordEnd = end;
        while (wordEnd < n && para[wordEnd] == u' ') ++wordEnd;
        while (wordEnd < n && para[wordEnd] != u' ') ++wordEnd;
        const int w = wordEnd == n ? restWidth : measure(para.mid(pos, wordEnd - pos));
        if (lastFit >= 0 && w > width) break;
        lastFit = wordEnd;
        end = wordEnd;
      }
      if (end >= n) {
        out << rest;
        break;
      }
      out << para.mid(pos, lastFit - pos);
      pos = lastFit;
      while (pos < n && para[pos] == u' ') ++pos;
    }
  }
  return out;
}

QFont Font(int pixels, bool bold = false) {
  QFont f("Arial");
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

TEST(LabelWrap, SameLinesAsMeasuringTheRestForEveryLine) {
  const QString texts[] = {
      "Hello Hello Hello",
      "The quick brown fox jumps over the lazy dog and runs far away into the woods",
      "  blanks before, between   and after   ",
      "averyveryverylongwordthatfitsnowhere short words after it",
      "short averyveryverylongwordthatfitsnowhere",
      "Save && Exit, &File and &&&Edit menus are here",
      QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЛКА и ёлка"),
      "first paragraph of a few words\r\nsecond one\n\nafter an empty line",
      "x",
      "a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9",
      " ",
  };
  for (const QFont& font : {Font(11), Font(16, true), Font(24)}) {
    for (const QString& text : texts) {
      for (int width : {1, 20, 57, 100, 133, 250, 400, 2000}) {
        SCOPED_TRACE(testing::Message() << text.toStdString() << " at " << width << " px, font "
                                        << font.pixelSize());
        EXPECT_EQ(vcl::LabelTextLines(font, text, true, width), RestByRestWrap(font, text, width));
      }
    }
  }
  // Without word wrap a paragraph is one line, however wide.
  EXPECT_EQ(vcl::LabelTextLines(Font(11), "one two three\r\nfour", false, 5), QStringList({"one two three", "four"}));
}

// Words of 1 to 12 letters with single blanks between them, about a megabyte.
QString MegabyteLine() {
  std::mt19937 random(13);
  QString text;
  text.reserve(1 << 20);
  while (text.size() < (1 << 20)) {
    if (!text.isEmpty()) text += u' ';
    for (unsigned n = 1 + random() % 12; n > 0; --n) text += QChar(u'a' + static_cast<char16_t>(random() % 26));
  }
  return text;
}

TEST(LabelWrap, MegabyteLineWrapsAsWordsThatFit) {
  const QFont font = Font(13);
  const QFontMetrics fm(font);
  const QString text = MegabyteLine();
  const int width = 300;
  const QStringList lines = vcl::LabelTextLines(font, text, true, width);
  ASSERT_GT(lines.size(), 10000);
  // Nothing lost: the lines with one blank at each break are the text.
  EXPECT_EQ(lines.join(u' '), text);
  // Every line fits, and the next line's first word would not have: checked
  // on every hundredth line, and the first and the last lines as the wrap
  // before would make them.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 100) {
    EXPECT_LE(fm.horizontalAdvance(lines[i]), width) << i;
    const QString longer = lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0);
    EXPECT_GT(fm.horizontalAdvance(longer), width) << i;
  }
  const QString head = text.left(2000), tail = text.mid(text.indexOf(u' ', text.size() - 2000) + 1);
  const QStringList headLines = RestByRestWrap(font, head, width);
  for (qsizetype i = 0; i + 1 < headLines.size(); ++i) EXPECT_EQ(lines[i], headLines[i]);
  EXPECT_EQ(lines.back(), RestByRestWrap(font, lines.back(), width).back());
}

// A label with such a caption sizes itself and paints, once wrapped.
TEST(LabelWrap, LabelWithAMegabyteCaption) {
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 400, 600);
  form.Show();
  auto* label = new vcl::TLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetWidth(300);
  label->SetWordWrap(true);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-13);
  label->SetCaption(vcl::FromQString(MegabyteLine()));
  label->SetAutoSize(true);
  const QStringList lines = vcl::LabelTextLines(vcl::ToQFont(label->Font()), MegabyteLine(), true, 300);
  EXPECT_EQ(label->Height(), static_cast<int>(lines.size()) * QFontMetrics(vcl::ToQFont(label->Font())).height());
  EXPECT_LE(label->Width(), 300);
  const QImage shot = form.Impl()->widget->grab().toImage();
  int dark = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) dark += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);  // the first lines are drawn
  // A paint of a part further down draws the lines there.
  QWidget* widget = form.Impl()->widget;
  QImage part(300, 60, QImage::Format_RGB32);
  part.fill(Qt::white);
  widget->render(&part, QPoint(), QRegion(0, 450, 300, 60));
  int partDark = 0;
  for (int y = 0; y < part.height(); ++y)
    for (int x = 0; x < part.width(); ++x) partDark += qGray(part.pixel(x, y)) < 128;
  EXPECT_GT(partDark, 100);
}

// What a label is given, in the order the builders give it.
struct LabelSetup {
  std::string caption;
  int fontHeight = -13;
  bool bold = false;
  int width = 120;
  bool wordWrap = true;
};

void Give(vcl::TLabel& label, const LabelSetup& s) {
  label.SetAutoSize(false);
  label.SetWidth(s.width);
  label.SetWordWrap(s.wordWrap);
  label.Font().SetName("Arial");
  label.Font().SetHeight(s.fontHeight);
  label.Font().SetStyle(s.bold ? static_cast<unsigned>(vcl::fsBold) : 0u);
  label.SetCaption(s.caption);
  label.SetAutoSize(true);
}

// A form of its own with one label, given `setup` and painted.
struct LabelOnForm {
  vcl::TForm form{nullptr};
  vcl::TLabel* label = nullptr;
  explicit LabelOnForm(const LabelSetup& setup) {
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    label = new vcl::TLabel(&form);
    label->SetParent(&form);
    label->SetLeft(5);
    label->SetTop(5);
    Give(*label, setup);
    Shot();
  }
  QImage Shot() { return form.Impl()->widget->grab().toImage(); }
};

// A label given a new caption, font, width or wrap after it was wrapped and
// painted shows what a label given the new ones from the start shows: the
// same size and pixels. So does one changed back again.
TEST(LabelWrap, ChangedLabelShowsAsAFreshOne) {
  const std::string text = "Four words wrapped here, and a few more words after them";
  const LabelSetup before{text};
  auto rewidth = [](int w) {
    return [w](vcl::TLabel& l) {
      l.SetAutoSize(false);
      l.SetWidth(w);
      l.SetAutoSize(true);
    };
  };
  struct Case {
    const char* what;
    std::function<void(vcl::TLabel&)> change;
    LabelSetup after;
  } cases[] = {
      {"longer caption", [&](vcl::TLabel& l) { l.SetCaption(text + " and more"); }, {text + " and more"}},
      {"ampersands", [&](vcl::TLabel& l) { l.SetCaption("Save && Exit &File " + text); },
       {"Save && Exit &File " + text}},
      {"empty caption", [](vcl::TLabel& l) { l.SetCaption(""); }, {""}},
      {"larger font", [](vcl::TLabel& l) { l.Font().SetHeight(-17); }, {text, -17}},
      {"bold font of the same height", [](vcl::TLabel& l) { l.Font().SetStyle(vcl::fsBold); }, {text, -13, true}},
      {"narrower", rewidth(60), {text, -13, false, 60}},
      {"wider", rewidth(250), {text, -13, false, 250}},
      {"no word wrap", [](vcl::TLabel& l) { l.SetWordWrap(false); }, {text, -13, false, 120, false}},
  };
  LabelOnForm freshBefore(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelOnForm changed(before), fresh(c.after);
    c.change(*changed.label);
    EXPECT_EQ(changed.label->Width(), fresh.label->Width());
    EXPECT_EQ(changed.label->Height(), fresh.label->Height());
    const QImage shot = changed.Shot();
    EXPECT_TRUE(shot == fresh.Shot());
    EXPECT_FALSE(shot == freshBefore.Shot());  // the change shows
    Give(*changed.label, before);
    EXPECT_EQ(changed.label->Width(), freshBefore.label->Width());
    EXPECT_EQ(changed.label->Height(), freshBefore.label->Height());
    EXPECT_TRUE(changed.Shot() == freshBefore.Shot());
  }
  // After all these, a bold label's size is still the one measured directly
  // from its lines in the bold font.
  const LabelOnForm bold(LabelSetup{text, -13, true});
  const QFont font = vcl::ToQFont(bold.label->Font());
  const QFontMetrics fm(font);
  const QStringList lines = RestByRestWrap(font, QString::fromStdString(text), 120);
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  EXPECT_EQ(bold.label->Width(), widest);
  EXPECT_EQ(bold.label->Height(), static_cast<int>(lines.size()) * fm.height());
}

// A label on show is laid out for drawing as it is measured; its size is
// still the one the font metrics give, as for a label that is not shown.
TEST(LabelWrap, ShownAndHiddenLabelsMeasureAsTheFontMetrics) {
  const char* texts[] = {"AV To Wa Ty LT yy", "  blanks before and after  ", "ffi ffl fi", "12:45, 3.5 - 7%",
                         "Съешь же ещё этих булок", "x", "Save && Exit &File"};
  struct FontCase {
    const char* name;
    int height;
    unsigned style;
  } fonts[] = {{"Arial", -13, 0},
               {"Arial", -17, vcl::fsBold},
               {"Arial", -23, vcl::fsItalic},
               {"Times New Roman", -15, 0},
               {"Courier New", 20, vcl::fsBold | vcl::fsItalic}};
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 600, 200);
  form.Show();
  for (const FontCase& f : fonts)
    for (const char* text : texts)
      for (bool shown : {true, false}) {
        SCOPED_TRACE(testing::Message() << text << ", " << f.name << " " << f.height << (shown ? ", shown" : ""));
        auto* label = new vcl::TLabel(&form);
        label->SetParent(&form);
        label->SetVisible(shown);
        label->SetAutoSize(false);
        label->SetWordWrap(false);
        label->Font().SetName(f.name);
        label->Font().SetHeight(f.height);
        label->Font().SetStyle(f.style);
        label->SetCaption(vcl::Utf8ToCp1251(text));
        label->SetAutoSize(true);
        const QFontMetrics fm(vcl::ToQFont(label->Font()));
        EXPECT_EQ(label->Width(), fm.horizontalAdvance(Shown(QString::fromUtf8(text))));
        EXPECT_EQ(label->Height(), fm.height());
        delete label;
      }
}

}  // namespace
