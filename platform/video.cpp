// Video on Qt Multimedia: the filter graph is one media player whose frames go
// to a video sink; the video window paints the latest frame of its graph.
#include "platform/video.h"

#include <QAudioOutput>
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

#include "platform/cp1251.h"
#include "platform/media_private.h"
#include "platform/sysutils.h"
#include "platform/video_private.h"

namespace vcl {

namespace {

// Bounds of the two waits that the callers need answered at once: whether a
// file can be rendered, and the size of its first frame.
constexpr int kLoadTimeoutMs = 5000;
constexpr int kFirstFrameTimeoutMs = 4000;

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
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // The picture fills the window, whatever the window's proportions.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), image);
}

// ---------------------------------------------------------------------------
// The engine behind a filter graph

struct TFilterGraph::Impl {
  QObject context;  // lives in the user-interface thread: frames arrive queued here
  QAudioOutput audio;
  QMediaPlayer player;
  QVideoSink sink;
  TVideoWindow* window = nullptr;
  QString source;        // the file rendered, on disk
  QVideoFrame lastFrame;  // kept after the end or a stop, as a stopped renderer keeps its picture
  QSize firstFrameSize;
  int framesSeen = 0;
  bool fetchingFirstFrame = false;

  Impl() {
    player.setAudioOutput(&audio);
    player.setVideoSink(&sink);
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &context,
                     [this](const QVideoFrame& frame) { OnFrame(frame); });
  }

  void OnFrame(const QVideoFrame& frame) {
    if (source.isEmpty() || !frame.isValid()) return;  // empty frames: keep the last picture
    if (!firstFrameSize.isValid() && frame.size().isValid()) firstFrameSize = frame.size();
    ++framesSeen;
    lastFrame = frame;
    ShowFrame();
  }

  void ShowFrame();

  void Release() {
    player.stop();
    player.setSource(QUrl());
    source.clear();
    lastFrame = QVideoFrame();
    firstFrameSize = QSize();
    framesSeen = 0;
    audio.setMuted(false);
    ShowFrame();
  }

  // Runs the media, silently, until its first frame has reached the sink,
  // then puts it back at its start, paused.
  void FetchFirstFrame() {
    if (firstFrameSize.isValid() || source.isEmpty() || !player.hasVideo()) return;
    const bool wasPlaying = player.playbackState() == QMediaPlayer::PlayingState;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto quitWhenDone = [&] {
      if (firstFrameSize.isValid() || player.error() != QMediaPlayer::NoError ||
          player.mediaStatus() == QMediaPlayer::EndOfMedia ||
          player.mediaStatus() == QMediaPlayer::InvalidMedia)
        loop.quit();
    };
    auto c1 = QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, quitWhenDone,
                               Qt::QueuedConnection);
    auto c2 = QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, quitWhenDone);
    auto c3 = QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, quitWhenDone);
    fetchingFirstFrame = true;
    if (!wasPlaying) {
      audio.setMuted(true);
      player.play();
    }
    timer.start(kFirstFrameTimeoutMs);
    // The frame signal is queued to `context` before `loop` sees it, so the
    // size is known by the time the loop is told to look.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    fetchingFirstFrame = false;
    if (!wasPlaying) {
      player.pause();
      player.setPosition(0);
      audio.setMuted(false);
    }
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

  impl_->source = path;
  impl_->player.setSource(QUrl::fromLocalFile(path));
  const media::LoadResult load = media::WaitForLoad(impl_->player, kLoadTimeoutMs);
  if (load == media::LoadResult::Invalid) {
    const std::string reason = Utf8ToCp1251(impl_->player.errorString().toStdString());
    impl_->Release();
    std::string message = "Cannot render " + quoted + ": not a media file, or no decoder for it";
    if (!reason.empty()) message += " (" + reason + ")";
    throw EVideoError(message);
  }
  if (load == media::LoadResult::Loaded && !impl_->player.hasVideo() && !impl_->player.hasAudio()) {
    impl_->Release();
    throw EVideoError("Cannot render " + quoted + ": no decoder for any of its streams");
  }
}

void TFilterGraph::Play() {
  if (!active_ || impl_->source.isEmpty()) return;
  impl_->audio.setMuted(false);
  impl_->player.play();
}

void TFilterGraph::Stop() {
  if (impl_->source.isEmpty()) return;
  impl_->player.stop();
}

bool TFilterGraph::Playing() const {
  return !impl_->source.isEmpty() && !impl_->fetchingFirstFrame &&
         impl_->player.playbackState() == QMediaPlayer::PlayingState;
}

bool TFilterGraph::GetVideoSize(int& width, int& height) {
  if (impl_->source.isEmpty() || !impl_->player.hasVideo()) return false;
  impl_->FetchFirstFrame();
  QSize size = impl_->firstFrameSize;
  if (!size.isValid() || size.isEmpty())
    size = impl_->player.metaData().value(QMediaMetaData::Resolution).toSize();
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

TVideoWindow::TVideoWindow(TComponent* owner) : TWinControl(owner) {}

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
