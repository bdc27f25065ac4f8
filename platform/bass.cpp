// Sound streams on Qt Multimedia: each stream is one media player with its own
// audio output. Everything runs in the user-interface thread; the media
// framework decodes and plays on threads of its own.
#include "platform/bass.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <map>
#include <memory>

#include "platform/media_private.h"

namespace vcl {

namespace {

// How long creating a stream may wait for the media framework to decide
// whether it can decode the file. A file still undecided by then is taken as
// playable; it simply plays nothing if it turns out not to be.
constexpr int kProbeTimeoutMs = 3000;

struct Stream {
  std::unique_ptr<QAudioOutput> output;
  std::unique_ptr<QMediaPlayer> player;
};

struct SoundDevice {
  bool open = false;
  HSTREAM nextHandle = 1;
  std::map<HSTREAM, Stream> streams;
};

SoundDevice& Device() {
  static SoundDevice device;
  return device;
}

Stream* Find(HSTREAM handle) {
  auto& streams = Device().streams;
  auto it = streams.find(handle);
  return it == streams.end() ? nullptr : &it->second;
}

// Streams left open when the application object goes away are released
// with it, while the media framework is still there.
void ReleaseAtExit() {
  SoundDevice& device = Device();
  device.streams.clear();
  device.open = false;
}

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
  return !QMediaDevices::audioOutputs().isEmpty();
}

bool BASS_Free() {
  SoundDevice& device = Device();
  if (!device.open) return false;
  for (auto& [handle, stream] : device.streams) stream.player->stop();
  device.streams.clear();
  device.open = false;
  qRemovePostRoutine(ReleaseAtExit);
  return true;
}

HSTREAM BASS_StreamCreateFile(bool memory, const char* fileName, std::uint64_t offset,
                              std::uint64_t length, std::uint32_t /*flags*/) {
  SoundDevice& device = Device();
  if (!device.open || memory || !fileName || offset != 0 || length != 0) return 0;
  const QString path = media::LocalPath(fileName);
  if (!QFileInfo(path).isFile()) return 0;

  Stream stream;
  stream.output = std::make_unique<QAudioOutput>();
  stream.player = std::make_unique<QMediaPlayer>();
  stream.player->setAudioOutput(stream.output.get());
  stream.player->setSource(QUrl::fromLocalFile(path));
  const media::LoadResult load = media::WaitForLoad(*stream.player, kProbeTimeoutMs);
  if (load == media::LoadResult::Invalid) return 0;
  if (load == media::LoadResult::Loaded && !stream.player->hasAudio()) return 0;

  const HSTREAM handle = device.nextHandle++;
  if (device.nextHandle == 0) device.nextHandle = 1;
  device.streams.emplace(handle, std::move(stream));
  return handle;
}

bool BASS_ChannelPlay(HSTREAM handle, bool restart) {
  Stream* stream = Find(handle);
  if (!stream) return false;
  if (restart) stream->player->setPosition(0);
  stream->player->play();
  return true;
}

bool BASS_ChannelStop(HSTREAM handle) {
  Stream* stream = Find(handle);
  if (!stream) return false;
  stream->player->pause();
  return true;
}

bool BASS_StreamFree(HSTREAM handle) {
  auto& streams = Device().streams;
  auto it = streams.find(handle);
  if (it == streams.end()) return false;
  it->second.player->stop();
  streams.erase(it);
  return true;
}

bool BASS_ChannelIsActive(HSTREAM handle) {
  Stream* stream = Find(handle);
  return stream && stream->player->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace vcl
