// Sound streams on Qt Multimedia: each stream is one media player with its own
// audio output, living in the media thread (see media_private.h). The calls
// come from the user-interface thread and wait for the media thread briefly.
#include "platform/bass.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/bench_probe.h"
#include "platform/media_private.h"

namespace vcl {

namespace {

// How long creating a stream may wait for the media framework to decide
// whether it can decode the file. A file still undecided by then is taken as
// playable; it simply plays nothing if it turns out not to be.
constexpr int kProbeTimeoutMs = 4000;
// How long any other call waits for the media thread.
constexpr int kCallTimeoutMs = 3000;

// Made, used and deleted in the media thread only; a child of its context
// object, so that none outlives the media thread.
struct Stream : QObject {
  QAudioOutput output;
  QMediaPlayer player;
  Stream() : QObject(media::Context()) { player.setAudioOutput(&output); }
};

struct StreamRef {
  // Owned; set by the job that makes it, read and deleted by jobs in the media
  // thread only (each queued after the one that makes it).
  std::shared_ptr<Stream*> stream;
  unsigned generation;  // of the media thread it lives in
};

struct SoundDevice {
  bool open = false;
  HSTREAM nextHandle = 1;
  std::map<HSTREAM, StreamRef> streams;
};

SoundDevice& Device() {
  static SoundDevice device;
  return device;
}

// The stream of a handle, when it lives in the media thread that serves now.
std::shared_ptr<Stream*> Find(HSTREAM handle) {
  auto& streams = Device().streams;
  auto it = streams.find(handle);
  if (it == streams.end() || it->second.generation != media::Generation()) return nullptr;
  return it->second.stream;
}

// Runs `job` on the handle's stream in the media thread and waits for it;
// false when there is no such stream or the media thread does not answer.
bool OnStream(HSTREAM handle, std::function<void(Stream&)> job) {
  std::shared_ptr<Stream*> made = Find(handle);
  if (!made) return false;
  auto ran = std::make_shared<bool>(false);
  if (!media::Run(
          [made, job = std::move(job), ran] {
            if (Stream* stream = *made) {
              job(*stream);
              *ran = true;
            }
          },
          kCallTimeoutMs))
    return false;
  return *ran;
}

// In the media thread: paused first and deleted a moment later, since a
// player torn down in the middle of handing over data can stall its thread
// for a good part of a second.
void RetireStream(Stream* stream) {
  stream->player.pause();
  QTimer::singleShot(250, stream, &QObject::deleteLater);
}

// Deletes a stream in its thread. One of a given-up thread is left alone.
void Discard(const StreamRef& ref) {
  if (ref.generation != media::Generation()) return;
  media::Post([made = ref.stream] {
    if (*made) RetireStream(*made);
  });
}

// In the media thread: a stream for `path`, loading, that fulfils `loaded`
// once the media framework has decided about the file.
void StartLoad(const std::shared_ptr<Stream*>& made, const std::shared_ptr<std::promise<media::LoadInfo>>& loaded,
               const QString& path) {
  auto* stream = new Stream;
  *made = stream;
  media::WatchLoad(&stream->player, loaded);
  media::SetSource(stream->player, path);
}

// The one stream whose load was started ahead of its creation, if any.
std::optional<media::Prepared<Stream>>& PreparedStream() {
  static std::optional<media::Prepared<Stream>> prepared;
  return prepared;
}

void ReleaseAll() {
  media::DropPrepared(PreparedStream(), RetireStream);
  SoundDevice& device = Device();
  for (auto& [handle, ref] : device.streams) Discard(ref);
  device.streams.clear();
  device.open = false;
}

// Streams left open when the application object goes are released with it,
// while the media framework is still there.
void ReleaseAtExit() { ReleaseAll(); }

}  // namespace

bool BASS_Init(int /*device*/, std::uint32_t /*freq*/, std::uint32_t /*flags*/, void* /*window*/,
               void* /*clsid*/) {
  SoundDevice& device = Device();
  if (device.open || !QCoreApplication::instance()) return false;
  // Without an output device the streams still play, into a silent sink, so
  // that a program behaves the same on a machine without sound; the result
  // says honestly that no device could be had.
  device.open = true;
  qAddPostRoutine(ReleaseAtExit);
  // The sounds and videos that may follow are then decided sooner.
  media::StartFrameworkInBackground();
  return !QMediaDevices::audioOutputs().isEmpty();
}

bool BASS_Free() {
  SoundDevice& device = Device();
  if (!device.open) return false;
  ReleaseAll();
  qRemovePostRoutine(ReleaseAtExit);
  return true;
}

HSTREAM BASS_StreamCreateFile(bool memory, const char* fileName, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t /*flags*/) {
  const probe::Timer timer(probe::Phase::Media);
  SoundDevice& device = Device();
  if (!device.open || memory || !fileName || offset != 0 || length != 0) return 0;
  const QString path = media::LocalPath(fileName);
  std::optional<media::Prepared<Stream>> prepared = media::TakePrepared(PreparedStream(), path, RetireStream);
  if (!QFileInfo(path).isFile()) return 0;

  std::shared_ptr<Stream*> made;
  std::future<media::LoadInfo> decision, probe;
  bool started = false;
  // The full player starts once the probe is done (its decoders would hold
  // the probe's own loading up).
  if (prepared) {
    made = prepared->made;
    decision = std::move(prepared->decision);
    probe = std::move(prepared->probe);
    // The job that makes it is queued before the probe answers, and nothing
    // is asked of the stream before that answer: every job for it finds it made.
    started = true;
  } else {
    made = std::make_shared<Stream*>(nullptr);
    auto loaded = std::make_shared<std::promise<media::LoadInfo>>();
    decision = loaded->get_future();
    probe = media::ProbeInBackground(path, kProbeTimeoutMs);
    probe.wait_for(std::chrono::milliseconds(kProbeTimeoutMs));
    started = media::Run([made, loaded, path] { StartLoad(made, loaded, path); }, kProbeTimeoutMs);
  }
  if (!started) return 0;
  const StreamRef ref{made, media::Generation()};
  const media::LoadInfo info = media::Decide(probe, decision, kProbeTimeoutMs);
  if (info.result == media::LoadResult::Invalid ||
      (info.result == media::LoadResult::Loaded && !info.hasAudio)) {
    Discard(ref);
    return 0;
  }
  const HSTREAM handle = device.nextHandle++;
  if (device.nextHandle == 0) device.nextHandle = 1;
  device.streams.emplace(handle, ref);
  return handle;
}

void PrepareSoundFile(const std::string& fileName) {
  if (!Device().open || fileName.empty()) return;
  const QString path = media::LocalPath(fileName);
  std::optional<media::Prepared<Stream>>& slot = PreparedStream();
  if (slot && slot->For(path)) return;  // on its way already
  media::StartPoolThreads();
  media::DropPrepared(slot, RetireStream);
  media::Prepared<Stream> prepared;
  auto start = [made = prepared.made, path](const std::shared_ptr<std::promise<media::LoadInfo>>& loaded) {
    StartLoad(made, loaded, path);
  };
  if (media::BeginPrepare(prepared, path, kProbeTimeoutMs, start)) slot = std::move(prepared);
}

bool BASS_ChannelPlay(HSTREAM handle, bool restart) {
  const probe::Timer timer(probe::Phase::Media);
  std::shared_ptr<Stream*> made = Find(handle);
  if (!made) return false;
  // Nothing to wait for: the media thread may be busy loading a file, and
  // whatever asks about the stream next is queued behind this.
  media::Post([made, restart] {
    if (Stream* stream = *made) {
      if (restart) stream->player.setPosition(0);
      stream->player.play();
    }
  });
  return true;
}

bool BASS_ChannelStop(HSTREAM handle) {
  return OnStream(handle, [](Stream& stream) { stream.player.pause(); });
}

bool BASS_StreamFree(HSTREAM handle) {
  auto& streams = Device().streams;
  auto it = streams.find(handle);
  if (it == streams.end()) return false;
  Discard(it->second);
  streams.erase(it);
  return true;
}

bool BASS_ChannelIsActive(HSTREAM handle) {
  auto playing = std::make_shared<bool>(false);
  return OnStream(handle,
                  [playing](Stream& stream) { *playing = stream.player.playbackState() == QMediaPlayer::PlayingState; }) &&
         *playing;
}

}  // namespace vcl
