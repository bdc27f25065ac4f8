// Paint Shop Pro images. After the 32-byte signature and the file version
// the file is a chain of blocks: "~BK\0", a 16-bit block id and the block's
// length (file version 3 also gives the length of the block's first data
// chunk). Blocks nest; a block of an unknown id is skipped by its length.
// From file version 4 on, every data chunk begins with its own length, so
// fields added by later versions are skipped too.
//
// The picture is the full-size composite image of the composite image bank
// when the file has one, else its visible raster layers drawn bottom first
// over a clear canvas with the normal blend and their opacity. Each channel
// (red, green, blue, a palette index, a transparency mask) is stored on its
// own, uncompressed, run-length coded or deflated. What would need more than
// that to be drawn right (other blend modes, masks, vector and adjustment
// layers, 16-bit channels, JPEG data) is refused. Paletted and grey images
// of 1, 4 or 8 bits a pixel go through their palette.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/picture_decoders_private.h"
#include "platform/picture_own_decoders_private.h"

namespace vcl {

namespace {

// Block ids of the format.
enum : unsigned {
  kImageBlock = 0,
  kColourBlock = 2,
  kLayerBankBlock = 3,
  kLayerBlock = 4,
  kChannelBlock = 5,
  kCompositeImageBlock = 9,
  kCompositeBankBlock = 16,
  kCompositeAttributesBlock = 17,
  kJpegBlock = 18,
};

// Kinds of bitmap a channel belongs to, and of channel.
enum : unsigned {
  kImageBitmap = 0,
  kTransparencyMask = 1,
  kUserMask = 2,
  kCompositeBitmap = 8,
  kCompositeTransparencyMask = 9,
};
enum : unsigned { kCompositeChannel = 0, kRed = 1, kGreen = 2, kBlue = 3 };
enum : unsigned { kUncompressed = 0, kRunLength = 1, kDeflated = 2 };

// Layer types; version 3 knew raster layers and floating selections only,
// and may have called a raster layer 0.
enum : unsigned { kRasterLayer = 1, kFloatingSelection = 2 };

constexpr char kSignature[32] = "Paint Shop Pro Image File\n\x1a";

// A range of the file's bytes; every read is checked against its end.
struct Span {
  const unsigned char* p = nullptr;
  size_t n = 0;

  bool Has(size_t at, size_t count) const { return at <= n && count <= n - at; }
  unsigned U8(size_t at) const { return p[at]; }
  unsigned U16(size_t at) const { return p[at] | (p[at + 1] << 8); }
  uint32_t U32(size_t at) const {
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  Span Sub(size_t at, size_t count) const { return {p + at, count}; }
  Span From(size_t at) const { return {p + at, n - at}; }
};

struct Block {
  unsigned id = 0;
  Span data;     // everything after the header
  Span initial;  // version 3: the block's first data chunk; later: its own length says
};

// Walks the blocks that fill a span, one after the other.
class Blocks {
 public:
  Blocks(Span span, int major) : span_(span), header_(major >= 4 ? 10 : 14), old_(major < 4) {}

  // The next block; false at the end of the span, or with `damaged` set
  // when what follows is not a whole block.
  bool Next(Block& block) {
    if (at_ == span_.n) return false;
    if (!span_.Has(at_, header_) || std::memcmp(span_.p + at_, "~BK\0", 4) != 0) return Fail();
    block.id = span_.U16(at_ + 4);
    const uint32_t length = span_.U32(at_ + header_ - 4);
    if (!span_.Has(at_ + header_, length)) return Fail();
    block.data = span_.Sub(at_ + header_, length);
    if (old_) {
      const uint32_t initial = span_.U32(at_ + 6);
      if (initial > length) return Fail();
      block.initial = block.data.Sub(0, initial);
    } else {
      block.initial = {};
    }
    at_ += header_ + length;
    return true;
  }
  bool damaged = false;

 private:
  bool Fail() {
    damaged = true;
    return false;
  }
  Span span_;
  size_t at_ = 0;
  size_t header_;
  bool old_;
};

// A data chunk that begins with its own length (version 4 on): the chunk's
// bytes, and where what follows it begins; nothing when it does not fit.
std::optional<Span> Chunk(Span data, size_t minimum) {
  if (!data.Has(0, 4)) return std::nullopt;
  const uint32_t length = data.U32(0);
  if (length < minimum || length > data.n) return std::nullopt;
  return data.Sub(0, length);
}

struct Attributes {
  long long width = 0, height = 0;
  unsigned compression = 0, depth = 0;
  bool grey = false;
};

struct Channel {
  unsigned bitmap = 0, kind = 0;
  uint32_t unpacked = 0;
  Span packed;
};

// A channel's data unpacked into exactly `out.size()` bytes. The packed
// bytes are read no further than the channel's own, and unpacking stops at
// the expected size.
bool Unpack(unsigned compression, Span packed, std::vector<unsigned char>& out) {
  const size_t want = out.size();
  switch (compression) {
    case kUncompressed:
      if (packed.n < want) return false;
      std::memcpy(out.data(), packed.p, want);
      return true;
    case kRunLength: {
      // A count over 128 repeats the next byte (count - 128) times; any
      // other count copies that many bytes as they stand.
      size_t in = 0, got = 0;
      while (got < want) {
        if (in >= packed.n) return false;
        const unsigned count = packed.p[in++];
        if (count > 128) {
          const size_t n = count - 128;
          if (in >= packed.n || n > want - got) return false;
          std::memset(out.data() + got, packed.p[in++], n);
          got += n;
        } else {
          if (count > want - got || !packed.Has(in, count)) return false;
          std::memcpy(out.data() + got, packed.p + in, count);
          in += count;
          got += count;
        }
      }
      return true;
    }
    case kDeflated: {
      z_stream z{};
      if (inflateInit(&z) != Z_OK) return false;
      z.next_in = const_cast<unsigned char*>(packed.p);
      z.avail_in = static_cast<uInt>(std::min<size_t>(packed.n, UINT32_MAX));
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(want);
      int result = Z_OK;
      while (z.avail_out > 0 && result == Z_OK) result = inflate(&z, Z_NO_FLUSH);
      const bool whole = z.avail_out == 0 && (result == Z_OK || result == Z_STREAM_END);
      inflateEnd(&z);
      return whole;
    }
  }
  return false;
}

// The channels of one bitmap (a layer's or the composite image's), read
// from the blocks that follow its information chunk.
bool ReadChannels(Span span, int major, std::vector<Channel>& channels, std::optional<Span>* palette) {
  Blocks blocks(span, major);
  Block block;
  while (blocks.Next(block)) {
    if (block.id == kColourBlock && palette) {
      *palette = block.data;
      continue;
    }
    if (block.id != kChannelBlock) continue;
    Channel c;
    size_t start;
    if (major >= 4) {
      const auto info = Chunk(block.data, 16);
      if (!info) return false;
      c.unpacked = info->U32(8);
      c.bitmap = info->U16(12);
      c.kind = info->U16(14);
      start = info->n;
      const uint32_t packed = info->U32(4);
      if (!block.data.Has(start, packed)) return false;
      c.packed = block.data.Sub(start, packed);
    } else {
      if (block.initial.n < 12) return false;
      c.unpacked = block.initial.U32(4);
      c.bitmap = block.initial.U16(8);
      c.kind = block.initial.U16(10);
      start = block.initial.n;
      const uint32_t packed = block.initial.U32(0);
      if (!block.data.Has(start, packed)) return false;
      c.packed = block.data.Sub(start, packed);
    }
    channels.push_back(c);
  }
  return !blocks.damaged;
}

// The colours of a palette block: blue, green, red and a spare byte each.
bool ReadPalette(Span data, int major, std::vector<QRgb>& colours) {
  Span entries;
  uint32_t count;
  if (major >= 4) {
    const auto info = Chunk(data, 8);
    if (!info) return false;
    count = info->U32(4);
    entries = data.From(info->n);
  } else {
    if (!data.Has(0, 4)) return false;
    count = data.U32(0);
    entries = data.From(4);
  }
  if (count == 0 || count > 256 || !entries.Has(0, 4 * count)) return false;
  colours.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    colours[i] = qRgb(entries.U8(4 * i + 2), entries.U8(4 * i + 1), entries.U8(4 * i));
  return true;
}

// A bitmap's pixels, unpacked: straight (not premultiplied) ARGB planes of
// `width` x `height`, the colours through the palette for paletted images.
struct Planes {
  long long width = 0, height = 0;
  std::vector<unsigned char> red, green, blue, index, alpha;

  QRgb At(long long i, const std::vector<QRgb>& palette) const {
    const int a = alpha.empty() ? 255 : alpha[i];
    if (!index.empty()) {
      const QRgb c = palette[index[i]];
      return qRgba(qRed(c), qGreen(c), qBlue(c), a);
    }
    return qRgba(red[i], green[i], blue[i], a);
  }
};

bool Indexed(unsigned depth) { return depth == 1 || depth == 4 || depth == 8; }

// The bits of one pixel in a channel of a bitmap of that depth.
unsigned ChannelBits(const Channel& c, unsigned depth) {
  return c.kind == kCompositeChannel && (c.bitmap == kImageBitmap || c.bitmap == kCompositeBitmap) ? depth : 8;
}

// The length in bytes of a channel's rows, which are not padded; 0 when
// the channel's unpacked length is not that of its rows.
long long Stride(const Channel& c, long long width, long long height, unsigned bits) {
  const long long stride = (width * bits + 7) / 8;
  return c.unpacked == stride * height ? stride : 0;
}

// Unpacks one channel into a plane of `width` x `height` bytes, one a
// pixel; pixels of fewer bits stand highest bit first.
bool UnpackPlane(const Channel& c, unsigned compression, long long width, long long height, unsigned bits,
                 std::vector<unsigned char>& plane) {
  const long long stride = Stride(c, width, height, bits);
  if (stride == 0) return false;
  if (bits == 8) {
    plane.resize(static_cast<size_t>(stride * height));
    return Unpack(compression, c.packed, plane);
  }
  std::vector<unsigned char> rows(static_cast<size_t>(stride * height));
  if (!Unpack(compression, c.packed, rows)) return false;
  plane.resize(static_cast<size_t>(width * height));
  const unsigned mask = (1u << bits) - 1;
  for (long long y = 0; y < height; ++y) {
    const unsigned char* row = rows.data() + y * stride;
    unsigned char* out = plane.data() + y * width;
    for (long long x = 0; x < width; ++x) {
      const long long bit = x * bits;
      out[x] = static_cast<unsigned char>((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
    }
  }
  return true;
}

// The planes of a bitmap from its channels: `image` and `mask` name the
// bitmap kinds of its colour channels and of its transparency; `userMask`
// whether a layer mask would apply. Every index must name a colour of the
// palette.
bool MakePlanes(const std::vector<Channel>& channels, unsigned image, unsigned mask, bool userMask,
                const Attributes& a, const std::vector<QRgb>& palette, long long width, long long height,
                Planes& planes) {
  planes.width = width;
  planes.height = height;
  for (const Channel& c : channels) {
    std::vector<unsigned char>* plane = nullptr;
    if (c.bitmap == image) {
      if (Indexed(a.depth) && c.kind == kCompositeChannel) plane = &planes.index;
      if (a.depth == 24 && c.kind == kRed) plane = &planes.red;
      if (a.depth == 24 && c.kind == kGreen) plane = &planes.green;
      if (a.depth == 24 && c.kind == kBlue) plane = &planes.blue;
    } else if (c.bitmap == mask && c.kind == kCompositeChannel) {
      plane = &planes.alpha;
    } else if (c.bitmap == kUserMask && userMask) {
      return false;  // a layer mask in use: not drawn here
    }
    if (!plane) continue;
    if (!plane->empty() || !UnpackPlane(c, a.compression, width, height, ChannelBits(c, a.depth), *plane))
      return false;
  }
  if (!Indexed(a.depth)) return !planes.red.empty() && !planes.green.empty() && !planes.blue.empty();
  return !planes.index.empty() && *std::max_element(planes.index.begin(), planes.index.end()) < palette.size();
}

// Whether the canvas and one bitmap's planes together stay within twice
// the one picture's limit in bytes, as ImageMagick is held to.
bool PlanesFit(long long canvasPixels, long long width, long long height, unsigned depth) {
  if (!PictureWithinLimit(width, height)) return false;
  // Indices and transparency, with the packed rows of pixels under 8 bits
  // beside them while they are spread; or red, green, blue, transparency.
  const long long planeBytes = width * height * (Indexed(depth) ? 3 : 4);
  return canvasPixels * 4 + planeBytes <= 8 * PictureLimitPixels() || PictureLimitPixels() <= 0;
}

struct Layer {
  int32_t left = 0, top = 0;  // where its rectangle begins in the picture
  int32_t savedLeft = 0, savedTop = 0, savedRight = 0, savedBottom = 0;  // its data's, within the layer
  unsigned type = 0, opacity = 255, blend = 0;
  bool visible = true, maskEnabled = false;
  Span rest;  // the layer's sub-blocks
};

// The layer information of a layer block.
bool ReadLayer(const Block& block, int major, Layer& layer) {
  Span info;
  size_t at;
  if (major >= 4) {
    const auto chunk = Chunk(block.data, 6);
    if (!chunk) return false;
    info = *chunk;
    at = 6 + info.U16(4);  // after the name
  } else {
    info = block.initial;
    at = 256;  // a fixed-size name
  }
  // Type, two rectangles, opacity, blend mode, visibility, transparency
  // protection, link group, two mask rectangles, mask flags.
  if (!info.Has(at, 1 + 16 + 16 + 5 + 32 + 3)) return false;
  layer.type = info.U8(at);
  layer.left = info.I32(at + 1);
  layer.top = info.I32(at + 5);
  layer.savedLeft = info.I32(at + 17);
  layer.savedTop = info.I32(at + 21);
  layer.savedRight = info.I32(at + 25);
  layer.savedBottom = info.I32(at + 29);
  layer.opacity = info.U8(at + 33);
  layer.blend = info.U8(at + 34);
  layer.visible = (info.U8(at + 35) & 1) != 0;
  layer.maskEnabled = info.U8(at + 71) == 0;  // "mask disabled" not set
  if (major >= 4) {
    // The bitmap information chunk follows: bitmap and channel counts.
    const Span after = block.data.From(info.n);
    const auto bitmaps = Chunk(after, 8);
    if (!bitmaps) return false;
    layer.rest = after.From(bitmaps->n);
  } else {
    layer.rest = block.data.From(block.initial.n);
  }
  return true;
}

// Draws planes over the canvas at (x, y) with the normal blend, the source
// alpha scaled by `opacity`; what falls outside the canvas is dropped.
void Blend(const Planes& planes, const std::vector<QRgb>& palette, long long x0, long long y0, unsigned opacity,
           QImage& canvas) {
  for (long long y = 0; y < planes.height; ++y) {
    const long long cy = y0 + y;
    if (cy < 0 || cy >= canvas.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(static_cast<int>(cy)));
    for (long long x = 0; x < planes.width; ++x) {
      const long long cx = x0 + x;
      if (cx < 0 || cx >= canvas.width()) continue;
      const QRgb s = planes.At(y * planes.width + x, palette);
      const unsigned sa = (qAlpha(s) * opacity + 127) / 255;
      if (sa == 0) continue;
      const QRgb d = line[cx];
      const unsigned da = qAlpha(d);
      // In 255ths of 255ths: the source's share, and the destination's
      // under what the source leaves.
      const unsigned ws = sa * 255, wd = da * (255 - sa), out = ws + wd;
      const auto mix = [&](unsigned cs, unsigned cd) { return (cs * ws + cd * wd + out / 2) / out; };
      line[cx] = qRgba(static_cast<int>(mix(qRed(s), qRed(d))), static_cast<int>(mix(qGreen(s), qGreen(d))),
                       static_cast<int>(mix(qBlue(s), qBlue(d))), static_cast<int>((out + 127) / 255));
    }
  }
}

QImage Finished(QImage canvas) {
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(line[x]) != 255) return canvas;
  }
  return canvas.convertToFormat(QImage::Format_RGB32);
}

QImage NewCanvas(const Attributes& a) {
  QImage canvas(static_cast<int>(a.width), static_cast<int>(a.height), QImage::Format_ARGB32);
  if (!canvas.isNull()) canvas.fill(0);
  return canvas;
}

class Decoder {
 public:
  explicit Decoder(Span file) : file_(file) {}

  QImage Decode() {
    if (!file_.Has(0, 36) || std::memcmp(file_.p, kSignature, sizeof kSignature) != 0) return {};
    major_ = static_cast<int>(file_.U16(32));
    if (major_ < 3) return {};
    Blocks blocks(file_.From(36), major_);
    Block block;
    // The general image attributes come first.
    if (!blocks.Next(block) || block.id != kImageBlock || !ReadAttributes(block)) return {};
    std::optional<Span> bank, layers, palette;
    while (blocks.Next(block)) {
      if (block.id == kCompositeBankBlock) bank = block.data;
      if (block.id == kLayerBankBlock) layers = block.data;
      if (block.id == kColourBlock) palette = block.data;
    }
    if (blocks.damaged) return {};
    if (palette && !ReadPalette(*palette, major_, palette_)) return {};
    if (Indexed(attributes_.depth) && palette_.empty()) {
      if (!attributes_.grey || attributes_.depth != 8) return {};
      for (int i = 0; i < 256; ++i) palette_.push_back(qRgb(i, i, i));
    }
    if (bank) {
      QImage composite;
      if (!FromCompositeBank(*bank, composite)) return {};
      if (!composite.isNull()) return composite;
    }
    return layers ? FromLayers(*layers) : QImage();
  }

 private:
  bool ReadAttributes(const Block& block) {
    Span info = block.initial;
    size_t at = 0;
    if (major_ >= 4) {
      const auto chunk = Chunk(block.data, 42);
      if (!chunk) return false;
      info = *chunk;
      at = 4;
    }
    // Width, height, resolution and its unit, compression, bit depth,
    // planes, colours, the greyscale flag, sizes and layer counts.
    if (!info.Has(at, 38)) return false;
    attributes_.width = info.I32(at);
    attributes_.height = info.I32(at + 4);
    attributes_.compression = info.U16(at + 17);
    attributes_.depth = info.U16(at + 19);
    attributes_.grey = info.U8(at + 27) != 0;
    // A picture over the limit is refused here, before anything is made.
    return PictureWithinLimit(attributes_.width, attributes_.height) && attributes_.compression <= kDeflated &&
           (Indexed(attributes_.depth) || attributes_.depth == 24);
  }

  // The bank's full-size composite image; a null image and true when it
  // holds none (only a thumbnail, say), false when it is damaged.
  bool FromCompositeBank(Span bank, QImage& out) {
    const auto info = Chunk(bank, 8);
    if (!info) return false;
    // Attribute blocks and image blocks, the n-th image after the n-th
    // attributes, whether they alternate or come in two runs.
    std::vector<Span> attributes, images;
    std::vector<bool> jpeg;
    Blocks blocks(bank.From(info->n), major_);
    Block block;
    while (blocks.Next(block)) {
      if (block.id == kCompositeAttributesBlock) attributes.push_back(block.data);
      if (block.id == kCompositeImageBlock || block.id == kJpegBlock) {
        images.push_back(block.data);
        jpeg.push_back(block.id == kJpegBlock);
      }
    }
    if (blocks.damaged) return false;
    for (size_t i = 0; i < attributes.size() && i < images.size(); ++i) {
      const auto a = Chunk(attributes[i], 24);
      if (!a) return false;
      // Width, height, bit depth, compression, planes, colours, then the
      // image's kind: 0 the composite, 1 a thumbnail.
      Attributes c;
      c.width = a->I32(4);
      c.height = a->I32(8);
      c.depth = a->U16(12);
      c.compression = a->U16(14);
      const unsigned kind = a->U16(22);
      if (kind != 0 || c.width != attributes_.width || c.height != attributes_.height) continue;
      if (jpeg[i] || (!Indexed(c.depth) && c.depth != 24) || c.compression > kDeflated) return false;
      const auto imageInfo = Chunk(images[i], 8);
      if (!imageInfo || !PlanesFit(c.width * c.height, c.width, c.height, c.depth)) return false;
      std::vector<Channel> channels;
      std::optional<Span> palette;
      if (!ReadChannels(images[i].From(imageInfo->n), major_, channels, &palette)) return false;
      std::vector<QRgb> colours = palette_;
      if (palette && !ReadPalette(*palette, major_, colours)) return false;
      if (Indexed(c.depth) && colours.empty()) return false;
      Planes planes;
      if (!MakePlanes(channels, kCompositeBitmap, kCompositeTransparencyMask, false, c, colours, c.width, c.height,
                      planes))
        return false;
      QImage canvas = NewCanvas(c);
      if (canvas.isNull()) return false;
      for (long long y = 0; y < c.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < c.width; ++x) line[x] = planes.At(y * c.width + x, colours);
      }
      out = Finished(std::move(canvas));
      return true;
    }
    return true;
  }

  QImage FromLayers(Span bank) {
    // Every layer is read and checked before any pixel is made.
    struct Drawn {
      Layer layer;
      long long width, height;
      std::vector<Channel> channels;
    };
    std::vector<Drawn> drawn;
    const long long canvasPixels = attributes_.width * attributes_.height;
    // Deflated layers cost little room in the file: the pixels of all the
    // layers drawn are held to four pictures within the limit, so that the
    // time a file can take stays that of a few pictures.
    long long layerPixels = 0;
    Blocks blocks(bank, major_);
    Block block;
    while (blocks.Next(block)) {
      if (block.id != kLayerBlock) continue;
      Drawn d;
      if (!ReadLayer(block, major_, d.layer)) return {};
      const Layer& layer = d.layer;
      if (!layer.visible) continue;
      // Version 3 numbered its layer types from 0.
      const bool raster = (major_ < 4 && layer.type == 0) || layer.type == kRasterLayer ||
                          layer.type == kFloatingSelection;
      if (!raster || layer.blend != 0) return {};
      d.width = static_cast<long long>(layer.savedRight) - layer.savedLeft;
      d.height = static_cast<long long>(layer.savedBottom) - layer.savedTop;
      if (d.width == 0 || d.height == 0) continue;  // nothing saved: an empty layer
      if (!PlanesFit(canvasPixels, d.width, d.height, attributes_.depth)) return {};
      layerPixels += d.width * d.height;
      if (PictureLimitPixels() > 0 && layerPixels > 4 * PictureLimitPixels()) return {};
      if (!ReadChannels(layer.rest, major_, d.channels, nullptr)) return {};
      for (const Channel& c : d.channels)
        if ((c.bitmap == kImageBitmap || c.bitmap == kTransparencyMask) &&
            Stride(c, d.width, d.height, ChannelBits(c, attributes_.depth)) == 0)
          return {};
      drawn.push_back(std::move(d));
    }
    if (blocks.damaged) return {};
    QImage canvas = NewCanvas(attributes_);
    if (canvas.isNull()) return {};
    for (const Drawn& d : drawn) {
      Planes planes;
      if (!MakePlanes(d.channels, kImageBitmap, kTransparencyMask, d.layer.maskEnabled, attributes_, palette_,
                      d.width, d.height, planes))
        return {};
      Blend(planes, palette_, static_cast<long long>(d.layer.left) + d.layer.savedLeft,
            static_cast<long long>(d.layer.top) + d.layer.savedTop, d.layer.opacity, canvas);
    }
    return Finished(std::move(canvas));
  }

  Span file_;
  int major_ = 0;
  Attributes attributes_;
  std::vector<QRgb> palette_;
};

}  // namespace

QImage DecodePaintShopPro(const QByteArray& bytes) {
  return Decoder({reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size())})
      .Decode();
}

}  // namespace vcl
