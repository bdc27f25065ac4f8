// Shared pieces of the sound and video layers (Qt inside, platform-only).
//
// Every media object (players, their audio outputs and video sinks) lives in
// one media thread of its own, never in the user-interface thread. The media
// framework can lock up inside a player's setSource (a rare lock-order race
// between it and its streaming threads); in the media thread that costs one
// sound or video, in the user-interface thread it would freeze the program.
// The user-interface thread hands jobs over and waits for them a bounded time.
#pragma once
#include <QMediaPlayer>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace vcl::media {

// Runs `job` in the media thread and waits at most timeoutMs for it. False
// when it did not finish in time: that thread is then given up for good (it
// is taken as locked up) and a fresh one serves the jobs that follow. A job
// must therefore own what it touches (capture shared state by value), since
// it may run after its caller has stopped waiting.
// Also false when no media thread can be had (no application object, or it
// is going).
bool Run(std::function<void()> job, int timeoutMs);

// Hands `job` to the media thread without waiting for it.
void Post(std::function<void()> job);

// A way to hand jobs, from any thread, to the media thread that serves now;
// nothing when none can be had. (Jobs handed to a thread given up since are
// never run.)
std::function<void(std::function<void()>)> PosterForNow();

// Waits, a bounded time, until no probe runs; none starts from then on.
void WaitForProbes();

// Which media thread the jobs go to now (0: none yet); media objects made in
// an earlier, given-up thread must not be touched again. Read it after the job
// that made an object has run.
unsigned Generation();

// Inside a job: an object of the media thread, to parent objects and timers
// to. Children left on it are deleted when the media thread ends.
QObject* Context();

// What became of a media file given to a player.
enum class LoadResult { Loaded, Invalid, Undecided };
struct LoadInfo {
  LoadResult result = LoadResult::Undecided;
  bool hasAudio = false;
  bool hasVideo = false;
  QString error;
};

// Inside a job: watches `player` until it has loaded its source or found it
// unusable, and then fulfils `promise` (once).
void WatchLoad(QMediaPlayer* player, std::shared_ptr<std::promise<LoadInfo>> promise);

// Finds out in a thread of its own, within timeoutMs, whether the file is a
// media file and which kinds of stream in it have a decoder, without loading
// any decoder: Loaded (with its kinds), Invalid (with the framework's reason),
// or Undecided when it could not tell. `then`, if given, runs once it has
// decided, before the answer is given: what loads decoders waits for the
// probe there, so that it never holds the probe's own loading up.
std::future<LoadInfo> ProbeInBackground(const QString& path, int timeoutMs, std::function<void()> then = {});

// Starts the media framework once, with the settings every player made from
// then on gets; false when it cannot start. Every player's source is given
// through SetSource, which makes sure of that first.
bool StartFramework();
void SetSource(QMediaPlayer& player, const QString& path);

// Starts the media framework (reading its plug-in registry) in a thread of
// its own, so that the first file it is asked about need not wait for that.
// Loads no plug-in.
void StartFrameworkInBackground();

// Starts the threads of Qt's global pool, once. Qt draws and converts large
// pictures on them and starts them when first needed; starting a thread
// waits for the dynamic loader's lock, which a media thread holds for as long
// as it loads a decoder's libraries (tens of milliseconds), so the first
// paint would wait that long. Called before anything of a screen's media
// loads.
void StartPoolThreads();

// The decision about a file: the probe's when it could tell, else the full
// player's; each waited for within timeoutMs in all.
LoadInfo Decide(std::future<LoadInfo>& probe, std::future<LoadInfo>& player, int timeoutMs);

// Waits at most timeoutMs for a promise fulfilled in the media thread.
template <class T>
bool WaitFor(std::future<T>& future, int timeoutMs) {
  return future.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

// The file on disk that a cp1251, possibly Windows-style, path names.
QString LocalPath(const std::string& cp1251Path);

// What tells one version of a file from another: a file replaced, rewritten
// or touched since gets another stamp. Empty for what is not a regular file.
struct FileStamp {
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const QString& path);

// A media object whose load was started ahead of the call that needs it: a
// program that knows early which file it will open lets the media framework
// load it meanwhile. The call that needs it takes it over only when it is
// for the same file, unchanged, in the media thread that serves now; else it
// is thrown away and the call loads the file as it would have anyway.
template <class T>
struct Prepared {
  QString path;
  FileStamp stamp;
  unsigned generation = 0;
  std::shared_ptr<T*> made = std::make_shared<T*>(nullptr);  // set by the job that makes it
  std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
  std::future<LoadInfo> decision;  // the full player's
  std::future<LoadInfo> probe;     // once it is ready, the job that makes the object is queued

  bool For(const QString& file) const {
    if (file != path || generation != Generation()) return false;
    const std::optional<FileStamp> now = StampOf(file);
    return now && *now == stamp;
  }
};

// Starts preparing `path` into `prepared` (a Prepared<T> or one derived from
// it): the probe, then `start(loaded)` posted to the media thread to make the
// object and fulfil `loaded`. False when the file is not there or no media
// thread could be had.
template <class P, class Start>
bool BeginPrepare(P& prepared, const QString& path, int timeoutMs, Start start) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return false;
  prepared.path = path;
  prepared.stamp = *stamp;
  auto loaded = std::make_shared<std::promise<LoadInfo>>();
  prepared.decision = loaded->get_future();
  auto post = PosterForNow();
  if (!post) return false;
  prepared.generation = Generation();
  prepared.probe =
      ProbeInBackground(path, timeoutMs, [post, start = std::move(start), loaded, dropped = prepared.dropped] {
        post([start, loaded, dropped] {
          if (!*dropped) start(loaded);
        });
      });
  return true;
}

// Throws away what `slot` holds; `retire` gets the object in the media thread.
template <class P, class Retire>
void DropPrepared(std::optional<P>& slot, Retire retire) {
  if (!slot) return;
  *slot->dropped = true;  // not made from now on, if not made yet
  if (slot->generation == Generation()) {
    Post([made = slot->made, retire] {
      if (*made) retire(*made);
    });
  }
  slot.reset();
}

// What `slot` holds when it is for this file as it is now; anything else in
// it is thrown away.
template <class P, class Retire>
std::optional<P> TakePrepared(std::optional<P>& slot, const QString& path, Retire retire) {
  if (!slot) return std::nullopt;
  if (!slot->For(path)) {
    DropPrepared(slot, retire);
    return std::nullopt;
  }
  std::optional<P> taken = std::move(slot);
  slot.reset();
  return taken;
}

}  // namespace vcl::media
