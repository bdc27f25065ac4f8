// Shared by the picture decoders' fuzz targets: the decoder must give a
// null image or a picture within the common limit, and each fuzzing run
// starts from the files that the tests' writers make (written as seeds by
// running the target with --write-seeds=FOLDER).
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/picture_decoders_private.h"
#include "platform/picture_own_decoders_private.h"

namespace fuzzpictures {

// The quadrants the picture tests use, 16 x 12: red, blue, green and yellow,
// or grey levels, or with the last quadrant clear.
inline QImage Quadrants(int kind) {
  QImage img(16, 12, kind == 2 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QRgb colours[2][4] = {{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 0)},
                              {qRgb(0x30, 0x30, 0x30), qRgb(0x90, 0x90, 0x90), qRgb(0xD0, 0xD0, 0xD0),
                               qRgb(0x60, 0x60, 0x60)}};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const int q = (x >= 8 ? 1 : 0) + (y >= 6 ? 2 : 0);
      img.setPixel(x, y, kind == 2 && q == 3 ? qRgba(0, 0, 0, 0) : colours[kind == 1][q]);
    }
  return img;
}

// Writes the seeds into the folder named by "--write-seeds=FOLDER" and
// ends the process; does nothing without that argument.
inline void WriteSeedsIfAsked(int argc, char** argv, const std::vector<std::pair<std::string, QByteArray>>& seeds) {
  const char* key = "--write-seeds=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], key, std::strlen(key)) != 0) continue;
    const QString folder = QString::fromUtf8(argv[i] + std::strlen(key));
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : seeds) {
      QFile file(folder + "/" + QString::fromStdString(name));
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::exit(1);
    }
    std::exit(0);
  }
}

// A decoded picture is null or within the limit, and every pixel can be read.
inline void CheckPicture(const QImage& image) {
  if (image.isNull()) return;
  if (!vcl::PictureWithinLimit(image.width(), image.height())) std::abort();
  volatile unsigned sum = 0;
  for (int y = 0; y < image.height(); ++y) sum += image.pixel(image.width() - 1, y);
}

}  // namespace fuzzpictures
