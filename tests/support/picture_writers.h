// Writers of the picture formats that no tool here writes: Autodesk Animator
// cels and Paint Shop Pro images, byte by byte from the formats. The picture
// tests load what they write; the fuzz targets start from it.
#pragma once
#include <zlib.h>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QtEndian>
#include <string>
#include <vector>

namespace picturewriters {

inline QByteArray Le16(int v) {
  QByteArray b(2, 0);
  qToLittleEndian<quint16>(static_cast<quint16>(v), b.data());
  return b;
}
inline QByteArray Le32(qint64 v) {
  QByteArray b(4, 0);
  qToLittleEndian<quint32>(static_cast<quint32>(v), b.data());
  return b;
}

// The colours of a picture as a palette (at most 256 of them) and its
// pixels as indices into it, top row first.
struct Indexed {
  std::vector<QRgb> colours;
  QByteArray pixels;
};
inline Indexed ToIndexed(const QImage& src) {
  Indexed out;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y) | 0xFF000000u;
      size_t i = 0;
      while (i < out.colours.size() && out.colours[i] != c) ++i;
      if (i == out.colours.size()) out.colours.push_back(c);
      out.pixels += static_cast<char>(i);
    }
  return out;
}

// ---------------------------------------------------------------------------
// Autodesk Animator. Palette components are 6 bits; the picture's colours
// must be multiples of 255/63 to come back as they were (0 and 255 are).

inline QByteArray CelPalette(const std::vector<QRgb>& colours) {
  QByteArray b;
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < static_cast<int>(colours.size()) ? colours[i] : qRgb(0, 0, 0);
    for (int v : {qRed(c), qGreen(c), qBlue(c)}) b += static_cast<char>((v * 63 + 127) / 255);
  }
  return b;
}

// The Animator Pro cel: the header (magic, size, place on the screen, 8 bits
// deep, uncompressed, the size of the pixel data), the palette, the pixels.
inline QByteArray Cel(const QImage& src) {
  const Indexed ix = ToIndexed(src);
  QByteArray b = Le16(0x9119) + Le16(src.width()) + Le16(src.height()) + Le16(0) + Le16(0);
  b += '\x08';
  b += '\0';
  b += Le32(ix.pixels.size()) + QByteArray(16, 0);
  return b + CelPalette(ix.colours) + ix.pixels;
}

// The first Animator's cel: no header, the palette and a 320 x 200 screen.
inline QByteArray OldCel(const QImage& src320x200) {
  const Indexed ix = ToIndexed(src320x200);
  return CelPalette(ix.colours) + ix.pixels;
}

// ---------------------------------------------------------------------------
// Paint Shop Pro.

enum PspCompression { kPspNone = 0, kPspRle = 1, kPspLz77 = 2 };

struct PspLayer {
  QImage pixels;        // the saved pixels; alpha as the transparency mask when `mask`
  QRect rect;           // the layer's rectangle in the picture
  QPoint saved;         // where its pixels stand within the layer
  int opacity = 255;
  int blend = 0;        // the normal blend
  int type = -1;        // a raster layer: 1, or 0 in version 3
  bool visible = true;
  bool mask = false;    // write a transparency mask channel
};

struct PspFile {
  int major = 5;
  PspCompression compression = kPspNone;
  int width = 0, height = 0;
  int depth = 24;       // 24, or 1, 4 or 8 through a palette
  bool grey = false;    // with depth 8: the palette is the grey levels
  std::vector<QRgb> palette;  // with depth 8 and not grey
  std::vector<PspLayer> layers;
  QImage composite;     // when not null: a composite image bank with it
  bool compositeMask = false;
  bool thumbnail = false;  // the bank also holds a JPEG thumbnail, before the composite
};

inline QByteArray PspRle(const QByteArray& in) {
  QByteArray out;
  int i = 0;
  while (i < in.size()) {
    int run = 1;
    while (i + run < in.size() && run < 127 && in[i + run] == in[i]) ++run;
    if (run >= 3) {
      out += static_cast<char>(128 + run);
      out += in[i];
      i += run;
      continue;
    }
    int n = 0;
    while (i + n < in.size() && n < 128) {
      if (i + n + 2 < in.size() && in[i + n] == in[i + n + 1] && in[i + n] == in[i + n + 2]) break;
      ++n;
    }
    out += static_cast<char>(n);
    out += in.mid(i, n);
    i += n;
  }
  return out;
}

inline QByteArray Deflated(const QByteArray& in) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  QByteArray out(static_cast<int>(size), 0);
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.constData()),
            static_cast<uLong>(in.size()), 9);
  out.resize(static_cast<int>(size));
  return out;
}

inline QByteArray PspPack(PspCompression c, const QByteArray& raw) {
  return c == kPspRle ? PspRle(raw) : c == kPspLz77 ? Deflated(raw) : raw;
}

// A block: its marker, id and length (version 3 also gives the length of
// its first data chunk, `initial`), then its data.
inline QByteArray PspBlock(int major, int id, const QByteArray& initial, const QByteArray& rest = QByteArray()) {
  QByteArray b = QByteArray("~BK\0", 4) + Le16(id);
  if (major < 4) b += Le32(initial.size());
  return b + Le32(initial.size() + rest.size()) + initial + rest;
}
// A data chunk: from version 4 on it begins with its own length.
inline QByteArray PspChunk(int major, const QByteArray& fields) {
  return major < 4 ? fields : Le32(4 + fields.size()) + fields;
}
inline QByteArray PspRect(const QRect& r) {
  return Le32(r.left()) + Le32(r.top()) + Le32(r.left() + r.width()) + Le32(r.top() + r.height());
}

inline QByteArray PspChannel(const PspFile& f, const QByteArray& raw, int bitmapType, int channelType) {
  const QByteArray packed = PspPack(f.compression, raw);
  return PspBlock(f.major, 5, PspChunk(f.major, Le32(packed.size()) + Le32(raw.size()) + Le16(bitmapType) +
                                                    Le16(channelType)),
                  packed);
}

// The channels of a bitmap: red, green and blue, or palette indices, then
// the transparency mask when asked for.
inline QByteArray PspChannels(const PspFile& f, const QImage& pixels, bool mask, int imageType, int maskType,
                              int& count) {
  QByteArray r, g, b, a, index;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb c = pixels.pixel(x, y);
      r += static_cast<char>(qRed(c));
      g += static_cast<char>(qGreen(c));
      b += static_cast<char>(qBlue(c));
      a += static_cast<char>(qAlpha(c));
      if (f.depth <= 8) {
        int i = 0;
        if (f.grey) {
          i = qRed(c);
        } else {
          while (i < static_cast<int>(f.palette.size()) && f.palette[i] != (c | 0xFF000000u)) ++i;
        }
        if (f.depth == 8) {
          index += static_cast<char>(i);
        } else {
          // Pixels of fewer bits fill each row's bytes highest bit first.
          const int bit = x * f.depth;
          if (bit % 8 == 0) index += '\0';
          index[index.size() - 1] = static_cast<char>(index.back() | (i << (8 - f.depth - bit % 8)));
        }
      }
    }
  QByteArray out;
  if (f.depth <= 8) {
    out += PspChannel(f, index, imageType, 0);
  } else {
    out += PspChannel(f, r, imageType, 1) + PspChannel(f, g, imageType, 2) + PspChannel(f, b, imageType, 3);
  }
  count = f.depth <= 8 ? 1 : 3;
  if (mask) {
    out += PspChannel(f, a, maskType, 0);
    ++count;
  }
  return out;
}

inline QByteArray PspPalette(const PspFile& f) {
  QByteArray entries;
  const int colours = f.depth == 24 ? 256 : 1 << f.depth;
  for (int i = 0; i < colours; ++i) {
    QRgb c = f.grey ? qRgb(i, i, i) : i < static_cast<int>(f.palette.size()) ? f.palette[i] : qRgb(0, 0, 0);
    entries += static_cast<char>(qBlue(c));
    entries += static_cast<char>(qGreen(c));
    entries += static_cast<char>(qRed(c));
    entries += '\0';
  }
  return PspBlock(f.major, 2, PspChunk(f.major, Le32(colours)), entries);
}

inline QByteArray PspLayerBlock(const PspFile& f, const PspLayer& l, int number) {
  const QByteArray name = "Layer " + QByteArray::number(number);
  QByteArray info = f.major < 4 ? name.leftJustified(256, '\0', true) : Le16(name.size()) + name;
  info += static_cast<char>(l.type >= 0 ? l.type : f.major < 4 ? 0 : 1);
  info += PspRect(l.rect) + PspRect(QRect(l.saved, l.pixels.size()));
  info += static_cast<char>(l.opacity);
  info += static_cast<char>(l.blend);
  info += l.visible ? '\1' : '\0';
  info += '\0';  // transparency not protected
  info += '\0';  // no link group
  info += PspRect(l.rect) + PspRect(QRect(QPoint(0, 0), l.rect.size()));  // the mask's, unused
  info += '\0';  // mask not linked
  info += '\1';  // mask disabled
  info += '\0';
  info += Le16(5);
  for (int i = 0; i < 5; ++i) info += Le32(0xFFFF0000) + Le32(0xFFFF0000);
  int count = 0;
  const QByteArray channels = PspChannels(f, l.pixels, l.mask, 0, 1, count);
  const QByteArray bitmaps = Le16(l.mask ? 2 : 1) + Le16(count);
  if (f.major < 4) return PspBlock(f.major, 4, info + bitmaps, channels);
  return PspBlock(f.major, 4, PspChunk(f.major, info), PspChunk(f.major, bitmaps) + channels);
}

inline QByteArray Psp(const PspFile& f) {
  QByteArray b("Paint Shop Pro Image File\n\x1a", 27);
  b += QByteArray(5, 0);
  b += Le16(f.major) + Le16(0);
  // General image attributes: size, 72 dpi, compression, depth, one plane,
  // colours, grey flag, the image's bytes, the active layer, the layers.
  QByteArray attributes = Le32(f.width) + Le32(f.height);
  const double dpi = 72.0;
  attributes += QByteArray(reinterpret_cast<const char*>(&dpi), 8);
  attributes += '\1';
  attributes += Le16(f.compression) + Le16(f.depth) + Le16(1) + Le32(1 << f.depth);
  attributes += f.grey ? '\1' : '\0';
  attributes += Le32(static_cast<qint64>(f.width) * f.height * (f.depth / 8)) + Le32(0) +
                Le16(static_cast<int>(f.layers.size()));
  if (f.major >= 4) attributes += Le32(1);  // raster layers only
  b += PspBlock(f.major, 0, PspChunk(f.major, attributes));
  if (f.depth <= 8) b += PspPalette(f);
  if (!f.composite.isNull()) {
    int count = 0;
    const QByteArray channels = PspChannels(f, f.composite, f.compositeMask, 8, 9, count);
    const QByteArray attrs = Le32(f.composite.width()) + Le32(f.composite.height()) + Le16(f.depth) +
                             Le16(f.compression) + Le16(1) + Le32(1 << f.depth) + Le16(0);
    QByteArray image = PspChunk(f.major, Le16(f.compositeMask ? 2 : 1) + Le16(count));
    if (f.depth <= 8) image += PspPalette(f);
    image += channels;
    QByteArray bank;
    if (f.thumbnail) {
      // Its attributes (a quarter of the size, JPEG coded, a thumbnail),
      // then the JPEG block: sizes, a JPEG image's type and the data, here
      // only the start of a JPEG stream, since no reader should look at it.
      const QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
      bank += PspBlock(f.major, 17, PspChunk(f.major, Le32(f.composite.width() / 2) +
                                                         Le32(f.composite.height() / 2) + Le16(24) + Le16(3) +
                                                         Le16(1) + Le32(1 << 24) + Le16(1)));
      bank += PspBlock(f.major, 18, PspChunk(f.major, Le32(jpeg.size()) + Le32(0) + Le16(0)), jpeg);
    }
    bank += PspBlock(f.major, 17, PspChunk(f.major, attrs)) + PspBlock(f.major, 9, image);
    b += PspBlock(f.major, 16, PspChunk(f.major, Le32(f.thumbnail ? 2 : 1)), bank);
  }
  QByteArray layers;
  for (size_t i = 0; i < f.layers.size(); ++i) layers += PspLayerBlock(f, f.layers[i], static_cast<int>(i) + 1);
  b += PspBlock(f.major, 3, QByteArray(), layers);
  return b;
}

// One layer of the whole picture.
inline PspFile PspOf(const QImage& src, int major, PspCompression compression) {
  PspFile f;
  f.major = major;
  f.compression = compression;
  f.width = src.width();
  f.height = src.height();
  PspLayer l;
  l.pixels = src;
  l.rect = src.rect();
  l.mask = src.hasAlphaChannel();
  f.layers.push_back(l);
  return f;
}

// Every kind of Paint Shop Pro file the writer makes, of three pictures of
// one size: a colour one, a grey one, and one with clear parts. `kind`
// names the picture each shows: 0 colour, 1 grey, 2 the one with clear
// parts, 3 the colour one in two colours and twice as wide (below).
struct Sample {
  std::string name;
  int kind;
  QByteArray bytes;
};
inline std::vector<Sample> PspSamples(const QImage& colour, const QImage& grey, const QImage& clear) {
  std::vector<Sample> out;
  for (int major : {5, 7})
    for (PspCompression c : {kPspNone, kPspRle, kPspLz77}) {
      const char* suffix = c == kPspNone ? "" : c == kPspRle ? "rle" : "lz77";
      out.push_back({"v" + std::to_string(major) + suffix + ".psp", 0, Psp(PspOf(colour, major, c))});
    }
  out.push_back({"v3rle.psp", 0, Psp(PspOf(colour, 3, kPspRle))});
  out.push_back({"v5alpha.psp", 2, Psp(PspOf(clear, 5, kPspLz77))});
  {
    // The full picture with its top-right quarter black; over it a layer
    // whose pixels fill that quarter, saved inside a wider layer
    // rectangle; over both a white layer, hidden.
    const int w = colour.width(), h = colour.height();
    PspFile f = PspOf(colour, 7, kPspRle);
    QImage bottom = colour.convertToFormat(QImage::Format_RGB32);
    QImage quarter(w / 2, h / 2, QImage::Format_ARGB32);
    quarter.fill(colour.pixel(3 * w / 4, h / 4));
    for (int y = 0; y < h / 2; ++y)
      for (int x = w / 2; x < w; ++x) bottom.setPixel(x, y, qRgb(0, 0, 0));
    f.layers[0].pixels = bottom;
    PspLayer top;
    top.pixels = quarter;
    top.rect = QRect(w / 4, 0, w - w / 4, h / 2);
    top.saved = QPoint(w / 2 - w / 4, 0);
    top.mask = true;
    PspLayer hidden;
    hidden.pixels = QImage(w, h, QImage::Format_RGB32);
    hidden.pixels.fill(Qt::white);
    hidden.rect = colour.rect();
    hidden.visible = false;
    f.layers.push_back(top);
    f.layers.push_back(hidden);
    out.push_back({"v7layers.psp", 0, Psp(f)});
  }
  {
    PspFile f = PspOf(colour, 5, kPspLz77);
    f.composite = colour;
    out.push_back({"v5composite.psp", 0, Psp(f)});
    PspFile g = PspOf(clear, 7, kPspRle);
    g.composite = clear;
    g.compositeMask = true;
    g.thumbnail = true;
    out.push_back({"v7composite.psp", 2, Psp(g)});
  }
  {
    PspFile f = PspOf(grey, 5, kPspRle);
    f.depth = 8;
    f.grey = true;
    out.push_back({"v5grey.psp", 1, Psp(f)});
    PspFile g = PspOf(colour, 7, kPspLz77);
    g.depth = 8;
    g.palette = ToIndexed(colour).colours;
    out.push_back({"v7palette.psp", 0, Psp(g)});
    // Four colours in 4 bits a pixel; two in 1 bit: the colour picture
    // twice as wide, blue where it is not green.
    g.depth = 4;
    g.compression = kPspRle;
    out.push_back({"v5palette4.psp", 0, Psp(g)});
    const QRgb green = colour.pixel(0, colour.height() - 1), blue = colour.pixel(colour.width() - 1, 0);
    QImage two(2 * colour.width(), colour.height(), QImage::Format_RGB32);
    for (int y = 0; y < two.height(); ++y)
      for (int x = 0; x < two.width(); ++x) two.setPixel(x, y, colour.pixel(x / 2, y) == green ? green : blue);
    two.setPixel(1, 1, green);
    PspFile one = PspOf(two, 7, kPspNone);
    one.depth = 1;
    one.palette = ToIndexed(two).colours;
    out.push_back({"v7palette1.psp", 3, Psp(one)});
  }
  return out;
}

}  // namespace picturewriters
