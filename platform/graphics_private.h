// Platform-private: the Qt side of the graphics: a picture's images, and the
// conversions where our cp1251 texts, TColor values and fonts meet Qt. The
// graphics sit below the controls and know nothing of them.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>

#include "platform/graphics.h"

namespace vcl {

struct TPicture::Impl {
  QImage image;
  QImage masked;  // the image with the bottom-left colour made transparent, built on demand
  const QImage& Transparent();
  // The picture repeated into a block of a few hundred pixels each way, so
  // that a tiny tile fills a large area in a few dozen draws.
  QImage tileBlock;
  const QImage& TileBlock();
  void Reset() {
    masked = QImage();
    tileBlock = QImage();
  }
};

// Conversions where our cp1251 texts and TColor values meet Qt.
QString ToQString(const std::string& cp1251);
std::string FromQString(const QString& text);  // characters cp1251 lacks become "?"
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

}  // namespace vcl
