// Shared pieces of the sound and video layers (Qt inside, platform-only).
#pragma once
#include <QMediaPlayer>
#include <QString>

#include <string>

namespace vcl::media {

// What became of a media file after it was given to a player.
enum class LoadResult { Loaded, Invalid, Undecided };

// Waits, in a local event loop that takes no user input, until the player has
// loaded its source or found it unusable, at most timeoutMs. A file that is
// still loading by then stays Undecided.
LoadResult WaitForLoad(QMediaPlayer& player, int timeoutMs);

// The file on disk that a cp1251, possibly Windows-style, path names.
QString LocalPath(const std::string& cp1251Path);

}  // namespace vcl::media
