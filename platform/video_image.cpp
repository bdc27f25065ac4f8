#include "platform/video_image.h"

#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace {

using Format = QVideoFrameFormat;

// The YCbCr to RGB matrix of the frame's colour space and range, in 16.16
// fixed point: R = y*(Y-yOff) + rv*V, G = y*(Y-yOff) - gu*U - gv*V,
// B = y*(Y-yOff) + bu*U, with U and V centred on 0. A frame that does not say
// is taken as BT.709 above 576 lines and BT.601 up to it, as Qt does.
struct Matrix {
  int yOff = 16;
  std::int32_t y = 0, rv = 0, gu = 0, gv = 0, bu = 0;
};

Matrix MatrixFor(const Format& format) {
  double kr = 0.299, kb = 0.114;
  bool full = format.colorRange() == Format::ColorRange_Full;
  switch (format.colorSpace()) {
    case Format::ColorSpace_BT709:
      kr = 0.2126, kb = 0.0722;
      break;
    case Format::ColorSpace_BT2020:
      kr = 0.2627, kb = 0.0593;
      break;
    case Format::ColorSpace_AdobeRgb:
      full = true;
      break;
    case Format::ColorSpace_BT601:
      break;
    default:
      if (format.frameHeight() > 576) kr = 0.2126, kb = 0.0722;
      break;
  }
  const double kg = 1 - kr - kb;
  const double ys = full ? 1.0 : 255.0 / 219.0, cs = full ? 1.0 : 255.0 / 224.0;
  auto fixed = [](double v) { return static_cast<std::int32_t>(v * 65536 + 0.5); };
  Matrix m;
  m.yOff = full ? 0 : 16;
  m.y = fixed(ys);
  m.rv = fixed(cs * 2 * (1 - kr));
  m.bu = fixed(cs * 2 * (1 - kb));
  m.gu = fixed(cs * 2 * (1 - kb) * kb / kg);
  m.gv = fixed(cs * 2 * (1 - kr) * kr / kg);
  return m;
}

inline std::uint8_t Clamp(std::int32_t v) {
  v = (v + 32768) >> 16;
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

inline QRgb Pixel(const Matrix& m, int y, int u, int v) {
  const std::int32_t l = m.y * (y - m.yOff);
  u -= 128;
  v -= 128;
  return qRgb(Clamp(l + m.rv * v), Clamp(l - m.gu * u - m.gv * v), Clamp(l + m.bu * u));
}

// Where the luma and chroma samples of a row stand. Chroma is shared by
// `xShift`/`yShift` powers of two of luma samples; `step` is the distance
// between two samples of one plane in bytes.
struct Planes {
  const uchar* y = nullptr;
  const uchar* u = nullptr;
  const uchar* v = nullptr;
  int yStride = 0, uStride = 0, vStride = 0;
  int yStep = 1, cStep = 1;  // bytes between neighbouring samples
  int xShift = 1, yShift = 1;
};

QImage Convert(const Planes& p, int w, int h, const Matrix& m) {
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int row = 0; row < h; ++row) {
    const uchar* ys = p.y + row * p.yStride;
    const uchar* us = p.u + (row >> p.yShift) * p.uStride;
    const uchar* vs = p.v + (row >> p.yShift) * p.vStride;
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int x = 0; x < w; ++x) {
      const int c = (x >> p.xShift) * p.cStep;
      out[x] = Pixel(m, ys[x * p.yStep], us[c], vs[c]);
    }
  }
  return image;
}

QImage FromMapped(const QVideoFrame& f) {
  const int w = f.width(), h = f.height();
  const Format::PixelFormat pf = f.pixelFormat();
  // Frames whose bytes are already a picture's.
  const QImage::Format direct = Format::imageFormatFromPixelFormat(pf);
  if (direct != QImage::Format_Invalid && pf != Format::Format_Jpeg) {
    const QImage wrapped(f.bits(0), w, h, f.bytesPerLine(0), direct);
    return wrapped.convertToFormat(QImage::Format_RGB32);
  }
  const Matrix m = MatrixFor(f.surfaceFormat());
  Planes p;
  p.y = f.bits(0);
  p.yStride = f.bytesPerLine(0);
  switch (pf) {
    case Format::Format_YUV420P:
    case Format::Format_YV12:
    case Format::Format_YUV422P: {
      if (f.planeCount() < 3) return {};
      const bool swapped = pf == Format::Format_YV12;
      p.u = f.bits(swapped ? 2 : 1);
      p.v = f.bits(swapped ? 1 : 2);
      p.uStride = f.bytesPerLine(swapped ? 2 : 1);
      p.vStride = f.bytesPerLine(swapped ? 1 : 2);
      p.yShift = pf == Format::Format_YUV422P ? 0 : 1;
      return Convert(p, w, h, m);
    }
    case Format::Format_NV12:
    case Format::Format_NV21: {
      if (f.planeCount() < 2) return {};
      const uchar* uv = f.bits(1);
      p.u = pf == Format::Format_NV12 ? uv : uv + 1;
      p.v = pf == Format::Format_NV12 ? uv + 1 : uv;
      p.uStride = p.vStride = f.bytesPerLine(1);
      p.cStep = 2;
      return Convert(p, w, h, m);
    }
    case Format::Format_YUYV:
    case Format::Format_UYVY: {
      const bool yFirst = pf == Format::Format_YUYV;
      p.y = f.bits(0) + (yFirst ? 0 : 1);
      p.u = f.bits(0) + (yFirst ? 1 : 0);
      p.v = f.bits(0) + (yFirst ? 3 : 2);
      p.uStride = p.vStride = p.yStride;
      p.yStep = 2;
      p.cStep = 4;
      p.yShift = 0;
      return Convert(p, w, h, m);
    }
    case Format::Format_Y8: {
      // Grey: no chroma, read as centred.
      static const uchar kCentre = 128;
      p.u = p.v = &kCentre;
      p.uStride = p.vStride = 0;
      p.cStep = 0;
      return Convert(p, w, h, m);
    }
    default:
      return {};
  }
}

bool Known(Format::PixelFormat pf) {
  switch (pf) {
    case Format::Format_YUV420P:
    case Format::Format_YV12:
    case Format::Format_YUV422P:
    case Format::Format_NV12:
    case Format::Format_NV21:
    case Format::Format_YUYV:
    case Format::Format_UYVY:
    case Format::Format_Y8:
      return true;
    case Format::Format_Jpeg:
      return false;
    default:
      return Format::imageFormatFromPixelFormat(pf) != QImage::Format_Invalid;
  }
}

}  // namespace

QImage VideoFrameImage(const QVideoFrame& frame) {
  if (!frame.isValid()) return {};
  if (frame.handleType() != QVideoFrame::NoHandle || !Known(frame.pixelFormat())) return frame.toImage();
  QVideoFrame mapped(frame);  // shares the buffer; mapping does not change the caller's frame
  if (!mapped.map(QVideoFrame::ReadOnly)) return frame.toImage();
  QImage image = FromMapped(mapped);
  mapped.unmap();
  if (image.isNull()) return frame.toImage();
  return image;
}

}  // namespace vcl
