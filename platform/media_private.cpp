#include "platform/media_private.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>

#include "platform/files.h"

namespace vcl::media {

namespace {

struct MediaThread {
  QThread* thread = nullptr;
  QObject* context = nullptr;  // lives in `thread`
  unsigned generation = 0;
  bool cleanupRegistered = false;
  bool closing = false;  // the application object is going: no new thread
};

MediaThread& State() {
  static MediaThread state;
  return state;
}

thread_local QObject* currentContext = nullptr;  // set while a job runs

// Wraps a job so that it knows its thread's context object.
std::function<void()> Bind(std::function<void()> job, QObject* context) {
  return [job = std::move(job), context] {
    currentContext = context;
    job();
  };
}

LoadInfo Classify(const QMediaPlayer& player) {
  LoadInfo info;
  if (player.error() != QMediaPlayer::NoError ||
      player.mediaStatus() == QMediaPlayer::InvalidMedia) {
    info.result = LoadResult::Invalid;
    info.error = player.errorString();
    return info;
  }
  switch (player.mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
      info.result = LoadResult::Loaded;
      info.hasAudio = player.hasAudio();
      info.hasVideo = player.hasVideo();
      break;
    default:
      break;
  }
  return info;
}

// When the application object goes, or the process exits: the media objects
// still alive are deleted in their own thread, then that thread ends. Deleting
// a player stops its streaming threads, which may be loading a plug-in just
// then; the process must not exit under them.
void Shutdown() {
  WaitForProbes();  // a probe done may still hand a job over
  MediaThread& s = State();
  s.closing = true;
  if (!s.thread) return;
  QObject* context = s.context;
  Run([context] { delete context; }, 2000);
  if (s.thread) {
    s.thread->quit();
    if (s.thread->wait(2000)) delete s.thread;  // else leave it: it cannot be destroyed running
  }
  s.thread = nullptr;
  s.context = nullptr;
  s.cleanupRegistered = false;
}

bool EnsureThread() {
  MediaThread& s = State();
  if (s.thread) return true;
  if (s.closing || !QCoreApplication::instance()) return false;
  s.thread = new QThread;
  s.thread->setObjectName("media");
  s.thread->start();
  s.context = new QObject;
  s.context->moveToThread(s.thread);
  ++s.generation;
  if (!s.cleanupRegistered && QCoreApplication::instance()) {
    qAddPostRoutine(Shutdown);
    s.cleanupRegistered = true;
  }
  // The application object may live as long as the process.
  static const bool atExit = std::atexit(Shutdown) == 0;
  (void)atExit;
  return true;
}

}  // namespace

bool Run(std::function<void()> job, int timeoutMs) {
  if (!EnsureThread()) return false;
  MediaThread& s = State();
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  QMetaObject::invokeMethod(
      s.context,
      Bind(
          [job = std::move(job), done] {
            job();
            done->set_value();
          },
          s.context),
      Qt::QueuedConnection);
  if (finished.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready)
    return true;
  // Locked up: its thread and the objects in it are left alone from now on
  // (a thread that never returns can be neither stopped nor destroyed).
  s.thread = nullptr;
  s.context = nullptr;
  return false;
}

void Post(std::function<void()> job) {
  if (!EnsureThread()) return;
  QMetaObject::invokeMethod(State().context, Bind(std::move(job), State().context),
                            Qt::QueuedConnection);
}

std::function<void(std::function<void()>)> PosterForNow() {
  if (!EnsureThread()) return {};
  QObject* context = State().context;
  return [context](std::function<void()> job) {
    QMetaObject::invokeMethod(context, Bind(std::move(job), context), Qt::QueuedConnection);
  };
}

unsigned Generation() {
  const MediaThread& s = State();
  return s.thread ? s.generation : 0;
}

QObject* Context() { return currentContext; }

void WatchLoad(QMediaPlayer* player, std::shared_ptr<std::promise<LoadInfo>> promise) {
  auto fired = std::make_shared<bool>(false);
  auto check = [player, promise, fired] {
    if (*fired) return;
    const LoadInfo info = Classify(*player);
    if (info.result == LoadResult::Undecided) return;
    *fired = true;
    promise->set_value(info);
  };
  QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, check);
  QObject::connect(player, &QMediaPlayer::errorOccurred, player, check);
  check();
}

void StartPoolThreads() {
  static bool started = false;
  if (started) return;
  started = true;
  QThreadPool* pool = QThreadPool::globalInstance();
  const int count = pool->maxThreadCount();
  // Each task waits (a short while at most) until all have started, so that
  // every one of them gets a thread of its own.
  struct Gate {
    std::mutex mutex;
    std::condition_variable allIn;
    int waiting = 0;
  };
  auto gate = std::make_shared<Gate>();
  gate->waiting = count;
  for (int i = 0; i < count; ++i)
    pool->start([gate] {
      std::unique_lock<std::mutex> lock(gate->mutex);
      if (--gate->waiting == 0) gate->allIn.notify_all();
      gate->allIn.wait_for(lock, std::chrono::milliseconds(200), [&] { return gate->waiting == 0; });
    });
}

QString LocalPath(const std::string& cp1251Path) {
  return QString::fromStdString(ResolvePath(cp1251Path));
}

LoadInfo Decide(std::future<LoadInfo>& probe, std::future<LoadInfo>& player, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  if (probe.valid() && probe.wait_until(end) == std::future_status::ready) {
    const LoadInfo found = probe.get();
    if (found.result != LoadResult::Undecided) return found;
  }
  if (player.valid() && player.wait_until(end) == std::future_status::ready) return player.get();
  return LoadInfo{};
}

std::optional<FileStamp> StampOf(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modifiedSec = st.st_mtim.tv_sec;
  stamp.modifiedNsec = st.st_mtim.tv_nsec;
  stamp.changedSec = st.st_ctim.tv_sec;
  stamp.changedNsec = st.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace vcl::media
