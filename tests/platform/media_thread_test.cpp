// A media thread that locks up costs the call that found it so; the calls
// after it get a fresh thread, and nothing of the stuck one is touched again.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "platform/bass.h"
#include "platform/media_private.h"
#include "platform/sysutils.h"
#include "platform/video.h"
#include "support/media_files.h"

namespace {

using testsupport::MediaFile;
using testsupport::WaitFor;

TEST(MediaThreadTest, LockedUpThreadIsGivenUpAndAFreshOneServes) {
  ASSERT_TRUE(vcl::media::Run([] {}, 2000));
  vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr);
  const std::string tone = MediaFile("tone.ogg");
  const vcl::HSTREAM before = vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0);
  ASSERT_NE(before, 0u);
  vcl::TFilterGraph graph(nullptr);
  graph.RenderFile(MediaFile("clip_vp8.webm"));
  const unsigned first = vcl::media::Generation();

  // A job that does not come back in time, as a player locked up inside the
  // media framework would.
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  EXPECT_FALSE(vcl::media::Run([released] { released.wait(); }, 100));
  EXPECT_EQ(vcl::media::Generation(), 0u);

  // What lived in the stuck thread is dead to the program; nothing waits on it.
  EXPECT_FALSE(vcl::BASS_ChannelPlay(before, false));
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(before));
  graph.Play();
  EXPECT_FALSE(graph.Playing());
  int width = 0, height = 0;
  EXPECT_FALSE(graph.GetVideoSize(width, height));
  EXPECT_TRUE(vcl::BASS_StreamFree(before));

  // New sounds and videos play on a fresh thread.
  const vcl::HSTREAM after = vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0);
  ASSERT_NE(after, 0u);
  EXPECT_NE(vcl::media::Generation(), first);
  EXPECT_TRUE(vcl::BASS_ChannelPlay(after, false));
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(after));
  graph.RenderFile(MediaFile("clip_vp8.webm"));
  EXPECT_TRUE(graph.GetVideoSize(width, height));
  EXPECT_EQ(width, 160);
  graph.Play();
  EXPECT_TRUE(graph.Playing());

  release->set_value();  // the old thread may idle from now on
  vcl::BASS_Free();
}

}  // namespace
