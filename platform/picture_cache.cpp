#include "platform/picture_cache_private.h"

#include <algorithm>

namespace vcl {

std::vector<DecodedPictures::Entry>::iterator DecodedPictures::Of(const std::string& ext, const QByteArray& bytes) {
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.ext == ext && e.bytes == bytes; });
}

QImage DecodedPictures::Find(const std::string& ext, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto hit = Of(ext, bytes);
  if (hit == entries_.end()) return {};
  std::rotate(hit, hit + 1, entries_.end());
  return entries_.back().image;
}

void DecodedPictures::Add(const std::string& ext, const QByteArray& bytes, const QImage& image) {
  Entry entry{ext, bytes, image};
  if (image.isNull() || entry.Cost() > maxBytes_ || maxEntries_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have decoded the same bytes meanwhile.
  auto same = Of(ext, bytes);
  if (same != entries_.end()) {
    bytes_ -= same->Cost();
    entries_.erase(same);
  }
  while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + entry.Cost() > maxBytes_)) {
    bytes_ -= entries_.front().Cost();
    entries_.erase(entries_.begin());
  }
  bytes_ += entry.Cost();
  entries_.push_back(std::move(entry));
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
