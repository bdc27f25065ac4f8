#include <cstdint>

#include "platform/picture_decoders_private.h"
#include "platform/picture_own_decoders_private.h"

namespace vcl {

namespace {

constexpr int kPaletteBytes = 256 * 3;
constexpr int kHeaderBytes = 32;
constexpr unsigned kMagic = 0x9119;
// The first Animator kept a cel as the screen it was drawn on.
constexpr int kOldWidth = 320, kOldHeight = 200;

unsigned Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// Palette components are 6 bits (0-63); anything else is not such a file.
bool MakePalette(const unsigned char* p, QRgb (&palette)[256]) {
  for (int i = 0; i < 256; ++i, p += 3) {
    if (p[0] > 63 || p[1] > 63 || p[2] > 63) return false;
    const auto scale = [](unsigned v) { return static_cast<int>((v * 255 + 31) / 63); };
    palette[i] = qRgb(scale(p[0]), scale(p[1]), scale(p[2]));
  }
  return true;
}

QImage Indexed(const unsigned char* palette, const unsigned char* pixels, int width, int height) {
  QRgb colours[256];
  if (!MakePalette(palette, colours)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const unsigned char* row = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) line[x] = colours[row[x]];
  }
  return image;
}

}  // namespace

QImage DecodeAnimatorCel(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const long long size = bytes.size();
  if (size >= kHeaderBytes && Le16(p) == kMagic) {
    // Magic, width, height, x and y offset (where the cel stood on the
    // screen, nothing to a picture of its own), depth, compression, then
    // the size of the data and reserved bytes.
    const int width = static_cast<int>(Le16(p + 2)), height = static_cast<int>(Le16(p + 4));
    if (p[10] != 8 || p[11] != 0 || !PictureWithinLimit(width, height)) return {};
    if (size - kHeaderBytes - kPaletteBytes < static_cast<long long>(width) * height) return {};
    return Indexed(p + kHeaderBytes, p + kHeaderBytes + kPaletteBytes, width, height);
  }
  if (size == kPaletteBytes + kOldWidth * kOldHeight)
    return Indexed(p, p + kPaletteBytes, kOldWidth, kOldHeight);
  return {};
}

}  // namespace vcl
