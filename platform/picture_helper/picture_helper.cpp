// The decoding helper: one picture a run, read from standard input, its
// pixels written to standard output (picture_protocol_private.h). The loader
// runs it under limits of time, memory and disk, so a file that would take
// too long or too much ends here and not in the program showing it.
#include <unistd.h>

#include <Magick++.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/picture_protocol_private.h"

namespace {

namespace proto = vcl::picture_protocol;

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, data, size);
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int Answer(proto::Outcome outcome, std::uint32_t w = 0, std::uint32_t h = 0) {
  const std::string head = proto::ReplyHead(outcome, w, h, false);
  return WriteAll(head.data(), head.size()) ? 0 : 1;
}

bool WithinLimit(std::uint64_t w, std::uint64_t h, std::uint64_t limit) {
  return w > 0 && h > 0 && w <= 0x7FFFFFFF / 4 && h <= 0x7FFFFFFF && w <= limit && h <= limit / w;
}

// Rows of 32-bit words in the machine's order, the alpha 255 when opaque.
int AnswerPixels(const QImage& image) {
  const std::string head = proto::ReplyHead(proto::Outcome::Done, static_cast<std::uint32_t>(image.width()),
                                            static_cast<std::uint32_t>(image.height()), image.hasAlphaChannel());
  if (!WriteAll(head.data(), head.size())) return 1;
  for (int y = 0; y < image.height(); ++y)
    if (!WriteAll(reinterpret_cast<const char*>(image.constScanLine(y)), static_cast<std::size_t>(image.width()) * 4))
      return 1;
  return 0;
}

// How a header or a whole picture is read: the first frame only, with the
// format named (the library never guesses it from the bytes); metafiles at
// the screen's 96 pixels to the inch, as Windows draws them.
void Prepare(Magick::Image& picture, const std::string& coder) {
  picture.quiet(true);
  picture.subImage(0);
  picture.subRange(1);
  if (coder == "WMF") picture.density(Magick::Geometry(96, 96));
  picture.magick(coder);
}

bool WriteFile(const char* name, std::string_view bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int DecodeWithMagick(const proto::Request& r) {
  static const char* const kCoders[] = {"TGA", "PCX", "PSD", "SGI", "PCD", "CUT", "WMF"};
  bool known = false;
  for (const char* c : kCoders) known = known || r.coder == c;
  if (!known) return Answer(proto::Outcome::Damaged);
  Magick::InitializeMagick(nullptr);
  // Nothing spilled to disk, one thread: the limits of this process are the
  // ones its runner set.
  Magick::ResourceLimits::disk(0);
  Magick::ResourceLimits::listLength(16);
  Magick::ResourceLimits::thread(1);
  if (r.maxPixels > 0) Magick::ResourceLimits::area(static_cast<MagickCore::MagickSizeType>(r.maxPixels));
  try {
    Magick::Blob blob(r.data.data(), r.data.size());
    {
      // The header alone first: a huge picture is refused before decoding.
      Magick::Image header;
      Prepare(header, r.coder);
      header.ping(blob);
      if (!WithinLimit(header.columns(), header.rows(), r.maxPixels))
        return Answer(proto::Outcome::TooLarge, static_cast<std::uint32_t>(std::min<size_t>(header.columns(), 0xFFFFFFFF)),
                      static_cast<std::uint32_t>(std::min<size_t>(header.rows(), 0xFFFFFFFF)));
    }
    Magick::Image picture;
    Prepare(picture, r.coder);
    if (r.coder == "CUT") {
      // The CUT reader opens the palette file named after the picture, and
      // only when it reads from a file: copies of both, under names of our
      // own, in this run's own folder (the working directory).
      if (!WriteFile("picture.cut", r.data)) return Answer(proto::Outcome::Damaged);
      if (!r.palette.empty() && !WriteFile("picture.PAL", r.palette)) return Answer(proto::Outcome::Damaged);
      picture.read("CUT:picture.cut");
    } else {
      picture.read(blob);
    }
    // Some formats (TGA) keep the order their rows were stored in and name
    // the origin beside it; the picture is shown upright.
    picture.autoOrient();
    const size_t w = picture.columns(), h = picture.rows();
    if (!WithinLimit(w, h, r.maxPixels)) return Answer(proto::Outcome::TooLarge, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    const MagickCore::ColorspaceType space = picture.colorSpace();
    if (space != MagickCore::sRGBColorspace && space != MagickCore::RGBColorspace &&
        space != MagickCore::GRAYColorspace && space != MagickCore::TransparentColorspace)
      picture.colorSpace(MagickCore::sRGBColorspace);
    const bool alpha = picture.matte();
    const std::string head =
        proto::ReplyHead(proto::Outcome::Done, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), alpha);
    // Row by row as they are exported: no second copy of the picture.
    std::string row(w * 4, '\0');
    const char* order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";
    if (!WriteAll(head.data(), head.size())) return 1;
    for (size_t y = 0; y < h; ++y) {
      picture.write(0, static_cast<ssize_t>(y), w, 1, order, MagickCore::CharPixel, row.data());
      if (!WriteAll(row.data(), row.size())) return 1;
    }
    return 0;
  } catch (const std::exception&) {
    return Answer(proto::Outcome::Damaged);  // damaged, not of its type, over a limit, out of memory
  }
}

// An SVG drawn at the given size, what nothing paints left clear.
int DrawSvg(int argc, char** argv, const proto::Request& r) {
  if (!WithinLimit(r.width, r.height, r.maxPixels)) return Answer(proto::Outcome::TooLarge, r.width, r.height);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QByteArray(r.data.data(), static_cast<qsizetype>(r.data.size())));
  if (!renderer.isValid()) return Answer(proto::Outcome::Damaged);
  QImage image(static_cast<int>(r.width), static_cast<int>(r.height), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return Answer(proto::Outcome::Damaged);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  image.convertTo(QImage::Format_ARGB32);
  return AnswerPixels(image);
}

}  // namespace

int main(int argc, char** argv) {
  std::string in;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0) return 1;
    if (n == 0) break;
    if (in.size() + static_cast<std::size_t>(n) > proto::kMaxData + 4096) return 1;
    in.append(buffer, static_cast<std::size_t>(n));
  }
  proto::Request request;
  if (!proto::ParseRequest(in, request)) return 1;
  return request.job == proto::Job::Svg ? DrawSvg(argc, argv, request) : DecodeWithMagick(request);
}
