#include "platform/stdctrls.h"

#include <QFontMetrics>
#include <QHash>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QScrollBar>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "platform/bench_probe.h"
#include "platform/qt_private.h"

// The resolution of a font not made for a paint device (Qt's own).
Q_GUI_EXPORT int qt_defaultDpiY();

namespace vcl {

// ---------------------------------------------------------------------------
// Label text: plain text with the ampersand rule, measured and drawn alike.

namespace {

// The Qt font of a control's font and its line height, converted and
// measured once for each of the few fonts a task uses (cells by the
// thousand take theirs one property at a time). A bounded number is kept.
struct KnownFont {
  std::string name;
  int height = 0;
  unsigned style = 0;
  QFont font;
  int lineHeight = -1;
};

KnownFont& KnownFontOf(const TFont& f) {
  static auto* known = new std::vector<std::unique_ptr<KnownFont>>;  // never destroyed, as the fonts above
  for (const auto& k : *known)
    if (k->height == f.Height() && k->style == f.Style() && k->name == f.Name()) return *k;
  if (known->size() >= 16) known->clear();
  known->push_back(std::make_unique<KnownFont>(KnownFont{f.Name(), f.Height(), f.Style(), ToQFont(f), -1}));
  return *known->back();
}

int LineHeightOf(const TFont& f) {
  KnownFont& k = KnownFontOf(f);
  if (k.lineHeight < 0) k.lineHeight = QFontMetrics(k.font).height();
  return k.lineHeight;
}


constexpr int kLineFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;

// The text as shown: "&&" is one "&", a single "&" disappears.
QString Shown(const QString& raw) {
  QString out;
  out.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'&') {
      if (i + 1 < raw.size() && raw[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += raw[i];
  }
  return out;
}

// Lines laid out for drawing, kept: the same layout of a text in one font,
// at one resolution and direction, as QPainter::drawText makes of it as a
// single line. Label lines repeat, within a paint (lines of blocks that begin
// alike) and from paint to paint, and laying one out is most of drawing it;
// a line measured for a label that is going to be drawn is laid out once for
// both. Lines with an "&" or a control character, and underlined or
// struck-out fonts, are not kept: their drawing has more to it. A bounded
// number of lines is kept (all are dropped when full), more than the largest
// screen shows.
class KeptLayouts {
 public:
  struct Kept {
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::shared_ptr<QTextLayout> layout;
    qreal width = 0, height = 0;
    int advance = 0;  // what QFontMetrics::horizontalAdvance gives for it
  };
  static bool Keepable(const QString& line, const QFont& font) {
    if (font.underline() || font.strikeOut() || font.overline()) return false;
    for (QChar c : line)
      if (c == u'&' || c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0)) return false;
    return true;
  }
  static const Kept& For(const QString& line, const QFont& font, int dpi, Qt::LayoutDirection direction) {
    Known& k = Store();
    auto it = k.lines.find(line);
    if (it != k.lines.end())
      for (const Kept& d : *it)
        if (d.dpi == dpi && d.direction == direction && d.font == font) return d;
    if (++k.count > kMostLines) {
      k.lines.clear();
      k.count = 1;
      it = k.lines.end();
    }
    if (it == k.lines.end()) it = k.lines.insert(line, {});
    Kept d;
    d.font = font;
    d.dpi = dpi;
    d.direction = direction;
    d.layout = std::make_shared<QTextLayout>(line, d.font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    d.layout->setTextOption(option);
    d.layout->setCacheEnabled(true);
    // One line as wide as drawText makes it, at the top where drawText puts
    // its first line; drawText clips to its rectangle when the line's box
    // passes it.
    d.layout->beginLayout();
    QTextLine l = d.layout->createLine();
    l.setLineWidth(0x01000000);
    l.setPosition(QPointF(0, 0));
    d.width = l.naturalTextWidth();
    d.height = l.ascent() + l.descent();
    d.advance = qRound(l.horizontalAdvance());
    d.layout->endLayout();
    it->push_back(std::move(d));
    return it->back();
  }

 private:
  static constexpr int kMostLines = 2048;
  struct Known {
    QHash<QString, std::vector<Kept>> lines;
    int count = 0;
  };
  // Never destroyed: no layout outlives the application that way.
  static Known& Store() {
    static Known* known = new Known;
    return *known;
  }
};

// The width of texts as shown in one font. A text measures the same in the
// same font every time, and label texts repeat: list items are measured one
// by one through one label, the lines of blocks begin alike ("Line 1 of
// ..."), a caption comes back. So the widths of short texts are kept per
// font, for all labels; a bounded number of them (all are dropped when full).
class LineWidths {
 public:
  // Measured with the font kept from the first time, equal to `font`: that
  // one has found its glyphs already.
  // `drawn`: the texts measured are lines of a label that is going to be
  // drawn, which are laid out for that as they are measured.
  explicit LineWidths(const QFont& font, bool drawn = false)
      : known_(KnownFor(font)), fm_(known_->font), drawn_(drawn) {}
  const QFont& Font() const { return known_->font; }
  int LineHeight() const {
    if (known_->lineHeight < 0) known_->lineHeight = fm_.height();
    return known_->lineHeight;
  }
  int operator()(const QString& raw) const {
    if (raw.size() > kLongest) return fm_.horizontalAdvance(Shown(raw));
    auto it = known_->widths.constFind(raw);
    if (it != known_->widths.cend()) return *it;
    Known& k = Store();
    if (++k.count > kMostTexts) {
      for (const auto& f : k.fonts) f->widths.clear();
      known_->widths.clear();
      k.count = 1;
    }
    // Laid out in the font's own resolution and direction, as the font
    // metrics measure it.
    const int w = drawn_ && KeptLayouts::Keepable(raw, known_->font)
                      ? KeptLayouts::For(raw, known_->font, qt_defaultDpiY(), Qt::LeftToRight).advance
                      : fm_.horizontalAdvance(Shown(raw));
    known_->widths.insert(raw, w);
    return w;
  }

 private:
  static constexpr qsizetype kLongest = 200;
  static constexpr int kMostTexts = 4096, kMostFonts = 8;
  struct Slot {
    QFont font;
    int lineHeight = -1;
    QHash<QString, int> widths;
  };
  struct Known {
    std::vector<std::shared_ptr<Slot>> fonts;
    int count = 0;
  };
  // Never destroyed: no font outlives the application that way.
  static Known& Store() {
    static Known* known = new Known;
    return *known;
  }
  static std::shared_ptr<Slot> KnownFor(const QFont& font) {
    Known& k = Store();
    for (const auto& f : k.fonts)
      if (f->font == font) return f;
    if (static_cast<int>(k.fonts.size()) >= kMostFonts) {
      k.fonts.clear();
      k.count = 0;
    }
    k.fonts.push_back(std::make_shared<Slot>(Slot{font, -1, {}}));
    return k.fonts.back();
  }
  std::shared_ptr<Slot> known_;
  QFontMetrics fm_;
  bool drawn_;
};

// The lines of a caption, with the width of each as shown. Lines end at line
// breaks; with word wrap, a line also ends before a word that would pass the
// width, breaking only at blanks (the blanks at such a break are dropped). A
// word longer than the width stands alone on its line and makes it wider.
struct CaptionLines {
  QStringList lines;
  QList<int> widths;
  void Add(const QString& line, int width) {
    lines << line;
    widths << width;
  }
};

// A paragraph wrapped: each line takes as many words as fit (at least one).
// A text is never narrower than its beginning, so the count of words that
// fit is searched for: the whole paragraph first, then from a guess (the
// share of the words that the width holds, or the previous line's count),
// doubling the step away from it until the line's end is passed, then
// halving it. That is a few measurements of about a line each, near linear
// in the paragraph's length (measuring the rest of the paragraph for every
// line would be quadratic).
void WrapParagraph(const LineWidths& lineWidth, const QString& para, int width, CaptionLines& out) {
  const qsizetype n = para.size();
  // Where each word ends, with the blanks before it.
  std::vector<qsizetype> ends;
  for (qsizetype e = 0; e < n;) {
    while (e < n && para[e] == u' ') ++e;
    while (e < n && para[e] != u' ') ++e;
    ends.push_back(e);
  }
  const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(ends.size()) - 1;
  qsizetype pos = 0;
  std::ptrdiff_t first = 0;  // the first word end after `pos`
  std::ptrdiff_t words = 1;  // on the previous line
  while (pos < n && first <= last) {
    // The line up to word end `fit` fits, up to `over` does not (either may
    // be unknown yet: first - 1, last + 1).
    std::ptrdiff_t fit = first - 1, over = last + 1;
    int fitWidth = 0, firstWidth = -1, restWidth = -1;
    auto probe = [&](std::ptrdiff_t j) {
      const int w = lineWidth(para.mid(pos, ends[static_cast<std::size_t>(j)] - pos));
      if (j == first) firstWidth = w;
      if (j == last) restWidth = w;
      if (w <= width) {
        fit = j;
        fitWidth = w;
      } else {
        over = j;
      }
    };
    // Most lines of a task fit as a whole: the rest is measured first when
    // it is the paragraph or not much longer than the previous line.
    const qsizetype previous = out.lines.isEmpty() ? 0 : out.lines.back().size();
    if (pos == 0 || n - pos <= 2 * previous + 16) probe(last);
    if (fit < last && over - 1 >= first) {
      // A first guess: the words within the share of the rest that the width
      // holds when the rest was measured, else the previous line's count.
      std::ptrdiff_t guess = first + words - 1;
      if (restWidth > 0) {
        const qsizetype target = pos + static_cast<qsizetype>(static_cast<double>(n - pos) * width / restWidth);
        guess = (std::upper_bound(ends.begin() + first, ends.begin() + last, target) - ends.begin()) - 1;
      }
      probe(std::clamp(guess, first, over - 1));
      // From there, steps doubling away from the guess until the line's end
      // is passed, then halving.
      if (fit >= first) {
        for (std::ptrdiff_t step = 1; fit + step < over; step *= 2) {
          probe(fit + step);
          if (over == fit + step) break;
        }
      } else {
        for (std::ptrdiff_t step = 1; over - step > fit && over - step >= first; step *= 2) {
          const std::ptrdiff_t j = over - step;
          probe(j);
          if (fit == j) break;
        }
      }
    }
    while (over - fit > 1) probe(fit + (over - fit) / 2);
    if (fit < first) {  // the first word alone is too wide: it is taken all the same
      fit = first;
      fitWidth = firstWidth;
    }
    const qsizetype end = ends[static_cast<std::size_t>(fit)];
    out.Add(para.mid(pos, end - pos), fitWidth);
    words = fit - first + 1;
    pos = end;
    while (pos < n && para[pos] == u' ') ++pos;  // the blanks at the break go
    first = fit + 1;
  }
}

CaptionLines LabelLines(const LineWidths& lineWidth, const QString& text, bool wordWrap, int width) {
  const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
  CaptionLines out;
  for (const QString& para : paragraphs) {
    if (para.isEmpty() || !wordWrap)
      out.Add(para, para.isEmpty() ? 0 : lineWidth(para));
    else
      WrapParagraph(lineWidth, para, width, out);
  }
  return out;
}

}  // namespace

QSize MeasureLabelText(const QFont& font, const QString& text, bool wordWrap, int width) {
  const LineWidths lineWidths(font);
  // An empty caption still measures one line (as a blank).
  const CaptionLines lines = LabelLines(lineWidths, text.isEmpty() ? QStringLiteral(" ") : text, wordWrap, width);
  int w = 0;
  for (int lineWidth : lines.widths) w = std::max(w, lineWidth);
  return QSize(w, static_cast<int>(lines.lines.size()) * lineWidths.LineHeight());
}

QStringList LabelTextLines(const QFont& font, const QString& text, bool wordWrap, int width) {
  return LabelLines(LineWidths(font), text, wordWrap, width).lines;
}

// What a label last wrapped, and for what.
struct LabelLayout {
  std::string caption;
  QFont font;
  bool wordWrap = false;
  int width = 0;
  int lineHeight = 0;
  CaptionLines lines;
  bool Holds(const std::string& c, const QFont& f, bool wrap, int w) const {
    return lineHeight > 0 && wrap == wordWrap && (!wrap || w == width) && c == caption && f == font;
  }
};

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  width_ = 65;
  height_ = 17;
}

TLabel::~TLabel() = default;

const LabelLayout& TLabel::Layout() {
  const QFont font = KnownFontOf(font_).font;
  if (!layout_) layout_ = std::make_unique<LabelLayout>();
  LabelLayout& l = *layout_;
  if (!l.Holds(caption_, font, wordWrap_, width_)) {
    const probe::Timer timer(probe::Phase::Labels);
    const LineWidths lineWidths(font, Parent() && Visible());
    l.caption = caption_;
    l.font = lineWidths.Font();
    l.wordWrap = wordWrap_;
    l.width = width_;
    l.lineHeight = lineWidths.LineHeight();
    l.lines = LabelLines(lineWidths, ToQString(caption_), wordWrap_, width_);
  }
  return l;
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Invalidate();
}

void TLabel::SetBounds(int left, int top, int width, int height) { TControl::SetBounds(left, top, width, height); }

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  QSize s;
  if (caption_.empty()) {
    // An empty caption still measures one line (as a blank).
    s = MeasureLabelText(KnownFontOf(font_).font, QString(), wordWrap_, width_);
  } else {
    const LabelLayout& l = Layout();
    int w = 0;
    for (int lineWidth : l.lines.widths) w = std::max(w, lineWidth);
    s = QSize(w, static_cast<int>(l.lines.lines.size()) * l.lineHeight);
    // No line is wider than the new width, so wrapping within it gives the
    // same lines: no word that did not fit the old width fits the new one.
    if (w <= width_) layout_->width = w;
  }
  TControl::SetBounds(left_, top_, s.width(), s.height());
}

namespace {

// A line drawn as QPainter::drawText(rect, kLineFlags, line) draws it, from a
// kept layout: the same layout of the text in the painter's font and
// direction, at the same place, clipped the same. Lines that are not kept, and
// lines painted right to left, go to drawText itself.
class DrawnLines {
 public:
  static void Draw(QPainter& p, const QRect& rect, const QString& line) {
    if (line.isEmpty() || rect.isEmpty()) return;  // drawText draws nothing either
    const QFont& font = p.font();
    if (!KeptLayouts::Keepable(line, font) || p.layoutDirection() == Qt::RightToLeft) {
      p.drawText(rect, kLineFlags, line);
      return;
    }
    const KeptLayouts::Kept& d = KeptLayouts::For(line, font, p.device()->logicalDpiY(), p.layoutDirection());
    const QRectF r(rect);
    const bool clip = !r.contains(QRectF(r.x(), r.y(), d.width, d.height));
    if (clip) {
      p.save();
      p.setClipRect(r, Qt::IntersectClip);
    }
    d.layout->lineAt(0).draw(&p, r.topLeft());
    if (clip) p.restore();
  }
};

}  // namespace

void TLabel::Paint(PaintContext& context) {
  QPainter& p = context.painter;
  if (!transparent_) p.fillRect(context.rect, ToQColor(color_));
  const LabelLayout& l = Layout();
  p.setFont(l.font);
  p.setPen(ToQColor(font_.Color()));
  // Only the lines that the paint reaches.
  const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : context.rect;
  int y = 0;
  for (const QString& line : l.lines.lines) {
    if (y + l.lineHeight > clip.top() && y < clip.bottom() + 1)
      DrawnLines::Draw(p, QRect(0, y, 1000000, l.lineHeight), line);
    y += l.lineHeight;
  }
}

// ---------------------------------------------------------------------------
// TEdit

namespace {

// The line edit of a TEdit. Its own double click selects a word, after the
// control's OnDblClick has run; a select-all asked for by that handler is
// done again once the word selection is made, as the handler means it to hold.
class EditWidget : public QLineEdit {
 public:
  EditWidget() { setAutoFillBackground(true); }
  bool reselect = false;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    reselect = false;
    QLineEdit::mousePressEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QLineEdit::mouseDoubleClickEvent(event);
    if (reselect) selectAll();
    reselect = false;
  }
};

// The palettes of a field's colours, made once for each pair of colours a
// form shows: `field` sets only its two colours, the rest comes from the
// parent; `lineEdit` is that over the palette of line edits, as a line edit
// resolves it.
struct FieldPalettes {
  QRgb base, text;
  QPalette field, lineEdit;
};

const FieldPalettes& PalettesOf(const QColor& base, const QColor& text) {
  static auto* made = new std::deque<FieldPalettes>;  // never destroyed, as the fonts above
  for (const FieldPalettes& m : *made)
    if (m.base == base.rgba() && m.text == text.rgba()) return m;
  if (made->size() >= 32) made->clear();
  QPalette field;
  field.setResolveMask(0);
  field.setColor(QPalette::Base, base);
  field.setColor(QPalette::Text, text);
  made->push_back({base.rgba(), text.rgba(), field, field.resolve(QApplication::palette("QLineEdit"))});
  return made->back();
}

const QPalette& FieldPalette(const QColor& base, const QColor& text) { return PalettesOf(base, text).field; }

// The longest text a QLineEdit keeps.
constexpr qsizetype kMostEditCharacters = 32767;

// What QLineEdit shows of a text: control characters but the tab as blanks.
QString EditorText(const QString& text) {
  QString shown = text;
  for (QChar& c : shown)
    if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter)
      c = u' ';
  return shown;
}

// A field drawn as a line edit that shows its text from the start, without
// focus or selection, until it is first used; then its line edit fills it.
// That line edit takes the focus for it (a focus proxy, next in the tab
// order) and is handed the field's mouse input, which reaches the field's
// own mouse hooks first, so that they see each event once.
class FieldWidget : public QWidget {
 public:
  FieldWidget() {
    // Focus and cursor as QLineEdit sets them up; it paints all of itself.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
  }
  QString text;  // what SetText gave while there is no line edit
  bool frame = true;
  EditWidget* editor = nullptr;

  // Its colours and font, kept here and drawn with until its line edit is
  // made: a palette and a font given to each of thousands of widgets would
  // cost them more than all the rest of their making.
  void SetLook(const QColor& base, const QColor& letters, const QFont& shownFont) {
    if (looked_ && base == base_ && letters == letters_ && shownFont == font_) return;
    looked_ = true;
    base_ = base;
    letters_ = letters;
    font_ = shownFont;
    if (editor) {
      editor->setPalette(FieldPalette(base_, letters_));
      editor->setFont(font_);
    }
    update();
  }

  EditWidget* Editor() {
    if (editor) return editor;
    editor = new EditWidget;
    editor->setFrame(frame);
    editor->setText(text);
    editor->setCursorPosition(0);
    if (looked_) {
      editor->setPalette(FieldPalette(base_, letters_));
      editor->setFont(font_);
    }
    editor->setAttribute(Qt::WA_TransparentForMouseEvents);
    editor->setParent(this);
    editor->setGeometry(rect());
    editor->setVisible(true);
    setFocusProxy(editor);
    QWidget::setTabOrder(this, editor);
    update();
    return editor;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    if (editor) editor->setGeometry(rect());
    QWidget::resizeEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override { Editor()->setFocus(event->reason()); }
  void mousePressEvent(QMouseEvent* event) override { Forward(event, true); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Forward(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override { Forward(event, false); }
  void mouseMoveEvent(QMouseEvent* event) override { Forward(event, false); }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QContextMenuEvent copy(event->reason(), event->pos(), event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(Editor(), &copy);
    event->setAccepted(copy.isAccepted());
  }
  void paintEvent(QPaintEvent*) override {
    if (editor) return;
    // QLineEdit's own drawing of a field without focus whose text shows
    // from its start, in the palette and font it would have: its own
    // colours over those of its kind, its font.
    QPainter p(this);
    const QPalette pal = looked_ ? PalettesOf(base_, letters_).lineEdit : QApplication::palette("QLineEdit");
    const QFont shownFont(looked_ ? font_ : QApplication::font("QLineEdit"), this);
    p.fillRect(rect(), pal.brush(QPalette::Base));  // as its background is filled
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.palette = pal;
    panel.fontMetrics = QFontMetrics(shownFont);
    panel.rect = contentsRect();
    panel.lineWidth = frame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    panel.features = QStyleOptionFrame::None;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    p.setClipRect(r);
    const QString shown = EditorText(text);
    const QFontMetrics fm(shownFont);
    const int lineHeight = std::max(fm.boundingRect(shown).height(), fm.height());
    constexpr int kHorizontalMargin = 2;  // QLineEdit's
    const QPoint lineTopLeft(r.x() + kHorizontalMargin, r.y() + (r.height() - lineHeight + 1) / 2);
    QTextLayout layout(shown, shownFont);
    QTextOption option = layout.textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    p.setPen(pal.text().color());
    layout.draw(&p, lineTopLeft - QPoint(0, qRound(line.ascent()) - fm.ascent()), {}, r);
  }

 private:
  bool looked_ = false;
  QColor base_, letters_;
  QFont font_;

  // The line edit takes the event as if it had been its own: made first by
  // a button going down.
  void Forward(QMouseEvent* event, bool make) {
    if (!editor && !make) return;
    QMouseEvent copy(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                     event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(Editor(), &copy);
    event->setAccepted(copy.isAccepted());
  }
};

QWidget* FieldOrEditOf(const TWinControl* c) { return c->Impl() ? c->Impl()->widget.data() : nullptr; }

// The line edit of a field: made when `make`, else null while the field is
// only drawn.
EditWidget* LineEditOf(const TWinControl* c, bool make = false) {
  QWidget* w = FieldOrEditOf(c);
  if (auto* field = dynamic_cast<FieldWidget*>(w)) return make ? field->Editor() : field->editor;
  return static_cast<EditWidget*>(w);
}

// A control's colour and font are set one property at a time, and each comes
// here: the palette is set again only when its colours differ (setting the
// same palette over costs a widget a good deal; the same font costs little).
void ApplyLook(QWidget* w, const TFont& font, TColor color) {
  if (!w) return;
  if (auto* field = dynamic_cast<FieldWidget*>(w)) {
    field->SetLook(ToQColor(color), ToQColor(font.Color()), KnownFontOf(font).font);
    return;
  }
  const QColor base = ToQColor(color), text = ToQColor(font.Color());
  const QPalette& pal = w->palette();
  if (!w->testAttribute(Qt::WA_SetPalette) || pal.color(QPalette::Base) != base || pal.color(QPalette::Text) != text)
    w->setPalette(FieldPalette(base, text));
  w->setFont(KnownFontOf(font).font);
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TEdit(owner, new WinControlImpl(new EditWidget)) {}

TEdit::TEdit(TComponent* owner, DrawnUntilUsed) : TEdit(owner, new WinControlImpl(new FieldWidget)) {}

TEdit::TEdit(TComponent* owner, WinControlImpl* impl) : TWinControl(owner, impl) {
  color_ = clWindow;
  parentColor_ = false;
  // The widget takes its colour and font once it is in a parent, before it
  // is shown there: a field is mostly given them one property at a time
  // before that, each one given to a widget costs it a good deal, and more
  // so before it has the parent it resolves them against.
  lookPending_ = true;
  SetBounds(0, 0, 121, 21);
}

void TEdit::ApplyLookNow() {
  QWidget* e = FieldOrEditOf(this);
  if (!e || !e->parentWidget()) {
    lookPending_ = true;
    return;
  }
  lookPending_ = false;
  ApplyLook(e, font_, color_);
}

void TEdit::WidgetParented() {
  if (lookPending_) ApplyLookNow();
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
  if (QLineEdit* e = LineEditOf(this)) return FromQString(e->text());
  auto* field = dynamic_cast<FieldWidget*>(FieldOrEditOf(this));
  return field ? FromQString(field->text) : std::string();
}

void TEdit::SetText(const std::string& text) {
  auto* field = dynamic_cast<FieldWidget*>(FieldOrEditOf(this));
  if (field && !field->editor) {
    const QString shown = ToQString(text).left(kMostEditCharacters);  // as its line edit would keep it
    if (shown == field->text) return;
    field->text = shown;
    field->update();
    return;
  }
  if (QLineEdit* e = LineEditOf(this)) {
    const QString shown = ToQString(text);
    // Setting the text it holds to a field that shows its start, with nothing
    // selected and nothing to undo, would leave it as it is (a new cell is
    // set empty first).
    if (e->cursorPosition() == 0 && !e->hasSelectedText() && !e->isModified() && !e->isUndoAvailable() &&
        !e->isRedoAvailable() && e->text() == shown)
      return;
    // A text set from code shows its start, however narrow the box.
    e->setText(shown);
    e->setCursorPosition(0);
  }
}

void TEdit::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) SetHeight(LineHeightOf(font_) + (borderStyle_ == TBorderStyle::bsNone ? 0 : 8));
}

void TEdit::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  if (auto* field = dynamic_cast<FieldWidget*>(FieldOrEditOf(this))) {
    field->frame = style != TBorderStyle::bsNone;
    field->update();
  }
  if (QLineEdit* e = LineEditOf(this)) e->setFrame(style != TBorderStyle::bsNone);
  if (autoSize_) SetAutoSize(true);
}

void TEdit::SetColor(TColor color) {
  TWinControl::SetColor(color);
  ApplyLookNow();
}

void TEdit::FontChanged() {
  ApplyLookNow();
  if (autoSize_) SetAutoSize(true);
}

void TEdit::SelectAll() {
  if (EditWidget* e = LineEditOf(this, true)) {
    e->selectAll();
    e->reselect = true;
  }
}

int TEdit::SelStart() const {
  QLineEdit* e = LineEditOf(this);
  if (!e) return 0;
  return e->hasSelectedText() ? static_cast<int>(e->selectionStart()) : static_cast<int>(e->cursorPosition());
}

int TEdit::SelLength() const {
  QLineEdit* e = LineEditOf(this);
  return e ? static_cast<int>(e->selectionLength()) : 0;
}

// ---------------------------------------------------------------------------
// TStrings, TListBox

int TStrings::Add(const std::string& s) {
  items_.push_back(s);
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
  return Count() - 1;
}

void TStrings::Clear() {
  items_.clear();
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
}

namespace {

// A list whose horizontal scroll extent is set from outside, as the class
// library's list box has it; items never widen it by themselves.
class ListWidget : public QListWidget {
 public:
  int scrollWidth = 0;
  void updateGeometries() override {
    QListWidget::updateGeometries();
    horizontalScrollBar()->setRange(0, std::max(0, scrollWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
  }
};

ListWidget* ListOf(const TWinControl* c) {
  return c->Impl() ? static_cast<ListWidget*>(c->Impl()->widget.data()) : nullptr;
}

}  // namespace

TListBox::TListBox(TComponent* owner) : TWinControl(owner, new WinControlImpl(new ListWidget)) {
  color_ = clWindow;
  parentColor_ = false;
  ListWidget* l = ListOf(this);
  l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  l->setTextElideMode(Qt::ElideNone);
  l->setWordWrap(false);
  l->setUniformItemSizes(true);
  ApplyLook(l, font_, color_);
  items_.OnChange = [this] {
    ListWidget* w = ListOf(this);
    if (!w) return;
    // An item added at the end of a list that nobody has selected in or
    // scrolled yet: appended alone, as refilling would leave the list the
    // same (a list is filled one Add at a time).
    const int count = items_.Count();
    if (count == w->count() + 1 && !w->currentItem() && w->selectedItems().isEmpty() &&
        w->verticalScrollBar()->value() == 0 && w->horizontalScrollBar()->value() == 0) {
      w->addItem(ToQString(items_[count - 1]));
      return;
    }
    w->clear();
    for (int i = 0; i < items_.Count(); ++i) w->addItem(ToQString(items_[i]));
  };
  SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() { items_.OnChange = nullptr; }

int TListBox::ItemIndex() const {
  ListWidget* l = ListOf(this);
  return l && l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
}

void TListBox::SetItemIndex(int index) {
  ListWidget* l = ListOf(this);
  if (!l) return;
  if (index < 0 || index >= l->count()) {
    l->setCurrentRow(-1);
    l->clearSelection();
    return;
  }
  l->setCurrentRow(index);
}

void TListBox::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  if (ListWidget* l = ListOf(this)) l->setFrameShape(style == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TListBox::SetScrollWidth(int w) {
  scrollWidth_ = w;
  if (ListWidget* l = ListOf(this)) {
    l->scrollWidth = w;
    l->doItemsLayout();
  }
}

void TListBox::SetColor(TColor color) {
  TWinControl::SetColor(color);
  ApplyLook(ListOf(this), font_, color_);
}

void TListBox::FontChanged() { ApplyLook(ListOf(this), font_, color_); }

// ---------------------------------------------------------------------------
// TButton

namespace {

// A push button whose caption may wrap: Qt's own button draws one line only.
class ButtonWidget : public QPushButton {
 public:
  bool wordWrap = false;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!wordWrap) {
      QPushButton::paintEvent(event);
      return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = option.text;
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text);
  }
};

ButtonWidget* ButtonOf(const TWinControl* c) {
  return c->Impl() ? static_cast<ButtonWidget*>(c->Impl()->widget.data()) : nullptr;
}

}  // namespace

TButton::TButton(TComponent* owner) : TWinControl(owner, new WinControlImpl(new ButtonWidget)) {
  ButtonWidget* b = ButtonOf(this);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  FontChanged();
  SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (ButtonWidget* b = ButtonOf(this)) b->setText(ToQString(caption));
}

void TButton::SetEnabled(bool v) {
  enabled_ = v;
  if (ButtonWidget* b = ButtonOf(this)) b->setEnabled(v);
}

void TButton::SetWordWrap(bool v) {
  wordWrap_ = v;
  if (ButtonWidget* b = ButtonOf(this)) {
    b->wordWrap = v;
    b->update();
  }
}

void TButton::FontChanged() {
  ButtonWidget* b = ButtonOf(this);
  if (!b) return;
  // As for a field: the palette only when its colour differs.
  const QColor text = ToQColor(font_.Color());
  if (!b->testAttribute(Qt::WA_SetPalette) || b->palette().color(QPalette::ButtonText) != text) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, text);
    b->setPalette(pal);
  }
  b->setFont(KnownFontOf(font_).font);
}

// ---------------------------------------------------------------------------
// TMemo

namespace {

QPlainTextEdit* MemoOf(const TWinControl* c) {
  return c && c->Impl() ? static_cast<QPlainTextEdit*>(c->Impl()->widget.data()) : nullptr;
}

// The text split into lines as the class library counts them: no lines for
// an empty text, and a line end after the last line opens no new line.
std::vector<std::string> SplitMemoText(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Every line ends with a line end, so that an empty last line stays a line
// and the caret waits on a new line after the last one.
void SetLines(QPlainTextEdit* e, const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) text += ToQString(line) + u'\n';
  e->setPlainText(text);
  e->moveCursor(QTextCursor::End);
}

}  // namespace

std::vector<std::string> TMemoLines::All() const {
  QPlainTextEdit* e = MemoOf(memo_);
  return e ? SplitMemoText(FromQString(e->toPlainText())) : std::vector<std::string>();
}

int TMemoLines::Count() const { return static_cast<int>(All().size()); }

std::string TMemoLines::Strings(int i) const {
  const std::vector<std::string> lines = All();
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string();
}

std::string TMemoLines::Text() const {
  std::string text;
  for (const std::string& line : All()) text += line + "\r\n";
  return text;
}

void TMemoLines::SetText(const std::string& text) {
  if (QPlainTextEdit* e = MemoOf(memo_)) SetLines(e, SplitMemoText(text));
}

int TMemoLines::Add(const std::string& s) {
  QPlainTextEdit* e = MemoOf(memo_);
  if (!e) return -1;
  std::vector<std::string> lines = All();
  // A line of its own even when it holds line ends: they start new lines.
  for (const std::string& part : s.empty() ? std::vector<std::string>{std::string()} : SplitMemoText(s))
    lines.push_back(part);
  SetLines(e, lines);
  return static_cast<int>(lines.size()) - 1;
}

void TMemoLines::Clear() {
  if (QPlainTextEdit* e = MemoOf(memo_)) e->clear();
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner, new WinControlImpl(new QPlainTextEdit)) {
  color_ = clWindow;
  parentColor_ = false;
  QPlainTextEdit* e = MemoOf(this);
  e->setLineWrapMode(QPlainTextEdit::NoWrap);
  e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  e->setAutoFillBackground(true);
  ApplyLook(e, font_, color_);
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::SetColor(TColor color) {
  TWinControl::SetColor(color);
  ApplyLook(MemoOf(this), font_, color_);
}

void TMemo::FontChanged() { ApplyLook(MemoOf(this), font_, color_); }

}  // namespace vcl
