/*
 * Holds decoded images in one vector, least recently used first, beside a running total of their
 * cost. An entry that changes is taken out, its cost subtracted, then passed to Keep, which evicts
 * from the front and adds it at the back. The mutex is not recursive, so the helpers called under
 * it must not lock it again.
 */
#include "platform/picture_cache_private.h"

#include <algorithm>

namespace vcl {

std::vector<DecodedPictures::Entry>::iterator DecodedPictures::Of(const std::string& ext, const QByteArray& bytes) {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.ext == ext && e.bytes == bytes; });
}

QImage DecodedPictures::Find(const std::string& ext, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto hit = Of(ext, bytes);
  if (hit == entries_.end()) return {};
  // Moves the hit to the back and keeps the others in order: a hit on A turns A, B, C into B, C,
  // A. `hit` then no longer points at it, hence back().
  std::rotate(hit, hit + 1, entries_.end());
  return entries_.back().image;
}

std::vector<DecodedPictures::Entry>::iterator DecodedPictures::Of(const QImage& image) {
  // Images share their pixels exactly when they have the same key.
  const qint64 key = image.cacheKey();
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.image.cacheKey() == key; });
}

void DecodedPictures::Keep(Entry entry) {
  // Without this, an entry that can never fit would empty the cache first.
  if (entry.Cost() > maxBytes_ || maxEntries_ == 0) return;
  while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + entry.Cost() > maxBytes_)) {
    bytes_ -= entries_.front().Cost();
    entries_.erase(entries_.begin());
  }
  bytes_ += entry.Cost();
  entries_.push_back(std::move(entry));
}

void DecodedPictures::Add(const std::string& ext, const QByteArray& bytes, const QImage& image) {
  if (image.isNull()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have decoded the same bytes meanwhile.
  auto same = Of(ext, bytes);
  if (same != entries_.end()) {
    bytes_ -= same->Cost();
    entries_.erase(same);
  }
  Keep(Entry{ext, bytes, image, QImage()});
}

QImage DecodedPictures::Masked(const QImage& image, const std::function<QImage(const QImage&)>& mask) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto kept = Of(image);
    if (kept != entries_.end() && !kept->masked.isNull()) return kept->masked;
  }
  // Runs unlocked, so other threads can use the cache meanwhile; the entry may move or go, so it
  // is looked up again.
  QImage masked = mask(image);
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = Of(image);
  if (kept == entries_.end() || !kept->masked.isNull()) return masked;
  // Checked before the move: Keep would drop the oversized entry, losing the plain image too.
  if (kept->Cost() + masked.sizeInBytes() > maxBytes_) return masked;
  Entry entry = std::move(*kept);
  // Subtracted before `masked` is set, to match what was added.
  bytes_ -= entry.Cost();
  entries_.erase(kept);
  entry.masked = masked;
  Keep(std::move(entry));
  return masked;
}

size_t DecodedPictures::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

qsizetype DecodedPictures::Bytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

DecodedPictures& PictureCache() {
  static DecodedPictures cache(kPictureCacheEntries, kPictureCacheBytes);
  return cache;
}

}  // namespace vcl
