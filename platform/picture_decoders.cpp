#include "platform/picture_decoders_private.h"
#include "platform/picture_own_decoders_private.h"

#include <sys/resource.h>

#include <Magick++.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace vcl {

namespace {

// ImageMagick's coder for each extension it takes here. The format is always
// named: the library never guesses it from the bytes or the file name.
const std::map<std::string, std::string>& MagickCoders() {
  static const std::map<std::string, std::string> coders = {
      {"tga", "TGA"}, {"vst", "TGA"}, {"icb", "TGA"}, {"vda", "TGA"},  // Truevision
      {"pcx", "PCX"},                                                  // ZSoft Paintbrush
      {"psd", "PSD"},                                                  // Photoshop
      {"sgi", "SGI"}, {"rgb", "SGI"}, {"rgba", "SGI"}, {"bw", "SGI"},  // Silicon Graphics
      {"pcd", "PCD"},                                                  // Kodak Photo CD
      {"cut", "CUT"},                                                  // Dr. Halo
      {"wmf", "WMF"},                                                  // Windows metafile
  };
  return coders;
}

bool IsEpsExtension(const std::string& ext) { return ext == "eps" || ext == "epsf" || ext == "epsi"; }

// Qt's TGA reader takes only uncompressed files with the newer footer, so
// that format goes to ImageMagick even though Qt names it.
// Asked of one format at a time: listing all of Qt's formats would load
// every reader plug-in there is, where a task needs two or three.
bool QtDecodesFully(const std::string& ext) {
  if (ext == "tga") return false;
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(ext);
  if (it == known.end()) {
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader reader(&nothing, QByteArray::fromStdString(ext));
    reader.setAutoDetectImageFormat(false);  // that format's reader, or none
    reader.canRead();
    it = known.emplace(ext, reader.error() != QImageReader::UnsupportedFormatError).first;
  }
  return it->second;
}

// Qt's reader of the extension's own format, reading `device` as stored:
// nothing guessed from the contents, no turn from its metadata.
QImage ReadWithQt(QIODevice& device, const std::string& ext) {
  QImageReader reader(&device, QByteArray::fromStdString(ext));
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  return reader.read();
}

const QString& GhostscriptProgram() {
  static const QString program = QStandardPaths::findExecutable("gs");
  return program;
}

// The helpers and the CUT reader get files under names of our own, in a
// fresh folder (mode 0700) whose name holds nothing a reader could parse.
QString PrivateFolderTemplate() { return QDir::tempPath() + "/pelmora-picture-XXXXXX"; }

long long LimitBytes() { return static_cast<long long>(QImageReader::allocationLimit()) * 1024 * 1024; }

// The whole file, or nothing when it cannot be read or is larger than any
// picture within the limit could reasonably be.
bool ReadWhole(const std::string& disk, QByteArray& bytes) {
  QFile file(QString::fromUtf8(disk));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const long long limit = LimitBytes();
  if (limit > 0 && file.size() > 2 * limit) return false;
  bytes = file.readAll();
  return !bytes.isEmpty();
}

unsigned Le32(const QByteArray& b, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}

bool WithinLimit(long long width, long long height) {
  if (width <= 0 || height <= 0) return false;
  const long long limit = PictureLimitPixels();
  return limit <= 0 || (width <= limit && height <= limit / width);
}

// ---------------------------------------------------------------------------
// ImageMagick

void StartMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    // Per-process limits below the system policy: a picture larger than
    // Qt's reader would take is refused before its pixels are made, and
    // nothing is spilled to disk.
    const long long pixels = PictureLimitPixels();
    const long long bytes = LimitBytes();
    if (pixels > 0) {
      Magick::ResourceLimits::area(static_cast<MagickCore::MagickSizeType>(pixels));
      Magick::ResourceLimits::memory(static_cast<MagickCore::MagickSizeType>(2 * bytes));
      Magick::ResourceLimits::map(static_cast<MagickCore::MagickSizeType>(4 * bytes));
    }
    Magick::ResourceLimits::disk(0);
    Magick::ResourceLimits::listLength(16);
    Magick::ResourceLimits::thread(1);
  });
}

QImage ToQImage(Magick::Image& picture) {
  const size_t w = picture.columns(), h = picture.rows();
  if (!WithinLimit(static_cast<long long>(w), static_cast<long long>(h))) return {};
  const MagickCore::ColorspaceType space = picture.colorSpace();
  if (space != MagickCore::sRGBColorspace && space != MagickCore::RGBColorspace &&
      space != MagickCore::GRAYColorspace && space != MagickCore::TransparentColorspace)
    picture.colorSpace(MagickCore::sRGBColorspace);
  QImage image(static_cast<int>(w), static_cast<int>(h),
               picture.matte() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  // Row by row: QImage lines may be padded. ARGB32 keeps each pixel as one
  // 32-bit word, so its byte order is the machine's; an opaque picture
  // exports its alpha as 255.
  const char* order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";
  for (size_t y = 0; y < h; ++y)
    picture.write(0, static_cast<ssize_t>(y), w, 1, order, MagickCore::CharPixel,
                  image.scanLine(static_cast<int>(y)));
  return image;
}

// How a header or a whole picture is read: the first frame only, with the
// format named; metafiles at the screen's 96 pixels to the inch, as Windows
// draws them.
void Prepare(Magick::Image& picture, const std::string& coder) {
  picture.quiet(true);
  picture.subImage(0);
  picture.subRange(1);
  if (coder == "WMF") picture.density(Magick::Geometry(96, 96));
  picture.magick(coder);
}

// A Dr. Halo palette beside a CUT picture: the file of the picture's name
// with ".pal", in any letter case as on Windows; empty when there is none.
QByteArray CutPalette(const std::string& disk) {
  const QFileInfo picture(QString::fromUtf8(disk));
  const QString wanted = picture.completeBaseName() + ".pal";
  for (const QFileInfo& entry : picture.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
    if (entry.fileName().compare(wanted, Qt::CaseInsensitive) != 0 || !entry.isFile()) continue;
    QFile file(entry.filePath());
    if (entry.size() > 65536 || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
  return {};
}

QImage DecodeWithMagick(const QByteArray& bytes, const std::string& coder, const std::string& disk) {
  StartMagick();
  try {
    Magick::Blob blob(bytes.constData(), static_cast<size_t>(bytes.size()));
    {
      // The header alone first: a huge picture is refused before decoding.
      Magick::Image header;
      Prepare(header, coder);
      header.ping(blob);
      if (!WithinLimit(static_cast<long long>(header.columns()), static_cast<long long>(header.rows())))
        return {};
    }
    Magick::Image picture;
    Prepare(picture, coder);
    if (coder == "CUT") {
      // The CUT reader opens the palette file named after the picture, and
      // only when it reads from a file: it is given copies of both under
      // names of our own in a folder of our own; the task's own paths never
      // reach it.
      QTemporaryDir folder(PrivateFolderTemplate());
      if (!folder.isValid()) return {};
      const QByteArray palette = CutPalette(disk);
      QFile copy(folder.filePath("picture.cut")), paletteCopy(folder.filePath("picture.PAL"));
      if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) return {};
      copy.close();
      if (!palette.isEmpty() &&
          (!paletteCopy.open(QIODevice::WriteOnly) || paletteCopy.write(palette) != palette.size()))
        return {};
      paletteCopy.close();
      picture.read("CUT:" + copy.fileName().toStdString());
    } else {
      picture.read(blob);
    }
    // Some formats (TGA) keep the order their rows were stored in and name
    // the origin beside it; the picture is shown upright.
    picture.autoOrient();
    return ToQImage(picture);
  } catch (const std::exception&) {
    return {};  // Magick::Error (damaged, not of its type, over a limit) and allocation failures
  }
}

// ---------------------------------------------------------------------------
// Helper programs (Ghostscript, OpenImageIO's tool, the metafile converter):
// run without a shell, with fixed arguments, limited in memory and processor
// time and waited for boundedly. Their standard output, or false when they
// failed.

bool RunHelper(const QString& program, const QStringList& args, const QByteArray& input, QByteArray& output,
               long long addressSpace = 0) {
  QProcess helper;
  helper.setProgram(program);
  helper.setArguments(args);
  helper.setStandardErrorFile(QProcess::nullDevice());
  const long long memory = std::max<long long>({LimitBytes() * 4, 512LL << 20, addressSpace});
  helper.setChildProcessModifier([memory] {
    const rlimit as{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
    setrlimit(RLIMIT_AS, &as);
    const rlimit cpu{20, 20};
    setrlimit(RLIMIT_CPU, &cpu);
  });
  helper.start();
  if (!helper.waitForStarted(10000)) return false;
  helper.write(input);
  helper.closeWriteChannel();
  if (!helper.waitForFinished(30000)) {
    helper.kill();
    helper.waitForFinished(5000);
    return false;
  }
  if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) return false;
  output = helper.readAllStandardOutput();
  return true;
}

// ---------------------------------------------------------------------------
// Enhanced metafiles: libemf2svg's converter (a process of its own, so that
// its bundled metafile library never meets the one ImageMagick loads for
// WMF) turns the records into SVG; Qt draws that at the size Windows gives
// the metafile on a 96-dpi screen (its frame, kept in hundredths of a
// millimetre). What no record paints stays clear.

const QString& EmfConverterProgram() {
  static const QString program = QStandardPaths::findExecutable("emf2svg-conv");
  return program;
}

QImage DecodeEmf(const QByteArray& bytes) {
  // EMR_HEADER: type 1, its size, the bounds, then the frame; " EMF" at 40.
  if (bytes.size() < 88 || Le32(bytes, 0) != 1 || Le32(bytes, 40) != 0x464D4520) return {};
  const auto frame = [&](int at) { return static_cast<long long>(static_cast<qint32>(Le32(bytes, at))); };
  const long long w = std::llround(static_cast<double>(frame(32) - frame(24)) * 96.0 / 2540.0);
  const long long h = std::llround(static_cast<double>(frame(36) - frame(28)) * 96.0 / 2540.0);
  if (!WithinLimit(w, h) || EmfConverterProgram().isEmpty()) return {};
  // The converter reads and writes named files only: ours, in a folder of
  // our own.
  QTemporaryDir folder(PrivateFolderTemplate());
  if (!folder.isValid()) return {};
  const QString in = folder.filePath("picture.emf"), out = folder.filePath("picture.svg");
  {
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  }
  QByteArray ignored;
  if (!RunHelper(EmfConverterProgram(), {"-p", "-w", QString::number(w), "-h", QString::number(h), "-i", in, "-o", out},
                 QByteArray(), ignored))
    return {};
  QFile file(out);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QSvgRenderer renderer(file.readAll());
  if (!renderer.isValid()) return {};
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// Wavefront RLA: ImageMagick's reader refuses these files, OpenImageIO's tool
// reads them (and stores their rows bottom first as the format has them);
// it works on named files, ours in a folder of our own, and gives PNG.

const QString& OiioProgram() {
  static const QString program = QStandardPaths::findExecutable("oiiotool");
  return program;
}

qint16 Be16At(const QByteArray& b, int at) {
  return static_cast<qint16>((static_cast<unsigned char>(b.at(at)) << 8) | static_cast<unsigned char>(b.at(at + 1)));
}

QImage DecodeRla(const QByteArray& bytes) {
  // The header's active window (left, right, bottom, top) gives the size.
  if (bytes.size() < 740 || OiioProgram().isEmpty()) return {};
  const long long w = Be16At(bytes, 10) - Be16At(bytes, 8) + 1LL;
  const long long h = Be16At(bytes, 14) - Be16At(bytes, 12) + 1LL;
  if (!WithinLimit(w, h)) return {};
  QTemporaryDir folder(PrivateFolderTemplate());
  if (!folder.isValid()) return {};
  const QString in = folder.filePath("picture.rla"), out = folder.filePath("picture.png");
  {
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  }
  QByteArray ignored;
  // The tool's libraries alone reserve most of a gigabyte of address space.
  if (!RunHelper(OiioProgram(), {"--threads", "1", in, "-d", "uint8", "-o", out}, QByteArray(), ignored, 2LL << 30))
    return {};
  QImageReader reader(out, "png");
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull() || image.width() != w || image.height() != h) return {};
  return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                 : image.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------------------
// Encapsulated PostScript through Ghostscript, the PostScript on its standard
// input, the page fixed to the bounding box at 72 dpi.

// The PostScript part: the whole file, or the section a binary header with
// previews points at.
bool PostScriptOf(const QByteArray& file, QByteArray& ps) {
  if (file.size() >= 30 && static_cast<unsigned char>(file[0]) == 0xC5 &&
      static_cast<unsigned char>(file[1]) == 0xD0 && static_cast<unsigned char>(file[2]) == 0xD3 &&
      static_cast<unsigned char>(file[3]) == 0xC6) {
    const unsigned offset = Le32(file, 4), length = Le32(file, 8);
    if (offset > static_cast<unsigned>(file.size()) || length > static_cast<unsigned>(file.size()) - offset)
      return false;
    ps = file.mid(static_cast<int>(offset), static_cast<int>(length));
  } else {
    ps = file;
  }
  return ps.startsWith("%!");
}

struct BoundingBox {
  long long left = 0, bottom = 0, width = 0, height = 0;
};

// The first "%%BoundingBox:" comment with four numbers (one saying
// "(atend)" is followed by the real one later in the file).
bool FindBoundingBox(const QByteArray& ps, BoundingBox& box) {
  static const QByteArray key = "%%BoundingBox:";
  for (qsizetype at = ps.indexOf(key); at >= 0; at = ps.indexOf(key, at + key.size())) {
    if (at > 0 && ps[at - 1] != '\n' && ps[at - 1] != '\r') continue;
    qsizetype end = at + key.size();
    while (end < ps.size() && ps[end] != '\n' && ps[end] != '\r') ++end;
    const std::string line = ps.mid(at + key.size(), end - at - key.size()).toStdString();
    double v[4];
    const char* p = line.c_str();
    int n = 0;
    for (; n < 4; ++n) {
      char* next = nullptr;
      v[n] = std::strtod(p, &next);
      if (next == p || !std::isfinite(v[n]) || std::fabs(v[n]) > 1e7) break;
      p = next;
    }
    if (n < 4) continue;
    box.left = static_cast<long long>(std::floor(v[0]));
    box.bottom = static_cast<long long>(std::floor(v[1]));
    box.width = static_cast<long long>(std::ceil(v[2])) - box.left;
    box.height = static_cast<long long>(std::ceil(v[3])) - box.bottom;
    return true;
  }
  return false;
}

QImage DecodeWithGhostscript(const QByteArray& file) {
  QByteArray ps;
  BoundingBox box;
  if (!PostScriptOf(file, ps) || !FindBoundingBox(ps, box) || !WithinLimit(box.width, box.height)) return {};
  const QString& program = GhostscriptProgram();
  if (program.isEmpty()) return {};

  QByteArray png;
  if (!RunHelper(program,
                 {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-dFIXEDMEDIA",
                  QString("-g%1x%2").arg(box.width).arg(box.height), "-r72", "-sDEVICE=png16m", "-sstdout=%stderr",
                  "-sOutputFile=-", "-c", QString("%1 %2 translate").arg(-box.left).arg(-box.bottom), "-f", "-"},
                 ps, png))
    return {};
  QBuffer buffer(&png);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  QImage page = reader.read();  // the first page
  if (page.isNull()) return {};
  return page.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

PictureDecoder DecoderForExtension(const std::string& ext) {
  if (ext.empty()) return PictureDecoder::None;
  if (ext == "cel") return PictureDecoder::AnimatorCel;
  if (ext == "psp") return PictureDecoder::PaintShopPro;
  if (MagickCoders().count(ext)) return PictureDecoder::Magick;
  if (ext == "rla") return OiioProgram().isEmpty() ? PictureDecoder::None : PictureDecoder::Rla;
  if (ext == "emf") return EmfConverterProgram().isEmpty() ? PictureDecoder::None : PictureDecoder::Emf;
  if (IsEpsExtension(ext)) return GhostscriptProgram().isEmpty() ? PictureDecoder::None : PictureDecoder::Ghostscript;
  if (QtDecodesFully(ext)) return PictureDecoder::Qt;
  return PictureDecoder::None;
}

long long PictureLimitPixels() { return LimitBytes() / 4; }

bool PictureWithinLimit(long long width, long long height) { return WithinLimit(width, height); }

bool DecodedFromItsBytesAlone(const std::string& ext) { return ext != "svg" && ext != "svgz" && ext != "cut"; }

bool ReadPictureFile(const std::string& disk, QByteArray& bytes) { return ReadWhole(disk, bytes); }

QImage DecodePicture(PictureDecoder decoder, const std::string& disk, const std::string& ext) {
  if (decoder == PictureDecoder::Qt) {
    QFile file(QString::fromUtf8(disk));
    return file.open(QIODevice::ReadOnly) ? ReadWithQt(file, ext) : QImage();
  }
  QByteArray bytes;
  if (decoder == PictureDecoder::None || !ReadWhole(disk, bytes)) return {};
  return DecodePictureBytes(decoder, bytes, disk, ext);
}

QImage DecodePictureBytes(PictureDecoder decoder, const QByteArray& bytes, const std::string& disk,
                          const std::string& ext) {
  switch (decoder) {
    case PictureDecoder::Qt: {
      QBuffer buffer;
      buffer.setData(bytes);
      buffer.open(QIODevice::ReadOnly);
      return ReadWithQt(buffer, ext);
    }
    case PictureDecoder::Magick: {
      auto coder = MagickCoders().find(ext);
      if (coder == MagickCoders().end()) return {};
      return DecodeWithMagick(bytes, coder->second, disk);
    }
    case PictureDecoder::Rla: return DecodeRla(bytes);
    case PictureDecoder::Emf: return DecodeEmf(bytes);
    case PictureDecoder::Ghostscript: return DecodeWithGhostscript(bytes);
    case PictureDecoder::AnimatorCel: return DecodeAnimatorCel(bytes);
    case PictureDecoder::PaintShopPro: return DecodePaintShopPro(bytes);
    case PictureDecoder::None: break;
  }
  return {};
}

}  // namespace vcl
