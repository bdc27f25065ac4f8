// Labels draw each of their lines as QPainter::drawText draws it: the same
// pixels, whatever the text and the font.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <string>

#include "platform/cp1251.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/stdctrls.h"

namespace {

// TextShowMnemonic makes drawText take a single & as a mark and && as one & to draw, so captions
// go in unprocessed; TextSingleLine keeps a lone return from starting a new line.
constexpr int kLineFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;

struct Case {
  const char* text;  // UTF-8, shown through cp1251
  // Negative for the height of the characters, positive for the whole cell, as in the case with
  // 23.
  int height;        // of the font
  unsigned style;
  bool wordWrap;
  const char* font = "Arial";
};

// The form painted into an image, with the label shown or hidden.
QImage Painted(vcl::TForm& form, vcl::TLabel& label, bool shown) {
  // The label stays as set here, so each call has to say which state it wants.
  label.SetVisible(shown);
  QWidget* widget = form.Impl()->widget;
  QImage img(widget->size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels; without the fill two equal paintings could differ.
  img.fill(Qt::white);
  widget->render(&img);
  return img;
}

TEST(LabelPaint, LinesAsDrawTextDrawsThem) {
  const Case cases[] = {
      {"Plain words on a line that wraps into a few lines here", -13, 0, true},
      {"Съешь же ещё этих мягких французских булок, да выпей чаю", -13, 0, true},
      {"  blanks before, between   and after   ", -13, 0, false},
      {"Bold words that wrap, bold words that wrap", -13, vcl::fsBold, true},
      {"Italic and bold, Курсив", -17, vcl::fsBold | vcl::fsItalic, true},
      {"Underlined words that wrap as well", -13, vcl::fsUnderline, true},
      {"Struck out words", -13, vcl::fsStrikeOut, false},
      {"Save && Exit, &File and &&&Edit menus", -13, 0, true},
      {"a\ttab and a lone\rreturn", -13, 0, false},
      {"№ 5 ‰ € ™ … «quoted» — dash", -11, 0, true},
      {"Large letters, Большие буквы", -40, 0, true},
      {"A font by its cell height", 23, 0, true},
      {"x", -13, 0, true},
      // Letters the font lacks, drawn from others that may stand higher.
      {"Zapf letters and Кириллица among them", -15, 0, true, "Z003"},
      {"Symbols, Символы", -13, 0, true, "D050000L"},
  };
  // A new form and label for each case, so nothing kept from one text or font can serve the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 420, 400);
    form.Show();
    auto* label = new vcl::TLabel(&form);
    label->SetParent(&form);
    label->SetTransparent(true);
    label->SetBounds(10, 10, 200, 20);
    // Off while the properties are set, so that the width of 200 stays the one to wrap at; turned
    // on last, it sizes the label once from the final font and caption.
    label->SetAutoSize(false);
    label->SetWordWrap(c.wordWrap);
    label->Font().SetName(c.font);
    label->Font().SetHeight(c.height);
    label->Font().SetStyle(c.style);
    label->SetCaption(vcl::Utf8ToCp1251(c.text));
    label->SetAutoSize(true);
    const QImage shown = Painted(form, *label, true);
    // Twice: the second time from what the first one kept.
    EXPECT_TRUE(Painted(form, *label, true) == shown);

    // With the label hidden this is the bare form, the background for the lines drawn by hand.
    QImage expected = Painted(form, *label, false);
    QPainter p(&expected);
    const QFont font = vcl::ToQFont(label->Font());
    p.setFont(font);
    p.setPen(vcl::ToQColor(label->Font().Color()));
    const int h = QFontMetrics(font).height();
    const QStringList lines = vcl::LabelTextLines(font, vcl::ToQString(label->Caption()), c.wordWrap, 200);
    ASSERT_EQ(static_cast<int>(lines.size()) * h, label->Height());
    // Slanted or tall glyphs can reach past the label's bounds, where the label itself does not
    // paint.
    p.setClipRect(label->Left(), label->Top(), label->Width(), label->Height());
    // The rectangle is far wider than any line, so its width never matters. Tops are h apart: with
    // h = 15, the third line starts at 10 + 2 * 15 = 40.
    for (int i = 0; i < lines.size(); ++i) p.drawText(QRect(10, 10 + i * h, 1000000, h), kLineFlags, lines[i]);
    p.end();
    EXPECT_TRUE(shown == expected);
    EXPECT_FALSE(shown == Painted(form, *label, false));  // the label shows
  }
}

}  // namespace
