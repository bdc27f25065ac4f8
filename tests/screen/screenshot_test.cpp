// A small main screen rendered offscreen: the pixels where the builders put
// things show them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <sys/resource.h>

#include "platform/qt_private.h"
#include "screen/vostrel_serv_backpic.h"
#include "platform/extctrls.h"
#include "screen/vostrel_serv_knopki.h"
#include "support/test_host.h"

namespace {

using testsupport::TestHost;

QImage Grab(TestHost& host) {
  QApplication::processEvents();
  QWidget* client = host.Form1().Impl()->client;
  return client->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult PixelIs(const QImage& img, int x, int y, QColor expected) {
  const QColor got = img.pixelColor(x, y);
  if (got.rgb() == expected.rgb()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << got.name().toStdString()
                                       << ", expected " << expected.name().toStdString();
}

TEST(Screenshot, SmallMainScreen) {
  TestHost host(screen::Flavour::Player, 400, 300);
  // Shown first, as the player builds on its window's first activation; the
  // client size is then set on the real window.
  host.Form1().Show();
  host.Form1().SetClientWidth(400);
  host.Form1().SetClientHeight(300);
  QApplication::processEvents();
  const testsupport::TaskDir& task = host.Task();
  task.Picture("blue.bmp", 40, 30, QColor(0, 0, 255));
  // White around a green middle: the bottom-left white is see-through.
  QImage framed(40, 40, QImage::Format_RGB32);
  framed.fill(Qt::white);
  {
    QPainter p(&framed);
    p.fillRect(10, 10, 20, 20, QColor(0, 255, 0));
  }
  task.Save("framed.bmp", framed);
  task.Picture("cornerbottomright.bmp", 30, 20, QColor(0, 255, 255));
  task.Picture("button.bmp", 50, 20, QColor(128, 0, 128));
  task.Write("allbackpictures.txt",
             {"*screencolor*clYellow#", "*picture1*name*blue.bmp#*picture1*leftinpixels*20#*picture1*topinpixels*20#",
              // Stretched to twice its size.
              "*picture2*name*framed.bmp#*picture2*widthinpixels*80#*picture2*leftinpixels*100#",
              "*picture2*topinpixels*20#*picture2transparent*yes# ",
              "*shape1*form*rectangle#*shape1*widthinpixels*60#*shape1*heightinpixels*40#",
              "*shape1*leftinpixels*250#*shape1*topinpixels*20#*shape1color*clRed#*shape1pencolor*clRed#"});
  task.Write("allbuttons.txt", {"*button1*name*button.bmp#*button1*leftindivision*#center#*button1*topinpixels*200#"});
  screen::BuildMainScreen(host);
  screen::BuildButtons(host);
  const QImage img = Grab(host);
  ASSERT_EQ(img.width(), 400);
  ASSERT_EQ(img.height(), 300);

  const QColor yellow(255, 255, 0), blue(0, 0, 255), green(0, 255, 0), red(255, 0, 0);
  EXPECT_TRUE(PixelIs(img, 5, 5, yellow));         // the screen colour
  EXPECT_TRUE(PixelIs(img, 20, 20, blue));         // the picture's upper left corner
  EXPECT_TRUE(PixelIs(img, 59, 49, blue));         // and its bottom right one
  EXPECT_TRUE(PixelIs(img, 60, 50, yellow));       // just outside
  EXPECT_TRUE(PixelIs(img, 102, 22, yellow));      // see-through white of the transparent picture
  EXPECT_TRUE(PixelIs(img, 140, 60, green));       // its stretched middle
  EXPECT_TRUE(PixelIs(img, 280, 40, red));         // the shape's fill
  EXPECT_TRUE(PixelIs(img, 385, 290, QColor(0, 255, 255)));  // the corner at the bottom right
  EXPECT_TRUE(PixelIs(img, 200, 210, QColor(128, 0, 128)));  // the centred button
  EXPECT_TRUE(PixelIs(img, 174, 210, yellow));
}

// A picture with a different colour in every pixel, to see where each pixel
// of the background comes from.
QImage Pattern(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor(40 * x % 256, 60 * y % 256, 200));
  return img;
}

// The background shows the picture repeated from the upper left corner at
// every pixel, whether each tile is a control of its own or, for a tile so
// small that thousands would be needed, one control repeats it.
TEST(Screenshot, TilesLookTheSameOnEitherSideOfTheLine) {
  struct Case {
    int w, h;
    bool oneControl;
  };
  for (const Case& c : {Case{7, 7, false}, Case{5, 3, true}, Case{1, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TestHost host(screen::Flavour::Player, 400, 300);
    host.Form1().Show();
    host.Form1().SetClientWidth(400);
    host.Form1().SetClientHeight(300);
    QApplication::processEvents();
    const QImage pattern = Pattern(c.w, c.h);
    host.Task().Save("fon.bmp", pattern);
    host.Task().Write("allbackpictures.txt", {"*screencolor*clYellow#"});
    screen::BuildMainScreen(host);
    const auto& tiles = host.Tables().FonTiles;
    const long long count = (400LL / c.w + 1) * (300 / c.h + 1);
    EXPECT_EQ(c.oneControl, count > screen::kMaxTileControls);
    ASSERT_EQ(tiles.size(), c.oneControl ? 1u : static_cast<size_t>(count));
    if (c.oneControl) {
      EXPECT_TRUE(tiles[0]->Tiled());
      EXPECT_EQ(tiles[0]->Name(), "BP0");
      EXPECT_EQ(host.Form1().Controls(0), tiles[0].get());  // behind everything
    }
    const QImage img = Grab(host);
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (img.pixel(x, y) != pattern.pixel(x % c.w, y % c.h) && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
  }
}

long PeakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A picture stretched over a control far larger than the screen costs no
// more memory than the part that is shown.
TEST(Screenshot, HugeStretchedPictureIsPaintedWithoutAFullSizeCopy) {
  TestHost host(screen::Flavour::Player, 400, 300);
  host.Form1().Show();
  host.Form1().SetClientWidth(400);
  host.Form1().SetClientHeight(300);
  QApplication::processEvents();
  host.Task().Save("p.bmp", Pattern(4, 4));
  const long before = PeakKilobytes();
  for (int k = 0; k < 3; ++k) {
    auto* image = new vcl::TImage(&host.Form1());
    image->SetParent(&host.Form1());
    image->SetStretch(true);
    image->SetBounds(-10000 * k, 0, 20000, 20000);
    image->Picture().LoadFromFile(host.Task().File("p.bmp"));
  }
  const QImage img = Grab(host);
  // 5000 pixels per source pixel; the topmost picture at the client's left
  // edge is the second, 10000 pixels into it: source column 2.
  EXPECT_EQ(img.pixel(0, 0), Pattern(4, 4).pixel(2, 0));
  EXPECT_EQ(img.pixel(399, 299), Pattern(4, 4).pixel(2, 0));
  EXPECT_LT(PeakKilobytes() - before, 200 * 1024) << "a copy of 20000 x 20000 pixels is 1.6 GB";
}

}  // namespace
