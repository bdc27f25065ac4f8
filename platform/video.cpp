// Video on Qt Multimedia: the filter graph is one media player whose frames go
// to a video sink; the video window paints the latest frame of its graph.
#include "platform/video.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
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

#include <memory>

#include "platform/cp1251.h"
#include "platform/media_private.h"
#include "platform/qt_private.h"
#include "platform/sysutils.h"
#include "platform/video_private.h"

namespace vcl {

namespace {

// Bounds of the two waits that the callers need answered at once: whether a
// file can be rendered, and the size of its first frame.
constexpr int kLoadTimeoutMs = 5000;
constexpr int kFirstFrameTimeoutMs = 4000;
constexpr int kRetireDelayMs = 250;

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
  if (image_.isNull() && frame_.isValid()) image_ = frame_.toImage();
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
// The engine behind a filter graph

// One rendered file: a player with its own audio output and video sink. Each
// file gets a new one, so nothing of an earlier file (a late error, a queued
// frame, a seek state) can reach the next.
struct Pipeline : QObject {
  QAudioOutput audio;
  QVideoSink sink;
  QMediaPlayer player;  // last, so it goes first
  Pipeline() {
    player.setAudioOutput(&audio);
    player.setVideoSink(&sink);
  }
};

// Plays a file silently on a player of its own until the first frame reaches
// its sink, and gives that frame's size (invalid when none came in time).
// The caller's player is not touched, so it stays at its start without any
// seek (some demuxers fail to play again after seeking back to 0).
QSize ProbeFirstFrameSize(const QString& path) {
  QVideoSink sink;
  QMediaPlayer player;  // goes before its sink
  player.setVideoSink(&sink);
  QSize size;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame& frame) {
    if (frame.isValid() && frame.size().isValid() && !frame.size().isEmpty()) {
      size = frame.size();
      loop.quit();
    }
  });
  auto failed = [&] {
    if (player.error() != QMediaPlayer::NoError ||
        player.mediaStatus() == QMediaPlayer::InvalidMedia ||
        player.mediaStatus() == QMediaPlayer::EndOfMedia)
      loop.quit();
  };
  QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, failed);
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, failed);
  player.setSource(QUrl::fromLocalFile(path));
  player.play();
  timer.start(kFirstFrameTimeoutMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Destroyed without a stop first: stopping a pipeline that is still
  // starting up can wait on it for a second.
  return size;
}

// Tearing a player down while its renderer is handing a frame to this thread
// blocks for a good part of a second; paused and left to the event loop for a
// moment, it goes at once. So a released player is paused now and deleted a
// little later. The application object holds it meanwhile, so none outlives it.
void RetireLater(std::unique_ptr<Pipeline> pipeline) {
  pipeline->player.pause();
  Pipeline* retired = pipeline.release();
  if (QCoreApplication* app = QCoreApplication::instance()) {
    retired->setParent(app);
    QTimer::singleShot(kRetireDelayMs, retired, &QObject::deleteLater);
  } else {
    delete retired;
  }
}

struct TFilterGraph::Impl {
  QObject context;  // lives in the user-interface thread: frames arrive queued here
  std::unique_ptr<Pipeline> pipeline;
  unsigned generation = 0;  // of the pipeline whose frames count
  TVideoWindow* window = nullptr;
  QString source;         // the file rendered, on disk
  QVideoFrame lastFrame;  // kept after the end or a stop, as a stopped renderer keeps its picture
  QSize naturalSize;
  bool sizeProbed = false;
  int framesSeen = 0;

  QMediaPlayer* Player() const { return pipeline ? &pipeline->player : nullptr; }

  void Load(const QString& path) {
    Release();
    source = path;
    pipeline = std::make_unique<Pipeline>();
    const unsigned current = ++generation;
    QObject::connect(&pipeline->sink, &QVideoSink::videoFrameChanged, &context,
                     [this, current](const QVideoFrame& frame) {
                       if (current == generation) OnFrame(frame);
                     });
    pipeline->player.setSource(QUrl::fromLocalFile(path));
  }

  void OnFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) return;  // an empty frame at the end: keep the last picture
    ++framesSeen;
    lastFrame = frame;
    ShowFrame();
  }

  void ShowFrame();

  void Release() {
    ++generation;
    if (pipeline) RetireLater(std::move(pipeline));
    source.clear();
    lastFrame = QVideoFrame();
    naturalSize = QSize();
    sizeProbed = false;
    framesSeen = 0;
    ShowFrame();
  }

  QSize NaturalSize() {
    if (!sizeProbed) {
      sizeProbed = true;
      naturalSize = ProbeFirstFrameSize(source);
      if (naturalSize.isValid()) ++framesSeen;
    }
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
  impl_->Release();
  active_ = true;
  const std::string quoted = "\"" + fileName + "\"";
  if (fileName.empty()) throw EVideoError("Cannot render a video: no file name was given");
  const QString path = media::LocalPath(fileName);
  const QFileInfo info(path);
  if (!info.exists()) throw EVideoError("Cannot render " + quoted + ": the file does not exist");
  if (!info.isFile()) throw EVideoError("Cannot render " + quoted + ": it is not a file");

  impl_->Load(path);
  QMediaPlayer& player = *impl_->Player();
  const media::LoadResult load = media::WaitForLoad(player, kLoadTimeoutMs);
  if (load == media::LoadResult::Invalid) {
    const std::string reason = Utf8ToCp1251(player.errorString().toStdString());
    impl_->Release();
    std::string message = "Cannot render " + quoted + ": not a media file, or no decoder for it";
    if (!reason.empty()) message += " (" + reason + ")";
    throw EVideoError(message);
  }
  if (load == media::LoadResult::Loaded && !player.hasVideo() && !player.hasAudio()) {
    impl_->Release();
    throw EVideoError("Cannot render " + quoted + ": no decoder for any of its streams");
  }
}

void TFilterGraph::Play() {
  if (!active_ || !impl_->Player()) return;
  impl_->Player()->play();
}

// A stopped graph keeps its place and its picture; playing again goes on from
// there. (Nothing rewinds: a new start renders the file again.)
void TFilterGraph::Stop() {
  if (impl_->Player()) impl_->Player()->pause();
}

bool TFilterGraph::Playing() const {
  const QMediaPlayer* player = impl_->Player();
  return player && player->playbackState() == QMediaPlayer::PlayingState;
}

bool TFilterGraph::GetVideoSize(int& width, int& height) {
  QMediaPlayer* player = impl_->Player();
  if (!player || !player->hasVideo()) return false;
  QSize size = impl_->NaturalSize();
  if (!size.isValid() || size.isEmpty())
    size = player->metaData().value(QMediaMetaData::Resolution).toSize();
  if (!size.isValid() || size.isEmpty()) return false;
  width = size.width();
  height = size.height();
  return true;
}

int TFilterGraph::FramesSeen() const { return impl_->framesSeen; }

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
