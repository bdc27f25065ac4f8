// The video window: a windowed control of its form that shows the frames of
// the filter graph bound to it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <functional>
#include <string>

#include "platform/forms.h"
#include "platform/qt_private.h"
#include "platform/video.h"
#include "platform/video_private.h"
#include "support/media_files.h"

namespace {

using testsupport::MediaFile;
using testsupport::WaitFor;

using vcl::TFilterGraph;
using vcl::TVideoWindow;

QWidget* WidgetOf(TVideoWindow* window) { return window->Impl()->widget.data(); }

// Share of a grid of points of the grabbed window that are not black.
double LitShare(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  int lit = 0, all = 0;
  for (int y = 2; y < image.height(); y += 7)
    for (int x = 2; x < image.width(); x += 7) {
      ++all;
      if (qGray(image.pixel(x, y)) > 40) ++lit;
    }
  return all ? double(lit) / all : 0.0;
}

TEST(VideoWindowTest, PlacedAndShownAsAControlOfItsForm) {
  vcl::TForm form(nullptr);
  auto* window = new TVideoWindow(&form);
  window->SetParent(&form);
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
  ASSERT_EQ(static_cast<QWidget*>(surface), WidgetOf(window));
  ASSERT_TRUE(WaitFor([&] { return surface->FramesShown() > 2; }));
  // The colour bars of the clip fill the whole window, stretched to its size.
  EXPECT_GT(LitShare(surface), 0.5);
  graph->Stop();
  EXPECT_GT(LitShare(surface), 0.5);  // a stopped graph keeps its picture

  graph->ClearGraph();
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
  vcl::TComponent* c = second;
  vcl::FreeAndNil(c);  // the window goes while the graph plays
  EXPECT_EQ(graph->VideoWindow(), nullptr);
  EXPECT_TRUE(graph->Playing());

  first->SetFilterGraph(graph);
  c = graph;
  vcl::FreeAndNil(c);  // and the graph while its window stays
  EXPECT_EQ(first->FilterGraph(), nullptr);
}

}  // namespace
