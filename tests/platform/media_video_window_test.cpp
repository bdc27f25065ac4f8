// The video window: a windowed control of its form that shows the frames of
// the filter graph bound to it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <QProcess>
#include <QStandardPaths>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/video.h"
#include "platform/video_image.h"
#include "platform/video_private.h"
#include "support/media_files.h"
#include "support/xserver.h"

namespace {

using testsupport::MediaFile;
using testsupport::WaitFor;

using vcl::TFilterGraph;
using vcl::TVideoWindow;

// Checks the video window through the real widget behind it: bounds and visibility are read from
// the widget, and grabbed pixels tell whether a picture is on it. The playback tests bind graph
// and window, show the form, render, play, and wait for frames before they judge pixels, since
// frames arrive some time after Play returns. The conversion test needs no window and fills frames
// by hand. The last test runs in two processes, parent and child, told apart by an environment
// variable.
QWidget* WidgetOf(TVideoWindow* window) { return window->Impl()->widget.data(); }

// Share of a grid of points of the grabbed window that are not black.
double LitShare(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  int lit = 0, all = 0;
  // Starting at 2 with a step of 7, a 120 x 90 window gives 17 columns and 13 rows, 221 points.
  for (int y = 2; y < image.height(); y += 7)
    for (int x = 2; x < image.width(); x += 7) {
      ++all;
      // qGray weighs red, green and blue as 11, 16 and 5 parts of 32, so pure blue gives 39 and
      // counts as dark. Callers therefore ask for more than half the points, not for all of them.
      if (qGray(image.pixel(x, y)) > 40) ++lit;
    }
  // An image no more than 2 pixels wide or high has no grid point and yields 0.0 instead of a
  // division by zero.
  return all ? double(lit) / all : 0.0;
}

TEST(VideoWindowTest, PlacedAndShownAsAControlOfItsForm) {
  vcl::TForm form(nullptr);
  auto* window = new TVideoWindow(&form);
  window->SetParent(&form);
  // Hidden before the form is shown, so the check below proves that showing the form does not
  // reveal a hidden control.
  window->Hide();
  window->SetBounds(30, 40, 200, 150);
  form.Show();
  QWidget* widget = WidgetOf(window);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_EQ(window->Parent(), &form);
  EXPECT_FALSE(widget->isVisible());
  EXPECT_EQ(widget->geometry(), QRect(30, 40, 200, 150));

  window->Show();
  EXPECT_TRUE(widget->isVisible());
  // Each setter changes one side of the rectangle: left goes from 30 to 5 and height from 150 to
  // 90, while top 40 and width 200 stay.
  window->SetLeft(5);
  window->SetHeight(90);
  EXPECT_EQ(widget->geometry(), QRect(5, 40, 200, 90));
  EXPECT_EQ(window->Color(), vcl::clBlack);
  EXPECT_EQ(LitShare(widget), 0.0);  // black until a frame comes
}

TEST(VideoWindowTest, ShowsTheFramesOfItsGraphUntilCleared) {
  vcl::TForm form(nullptr);
  auto* graph = new TFilterGraph(&form);
  auto* window = new TVideoWindow(&form);
  window->SetParent(&form);
  window->SetBounds(0, 0, 120, 90);
  window->SetFilterGraph(graph);
  EXPECT_EQ(window->FilterGraph(), graph);
  EXPECT_EQ(graph->VideoWindow(), window);
  form.Show();

  graph->SetActive(true);
  graph->RenderFile(MediaFile("clip_mpeg1.mpg"));
  int width = 0, height = 0;
  ASSERT_TRUE(graph->GetVideoSize(width, height));
  graph->Play();
  vcl::VideoSurface* surface = window->Surface();
  // The surface is the control's own widget, so grabbing it measures what the form displays.
  ASSERT_EQ(static_cast<QWidget*>(surface), WidgetOf(window));
  ASSERT_TRUE(WaitFor([&] { return surface->FramesShown() > 2; }));
  // The colour bars of the clip fill the whole window, stretched to its size.
  EXPECT_GT(LitShare(surface), 0.5);
  graph->Stop();
  EXPECT_GT(LitShare(surface), 0.5);  // a stopped graph keeps its picture

  graph->ClearGraph();
  // Both the stored frame and the painted pixels are checked, because a dropped frame alone would
  // not prove that the widget draws black again.
  EXPECT_FALSE(surface->HasFrame());
  EXPECT_EQ(LitShare(surface), 0.0);
}

TEST(VideoWindowTest, BindingFollowsTheLastCallAndFreeing) {
  vcl::TForm form(nullptr);
  auto* graph = new TFilterGraph(&form);
  auto* first = new TVideoWindow(&form);
  auto* second = new TVideoWindow(&form);
  first->SetFilterGraph(graph);
  second->SetFilterGraph(graph);  // one window per graph
  EXPECT_EQ(graph->VideoWindow(), second);
  EXPECT_EQ(first->FilterGraph(), nullptr);
  EXPECT_EQ(second->FilterGraph(), graph);

  graph->RenderFile(MediaFile("clip_vp8.webm"));
  graph->Play();
  // From the next line on `second` points to a freed object and must not be used; `c` is reused
  // for the graph further down.
  vcl::TComponent* c = second;
  vcl::FreeAndNil(c);  // the window goes while the graph plays
  EXPECT_EQ(graph->VideoWindow(), nullptr);
  EXPECT_TRUE(graph->Playing());

  // The graph lost its window with `second`, so it is bound again to give the next free a live
  // link to undo.
  first->SetFilterGraph(graph);
  c = graph;
  vcl::FreeAndNil(c);  // and the graph while its window stays
  EXPECT_EQ(first->FilterGraph(), nullptr);
}

// Frames of the usual layouts become pictures in software, in the colours
// of their colour space: a frame of one colour per layout, checked against
// the colour it stands for.
TEST(VideoWindowTest, FramesConvertedInSoftware) {
  using F = QVideoFrameFormat;
  struct Case {
    F::PixelFormat format;
    F::ColorSpace space;
    F::ColorRange range;
    // One colour fills the whole frame, so layouts that share chroma between neighbouring pixels
    // cannot blend colours.
    int y, u, v;
    QRgb expected;
  };
  const Case cases[] = {
      // BT.601, video range: the reds, greens and blues of test cards.
      {F::Format_YUV420P, F::ColorSpace_BT601, F::ColorRange_Video, 81, 90, 240, qRgb(255, 0, 0)},
      {F::Format_YV12, F::ColorSpace_BT601, F::ColorRange_Video, 145, 54, 34, qRgb(0, 255, 0)},
      {F::Format_NV12, F::ColorSpace_BT601, F::ColorRange_Video, 41, 240, 110, qRgb(0, 0, 255)},
      {F::Format_NV21, F::ColorSpace_BT601, F::ColorRange_Video, 81, 90, 240, qRgb(255, 0, 0)},
      {F::Format_YUV422P, F::ColorSpace_BT601, F::ColorRange_Video, 235, 128, 128, qRgb(255, 255, 255)},
      {F::Format_YUYV, F::ColorSpace_BT601, F::ColorRange_Video, 16, 128, 128, qRgb(0, 0, 0)},
      {F::Format_UYVY, F::ColorSpace_BT601, F::ColorRange_Video, 145, 54, 34, qRgb(0, 255, 0)},
      // BT.709 red, and full-range grey.
      {F::Format_YUV420P, F::ColorSpace_BT709, F::ColorRange_Video, 63, 102, 240, qRgb(255, 0, 0)},
      {F::Format_YUV420P, F::ColorSpace_BT601, F::ColorRange_Full, 128, 128, 128, qRgb(128, 128, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel format " << int(c.format) << " space " << int(c.space));
    F format(QSize(6, 4), c.format);
    // The space matters to the result: the BT.709 red (63, 102, 240) read as BT.601 would give a
    // red of about 233, well outside the tolerance of 3.
    format.setColorSpace(c.space);
    format.setColorRange(c.range);
    QVideoFrame frame(format);
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    const bool packed = c.format == F::Format_YUYV || c.format == F::Format_UYVY;
    const bool interleaved = c.format == F::Format_NV12 || c.format == F::Format_NV21;
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
      uchar* bits = frame.bits(plane);
      // This covers the whole plane, including any padding at the row ends.
      const int bytes = frame.mappedBytes(plane);
      for (int i = 0; i < bytes; ++i) {
        int value = c.y;
        if (packed) {
          // The index counts from the start of the plane, so the pattern holds only while row
          // lengths divide by 4; 6 pixels take 12 bytes.
          const int k = i % 4;
          const bool yFirst = c.format == F::Format_YUYV;
          value = yFirst ? (k == 1 ? c.u : k == 3 ? c.v : c.y) : (k == 0 ? c.u : k == 2 ? c.v : c.y);
        } else if (interleaved && plane == 1) {
          // Even bytes hold U in NV12 and V in NV21: at i = 0 the comparison is true for NV12 and
          // false for NV21.
          value = (i % 2 == 0) == (c.format == F::Format_NV12) ? c.u : c.v;
        } else if (plane > 0) {
          // YV12 stores V before U, so its plane 1 takes V and plane 2 takes U, the reverse of the
          // other planar layouts.
          const bool uPlane = (plane == 1) != (c.format == F::Format_YV12);
          value = uPlane ? c.u : c.v;
        }
        bits[i] = static_cast<uchar>(value);
      }
    }
    // Writing must end before the conversion reads the frame.
    frame.unmap();
    const QImage image = vcl::VideoFrameImage(frame);
    ASSERT_EQ(image.size(), QSize(6, 4));
    // Two opposite corners and an inner pixel at odd coordinates catch errors at the last row or
    // column and in chroma lookup.
    for (QPoint at : {QPoint(0, 0), QPoint(5, 3), QPoint(3, 1)}) {
      const QRgb got = image.pixel(at);
      EXPECT_NEAR(qRed(got), qRed(c.expected), 3);
      EXPECT_NEAR(qGreen(got), qGreen(c.expected), 3);
      EXPECT_NEAR(qBlue(got), qBlue(c.expected), 3);
    }
  }
}

// Libraries that only an OpenGL context brings into the process.
std::string GraphicsLibrariesLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line, found;
  for (const char* name : {"libGLX_mesa", "libEGL_mesa", "_dri.so", "libgallium", "libglapi", "glx-integration",
                           "egl-integration"}) {
    // A search that reached the end leaves the stream in a failed state, in which seekg would not
    // rewind; clear comes first.
    maps.clear();
    maps.seekg(0);
    while (std::getline(maps, line))
      if (line.find(name) != std::string::npos) {
        // The path is the text after the last space; stopping here reports one path per name,
        // though a library is mapped in several pieces.
        found += line.substr(line.rfind(' ') + 1) + " ";
        break;
      }
  }
  return found;
}

// Under a real X server, showing video frames loads no OpenGL library: the
// test runs itself again as a program of that server.
TEST(VideoWindowTest, FramesShownWithoutOpenGl) {
  // Set only for the child, which does the real work and returns before the code that starts a
  // process, so the test does not start itself endlessly.
  if (qEnvironmentVariableIsSet("PELMORA_VIDEO_ON_X")) {
    vcl::TForm form(nullptr);
    auto* graph = new TFilterGraph(&form);
    auto* window = new TVideoWindow(&form);
    window->SetParent(&form);
    window->SetBounds(0, 0, 160, 120);
    window->SetFilterGraph(graph);
    form.Show();
    graph->RenderFile(MediaFile("clip_mpeg1.mpg"));
    graph->Play();
    vcl::VideoSurface* surface = window->Surface();
    ASSERT_TRUE(WaitFor([&] { return surface->FramesShown() > 2; }));
    surface->repaint();
    EXPECT_GT(LitShare(surface), 0.5);
    // Checked after painting, since a library loaded on first use would not show up earlier.
    EXPECT_EQ(GraphicsLibrariesLoaded(), "");
    return;
  }
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb";
  // Lives until the end of the test, so the server outlasts the child that draws on it.
  testsupport::XServer x;
  ASSERT_TRUE(x.Ok());
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PELMORA_VIDEO_ON_X", "1");
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DISPLAY", x.Display());
  // An inherited authority file belongs to the display of the parent's session, not to this
  // server.
  env.remove("XAUTHORITY");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VideoWindowTest.FramesShownWithoutOpenGl"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  // The exit code alone is not enough: a run whose filter matches no test, or whose test is
  // skipped, can also end with 0.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
