// The budget of the build under way, as the picture loader draws on it.
// Every decoder's result, in this process or out of it, passes through
// ChargePicture before it is shown.
#pragma once
#include <QByteArray>
#include <QImage>
#include <chrono>
#include <string>

#include "platform/picture_decoders_private.h"

namespace vcl::budget {

using Clock = std::chrono::steady_clock;

bool InBuild();
// When the build's time is up (far off outside a build).
Clock::time_point Deadline();
// The bytes of pixels the build may still make.
long long BytesLeft();
void ChargeTime(Clock::duration spent);
// Counts a decoded picture (`key` names its bytes: the same picture loaded
// again is not counted again); false, counting nothing, when it does not fit.
bool ChargePicture(const std::string& key, long long bytes);
// The rest of the build is refused: true the first time, when that is to be
// told.
bool Refuse();
bool Refused();

// Pictures too large for the cache of decoded pictures, kept for the rest of
// the build that decoded them: the builders load each picture twice, and its
// objects then share its pixels. Outside a build nothing is kept.
QImage FindDecoded(const std::string& ext, const QByteArray& bytes);
void KeepDecoded(const std::string& ext, const QByteArray& bytes, const QImage& image);

// A decode of exactly these bytes started ahead (PrefetchPictures), waited
// for while the close box is watched: false when there is none under way.
// The wait ends at `deadline` (an OverTime answer; the decode is stopped).
// What it made stays counted ahead (`stillHeld` bytes) until the load gives
// it back with ReleaseHeldAhead, once it has counted the picture itself.
bool TakePrefetched(const std::string& disk, const std::string& ext, const QByteArray& bytes,
                    Clock::time_point deadline, Decoded& decoded, long long& stillHeld);
void ReleaseHeldAhead(long long bytes);

// The bytes that decodes started ahead hold, or may still make, until the
// build takes them.
long long HeldAhead();

// The lower-case extension of a file name, without the dot.
std::string ExtensionOf(const std::string& path);

}  // namespace vcl::budget
