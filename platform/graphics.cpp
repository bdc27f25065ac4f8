#include "platform/graphics_private.h"

#include <sys/stat.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "platform/bench_probe.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/helper_run_private.h"
#include "platform/picture_budget_private.h"
#include "platform/picture_cache_private.h"
#include "platform/picture_decoders_private.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

// The library's MulDiv: a * b / c rounded to the nearest integer, halves away
// from zero.
int MulDiv(int a, int b, int c) {
  long long n = static_cast<long long>(a) * b;
  long long q = n >= 0 ? (n + c / 2) / c : -((-n + c / 2) / c);
  return static_cast<int>(q);
}

}  // namespace

// ---------------------------------------------------------------------------
// TFont

TFont::TFont() = default;

void TFont::Changed() {
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
}

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

namespace {
// A character cell larger than any screen shows nothing more; beyond this a
// size from a task file would only overflow the arithmetic of measuring.
constexpr long long kMaxFontHeight = 4096;
}  // namespace

void TFont::SetHeight(int requested) {
  const int height = static_cast<int>(std::clamp<long long>(requested, -kMaxFontHeight, kMaxFontHeight));
  if (height == height_) return;
  height_ = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(height_, 72, 96); }

void TFont::SetSize(int points) {
  const long long p = std::clamp<long long>(points, -kMaxFontHeight, kMaxFontHeight);
  SetHeight(-MulDiv(static_cast<int>(p), 96, 72));
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(unsigned style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::Assign(const TFont& other) {
  if (&other == this) return;
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  Changed();
}

// Straight to UTF-16, byte by byte: captions and list items are converted by
// the thousand while a screen is built.
QString ToQString(const std::string& cp1251) {
  QString text(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char ch : cp1251) *out++ = QChar(Cp1251ToUnicode(static_cast<unsigned char>(ch)));
  return text;
}

std::string FromQString(const QString& text) { return Utf8ToCp1251(text.toUtf8().toStdString()); }

QColor ToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  std::uint32_t rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QFont ToQFont(const TFont& font) {
  QFont q(ToQString(font.Name()));
  q.setKerning(false);
  if (font.Height() < 0) {
    q.setPixelSize(-font.Height());  // character height
  } else if (font.Height() > 0) {
    // Cell height: the size whose ascent plus descent makes the height.
    QFont probe(q);
    probe.setPixelSize(100);
    int cell = QFontMetrics(probe).height();
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Height() * 100.0 / std::max(1, cell)))));
  } else {
    q.setPixelSize(16);
  }
  unsigned s = font.Style();
  q.setBold(s & fsBold);
  q.setItalic(s & fsItalic);
  q.setUnderline(s & fsUnderline);
  q.setStrikeOut(s & fsStrikeOut);
  return q;
}

// ---------------------------------------------------------------------------
// TPicture

const QImage& TPicture::Impl::Transparent() {
  if (masked.isNull() && !image.isNull()) {
    if (image.hasAlphaChannel()) {
      masked = image;
    } else {
      // The colour of the bottom-left pixel is the transparent one. Many
      // objects often show one file: they share one such image.
      masked = PictureCache().Masked(image, [](const QImage& opaque) {
        QImage clear = opaque.convertToFormat(QImage::Format_ARGB32);
        QRgb key = clear.pixel(0, clear.height() - 1) | 0xFF000000u;
        for (int y = 0; y < clear.height(); ++y) {
          auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
          for (int x = 0; x < clear.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
        return clear;
      });
    }
  }
  return masked;
}

const QImage& TPicture::Impl::TileBlock() {
  constexpr int kBlock = 256;
  if (tileBlock.isNull() && !image.isNull()) {
    const int w = image.width(), h = image.height();
    const int across = w >= kBlock ? 1 : (kBlock + w - 1) / w, down = h >= kBlock ? 1 : (kBlock + h - 1) / h;
    tileBlock = QImage(w * across, h * down, image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    tileBlock.fill(Qt::transparent);
    QPainter p(&tileBlock);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) p.drawImage(QPoint(x * w, y * h), image);
  }
  return tileBlock;
}

namespace {

// The build's other pictures are left out: the first refused says so.
[[noreturn]] void RefuseRestOfBuild() {
  if (budget::Refuse())
    throw EInvalidGraphic(
        "The pictures of this screen take more time or memory to decode than allowed; the rest of them are not shown");
  throw EAbort("");
}

// What names a picture's bytes for the build's count.
std::string BudgetKey(bool kept, const QByteArray& bytes, const std::string& disk, const std::string& ext,
                      const struct stat& st) {
  if (kept) return ext + ":" + std::to_string(qHash(bytes)) + ":" + std::to_string(bytes.size());
  return "file:" + disk + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtime);
}

// Decodes a picture within what its build has left of time and memory: a
// picture over its own limits is damaged; once the build's budget is spent
// the rest of its pictures are refused; when the program is ending nothing
// more is decoded and nothing said.
QImage DecodeWithinBudget(PictureDecoder decoder, bool kept, const QByteArray& bytes, const std::string& disk,
                          const std::string& ext, const std::string& path, const struct stat& st) {
  if (ProgramEnding()) throw EAbort("");
  if (budget::Refused()) throw EAbort("");
  const auto start = budget::Clock::now();
  DecodeLimits limits;
  limits.deadline = std::min(start + kPictureTimeLimit, budget::Deadline());
  if (limits.deadline <= start) RefuseRestOfBuild();
  // A picture costs its pixels and the file they were decoded from.
  const long long fileBytes = st.st_size;
  limits.maxPixels =
      std::min(PictureLimitPixels(), std::max(0LL, budget::BytesLeft() - budget::HeldAhead() - fileBytes) / 4);
  limits.keepWaiting = KeepWaitingUnlessClosed;
  std::optional<HeldInput> input;
  if (DecodedOutOfProcess(decoder)) input.emplace();
  Decoded decoded;
  // A picture decoded ahead is counted there until it is counted here.
  struct HeldAhead {
    long long bytes = 0;
    ~HeldAhead() { budget::ReleaseHeldAhead(bytes); }
  } ahead;
  if (!kept)
    decoded = DecodePicture(decoder, disk, ext, limits);
  else if (!budget::TakePrefetched(disk, ext, bytes, limits.deadline, decoded, ahead.bytes))
    decoded = DecodePictureBytes(decoder, bytes, disk, ext, limits);
  const auto end = budget::Clock::now();
  budget::ChargeTime(end - start);
  switch (decoded.end) {
    case DecodeEnd::Done:
      if (!budget::ChargePicture(BudgetKey(kept, bytes, disk, ext, st), decoded.image.sizeInBytes() + fileBytes))
        RefuseRestOfBuild();
      return decoded.image;
    case DecodeEnd::Stopped: throw EAbort("");
    case DecodeEnd::TooLarge: RefuseRestOfBuild();
    case DecodeEnd::OverTime:
      // Over the build's time rather than its own.
      if (budget::InBuild() && budget::Deadline() <= end) RefuseRestOfBuild();
      break;
    case DecodeEnd::Damaged: break;
  }
  throw EInvalidGraphic(Format("The picture file %s is damaged or is not a valid picture of its type", path));
}

}  // namespace

TPicture::TPicture() : impl_(std::make_unique<Impl>()) {}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path) {
  const probe::Timer timer(probe::Phase::Pictures);
  // The extension chooses the decoder, before the file is even opened.
  const std::string ext = budget::ExtensionOf(path);
  const PictureDecoder decoder = DecoderForExtension(ext);
  if (decoder == PictureDecoder::None)
    throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", ext));

  std::string disk = ResolvePath(path);
  // Only a regular file is opened: a pipe or a device would block the read.
  struct stat st;
  const int found = ::stat(disk.c_str(), &st);
  if (found != 0 && errno == ELOOP)
    throw Exception(Format("Cannot open file \"%s\". Too many levels of symbolic links", path));
  if (found != 0 || !S_ISREG(st.st_mode))
    throw Exception(Format("Cannot open file \"%s\". No such file or directory", path));
  // The file is read every time; it is decoded unless the pixels of exactly
  // these bytes under this extension are still kept. A damaged file is
  // decoded, and fails, each time. Pixels almost always take as many bytes
  // as their file or more, so a file over half the budget could not be kept
  // with its picture: it goes to its decoder as a file, as do the formats
  // that read other files beside it.
  QByteArray bytes;
  const bool kept =
      DecodedFromItsBytesAlone(ext) && st.st_size <= kPictureCacheBytes / 2 && ReadPictureFile(disk, bytes);
  QImage image = kept ? PictureCache().Find(ext, bytes) : QImage();
  if (image.isNull() && kept) image = budget::FindDecoded(ext, bytes);
  if (image.isNull()) {
    image = DecodeWithinBudget(decoder, kept, bytes, disk, ext, path, st);
    if (kept) PictureCache().Add(ext, bytes, image);
    if (kept && PictureCache().Find(ext, bytes).isNull()) budget::KeepDecoded(ext, bytes, image);
  }
  impl_->image = std::move(image);
  impl_->Reset();
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
}

void TPicture::Assign(const TPicture& other) {
  if (&other == this) return;
  impl_->image = other.impl_->image;
  impl_->Reset();
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
}

void TPicture::Clear() {
  impl_->image = QImage();
  impl_->Reset();
  if (OnChange) {
    auto handler = OnChange;
    handler();
  }
}

int TPicture::Width() const { return impl_->image.width(); }
int TPicture::Height() const { return impl_->image.height(); }
bool TPicture::Empty() const { return impl_->image.isNull(); }

}  // namespace vcl
