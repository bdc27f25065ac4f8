// Telling whether a media file can be played from its streams and the
// decoders at hand, without loading them: the same answer as the full
// player's, for every kind of file the programs meet.
#include <gtest/gtest.h>
#include <gst/gst.h>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoSink>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media_private.h"
#include "support/media_files.h"

namespace {

using testsupport::MediaFile;
using vcl::media::LoadInfo;
using vcl::media::LoadResult;

LoadInfo Probed(const std::string& file) {
  std::future<LoadInfo> probe = vcl::media::ProbeInBackground(QString::fromStdString(file), 5000);
  return probe.wait_for(std::chrono::seconds(8)) == std::future_status::ready ? probe.get() : LoadInfo{};
}

// A whole player, given the file as the programs give it: its decision once
// its decoders are loaded.
std::future<LoadInfo> Load(const std::string& file) {
  auto promise = std::make_shared<std::promise<LoadInfo>>();
  std::future<LoadInfo> loaded = promise->get_future();
  const QString path = QString::fromStdString(file);
  vcl::media::Run(
      [promise, path] {
        auto* player = new QMediaPlayer(vcl::media::Context());
        player->setAudioOutput(new QAudioOutput(player));
        player->setVideoSink(new QVideoSink(player));
        vcl::media::WatchLoad(player, promise);
        vcl::media::SetSource(*player, path);
      },
      3000);
  return loaded;
}

// What a whole player, decoders loaded, makes of the file.
LoadInfo Played(const std::string& file) {
  std::future<LoadInfo> loaded = Load(file);
  return loaded.wait_for(std::chrono::seconds(8)) == std::future_status::ready ? loaded.get() : LoadInfo{};
}

void ExpectSameAnswer(const std::string& file) {
  const LoadInfo probed = Probed(file), played = Played(file);
  EXPECT_NE(probed.result, LoadResult::Undecided) << file;
  EXPECT_EQ(probed.result, played.result) << file;
  if (probed.result == LoadResult::Loaded) {
    EXPECT_EQ(probed.hasAudio, played.hasAudio) << file;
    EXPECT_EQ(probed.hasVideo, played.hasVideo) << file;
  }
}

TEST(MediaProbeTest, SameAnswerAsTheFullPlayer) {
  for (const char* name : {"tone.wav", "tone.mp3", "tone.ogg", "clip_h264_aac.mp4", "clip_mpeg1.mpg",
                           "clip_mpeg4.avi", "clip_vp8.webm", "garbage.avi", "garbage.wav"})
    ExpectSameAnswer(MediaFile(name));
  const LoadInfo garbage = Probed(MediaFile("garbage.avi"));
  EXPECT_EQ(garbage.result, LoadResult::Invalid);
  EXPECT_FALSE(garbage.error.isEmpty());
  const LoadInfo both = Probed(MediaFile("clip_h264_aac.mp4"));
  EXPECT_TRUE(both.hasAudio);
  EXPECT_TRUE(both.hasVideo);
}

// A machine without a decoder for the pictures: the sound of a video is still
// there, the picture is not, as the full player finds it.
TEST(MediaProbeTest, StreamWithoutDecoderDoesNotCount) {
  ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
  std::vector<GstElementFactory*> lowered;
  GList* decoders = gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER |
                                                              GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO,
                                                          GST_RANK_NONE);
  for (GList* f = decoders; f; f = f->next) {
    auto* factory = GST_ELEMENT_FACTORY(f->data);
    if (gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(factory)) == GST_RANK_NONE) continue;
    gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
    lowered.push_back(factory);
  }
  const LoadInfo probed = Probed(MediaFile("clip_h264_aac.mp4"));
  EXPECT_EQ(probed.result, LoadResult::Loaded);
  EXPECT_TRUE(probed.hasAudio);
  EXPECT_FALSE(probed.hasVideo);
  ExpectSameAnswer(MediaFile("clip_h264_aac.mp4"));
  ExpectSameAnswer(MediaFile("clip_mpeg1.mpg"));  // a picture only
  for (GstElementFactory* factory : lowered) gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_PRIMARY);
  gst_plugin_feature_list_free(decoders);
}

// The codec library's video decoders, left to themselves, start a thread per
// processor, each with a decoder's whole state; every player's gets two.
struct DecodersSeen {
  std::mutex mutex;
  std::vector<GstElement*> elements;  // each held
  ~DecodersSeen() {
    for (GstElement* e : elements) gst_object_unref(e);
  }
};

gboolean NoteDecoder(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
  if (count < 2) return TRUE;
  auto* element = GST_ELEMENT(g_value_get_object(&values[1]));
  GstElementFactory* factory = gst_element_get_factory(element);
  if (factory && g_str_has_prefix(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "avdec_")) {
    auto* seen = static_cast<DecodersSeen*>(data);
    std::lock_guard<std::mutex> lock(seen->mutex);
    seen->elements.push_back(GST_ELEMENT(gst_object_ref(element)));
  }
  return TRUE;
}

TEST(MediaProbeTest, VideoDecodersOfPlayersRunOnTwoThreads) {
  ASSERT_TRUE(vcl::media::StartFramework());
  if (!gst_registry_lookup_feature(gst_registry_get(), "avdec_h264")) GTEST_SKIP() << "no avdec_h264 here";
  DecodersSeen seen;
  const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
  const gulong hook = g_signal_add_emission_hook(signal, 0, NoteDecoder, &seen, nullptr);
  std::future<LoadInfo> loaded = Load(MediaFile("clip_h264_aac.mp4"));
  ASSERT_EQ(loaded.wait_for(std::chrono::seconds(8)), std::future_status::ready);
  EXPECT_EQ(loaded.get().result, LoadResult::Loaded);
  g_signal_remove_emission_hook(signal, hook);
  std::lock_guard<std::mutex> lock(seen.mutex);
  int videoDecoders = 0;
  for (GstElement* e : seen.elements) {
    if (!g_object_class_find_property(G_OBJECT_GET_CLASS(e), "max-threads")) continue;  // a sound decoder
    int threads = -1;
    g_object_get(e, "max-threads", &threads, nullptr);
    EXPECT_EQ(threads, 2) << GST_OBJECT_NAME(e);
    ++videoDecoders;
  }
  EXPECT_GE(videoDecoders, 1);
}

}  // namespace
