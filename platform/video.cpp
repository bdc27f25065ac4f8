// Video on Qt Multimedia: the filter graph is one media player whose frames go
// to a video sink; the video window paints the latest frame of its graph.
#include "platform/video.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QImage>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/bench_probe.h"
#include "platform/cp1251.h"
#include "platform/media_private.h"
#include "platform/qt_private.h"
#include "platform/sysutils.h"
#include "platform/video_image.h"
#include "platform/video_private.h"

namespace vcl {

namespace {

// Bounds of the two waits that the callers need answered at once: whether a
// file can be rendered, and the size of its first frame.
constexpr int kLoadTimeoutMs = 5000;
constexpr int kFirstFrameTimeoutMs = 4000;
constexpr int kRetireDelayMs = 250;
// How long any other call waits for the media thread.
constexpr int kCallTimeoutMs = 3000;

}  // namespace

// ---------------------------------------------------------------------------
// VideoSurface

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

void VideoSurface::SetFrame(const QVideoFrame& frame) {
  frame_ = frame;
  image_ = QImage();
  if (frame_.isValid()) ++framesShown_;
  update();
}

QImage VideoSurface::CurrentImage() {
  if (image_.isNull() && frame_.isValid()) image_ = VideoFrameImage(frame_);
  return image_;
}

void VideoSurface::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QImage image = CurrentImage();
  if (image.isNull()) {
    const TControl* control = ControlOfWidget(this);
    painter.fillRect(rect(), control ? ToQColor(control->Color()) : QColor(Qt::black));
    return;
  }
  // The picture fills the window, whatever the window's proportions.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image);
}

// ---------------------------------------------------------------------------
// The engine behind a filter graph. Its players live in the media thread
// (media_private.h); frames come back to this thread queued.

namespace {

// Pauses a player and deletes its owner a moment later: a player torn down
// while its renderer is handing a frame over stalls its thread for a good part
// of a second; paused and left to the event loop for a moment, it goes at once.
void RetireLater(QObject* owner, QMediaPlayer& player) {
  player.pause();
  QTimer::singleShot(kRetireDelayMs, owner, &QObject::deleteLater);
}

// One rendered file: a player with its own audio output and video sink. Each
// file gets a new one, so nothing of an earlier file (a late error, a queued
// frame, a seek state) can reach the next. Made in the media thread, a child
// of its context object.
struct Pipeline : QObject {
  QAudioOutput audio;
  QVideoSink sink;
  QMediaPlayer player;  // last, so it goes first
  Pipeline() : QObject(media::Context()) {
    player.setAudioOutput(&audio);
    player.setVideoSink(&sink);
  }
};

// Plays a file silently on a player of its own until the first frame reaches
// its sink, and fulfils `size` with that frame's size (invalid when none
// comes). The graph's own player is not touched, so it stays at its start
// without any seek (some demuxers fail to play again after seeking back to 0).
struct Probe : QObject {
  QVideoSink sink;
  QMediaPlayer player;
  std::shared_ptr<std::promise<QSize>> size;
  bool done = false;

  Probe(const QString& path, std::shared_ptr<std::promise<QSize>> result)
      : QObject(media::Context()), size(std::move(result)) {
    player.setVideoSink(&sink);
    connect(&sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      if (frame.isValid() && frame.size().isValid() && !frame.size().isEmpty()) Finish(frame.size());
    });
    auto failed = [this] {
      if (player.error() != QMediaPlayer::NoError ||
          player.mediaStatus() == QMediaPlayer::InvalidMedia ||
          player.mediaStatus() == QMediaPlayer::EndOfMedia)
        Finish(QSize());
    };
    connect(&player, &QMediaPlayer::mediaStatusChanged, this, failed);
    connect(&player, &QMediaPlayer::errorOccurred, this, failed);
    QTimer::singleShot(kFirstFrameTimeoutMs, this, [this] { Finish(QSize()); });
    media::SetSource(player, path);
    player.play();
  }

  void Finish(QSize frameSize) {
    if (done) return;
    done = true;
    size->set_value(frameSize);
    RetireLater(this, player);
  }
};

// Where a pipeline's renderer leaves its latest frame for this thread. Only the
// latest one waits; a frame that comes while one is pending replaces it, so a
// busy user-interface thread never holds a pile of the decoder's buffers.
struct FrameSlot {
  std::mutex mutex;
  QObject* receiver = nullptr;  // in this thread; nullptr once the graph lets go
  std::function<void(const QVideoFrame&)> deliver;  // runs in the receiver's thread
  QVideoFrame frame;
  bool pending = false;
  int count = 0;  // valid frames rendered

  void Offer(const QVideoFrame& next, const std::shared_ptr<FrameSlot>& self) {
    if (!next.isValid()) return;  // an empty frame at the end: keep the last picture
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    frame = next;
    HandOver(self);
  }

  // With the mutex held: lets the receiver's thread take the latest frame.
  void HandOver(const std::shared_ptr<FrameSlot>& self) {
    if (pending || !receiver) return;
    pending = true;
    QMetaObject::invokeMethod(
        receiver,
        [self] {
          QVideoFrame latest;
          std::function<void(const QVideoFrame&)> handler;
          {
            std::lock_guard<std::mutex> inner(self->mutex);
            self->pending = false;
            latest = self->frame;
            handler = self->deliver;
          }
          if (handler) handler(latest);
        },
        Qt::QueuedConnection);
  }

  void Detach() {
    std::lock_guard<std::mutex> lock(mutex);
    receiver = nullptr;
    deliver = nullptr;
  }

  // Binds a slot made without a receiver; a frame that came meanwhile is
  // handed over as if it had come now.
  void Attach(QObject* to, std::function<void(const QVideoFrame&)> handler, const std::shared_ptr<FrameSlot>& self) {
    std::lock_guard<std::mutex> lock(mutex);
    receiver = to;
    deliver = std::move(handler);
    if (count > 0) HandOver(self);
  }

  int Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return count;
  }
};

// In the media thread: a pipeline for `path`, loading, whose frames go to
// `slot` and that fulfils `loaded` once the media framework has decided.
void StartPipeline(const std::shared_ptr<Pipeline*>& made,
                   const std::shared_ptr<std::promise<media::LoadInfo>>& loaded, const QString& path,
                   const std::shared_ptr<FrameSlot>& slot) {
  auto* p = new Pipeline;
  *made = p;
  // Straight from the renderer's thread into the slot.
  QObject::connect(
      &p->sink, &QVideoSink::videoFrameChanged, &p->sink,
      [slot](const QVideoFrame& frame) { slot->Offer(frame, slot); }, Qt::DirectConnection);
  media::WatchLoad(&p->player, loaded);
  media::SetSource(p->player, path);
}

struct PreparedPipeline : media::Prepared<Pipeline> {
  std::shared_ptr<FrameSlot> slot = std::make_shared<FrameSlot>();  // no receiver until taken over
};

// The one pipeline whose load was started ahead of its rendering, if any.
std::optional<PreparedPipeline>& PreparedVideo() {
  static std::optional<PreparedPipeline> prepared;
  return prepared;
}

void RetirePipeline(Pipeline* p) { RetireLater(p, p->player); }

}  // namespace

void PrepareVideoFile(const std::string& fileName) {
  if (fileName.empty()) return;
  const QString path = media::LocalPath(fileName);
  std::optional<PreparedPipeline>& slot = PreparedVideo();
  if (slot && slot->For(path)) return;  // on its way already
  media::StartPoolThreads();
  media::DropPrepared(slot, RetirePipeline);
  PreparedPipeline prepared;
  auto start = [made = prepared.made, path, frames = prepared.slot](
                   const std::shared_ptr<std::promise<media::LoadInfo>>& loaded) {
    StartPipeline(made, loaded, path, frames);
  };
  if (media::BeginPrepare(prepared, path, kLoadTimeoutMs, start)) slot = std::move(prepared);
}

struct TFilterGraph::Impl {
  QObject context;  // lives in the user-interface thread: frames arrive queued here
  // Lives in the media thread; set by the job that makes it, read by jobs
  // there only (each queued after the one that makes it).
  std::shared_ptr<Pipeline*> pipeline;
  unsigned mediaGeneration = 0;  // of the media thread that holds `pipeline`
  std::shared_ptr<FrameSlot> frames;  // of the current pipeline
  TVideoWindow* window = nullptr;
  QString source;         // the file rendered, on disk
  bool hasVideo = false;  // as far as the load told
  QVideoFrame lastFrame;  // kept after the end or a stop, as a stopped renderer keeps its picture
  QSize naturalSize;
  bool sizeProbed = false;
  int probeFrames = 0;  // the first-frame probe's frame

  bool Alive() const { return pipeline && mediaGeneration == media::Generation(); }

  // Hands `job` over to the pipeline in the media thread without waiting.
  void OnPipelineLater(std::function<void(Pipeline&)> job) const {
    if (!Alive()) return;
    media::Post([p = pipeline, job = std::move(job)] {
      if (*p) job(**p);
    });
  }

  // Runs `job` on the pipeline in the media thread and waits for it.
  bool OnPipeline(std::function<void(Pipeline&)> job) const {
    if (!Alive()) return false;
    return media::Run(
        [p = pipeline, job = std::move(job)] {
          if (*p) job(**p);
        },
        kCallTimeoutMs);
  }

  // What decides about a rendered file: the full player, and the quick probe.
  struct Decisions {
    std::future<media::LoadInfo> player, probe;
  };

  // Makes the pipeline for `path` (or takes over the one prepared for it) and
  // gives it the file; nothing when the media thread did not take it in time.
  std::optional<Decisions> Load(const QString& path) {
    Release();
    std::optional<PreparedPipeline> prepared = media::TakePrepared(PreparedVideo(), path, RetirePipeline);
    source = path;
    Decisions decision;
    std::shared_ptr<Pipeline*> made;
    std::shared_ptr<FrameSlot> slot;
    bool started = false;
    // The full player starts once the probe is done (its decoders would hold
    // the probe's own loading up).
    if (prepared) {
      slot = prepared->slot;
      made = prepared->made;
      decision.player = std::move(prepared->decision);
      decision.probe = std::move(prepared->probe);
      // The job that makes it is queued before the probe answers, and nothing
      // is asked of the pipeline before that answer.
      started = true;
    } else {
      slot = std::make_shared<FrameSlot>();
      made = std::make_shared<Pipeline*>(nullptr);
      auto loaded = std::make_shared<std::promise<media::LoadInfo>>();
      decision.player = loaded->get_future();
      decision.probe = media::ProbeInBackground(path, kLoadTimeoutMs);
      decision.probe.wait_for(std::chrono::milliseconds(kLoadTimeoutMs));
      started = media::Run([made, loaded, path, slot] { StartPipeline(made, loaded, path, slot); }, kLoadTimeoutMs);
    }
    if (!started) {
      slot->Detach();
      source.clear();
      return std::nullopt;
    }
    frames = slot;
    slot->Attach(&context, [this](const QVideoFrame& frame) { OnFrame(frame); }, slot);
    pipeline = made;
    mediaGeneration = media::Generation();
    return decision;
  }

  void OnFrame(const QVideoFrame& frame) {
    lastFrame = frame;
    ShowFrame();
  }

  void ShowFrame();

  int FramesSeen() const { return (frames ? frames->Count() : 0) + probeFrames; }

  void Release() {
    if (frames) frames->Detach();
    frames.reset();
    if (Alive()) {
      media::Post([p = pipeline] {
        if (*p) RetirePipeline(*p);
      });
    }
    pipeline = nullptr;
    source.clear();
    hasVideo = false;
    lastFrame = QVideoFrame();
    naturalSize = QSize();
    sizeProbed = false;
    probeFrames = 0;
    ShowFrame();
  }

  QSize NaturalSize() {
    if (sizeProbed) return naturalSize;
    sizeProbed = true;
    auto result = std::make_shared<std::promise<QSize>>();
    std::future<QSize> size = result->get_future();
    const QString path = source;
    if (media::Run([path, result] { new Probe(path, result); }, kCallTimeoutMs) &&
        media::WaitFor(size, kFirstFrameTimeoutMs + 1000))
      naturalSize = size.get();
    if (naturalSize.isValid() && !naturalSize.isEmpty()) {
      ++probeFrames;
      return naturalSize;
    }
    // No frame came: what the container says, if anything.
    auto resolution = std::make_shared<QSize>();
    OnPipeline([resolution](Pipeline& p) {
      *resolution = p.player.metaData().value(QMediaMetaData::Resolution).toSize();
    });
    naturalSize = *resolution;
    return naturalSize;
  }
};

void TFilterGraph::Impl::ShowFrame() {
  if (!window) return;
  if (VideoSurface* surface = window->Surface()) surface->SetFrame(lastFrame);
}

// ---------------------------------------------------------------------------
// TFilterGraph

TFilterGraph::TFilterGraph(TComponent* owner) : TComponent(owner), impl_(new Impl) {}

TFilterGraph::~TFilterGraph() {
  if (impl_->window) impl_->window->SetFilterGraph(nullptr);
  impl_->Release();
  delete impl_;
}

void TFilterGraph::ClearGraph() { impl_->Release(); }

void TFilterGraph::SetActive(bool active) {
  if (!active) impl_->Release();
  active_ = active;
}

void TFilterGraph::RenderFile(const std::string& fileName) {
  const probe::Timer timer(probe::Phase::Media);
  impl_->Release();
  active_ = true;
  const std::string quoted = "\"" + fileName + "\"";
  if (fileName.empty()) throw EVideoError("Cannot render a video: no file name was given");
  const QString path = media::LocalPath(fileName);
  const QFileInfo info(path);
  if (!info.exists()) throw EVideoError("Cannot render " + quoted + ": the file does not exist");
  if (!info.isFile()) throw EVideoError("Cannot render " + quoted + ": it is not a file");

  std::optional<Impl::Decisions> decision = impl_->Load(path);
  if (!decision) throw EVideoError("Cannot render " + quoted + ": the media framework does not answer");
  const media::LoadInfo load = media::Decide(decision->probe, decision->player, kLoadTimeoutMs);
  if (load.result == media::LoadResult::Invalid) {
    impl_->Release();
    std::string message = "Cannot render " + quoted + ": not a media file, or no decoder for it";
    const std::string reason = Utf8ToCp1251(load.error.toStdString());
    if (!reason.empty()) message += " (" + reason + ")";
    throw EVideoError(message);
  }
  if (load.result == media::LoadResult::Loaded && !load.hasVideo && !load.hasAudio) {
    impl_->Release();
    throw EVideoError("Cannot render " + quoted + ": no decoder for any of its streams");
  }
  // Still loading after the wait: taken as a picture, which the first-frame
  // probe then confirms or not.
  impl_->hasVideo = load.result != media::LoadResult::Loaded || load.hasVideo;
}

void TFilterGraph::Play() {
  const probe::Timer timer(probe::Phase::Media);
  if (!active_) return;
  // Nothing to wait for: the media thread may be busy loading a file, and
  // whatever asks about the playing next is queued behind this.
  impl_->OnPipelineLater([](Pipeline& p) { p.player.play(); });
}

// A stopped graph keeps its place and its picture; playing again goes on from
// there. (Nothing rewinds: a new start renders the file again.)
void TFilterGraph::Stop() {
  impl_->OnPipeline([](Pipeline& p) { p.player.pause(); });
}

bool TFilterGraph::Playing() const {
  auto playing = std::make_shared<bool>(false);
  if (!impl_->OnPipeline([playing](Pipeline& p) {
        *playing = p.player.playbackState() == QMediaPlayer::PlayingState;
      }))
    return false;
  return *playing;
}

bool TFilterGraph::GetVideoSize(int& width, int& height) {
  const probe::Timer timer(probe::Phase::Media);
  if (!impl_->Alive() || !impl_->hasVideo) return false;
  const QSize size = impl_->NaturalSize();
  if (!size.isValid() || size.isEmpty()) return false;
  width = size.width();
  height = size.height();
  return true;
}

int TFilterGraph::FramesSeen() const { return impl_->FramesSeen(); }

TVideoWindow* TFilterGraph::VideoWindow() const { return impl_->window; }

void TFilterGraph::SetVideoWindow(TVideoWindow* window) {
  if (impl_->window == window) return;
  if (impl_->window && impl_->window->Surface()) impl_->window->Surface()->SetFrame(QVideoFrame());
  impl_->window = window;
  impl_->ShowFrame();
}

// ---------------------------------------------------------------------------
// TVideoWindow

// Black, as a video renderer's window is until a frame comes.
TVideoWindow::TVideoWindow(TComponent* owner)
    : TWinControl(owner, new WinControlImpl(new VideoSurface)) {
  surface_ = static_cast<VideoSurface*>(impl_->widget.data());
  SetColor(clBlack);
}

TVideoWindow::~TVideoWindow() { SetFilterGraph(nullptr); }

void TVideoWindow::SetFilterGraph(TFilterGraph* graph) {
  if (graph_ == graph) return;
  if (graph_ && graph_->VideoWindow() == this) graph_->SetVideoWindow(nullptr);
  graph_ = graph;
  if (!graph) return;
  if (TVideoWindow* other = graph->VideoWindow()) other->graph_ = nullptr;  // one window per graph
  graph->SetVideoWindow(this);
}

}  // namespace vcl
