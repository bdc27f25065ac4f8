// Deciding whether a media file can be played without loading its decoders.
//
// A full player only knows a file once its decoders are loaded and have
// prerolled; the first video decoder pulls in the big codec libraries, which
// takes a good part of a second on a cold start. The question the callers ask
// is narrower, the one a media graph answers when it is built: is this a
// media file, and is there a decoder for its streams? That is answered here by
// letting the framework's own automatic plugging recognise the file and split
// it into its streams, stopping at each stream's decoder: the decoder is
// chosen (so it exists) but not loaded.
#include <gst/gst.h>

#include <QFile>
#include <QMediaPlayer>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/media_private.h"

namespace vcl::media {

namespace {

// The choices a decodebin autoplug-select handler returns.
constexpr int kAutoplugTry = 0;
constexpr int kAutoplugExpose = 1;

struct Findings {
  std::mutex mutex;
  bool audio = false, video = false;  // a stream of that kind can be decoded
};

const char* MediaKind(GstCaps* caps) {
  if (!caps || gst_caps_get_size(caps) == 0) return "";
  return gst_structure_get_name(gst_caps_get_structure(caps, 0));
}

void Note(Findings& f, GstCaps* caps) {
  const std::string kind = MediaKind(caps);
  std::lock_guard<std::mutex> lock(f.mutex);
  if (kind.rfind("audio/", 0) == 0) f.audio = true;
  else if (kind.rfind("video/", 0) == 0 || kind.rfind("image/", 0) == 0) f.video = true;
}

// A decoder for the stream is there: noted, and the stream left undecoded.
int OnAutoplugSelect(GstElement*, GstPad*, GstCaps* caps, GstElementFactory* factory, gpointer data) {
  const gchar* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
  if (!klass || !g_strrstr(klass, "Decoder")) return kAutoplugTry;
  Note(*static_cast<Findings*>(data), caps);
  return kAutoplugExpose;
}

// Each stream that comes out goes to a sink that throws it away, so that the
// splitting goes on to its end; a stream that needs no decoder counts here.
void OnPadAdded(GstElement* decodebin, GstPad* pad, gpointer data) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  const std::string kind = MediaKind(caps);
  if (kind == "audio/x-raw" || kind == "video/x-raw") Note(*static_cast<Findings*>(data), caps);
  if (caps) gst_caps_unref(caps);
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (!sink) return;
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  GstObject* parent = gst_object_get_parent(GST_OBJECT(decodebin));
  if (!parent) {
    gst_object_unref(sink);
    return;
  }
  gst_bin_add(GST_BIN(parent), sink);
  gst_object_unref(parent);
  gst_element_sync_state_with_parent(sink);
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
}

void OnNoMorePads(GstElement* decodebin, gpointer) {
  gst_element_post_message(decodebin,
                           gst_message_new_application(GST_OBJECT(decodebin), gst_structure_new_empty("probed")));
}

LoadInfo Probe(const QString& path, int timeoutMs) {
  LoadInfo info;  // undecided unless found otherwise
  if (!StartFramework()) return info;
  GstElement* pipeline = gst_pipeline_new(nullptr);
  GstElement* source = gst_element_factory_make("filesrc", nullptr);
  GstElement* decodebin = gst_element_factory_make("decodebin", nullptr);
  if (!pipeline || !source || !decodebin) {
    for (GstElement* e : {pipeline, source, decodebin})
      if (e) gst_object_unref(e);
    return info;
  }
  Findings findings;
  g_object_set(source, "location", QFile::encodeName(path).constData(), nullptr);
  g_signal_connect(decodebin, "autoplug-select", G_CALLBACK(OnAutoplugSelect), &findings);
  g_signal_connect(decodebin, "pad-added", G_CALLBACK(OnPadAdded), &findings);
  g_signal_connect(decodebin, "no-more-pads", G_CALLBACK(OnNoMorePads), &findings);
  gst_bin_add_many(GST_BIN(pipeline), source, decodebin, nullptr);
  gst_element_link(source, decodebin);

  GstBus* bus = gst_element_get_bus(pipeline);
  bool done = gst_element_set_state(pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE;
  if (done) {
    info.result = LoadResult::Invalid;
    info.error = "the file cannot be opened";
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, static_cast<GstClockTime>(left.count()),
        static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
    if (!message) break;
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        std::lock_guard<std::mutex> lock(findings.mutex);
        if (!findings.audio && !findings.video) {
          info.result = LoadResult::Invalid;
          info.error = QString::fromUtf8(error ? error->message : "");
        }
        // An error after some streams were found leaves the question to the
        // full player.
        if (error) g_error_free(error);
        done = true;
        break;
      }
      case GST_MESSAGE_APPLICATION: {  // every stream found
        std::lock_guard<std::mutex> lock(findings.mutex);
        info.result = LoadResult::Loaded;
        info.hasAudio = findings.audio;
        info.hasVideo = findings.video;
        done = true;
        break;
      }
      default:
        break;
    }
    gst_message_unref(message);
  }
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return info;
}

// The probes' threads. None may still be loading plug-ins while the process
// exits (the dynamic loader and the libraries' own start-up code do not bear
// that), so the exit waits for them, a bounded time.
struct ProbeThreads {
  std::mutex mutex;
  std::condition_variable idle;
  int running = 0;
  bool closing = false;
  bool waitRegistered = false;
};

ProbeThreads& Threads() {
  static auto* threads = new ProbeThreads;  // never freed: a late thread may still touch it
  return *threads;
}

}  // namespace

void WaitForProbes() {
  ProbeThreads& t = Threads();
  std::unique_lock<std::mutex> lock(t.mutex);
  t.closing = true;
  t.idle.wait_for(lock, std::chrono::seconds(6), [&t] { return t.running == 0; });
}

namespace {

// Runs `job` in a thread of its own; false when none can be had.
bool Launch(std::function<void()> job) {
  ProbeThreads& t = Threads();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.closing) return false;
    if (!t.waitRegistered) t.waitRegistered = std::atexit(WaitForProbes) == 0;
    ++t.running;
  }
  try {
    std::thread([job = std::move(job), &t] {
      job();
      std::lock_guard<std::mutex> lock(t.mutex);
      --t.running;
      t.idle.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(t.mutex);
    --t.running;
    return false;
  }
}

// The codec library's video decoders start a thread per processor unless told
// otherwise, each with a whole decoder's state of its own: on a machine with
// many processors that is some twenty megabytes for an intro clip, which two
// threads decode many times faster than it plays.
constexpr int kVideoDecoderThreads = 2;

// Runs for every element put into any bin, in the thread that puts it there,
// before the element has opened its decoder.
gboolean LimitDecoderThreads(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 2 || !G_VALUE_HOLDS(&values[1], GST_TYPE_ELEMENT)) return TRUE;
  GstElement* element = GST_ELEMENT(g_value_get_object(&values[1]));
  GstElementFactory* factory = element ? gst_element_get_factory(element) : nullptr;
  if (!factory || !g_str_has_prefix(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "avdec_"))
    return TRUE;
  GParamSpec* threads = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads");
  if (threads && threads->value_type == G_TYPE_INT)
    g_object_set(element, "max-threads", kVideoDecoderThreads, nullptr);
  return TRUE;  // stays for the next element
}

}  // namespace

bool StartFramework() {
  static const bool started = [] {
    if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
    g_type_class_ref(GST_TYPE_BIN);  // its signals exist from its class on (kept for good)
    g_signal_add_emission_hook(g_signal_lookup("element-added", GST_TYPE_BIN), 0, LimitDecoderThreads, nullptr,
                               nullptr);
    return true;
  }();
  return started;
}

void SetSource(QMediaPlayer& player, const QString& path) {
  StartFramework();
  player.setSource(QUrl::fromLocalFile(path));
}

void StartFrameworkInBackground() {
  // Without a thread, the first probe starts the framework itself.
  Launch([] { StartFramework(); });
}

std::future<LoadInfo> ProbeInBackground(const QString& path, int timeoutMs, std::function<void()> then) {
  auto promise = std::make_shared<std::promise<LoadInfo>>();
  std::future<LoadInfo> result = promise->get_future();
  auto job = [promise, path, timeoutMs, then] {
    const LoadInfo found = Probe(path, timeoutMs);
    if (then) then();
    promise->set_value(found);
  };
  if (!Launch(job)) {
    if (then) then();
    promise->set_value(LoadInfo{});  // no thread to be had: undecided
  }
  return result;
}

}  // namespace vcl::media
