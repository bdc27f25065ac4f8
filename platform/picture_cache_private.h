// Pictures decoded before, kept by the very bytes they were decoded from, so
// that loading a file whose bytes are unchanged (the builders load every
// picture twice, and many objects show the same file) takes the pixels
// already made. The images are implicitly shared with the pictures that show
// them: one in use costs nothing beyond its entry here.
#pragma once
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vcl {

class DecodedPictures {
 public:
  // At most `maxEntries` pictures whose pixels and file bytes together take
  // at most `maxBytes`; the least recently used go first.
  DecodedPictures(size_t maxEntries, qsizetype maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

  // The picture decoded from exactly these bytes of a file with this
  // extension (lower case); a null image when there is none.
  QImage Find(const std::string& ext, const QByteArray& bytes);
  void Add(const std::string& ext, const QByteArray& bytes, const QImage& image);
  // `mask(image)`, the image with its transparent colour cleared: for a kept
  // image (or one sharing its pixels) made once for all the pictures that
  // show it, and kept beside it within the same bounds; for any other image
  // made anew.
  QImage Masked(const QImage& image, const std::function<QImage(const QImage&)>& mask);

  size_t Count();
  qsizetype Bytes();

 private:
  struct Entry {
    std::string ext;
    QByteArray bytes;
    QImage image;
    QImage masked;  // once a picture showed the image with its transparent colour cleared
    qsizetype Cost() const { return bytes.size() + image.sizeInBytes() + masked.sizeInBytes(); }
  };
  std::vector<Entry>::iterator Of(const std::string& ext, const QByteArray& bytes);  // under the lock
  std::vector<Entry>::iterator Of(const QImage& image);                              // under the lock
  void Keep(Entry entry);  // under the lock: the newest, once the oldest made room for it
  std::mutex mutex_;
  std::vector<Entry> entries_;  // the most recently used last
  qsizetype bytes_ = 0;
  const size_t maxEntries_;
  const qsizetype maxBytes_;
};

// The one the picture loader uses: room for a few full-screen backgrounds
// and a few dozen smaller pictures.
constexpr size_t kPictureCacheEntries = 48;
constexpr qsizetype kPictureCacheBytes = qsizetype{32} << 20;
DecodedPictures& PictureCache();

}  // namespace vcl
