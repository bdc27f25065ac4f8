// What the form shows: pictures (stretched, unscaled, transparent), shapes,
// labels and their sizes, edit fields and lists; picture loading errors; the
// shell's open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/shell.h"
#include "platform/stdctrls.h"
#include "platform/sysutils.h"

using namespace vcl;

namespace {

// Checks what the form draws, and what its Qt widgets hold, by comparing single pixels and widget
// properties. Each test gets a new, shown, white form and a temporary folder, where the tests that
// need files write them. Controls go on the form through Add, Shot renders the client area to an
// image, and At reads one colour from it. A shot is a snapshot, so a test that changes a control
// must take another one before checking pixels again.
class GuiPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    // Many checks take 0xFFFFFF to mean that the form shows through.
    form->SetColor(clWhite);
    form->Show();
  }
  void TearDown() override {
    // The pointer is copied to the base type for FreeAndNil, so form itself keeps its old value;
    // GoogleTest builds a new fixture for each test. The folder outlives the form, because dir is
    // destroyed after TearDown.
    TComponent* f = form;
    FreeAndNil(f);
  }
  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  // A picture whose four quadrants have four colours.
  std::string Quadrants(const std::string& name, int w, int h) const {
    // Clockwise from the upper left: red, green, yellow, blue. With 20 x 20 the left half is
    // columns 0 to 9 and the right half 10 to 19. The extension in the name selects the file
    // format.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool right = x >= w / 2, bottom = y >= h / 2;
        img.setPixel(x, y, !right && !bottom ? qRgb(255, 0, 0) : right && !bottom ? qRgb(0, 255, 0)
                                       : !right ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
      }
    // ASSERT_TRUE would not compile here: it returns without a value, and this function returns a
    // string.
    EXPECT_TRUE(img.save(QString::fromStdString(Path(name))));
    return Path(name);
  }
  // Grabs the client widget, so pixel coordinates in the shot equal the Left and Top coordinates
  // of the controls.
  QImage Shot() const { return form->Impl()->client->grab().toImage(); }
  template <class T>
  T* Add(int left, int top, int width, int height) {
    // The order of the Add calls matters where controls overlap: among graphic controls a later
    // one is drawn over an earlier one.
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
  }

  QTemporaryDir dir;
  // Stays null if SetUp stops at its folder check; GoogleTest then skips the test body but still
  // runs TearDown.
  TForm* form = nullptr;
};

// Masks off the alpha byte that QImage::pixel returns, so expected colours can be written as
// 0xRRGGBB.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

}  // namespace

TEST_F(GuiPaint, ImageStretchedOrUpperLeftPartUnscaled) {
  std::string file = Quadrants("q.bmp", 20, 20);
  auto* stretched = Add<TImage>(0, 0, 100, 100);
  // 20 pixels become 100, so the quadrants meet at 50. The samples at 10 and 90 lie far from that
  // seam, where smoothing could mix colours.
  stretched->SetStretch(true);
  stretched->Picture().LoadFromFile(file);
  auto* plain = Add<TImage>(150, 0, 10, 10);  // smaller than the picture: its upper left part
  plain->Picture().LoadFromFile(file);
  auto* natural = Add<TImage>(150, 50, 5, 5);
  // Set before loading, so the load itself must grow the control from 5 x 5 to 20 x 20. Its last
  // pixel is then (169, 69), the yellow corner checked below.
  natural->SetAutoSize(true);
  natural->Picture().LoadFromFile(file);
  EXPECT_EQ(natural->Width(), 20);
  EXPECT_EQ(natural->Height(), 20);
  QImage shot = Shot();
  EXPECT_EQ(At(shot, 10, 10), 0xFF0000u);
  EXPECT_EQ(At(shot, 90, 10), 0x00FF00u);
  EXPECT_EQ(At(shot, 10, 90), 0x0000FFu);
  EXPECT_EQ(At(shot, 90, 90), 0xFFFF00u);
  EXPECT_EQ(At(shot, 159, 9), 0xFF0000u);  // all red: only the upper left quarter shows
  EXPECT_EQ(At(shot, 160, 5), 0xFFFFFFu);  // the form beside it
  EXPECT_EQ(At(shot, 169, 69), 0xFFFF00u);
}

TEST_F(GuiPaint, TransparentImageDropsTheBottomLeftColourOrUsesItsAlpha) {
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 255));
  // The corner gives the key colour, and the green line in row 5 shows that the key applies
  // throughout the picture, not just at the corner.
  img.setPixel(0, 9, qRgb(0, 255, 0));
  for (int x = 0; x < 10; ++x) img.setPixel(x, 5, qRgb(0, 255, 0));
  ASSERT_TRUE(img.save(QString::fromStdString(Path("key.bmp"))));
  QImage alpha(10, 10, QImage::Format_ARGB32);
  alpha.fill(qRgba(0, 0, 0, 0));
  // The corner has the same opaque red as the middle pixel. If the corner colour were dropped here
  // as well, both red checks below would fail.
  alpha.setPixel(0, 9, qRgba(255, 0, 0, 255));
  alpha.setPixel(5, 5, qRgba(255, 0, 0, 255));
  ASSERT_TRUE(alpha.save(QString::fromStdString(Path("alpha.png"))));

  auto* keyed = Add<TImage>(0, 0, 10, 10);
  keyed->SetTransparent(true);
  keyed->Picture().LoadFromFile(Path("key.bmp"));
  auto* opaque = Add<TImage>(20, 0, 10, 10);
  opaque->Picture().LoadFromFile(Path("key.bmp"));
  auto* own = Add<TImage>(40, 0, 10, 10);
  own->SetTransparent(true);
  own->Picture().LoadFromFile(Path("alpha.png"));
  QImage shot = Shot();
  EXPECT_EQ(At(shot, 3, 3), 0x0000FFu);
  EXPECT_EQ(At(shot, 3, 5), 0xFFFFFFu);  // the bottom-left colour shows the form
  EXPECT_EQ(At(shot, 0, 9), 0xFFFFFFu);
  EXPECT_EQ(At(shot, 23, 5), 0x00FF00u);  // not transparent: drawn as it is
  EXPECT_EQ(At(shot, 45, 5), 0xFF0000u);  // its own alpha decides
  EXPECT_EQ(At(shot, 40, 9), 0xFF0000u);
  EXPECT_EQ(At(shot, 42, 2), 0xFFFFFFu);
}

TEST_F(GuiPaint, LaterGraphicControlsOverEarlierAndWindowedOverAll) {
  auto* back = Add<TShape>(0, 0, 100, 100);
  back->Brush().SetColor(clRed);
  auto* front = Add<TShape>(50, 50, 100, 100);
  front->Brush().SetColor(clBlue);
  // Covers 90 to 129 both ways, so (110, 110) lies in front, edit and late together, while (85,
  // 85) lies in back, front and late but not in edit.
  auto* edit = Add<TEdit>(90, 90, 40, 40);
  edit->SetAutoSize(false);
  edit->SetColor(clLime);
  edit->SetBorderStyle(TBorderStyle::bsNone);
  auto* late = Add<TShape>(80, 80, 100, 100);
  late->Brush().SetColor(clYellow);
  QImage shot = Shot();
  EXPECT_EQ(At(shot, 20, 20), 0xFF0000u);
  EXPECT_EQ(At(shot, 60, 60), 0x0000FFu);
  EXPECT_EQ(At(shot, 85, 85), 0xFFFF00u);
  EXPECT_EQ(At(shot, 110, 110), 0x00FF00u);  // the edit field lies over the later shape
  // Moves back above the other shapes but not above the windowed edit field.
  back->BringToFront();
  shot = Shot();
  EXPECT_EQ(At(shot, 60, 60), 0xFF0000u);
  EXPECT_EQ(At(shot, 85, 85), 0xFF0000u);
  EXPECT_EQ(At(shot, 110, 110), 0x00FF00u);
  // With back hidden, (60, 60) shows front again; late starts at 80 and does not reach it.
  back->SetVisible(false);
  shot = Shot();
  EXPECT_EQ(At(shot, 60, 60), 0x0000FFu);
}

// A large opaque picture hides what lies under it, drawn or not: the screen
// is the same as with a picture of the same pixels that has an alpha
// channel, which never hides anything. Repainted in part or whole, over
// tiles, shapes and a transparent picture, under a label and a smaller
// picture.
TEST_F(GuiPaint, ALargeOpaquePictureShowsTheSameScreenOverWhatItHides) {
  QImage cover(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) cover.setPixel(x, y, qRgb(x * 6, y * 8, 128));
  ASSERT_TRUE(cover.save(QString::fromStdString(Path("cover.bmp"))));
  ASSERT_TRUE(cover.convertToFormat(QImage::Format_ARGB32).save(QString::fromStdString(Path("cover.png"))));
  const std::string tile = Quadrants("tile.bmp", 16, 16);
  std::vector<QImage> shots;
  for (const char* big : {"cover.png", "cover.bmp"}) {
    SCOPED_TRACE(big);
    TearDown();
    SetUp();
    auto* tiles = Add<TImage>(0, 0, 300, 200);
    tiles->SetTiled(true);
    tiles->Picture().LoadFromFile(tile);
    auto* under = Add<TShape>(20, 20, 60, 60);
    under->Brush().SetColor(clRed);
    auto* seeThrough = Add<TImage>(100, 10, 40, 40);
    seeThrough->SetStretch(true);
    seeThrough->SetTransparent(true);
    seeThrough->Picture().LoadFromFile(tile);
    auto* background = Add<TImage>(10, 5, 250, 180);  // over most of the form, not all
    background->SetStretch(true);
    background->Picture().LoadFromFile(Path(big));
    auto* label = Add<TLabel>(30, 40, 80, 20);
    label->SetCaption("over it");
    auto* small = Add<TImage>(200, 120, 30, 30);
    small->SetStretch(true);
    small->Picture().LoadFromFile(tile);
    QApplication::processEvents();
    shots.push_back(Shot());
    // A part repainted: the shape under the picture is changed.
    under->Brush().SetColor(clLime);
    form->Impl()->client->repaint(QRect(0, 0, 120, 120));
    shots.push_back(Shot());
  }
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(shots[0] == shots[2]) << "whole screen";
  EXPECT_TRUE(shots[1] == shots[3]) << "a part repainted";
  EXPECT_NE(At(shots[2], 5, 2), 0xFFFFFFu);  // the tiles show round the picture
}

TEST_F(GuiPaint, ShapesFillInsideTheirPenAndKeepSquareFormsSquare) {
  struct Case {
    TShapeType type;
    QPoint inside;   // brush colour there
    // A negative x means there is no such point: the rectangle fills its whole control.
    QPoint outside;  // the form's colour there
  };
  // 100 x 60 controls at (0,0); square forms use 60 x 60 in the middle.
  for (Case c : {Case{TShapeType::stRectangle, {5, 5}, {-1, -1}}, Case{TShapeType::stSquare, {50, 30}, {10, 30}},
                 Case{TShapeType::stEllipse, {50, 30}, {2, 2}}, Case{TShapeType::stCircle, {50, 30}, {15, 30}},
                 Case{TShapeType::stRoundRect, {50, 30}, {0, 0}}, Case{TShapeType::stRoundSquare, {50, 30}, {21, 1}}}) {
    auto* s = Add<TShape>(0, 0, 100, 60);
    s->SetShape(c.type);
    s->Brush().SetColor(clAqua);
    s->Pen().SetColor(clRed);
    s->Pen().SetWidth(3);
    QImage shot = Shot();
    EXPECT_EQ(At(shot, c.inside.x(), c.inside.y()), 0x00FFFFu) << static_cast<int>(c.type);
    if (c.outside.x() >= 0) {
      EXPECT_EQ(At(shot, c.outside.x(), c.outside.y()), 0xFFFFFFu) << static_cast<int>(c.type);
    }
    // Each shape goes before the next is added; the first rectangle would otherwise fill the
    // outside points of the later shapes.
    TComponent* p = s;
    FreeAndNil(p);
  }
  // The pen lies inside the bounds: 3 pixels of outline, then the brush.
  auto* r = Add<TShape>(0, 0, 50, 50);
  // In a width of 50 the outline takes columns 0 to 2 and 47 to 49, leaving 3 to 46 for the brush.
  r->Pen().SetWidth(3);
  r->Pen().SetColor(clRed);
  r->Brush().SetColor(clAqua);
  auto* thin = Add<TShape>(60, 0, 20, 20);
  thin->Pen().SetWidth(0);  // still one pixel
  thin->Pen().SetColor(clBlue);
  QImage shot = Shot();
  EXPECT_EQ(At(shot, 0, 25), 0xFF0000u);
  EXPECT_EQ(At(shot, 2, 25), 0xFF0000u);
  EXPECT_EQ(At(shot, 3, 25), 0x00FFFFu);
  EXPECT_EQ(At(shot, 49, 25), 0xFF0000u);
  EXPECT_EQ(At(shot, 46, 25), 0x00FFFFu);
  EXPECT_EQ(At(shot, 50, 25), 0xFFFFFFu);
  EXPECT_EQ(At(shot, 60, 10), 0x0000FFu);
  EXPECT_EQ(At(shot, 79, 10), 0x0000FFu);
  EXPECT_EQ(At(shot, 61, 10), 0xFFFFFFu);  // the default brush is white
}

TEST_F(GuiPaint, APictureFileChangedOnDiskIsDecodedAgain) {
  // The same file loaded twice in a row (as the builders do: the measuring
  // image, then the object) gives the same picture; once the file changes, the
  // next load shows the new one.
  const std::string file = Quadrants("p.png", 40, 20);
  auto* first = Add<TImage>(0, 0, 40, 20);
  auto* second = Add<TImage>(50, 0, 40, 20);
  first->Picture().LoadFromFile(file);
  second->Picture().LoadFromFile(file);
  EXPECT_EQ(second->Picture().Width(), 40);
  // The new size differs from 40 x 20 in both directions, so width and height alone tell which
  // version was decoded.
  QImage changed(30, 25, QImage::Format_RGB32);
  changed.fill(Qt::blue);
  ASSERT_TRUE(changed.save(QString::fromStdString(file)));
  second->Picture().LoadFromFile(file);
  EXPECT_EQ(second->Picture().Width(), 30);
  EXPECT_EQ(second->Picture().Height(), 25);
  EXPECT_EQ(first->Picture().Width(), 40);  // what was loaded before stays
}

TEST_F(GuiPaint, PictureErrors) {
  std::string bad = Path("broken.png");
  {
    // The inner block closes the file, and so flushes it, before the picture is loaded.
    QFile f(QString::fromStdString(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no picture at all");
  }
  Quadrants("real.png", 4, 4);
  // The contents are a valid PNG, so the error can come from the extension alone. The broken file
  // is the reverse case: a known extension with unusable contents.
  QFile::copy(QString::fromStdString(Path("real.png")), QString::fromStdString(Path("data.xyz")));
  TPicture pic;
  try {
    pic.LoadFromFile(Path("data.xyz"));
    FAIL() << "no error for an unknown extension";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
  }
  try {
    pic.LoadFromFile(bad);
    FAIL() << "no error for a damaged file";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find("damaged"), std::string::npos) << e.Message();
  }
  // Neither failed load may leave a picture behind.
  EXPECT_TRUE(pic.Empty());
  // Windows-style paths and letter case find the file; the size is the natural one.
  std::string windowsPath = dir.path().toStdString() + "\\REAL.PNG";
  ASSERT_NO_THROW(pic.LoadFromFile(windowsPath));
  EXPECT_EQ(pic.Width(), 4);
  EXPECT_EQ(pic.Height(), 4);
}

TEST_F(GuiPaint, LabelTakesTheSizeOfItsWrappedText) {
  TForm hidden(nullptr);  // never shown: measuring needs no window on the screen
  auto* measure = new TLabel(&hidden);  // hidden, as the measuring label is
  measure->SetParent(&hidden);
  measure->SetVisible(false);
  measure->Font().SetName("Arial");
  // By the Windows convention a negative height is the character height without internal leading.
  // The line height still depends on the font found, hence a range around 20 and not an exact
  // value.
  measure->Font().SetHeight(-20);
  measure->SetCaption("Hello");
  // The label resizes with each caption, so a measurement must be read before the next SetCaption.
  int oneLineHeight = measure->Height();
  int helloWidth = measure->Width();
  EXPECT_GT(oneLineHeight, 18);
  EXPECT_LT(oneLineHeight, 30);
  measure->SetCaption("Hello Hello");
  int twoWords = measure->Width();
  // Strictly greater, because the blank between the words has a width too.
  EXPECT_GT(twoWords, 2 * helloWidth);

  // The ampersand rule: "&" is not shown, "&&" shows one "&".
  measure->SetCaption("A&B");
  int withMnemonic = measure->Width();
  measure->SetCaption("AB");
  EXPECT_EQ(withMnemonic, measure->Width());
  measure->SetCaption("A&&B");
  int doubled = measure->Width();
  measure->SetCaption("A&B");
  EXPECT_GT(doubled, withMnemonic);

  measure->SetCaption("/tmp/data_Pelmora/pictures/");
  int pathWidth = measure->Width();

  auto* label = Add<TLabel>(10, 10, 0, 0);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-20);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  struct Case {
    std::string text;
    int limit;
    int lines;
    int width;  // -1: below the limit
  };
  // Three words in twoWords + 5 pixels break after the second, giving two lines as wide as two
  // words. At limit 10 no word fits, yet each gets a line of its own, so the label ends up wider
  // than its limit. In the path case the two blanks at the break add no width.
  for (const Case& c : {Case{"Hello Hello Hello", twoWords + 5, 2, twoWords}, Case{"Hello", 500, 1, helloWidth},
                        Case{"Hello Hello", 10, 2, helloWidth},
                        // Lines break at blanks only: the path stays whole on its own line.
                        Case{"Hello  /tmp/data_Pelmora/pictures/", pathWidth / 2, 2, pathWidth}}) {
    // Automatic sizing must be off while the limit is set, or the label could replace that width
    // with the size of its text. Turning it on again wraps at the current width and then shrinks
    // or grows the label to the result.
    label->SetAutoSize(false);
    label->SetWidth(c.limit);
    label->SetCaption(c.text);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Height(), c.lines * oneLineHeight) << c.text;
    EXPECT_NEAR(label->Width(), c.width, 1) << c.text;
    EXPECT_EQ(label->Left(), 10);
  }
}

TEST_F(GuiPaint, LabelDrawsItsBackgroundUnlessTransparent) {
  auto* label = Add<TLabel>(0, 0, 0, 0);
  label->SetColor(clRed);
  // Blanks give the label an area without any glyphs, so the sampled pixel can show nothing but
  // the background.
  label->SetCaption("    ");
  auto* clear = Add<TLabel>(0, 50, 0, 0);
  clear->SetColor(clRed);
  clear->SetTransparent(true);
  clear->SetCaption("    ");
  ASSERT_GT(label->Width(), 2);
  QImage shot = Shot();
  EXPECT_EQ(At(shot, 1, 1), 0xFF0000u);
  EXPECT_EQ(At(shot, 1, 51), 0xFFFFFFu);
}

TEST_F(GuiPaint, EditAndListShowTheirTextsColoursAndScrollExtent) {
  auto* edit = Add<TEdit>(0, 0, 200, 30);
  edit->SetAutoSize(false);
  edit->SetHeight(17);
  EXPECT_EQ(edit->Height(), 17);
  // The control takes and returns cp1251 bytes while the Qt widget holds Unicode; the checks cover
  // both directions.
  edit->SetText("\xCF\xF0\xE8\xE2\xE5\xF2");  // cp1251
  auto* line = static_cast<QLineEdit*>(edit->Impl()->widget.data());
  EXPECT_EQ(line->text(), QString::fromUtf8("Привет"));
  line->setText(QString::fromUtf8("Да ✓"));  // typed: characters cp1251 lacks become "?"
  EXPECT_EQ(edit->Text(), "\xC4\xE0 ?");
  edit->SetColor(clYellow);
  edit->Font().SetColor(clRed);
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 0, 0));
  edit->SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_FALSE(line->hasFrame());

  auto* list = Add<TListBox>(0, 50, 100, 100);
  list->SetBorderStyle(TBorderStyle::bsNone);
  list->Items().Add("one");
  list->Items().Add("\xE4\xE2\xE0");
  auto* widget = static_cast<QListWidget*>(list->Impl()->widget.data());
  ASSERT_EQ(widget->count(), 2);
  EXPECT_EQ(widget->item(1)->text(), QString::fromUtf8("два"));
  EXPECT_EQ(widget->frameShape(), QFrame::NoFrame);
  list->SetScrollWidth(300);
  // Qt may put off the list's layout, so pending events must run before the scroll bar range is
  // read.
  QCoreApplication::processEvents();
  // The range is the content width less the visible part: a viewport 100 wide would give 200.
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 300 - widget->viewport()->width());
  list->SetScrollWidth(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 0);
}

TEST_F(GuiPaint, ListShowsItsItemsInOrderWhateverWasDoneBefore) {
  auto* list = Add<TListBox>(0, 0, 100, 60);
  auto* widget = static_cast<QListWidget*>(list->Impl()->widget.data());
  auto shown = [&] {
    std::vector<std::string> texts;
    for (int i = 0; i < widget->count(); ++i) texts.push_back(widget->item(i)->text().toStdString());
    return texts;
  };
  for (const char* item : {"one", "two", "three"}) list->Items().Add(item);
  EXPECT_EQ(shown(), (std::vector<std::string>{"one", "two", "three"}));
  // After a selection and after scrolling: the items are still the list's own.
  list->SetItemIndex(1);
  list->Items().Add("four");
  EXPECT_EQ(shown(), (std::vector<std::string>{"one", "two", "three", "four"}));
  for (int i = 0; i < 20; ++i) list->Items().Add("more");
  widget->verticalScrollBar()->setValue(widget->verticalScrollBar()->maximum());
  list->Items().Add("last");
  ASSERT_EQ(widget->count(), 25);
  EXPECT_EQ(shown().back(), "last");
  list->Items().Clear();
  EXPECT_EQ(widget->count(), 0);
  list->Items().Add("again");
  EXPECT_EQ(shown(), (std::vector<std::string>{"again"}));
}

TEST_F(GuiPaint, ShellOpenStartsAProgramInItsFolder) {
  QDir(dir.path()).mkdir("prog");
  std::string folder = Path("prog");
  std::string script = folder + "/run.sh";
  {
    // The script must be closed before it is started, since Linux refuses to execute a file that
    // is still open for writing.
    QFile f(QString::fromStdString(script));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The relative file name makes the marker appear in whatever folder the script runs in, so
    // finding it in prog proves the working folder.
    f.write("#!/bin/sh\npwd > started.txt\n");
  }
  QFile::setPermissions(QString::fromStdString(script), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
  // Windows-style: a backslash before the file name, another letter case.
  EXPECT_TRUE(ShellOpen("RUN.SH", dir.path().toStdString() + "\\prog\\"));
  QString marker = QString::fromStdString(folder + "/started.txt");
  // Waits for contents, not mere existence: the shell creates the file for the redirection before
  // pwd writes to it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(marker).size() > 0; }, 20000));
  QFile f(marker);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Canonical paths on both sides, since the temporary folder may be reached through a symbolic
  // link; trimmed removes the line end that pwd prints.
  EXPECT_EQ(QDir(QString::fromUtf8(f.readAll()).trimmed()).canonicalPath(), QDir(QString::fromStdString(folder)).canonicalPath());
  EXPECT_FALSE(ShellOpen("missing.sh", folder));
}
