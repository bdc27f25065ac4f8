// The filter graph: rendering files, the natural size from the first frame,
// the errors that say why a file cannot be rendered, play and stop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/sysutils.h"
#include "platform/video.h"
#include "support/media_files.h"

namespace {

using testsupport::MediaFile;
using testsupport::WaitFor;

// The message of the EVideoError that rendering `name` raises, or "" when
// rendering succeeds.
std::string RenderError(vcl::TFilterGraph& graph, const std::string& name) {
  try {
    graph.RenderFile(name);
  } catch (const vcl::EVideoError& e) {
    return e.Message();
  }
  return "";
}

struct VideoCase {
  const char* file;
  int width;
  int height;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.file; }

class VideoFormatTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoFormatTest, NaturalSizeFromTheFirstFrameThenPlays) {
  const VideoCase& c = GetParam();
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);
  graph.RenderFile(MediaFile(c.file));
  EXPECT_FALSE(graph.Playing());  // rendered, not started
  int width = 0, height = 0;
  ASSERT_TRUE(graph.GetVideoSize(width, height));
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  EXPECT_GT(graph.FramesSeen(), 0);
  EXPECT_FALSE(graph.Playing());  // asking for the size does not start it

  const int framesBefore = graph.FramesSeen();
  graph.Play();
  EXPECT_TRUE(graph.Playing());
  EXPECT_TRUE(WaitFor([&] { return graph.FramesSeen() > framesBefore + 2; }));
  graph.Stop();
  EXPECT_FALSE(graph.Playing());
  // The size stays known after the stop.
  width = height = 0;
  EXPECT_TRUE(graph.GetVideoSize(width, height));
  EXPECT_EQ(width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoFormatTest,
                         ::testing::Values(VideoCase{"clip_h264_aac.mp4", 64, 48},
                                           VideoCase{"clip_vp8.webm", 160, 120},
                                           VideoCase{"clip_mpeg4.avi", 64, 48},
                                           VideoCase{"clip_mpeg1.mpg", 160, 120}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

TEST(VideoTest, FileThatCannotBeRenderedSaysWhy) {
  struct ErrorCase {
    std::string file;
    const char* reason;
  };
  const ErrorCase cases[] = {
      {MediaFile("no such video.avi"), "does not exist"},
      {MediaFile("garbage.avi"), "not a media file"},
      {std::string(PELMORA_SOURCE_DIR) + "/tests/fixtures/media", "not a file"},
      {"", "no file name"},
  };
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);
  for (const ErrorCase& c : cases) {
    const std::string message = RenderError(graph, c.file);
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
    if (!c.file.empty()) {
      EXPECT_NE(message.find(c.file), std::string::npos) << message;
    }
    int width = 0, height = 0;
    EXPECT_FALSE(graph.GetVideoSize(width, height));
    graph.Play();
    EXPECT_FALSE(graph.Playing());
  }
  // A good file renders after a failed one.
  EXPECT_EQ(RenderError(graph, MediaFile("clip_mpeg4.avi")), "");
  int width = 0, height = 0;
  EXPECT_TRUE(graph.GetVideoSize(width, height));
}

TEST(VideoTest, SoundOnlyFileHasNoSizeButPlays) {
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);
  ASSERT_EQ(RenderError(graph, MediaFile("tone.mp3")), "");
  int width = -1, height = -1;
  EXPECT_FALSE(graph.GetVideoSize(width, height));
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  graph.Play();
  EXPECT_TRUE(graph.Playing());
  EXPECT_TRUE(WaitFor([&] { return !graph.Playing(); }));  // ends by itself
  EXPECT_EQ(graph.FramesSeen(), 0);
}

TEST(VideoTest, ClearAndInactiveReleaseTheMedia) {
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);
  graph.RenderFile(MediaFile("clip_vp8.webm"));
  graph.Play();
  ASSERT_TRUE(graph.Playing());
  graph.ClearGraph();
  EXPECT_FALSE(graph.Playing());
  EXPECT_TRUE(graph.Active());
  int width = 0, height = 0;
  EXPECT_FALSE(graph.GetVideoSize(width, height));
  graph.Play();  // nothing rendered: nothing plays
  EXPECT_FALSE(graph.Playing());

  graph.RenderFile(MediaFile("clip_vp8.webm"));
  graph.Play();
  ASSERT_TRUE(graph.Playing());
  graph.Stop();
  graph.SetActive(false);
  EXPECT_FALSE(graph.Active());
  EXPECT_FALSE(graph.Playing());
  EXPECT_FALSE(graph.GetVideoSize(width, height));
}

// A second video while the first plays replaces it, as a second "playvideo"
// does: clear, render, size, play.
TEST(VideoTest, SecondVideoReplacesThePlayingOne) {
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);
  graph.RenderFile(MediaFile("clip_h264_aac.mp4"));
  graph.Play();
  ASSERT_TRUE(graph.Playing());
  graph.ClearGraph();
  graph.SetActive(true);
  graph.RenderFile(MediaFile("clip_mpeg1.mpg"));
  int width = 0, height = 0;
  ASSERT_TRUE(graph.GetVideoSize(width, height));
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 120);
  graph.Play();
  EXPECT_TRUE(graph.Playing());
}

// The video plays on its own threads: it runs to its end while this thread
// handles no events at all (as during a pause action's sleep).
TEST(VideoTest, PlaysToItsEndWithoutTheEventLoop) {
  vcl::TFilterGraph graph(nullptr);
  graph.RenderFile(MediaFile("clip_mpeg1.mpg"));  // 25 frames
  graph.Play();
  QDeadlineTimer deadline(20000);
  while (graph.Playing() && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_FALSE(graph.Playing());
  EXPECT_GE(graph.FramesSeen(), 20);
}

TEST(VideoTest, OwnerFreesTheGraphWhilePlaying) {
  auto owner = std::make_unique<vcl::TComponent>(nullptr);
  auto* graph = new vcl::TFilterGraph(owner.get());
  graph->RenderFile(MediaFile("clip_h264_aac.mp4"));
  graph->Play();
  EXPECT_TRUE(graph->Playing());
  owner.reset();  // frees the graph with the media still playing
}

}  // namespace

namespace {

// Copies a fixture into `dir` under `name`; the full path.
std::string CopyInto(const QString& dir, const char* fixture, const char* name) {
  const QString to = dir + "/" + name;
  QFile::remove(to);
  QFile::copy(QString::fromStdString(MediaFile(fixture)), to);
  return to.toStdString();
}

}  // namespace

// A file announced ahead renders and plays as without the hint; one replaced
// after the hint is judged as it is when rendered, not as it was announced.
TEST(VideoTest, FileAnnouncedAheadIsJudgedAsItIsWhenRendered) {
  QTemporaryDir dir;
  vcl::TFilterGraph graph(nullptr);
  graph.SetActive(true);

  const std::string good = CopyInto(dir.path(), "clip_mpeg4.avi", "intro.avi");
  vcl::PrepareVideoFile(good);
  ASSERT_EQ(RenderError(graph, good), "");
  int width = 0, height = 0;
  EXPECT_TRUE(graph.GetVideoSize(width, height));
  EXPECT_GT(width, 0);
  graph.Play();
  EXPECT_TRUE(WaitFor([&] { return graph.FramesSeen() > 1; }));

  const std::string spoiled = CopyInto(dir.path(), "clip_mpeg4.avi", "second.avi");
  vcl::PrepareVideoFile(spoiled);
  CopyInto(dir.path(), "garbage.avi", "second.avi");
  EXPECT_NE(RenderError(graph, spoiled).find("not a media file"), std::string::npos);

  // A hint for another file changes nothing of what is rendered.
  vcl::PrepareVideoFile(CopyInto(dir.path(), "clip_vp8.webm", "other.webm"));
  EXPECT_EQ(RenderError(graph, good), "");
  EXPECT_TRUE(graph.GetVideoSize(width, height));
}
