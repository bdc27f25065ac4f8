#include "platform/picture_decoders_private.h"
#include "platform/picture_own_decoders_private.h"

#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/helper_run_private.h"
#include "platform/picture_protocol_private.h"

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

bool WithinPixels(long long width, long long height, long long limit) {
  if (width <= 0 || height <= 0) return false;
  return limit <= 0 || (width <= limit && height <= limit / width);
}

bool WithinLimit(long long width, long long height) { return WithinPixels(width, height, PictureLimitPixels()); }

// A size known before decoding, checked against both limits.
DecodeEnd SizeAllowed(long long width, long long height, const DecodeLimits& limits) {
  if (!WithinLimit(width, height)) return DecodeEnd::Damaged;
  return WithinPixels(width, height, limits.maxPixels) ? DecodeEnd::Done : DecodeEnd::TooLarge;
}

Decoded Failed(DecodeEnd end) { return Decoded{QImage(), end}; }

Decoded Made(QImage image) {
  if (image.isNull()) return Failed(DecodeEnd::Damaged);
  return Decoded{std::move(image), DecodeEnd::Done};
}

DecodeEnd EndOfRun(HelperEnd end) {
  switch (end) {
    case HelperEnd::Done: return DecodeEnd::Done;
    case HelperEnd::OverTime: return DecodeEnd::OverTime;
    case HelperEnd::Stopped: return DecodeEnd::Stopped;
    case HelperEnd::Failed: break;
  }
  return DecodeEnd::Damaged;
}

// The address space a helper program gets: room for the largest picture a
// few times over, at least half a gigabyte.
long long HelperMemory(long long atLeast = 0) { return std::max<long long>({LimitBytes() * 4, 512LL << 20, atLeast}); }

HelperLimits LimitsOf(const DecodeLimits& limits, long long addressSpace) {
  HelperLimits h;
  h.deadline = std::min(limits.deadline, std::chrono::steady_clock::now() + kPictureTimeLimit);
  h.addressSpace = addressSpace;
  return h;
}

// A helper program's whole standard output, at most `most` bytes.
std::function<bool(const char*, size_t)> Collect(QByteArray& out, long long most) {
  return [&out, most](const char* data, size_t size) {
    if (out.size() + static_cast<long long>(size) > most) return false;
    out.append(data, static_cast<qsizetype>(size));
    return true;
  };
}

std::string_view View(const QByteArray& b) { return std::string_view(b.constData(), static_cast<size_t>(b.size())); }

// ---------------------------------------------------------------------------
// Our decoding helper: ImageMagick's coders and Qt's SVG renderer, in a
// process of its own, the pixels handed back through a pipe.

std::string Dirname(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Beside the program that runs it; in the build tree for the tests.
const std::string& DecodingHelper() {
  static const std::string program = [] {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      self[n] = '\0';
      const std::string beside = Dirname(self) + "/pelmora-picture";
      if (::access(beside.c_str(), X_OK) == 0) return beside;
    }
#ifdef PELMORA_HELPER_DIR
    const std::string built = std::string(PELMORA_HELPER_DIR) + "/pelmora-picture";
    if (::access(built.c_str(), X_OK) == 0) return built;
#endif
    return std::string();
  }();
  return program;
}

// The reply read straight into the image that shows it.
class ImageReply : public picture_protocol::ReplyReader {
 public:
  using ReplyReader::ReplyReader;
  QImage image;

 protected:
  bool Allocate(std::uint32_t width, std::uint32_t height, bool alpha) override {
    image = QImage(static_cast<int>(width), static_cast<int>(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return !image.isNull();
  }
  unsigned char* Row(int y) override { return image.scanLine(y); }
};

Decoded Finish(const ImageReply& reply) {
  if (!reply.Complete()) return Failed(DecodeEnd::Damaged);
  switch (reply.outcome()) {
    case picture_protocol::Outcome::Done: return Made(reply.image);
    case picture_protocol::Outcome::TooLarge:
      // Larger than any picture may be is a damaged file; larger than what
      // is left for it, a refusal.
      return Failed(WithinLimit(reply.width(), reply.height()) ? DecodeEnd::TooLarge : DecodeEnd::Damaged);
    case picture_protocol::Outcome::Damaged: break;
  }
  return Failed(DecodeEnd::Damaged);
}

Decoded RunDecodingHelper(picture_protocol::Request request, const DecodeLimits& limits) {
  const std::string& program = DecodingHelper();
  PrivateFolder folder;
  if (program.empty() || !folder.Ok()) return Failed(DecodeEnd::Damaged);
  request.maxPixels = static_cast<std::uint64_t>(std::max<long long>(0, std::min(limits.maxPixels, PictureLimitPixels())));
  const std::string head = picture_protocol::RequestHead(request), paletteHead = picture_protocol::PaletteHead(request);
  ImageReply reply(request.maxPixels);
  const HelperEnd end = RunLimited(
      program, {}, {head, request.data, paletteHead, request.palette},
      [&reply](const char* data, size_t size) { return reply.Feed(data, size); },
      LimitsOf(limits, HelperMemory(1LL << 30)), folder, limits.keepWaiting);
  if (end != HelperEnd::Done) return Failed(EndOfRun(end));
  return Finish(reply);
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

Decoded DecodeWithMagick(const QByteArray& bytes, const std::string& coder, const std::string& disk,
                         const DecodeLimits& limits) {
  picture_protocol::Request request;
  request.job = picture_protocol::Job::Magick;
  request.coder = coder;
  request.data = View(bytes);
  QByteArray palette;
  // The task's own paths never reach the helper: the palette goes as bytes.
  if (coder == "CUT") palette = CutPalette(disk);
  request.palette = View(palette);
  return RunDecodingHelper(request, limits);
}

// ---------------------------------------------------------------------------
// Enhanced metafiles: libemf2svg's converter (a process of its own, so that
// its bundled metafile library never meets the one ImageMagick loads for
// WMF) turns the records into SVG; our helper draws that at the size Windows
// gives the metafile on a 96-dpi screen (its frame, kept in hundredths of a
// millimetre). What no record paints stays clear.

const QString& EmfConverterProgram() {
  static const QString program = QStandardPaths::findExecutable("emf2svg-conv");
  return program;
}

bool WriteInto(const PrivateFolder& folder, const char* name, const QByteArray& bytes) {
  QFile file(QString::fromStdString(folder.File(name)));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Decoded DecodeEmf(const QByteArray& bytes, const DecodeLimits& limits) {
  long long w = 0, h = 0;
  if (!EmfSize(bytes, w, h) || EmfConverterProgram().isEmpty()) return Failed(DecodeEnd::Damaged);
  if (DecodeEnd size = SizeAllowed(w, h, limits); size != DecodeEnd::Done) return Failed(size);
  // The converter reads and writes named files only: ours, in a folder of
  // our own.
  QByteArray svg;
  {
    PrivateFolder folder;
    if (!folder.Ok() || !WriteInto(folder, "picture.emf", bytes)) return Failed(DecodeEnd::Damaged);
    QByteArray ignored;
    const HelperEnd end = RunLimited(
        EmfConverterProgram().toStdString(),
        {"-p", "-w", std::to_string(w), "-h", std::to_string(h), "-i", "picture.emf", "-o", "picture.svg"}, {},
        Collect(ignored, 1 << 20), LimitsOf(limits, HelperMemory()), folder, limits.keepWaiting);
    if (end != HelperEnd::Done) return Failed(EndOfRun(end));
    QFile file(QString::fromStdString(folder.File("picture.svg")));
    if (!file.open(QIODevice::ReadOnly)) return Failed(DecodeEnd::Damaged);
    svg = file.readAll();
  }
  picture_protocol::Request request;
  request.job = picture_protocol::Job::Svg;
  request.width = static_cast<std::uint32_t>(w);
  request.height = static_cast<std::uint32_t>(h);
  request.data = View(svg);
  return RunDecodingHelper(request, limits);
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

Decoded DecodeRla(const QByteArray& bytes, const DecodeLimits& limits) {
  long long w = 0, h = 0;
  if (!RlaSize(bytes, w, h) || OiioProgram().isEmpty()) return Failed(DecodeEnd::Damaged);
  if (DecodeEnd size = SizeAllowed(w, h, limits); size != DecodeEnd::Done) return Failed(size);
  PrivateFolder folder;
  if (!folder.Ok() || !WriteInto(folder, "picture.rla", bytes)) return Failed(DecodeEnd::Damaged);
  QByteArray ignored;
  // The tool's libraries alone reserve most of a gigabyte of address space.
  const HelperEnd end = RunLimited(OiioProgram().toStdString(),
                                   {"--threads", "1", "picture.rla", "-d", "uint8", "-o", "picture.png"}, {},
                                   Collect(ignored, 1 << 20), LimitsOf(limits, HelperMemory(2LL << 30)), folder,
                                   limits.keepWaiting);
  if (end != HelperEnd::Done) return Failed(EndOfRun(end));
  QImageReader reader(QString::fromStdString(folder.File("picture.png")), "png");
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (image.isNull() || image.width() != w || image.height() != h) return Failed(DecodeEnd::Damaged);
  return Made(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                      : image.convertToFormat(QImage::Format_RGB32));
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

Decoded DecodeWithGhostscript(const QByteArray& file, const DecodeLimits& limits) {
  QByteArray ps;
  BoundingBox box;
  if (!EpsPage(file, ps, box) || !WithinLimit(box.width, box.height)) return Failed(DecodeEnd::Damaged);
  if (DecodeEnd size = SizeAllowed(box.width, box.height, limits); size != DecodeEnd::Done) return Failed(size);
  const QString& program = GhostscriptProgram();
  PrivateFolder folder;
  if (program.isEmpty() || !folder.Ok()) return Failed(DecodeEnd::Damaged);
  QByteArray png;
  const HelperEnd end = RunLimited(
      program.toStdString(),
      {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-dFIXEDMEDIA",
       "-g" + std::to_string(box.width) + "x" + std::to_string(box.height), "-r72", "-sDEVICE=png16m",
       "-sstdout=%stderr", "-sOutputFile=-", "-c",
       std::to_string(-box.left) + " " + std::to_string(-box.bottom) + " translate", "-f", "-"},
      {View(ps)}, Collect(png, 2 * LimitBytes()), LimitsOf(limits, HelperMemory()), folder, limits.keepWaiting);
  if (end != HelperEnd::Done) return Failed(EndOfRun(end));
  QBuffer buffer(&png);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAutoDetectImageFormat(false);
  QImage page = reader.read();  // the first page
  if (page.isNull()) return Failed(DecodeEnd::Damaged);
  return Made(page.convertToFormat(QImage::Format_RGB32));
}

}  // namespace

bool EmfSize(const QByteArray& bytes, long long& width, long long& height) {
  // EMR_HEADER: type 1, its size, the bounds, then the frame; " EMF" at 40.
  if (bytes.size() < 88 || Le32(bytes, 0) != 1 || Le32(bytes, 40) != 0x464D4520) return false;
  const auto frame = [&](int at) { return static_cast<long long>(static_cast<qint32>(Le32(bytes, at))); };
  width = std::llround(static_cast<double>(frame(32) - frame(24)) * 96.0 / 2540.0);
  height = std::llround(static_cast<double>(frame(36) - frame(28)) * 96.0 / 2540.0);
  return true;
}

bool RlaSize(const QByteArray& bytes, long long& width, long long& height) {
  // The header's active window (left, right, bottom, top) gives the size.
  if (bytes.size() < 740) return false;
  width = Be16At(bytes, 10) - Be16At(bytes, 8) + 1LL;
  height = Be16At(bytes, 14) - Be16At(bytes, 12) + 1LL;
  return true;
}

bool EpsPage(const QByteArray& file, QByteArray& postScript, BoundingBox& box) {
  return PostScriptOf(file, postScript) && FindBoundingBox(postScript, box);
}

Decoded ReadHelperReply(const QByteArray& reply, long long maxPixels) {
  ImageReply reader(static_cast<std::uint64_t>(std::max<long long>(0, maxPixels)));
  reader.Feed(reply.constData(), static_cast<size_t>(reply.size()));
  return Finish(reader);
}

PictureDecoder DecoderForExtension(const std::string& ext) {
  if (ext.empty()) return PictureDecoder::None;
  // Animator names its cels .cel and its whole screens .pic: the same format.
  if (ext == "cel" || ext == "pic") return PictureDecoder::AnimatorCel;
  if (ext == "psp") return PictureDecoder::PaintShopPro;
  if (MagickCoders().count(ext)) return DecodingHelper().empty() ? PictureDecoder::None : PictureDecoder::Magick;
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

long long DecodedBytesFromHeader(PictureDecoder decoder, const QByteArray& bytes, const std::string& ext) {
  if (decoder != PictureDecoder::Qt) return -1;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, QByteArray::fromStdString(ext));
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || !WithinLimit(size.width(), size.height())) return -1;
  // Four bytes a pixel at least: the reader may still convert to 32 bits.
  const QImage::Format format = reader.imageFormat();
  const long long depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  return static_cast<long long>(size.width()) * size.height() * (std::max(32LL, depth) / 8);
}

Decoded DecodePicture(PictureDecoder decoder, const std::string& disk, const std::string& ext,
                      const DecodeLimits& limits) {
  if (decoder == PictureDecoder::Qt) {
    QFile file(QString::fromUtf8(disk));
    return file.open(QIODevice::ReadOnly) ? Made(ReadWithQt(file, ext)) : Failed(DecodeEnd::Damaged);
  }
  QByteArray bytes;
  if (decoder == PictureDecoder::None || !ReadWhole(disk, bytes)) return Failed(DecodeEnd::Damaged);
  return DecodePictureBytes(decoder, bytes, disk, ext, limits);
}

Decoded DecodePictureBytes(PictureDecoder decoder, const QByteArray& bytes, const std::string& disk,
                           const std::string& ext, const DecodeLimits& limits) {
  switch (decoder) {
    case PictureDecoder::Qt: {
      // The header tells how much it will make: what would not fit what is
      // left is refused before its pixels are made.
      const long long need = DecodedBytesFromHeader(decoder, bytes, ext);
      if (need > std::max(0LL, limits.maxPixels) * 4) return Failed(DecodeEnd::TooLarge);
      QBuffer buffer;
      buffer.setData(bytes);
      buffer.open(QIODevice::ReadOnly);
      return Made(ReadWithQt(buffer, ext));
    }
    case PictureDecoder::Magick: {
      auto coder = MagickCoders().find(ext);
      if (coder == MagickCoders().end()) return Failed(DecodeEnd::Damaged);
      return DecodeWithMagick(bytes, coder->second, disk, limits);
    }
    case PictureDecoder::Rla: return DecodeRla(bytes, limits);
    case PictureDecoder::Emf: return DecodeEmf(bytes, limits);
    case PictureDecoder::Ghostscript: return DecodeWithGhostscript(bytes, limits);
    // Our own decoders, linear in the pixels they make, decode here.
    case PictureDecoder::AnimatorCel: return Made(DecodeAnimatorCel(bytes));
    case PictureDecoder::PaintShopPro: return Made(DecodePaintShopPro(bytes));
    case PictureDecoder::None: break;
  }
  return Failed(DecodeEnd::Damaged);
}

}  // namespace vcl
