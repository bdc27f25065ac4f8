#include "platform/media_private.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/cp1251.h"
#include "platform/files.h"

namespace vcl::media {

namespace {

LoadResult Classify(const QMediaPlayer& player) {
  if (player.error() != QMediaPlayer::NoError) return LoadResult::Invalid;
  switch (player.mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
      return LoadResult::Invalid;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
      return LoadResult::Loaded;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
      break;
  }
  return LoadResult::Undecided;
}

}  // namespace

LoadResult WaitForLoad(QMediaPlayer& player, int timeoutMs) {
  LoadResult result = Classify(player);
  if (result != LoadResult::Undecided) return result;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  auto check = [&] {
    if (Classify(player) != LoadResult::Undecided) loop.quit();
  };
  auto c1 = QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, check);
  auto c2 = QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, check);
  timer.start(timeoutMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QObject::disconnect(c1);
  QObject::disconnect(c2);
  return Classify(player);
}

QString LocalPath(const std::string& cp1251Path) {
  return QString::fromStdString(ResolvePath(cp1251Path));
}

}  // namespace vcl::media
