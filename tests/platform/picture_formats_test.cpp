// Pictures of every format the loader takes, in their common variants, made
// here with Debian's own tools (ImageMagick's convert, Netpbm, Ghostscript's
// interpreter reads what pnmtops writes) or, where no tool writes a variant,
// byte by byte (Animator cels and Paint Shop Pro images by the writers in
// support/picture_writers.h); each loaded by its extension and checked at a
// few pixels and by the transparency rule. Then unknown extensions, damaged files and
// pictures whose header promises more pixels than any picture may have.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/qt_private.h"
#include "platform/sysutils.h"
#include "tests/support/picture_writers.h"

using namespace vcl;

namespace {

// The pictures are 16 x 12 in four quadrants. In the colour source the
// bottom-left one is green, the transparent colour, and so is the pixel (1, 1)
// inside the red top-left quadrant.
constexpr int kW = 16, kH = 12;
const QRgb kTopLeft = qRgb(255, 0, 0), kTopRight = qRgb(0, 0, 255), kBottomLeft = qRgb(0, 255, 0),
           kBottomRight = qRgb(255, 255, 0);
const QRgb kGreyTopLeft = qRgb(0x30, 0x30, 0x30), kGreyTopRight = qRgb(0x90, 0x90, 0x90),
           kGreyBottomLeft = qRgb(0xD0, 0xD0, 0xD0), kGreyBottomRight = qRgb(0x60, 0x60, 0x60);

// Alpha: the colour source with its bottom-right quadrant clear; TwoColours:
// the colour source blue where it is not green (in a palette of two), twice
// as wide.
enum class Kind { Colour, Grey, Alpha, TwoColours };

QImage Source(Kind kind) {
  QImage img(kW, kH, kind == Kind::Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const bool grey = kind == Kind::Grey;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool right = x >= kW / 2, bottom = y >= kH / 2;
      QRgb c = !right && !bottom ? (grey ? kGreyTopLeft : kTopLeft)
               : right && !bottom ? (grey ? kGreyTopRight : kTopRight)
               : !right           ? (grey ? kGreyBottomLeft : kBottomLeft)
                                  : (grey ? kGreyBottomRight : kBottomRight);
      if (kind == Kind::Alpha && right && bottom) c = qRgba(0, 0, 0, 0);
      img.setPixel(x, y, c);
    }
  img.setPixel(1, 1, grey ? kGreyBottomLeft : kBottomLeft);
  return img;
}

// The colour source on the first Animator's 320 x 200 screen.
QImage Screen320() {
  QImage img = Source(Kind::Colour).scaled(320, 200);
  img.setPixel(1, 1, kBottomLeft);
  return img;
}

using picturewriters::Le16;
using picturewriters::Le32;
QByteArray Be32(quint32 v) {
  QByteArray b(4, 0);
  qToBigEndian<quint32>(v, b.data());
  return b;
}

// The footer of the newer TGA files, after the data.
void AppendTgaFooter(QByteArray& tga) {
  tga += Le32(0) + Le32(0);
  tga += QByteArray("TRUEVISION-XFILE.", 17);
  tga += '\0';
}

// 16 bits a pixel (5-5-5), uncompressed, rows from the top, with the footer:
// a variant no converter here writes.
QByteArray Tga16(const QImage& src) {
  QByteArray b;
  b += '\0';  // no id
  b += '\0';  // no colour map
  b += '\2';  // true colour
  b += QByteArray(5, 0);
  b += Le16(0) + Le16(0) + Le16(src.width()) + Le16(src.height());
  b += '\x10';
  b += '\x20';  // top-left origin
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const QRgb c = src.pixel(x, y);
      b += Le16(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
    }
  AppendTgaFooter(b);
  return b;
}

// Dr. Halo CUT, 8 bits a pixel, run-length rows; without a palette file the
// indices are grey levels.
QByteArray Cut(const QImage& grey) {
  QByteArray b = Le16(grey.width()) + Le16(grey.height()) + Le16(0);
  for (int y = 0; y < grey.height(); ++y) {
    QByteArray row;
    for (int x = 0; x < grey.width();) {
      const int v = qRed(grey.pixel(x, y));
      int n = 1;
      while (x + n < grey.width() && qRed(grey.pixel(x + n, y)) == v) ++n;
      row += static_cast<char>(0x80 | n);
      row += static_cast<char>(v);
      x += n;
    }
    row += '\0';
    b += Le16(row.size()) + row;
  }
  return b;
}

// A Dr. Halo palette (a 40-byte header, then red, green and blue of each
// index in 16 bits, no entry across a 512-byte block) that shows the grey
// source's four levels as the colour source's four colours.
QByteArray HaloPalette() {
  QByteArray b = QByteArray("AH", 2) + Le16(0xE3) + Le16(0) + QByteArray(1, 10) + QByteArray(1, 0) + Le16(0) + Le16(0);
  b += Le16(255) + Le16(255) + Le16(255) + Le16(255) + QByteArray(20, 0);
  for (int i = 0; i < 256; ++i) {
    if (b.size() % 512 > 512 - 6) b.resize((b.size() / 512 + 1) * 512, '\0');
    QRgb c = qRgb(i, i, i);
    if (c == kGreyTopLeft) c = kTopLeft;
    if (c == kGreyTopRight) c = kTopRight;
    if (c == kGreyBottomLeft) c = kBottomLeft;
    if (c == kGreyBottomRight) c = kBottomRight;
    b += Le16(qRed(c)) + Le16(qGreen(c)) + Le16(qBlue(c));
  }
  return b;
}

// A placeable Windows metafile one inch wide and half an inch high (96 units
// to the inch): its left half red, its right half blue, no outlines.
QByteArray Wmf() {
  auto record = [](int function, const QByteArray& params) {
    return Le32(static_cast<quint32>(3 + params.size() / 2)) + Le16(function) + params;
  };
  QByteArray records;
  records += record(0x020B, Le16(0) + Le16(0));                   // window origin
  records += record(0x020C, Le16(48) + Le16(96));                 // window extent
  records += record(0x02FA, Le16(5) + Le16(0) + Le16(0) + Le32(0));  // null pen
  records += record(0x012D, Le16(0));
  records += record(0x02FC, Le16(0) + Le32(0x0000FF) + Le16(0));  // red brush
  records += record(0x012D, Le16(1));
  records += record(0x041B, Le16(48) + Le16(48) + Le16(0) + Le16(0));
  records += record(0x02FC, Le16(0) + Le32(0xFF0000) + Le16(0));  // blue brush
  records += record(0x012D, Le16(2));
  records += record(0x041B, Le16(48) + Le16(96) + Le16(0) + Le16(48));
  records += record(0x0000, QByteArray());
  const int words = 9 + records.size() / 2;
  QByteArray header = Le16(1) + Le16(9) + Le16(0x0300) + Le32(static_cast<quint32>(words)) + Le16(3) + Le32(8) + Le16(0);
  QByteArray placeable = Le32(0x9AC6CDD7) + Le16(0) + Le16(0) + Le16(0) + Le16(96) + Le16(48) + Le16(96) + Le32(0);
  quint16 sum = 0;
  for (int i = 0; i < placeable.size(); i += 2) sum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
  return placeable + Le16(sum) + header + records;
}

// An enhanced metafile one inch wide and half an inch high (its frame in
// hundredths of a millimetre): a red square at the left, a blue one at the
// right, nothing painted between them. `frame` scales the frame alone.
QByteArray Emf(int frame = 1) {
  QByteArray records;
  auto record = [&](quint32 type, std::initializer_list<quint32> params) {
    records += Le32(type) + Le32(static_cast<quint32>(8 + 4 * params.size()));
    for (quint32 v : params) records += Le32(v);
  };
  record(39, {1, 0, 0x0000FF, 0});  // red brush
  record(37, {1});
  record(37, {0x80000008});  // no pen
  record(43, {0, 0, 36, 48});
  record(39, {2, 0, 0xFF0000, 0});  // blue brush
  record(37, {2});
  record(43, {60, 0, 96, 48});
  record(14, {0, 16, 20});
  QByteArray header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(95) + Le32(47);
  header += Le32(0) + Le32(0) + Le32(static_cast<quint32>(2540 * frame)) + Le32(static_cast<quint32>(1270 * frame));
  header += Le32(0x464D4520) + Le32(0x10000) + Le32(static_cast<quint32>(88 + records.size())) + Le32(9);
  header += Le16(3) + Le16(0) + Le32(0) + Le32(0) + Le32(0) + Le32(960) + Le32(480) + Le32(254) + Le32(127);
  return header + records;
}

// The binary header that Windows programs put before an EPS with previews.
QByteArray DosEps(const QByteArray& ps) {
  QByteArray b = Le32(0xC6D3D0C5) + Le32(30) + Le32(static_cast<quint32>(ps.size())) + Le32(0) + Le32(0) + Le32(0) +
                 Le32(0) + Le16(0xFFFF);
  return b + ps;
}

// A vector EPS whose bounding box does not start at the origin.
const char kVectorEps[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 200 116 212\n%%EndComments\n"
    "1 0 0 setrgbcolor 100 206 8 6 rectfill\n0 0 1 setrgbcolor 108 206 8 6 rectfill\n"
    "0 1 0 setrgbcolor 100 200 8 6 rectfill\n1 1 0 setrgbcolor 108 200 8 6 rectfill\n"
    "0 1 0 setrgbcolor 101 210 1 1 rectfill\nshowpage\n%%EOF\n";

class PictureFormats : public ::testing::Test {
 public:
  void SetUp() override {
    // The generators, and the helpers the loader runs for EPS and EMF.
    for (const char* tool : {"convert", "pamtotga", "ppmtopcx", "pnmtosgi", "pnmtops", "oiiotool", "gs", "emf2svg-conv"})
      ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing: scripts/setup.sh installs it";
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Source(Kind::Colour).save(Path("colour.png")));
    ASSERT_TRUE(Source(Kind::Colour).save(Path("colour.ppm")));
    ASSERT_TRUE(Source(Kind::Grey).convertToFormat(QImage::Format_Grayscale8).save(Path("grey.pgm")));
    ASSERT_TRUE(Source(Kind::Grey).convertToFormat(QImage::Format_Grayscale8).save(Path("grey.png")));
    ASSERT_TRUE(Source(Kind::Alpha).save(Path("alpha.png")));
  }
  QString Path(const QString& name) const { return dir.path() + "/" + name; }
  QByteArray Read(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Runs a generator in the folder; a tool that is missing fails the test
  // (scripts/setup.sh installs them all).
  bool Run(const QString& program, const QStringList& args, const QString& stdoutFile = QString()) const {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
      ADD_FAILURE() << program.toStdString() << " is missing: scripts/setup.sh installs it";
      return false;
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    if (!stdoutFile.isEmpty()) p.setStandardOutputFile(Path(stdoutFile));
    p.start(program, args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                           << p.readAllStandardError().toStdString();
    return ok;
  }
  std::string File(const QString& name) const { return Path(name).toStdString(); }
  QTemporaryDir dir;
};

struct Case {
  std::string name;  // the file made, its extension chooses the decoder
  Kind kind;
  std::function<bool(PictureFormats&)> make;
  int tolerance = 0;
  bool sizeKept = true;  // false: not the source's size (Photo CD's fixed sizes, a wider file)
};

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string Hex(QRgb c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%08x", c);
  return s;
}

}  // namespace

TEST_F(PictureFormats, EachFormatAndVariantLoadsByItsExtension) {
  using P = PictureFormats;
  auto convert = [](const char* in, QStringList opts, const char* out) {
    return [=](P& t) { return t.Run("convert", QStringList{in} + opts + QStringList{out}); };
  };
  auto pipe = [](const char* program, QStringList args, const char* out) {
    return [=](P& t) { return t.Run(program, args, out); };
  };
  auto then = [](std::function<bool(P&)> first, std::function<void(P&)> edit) {
    return [=](P& t) {
      if (!first(t)) return false;
      edit(t);
      return true;
    };
  };
  auto bytes = [](QString out, std::function<QByteArray()> make) {
    return [=](P& t) {
      t.Write(out, make());
      return true;
    };
  };
  std::vector<Case> cases = {
      // Truevision TGA: what Qt's own reader refuses, and the rest.
      // ImageMagick's writer keeps its rows top first only with the top-left
      // origin named; the bottom-left files come from Netpbm.
      {"im24.tga", Kind::Colour, convert("colour.png", {"-type", "TrueColor", "-orient", "TopLeft"}, "im24.tga")},
      {"im24rle.tga", Kind::Colour,
       convert("colour.png", {"-type", "TrueColor", "-compress", "RLE", "-orient", "TopLeft"}, "im24rle.tga")},
      {"immap.tga", Kind::Colour, convert("colour.png", {"-type", "Palette", "-orient", "TopLeft"}, "immap.tga")},
      {"immaprle.tga", Kind::Colour,
       convert("colour.png", {"-type", "Palette", "-compress", "RLE", "-orient", "TopLeft"}, "immaprle.tga")},
      {"immap16.tga", Kind::Colour,
       convert("colour.png", {"-type", "Palette", "-depth", "5", "-orient", "TopLeft"}, "immap16.tga")},
      {"imgrey.tga", Kind::Grey, convert("grey.png", {"-type", "Grayscale", "-orient", "TopLeft"}, "imgrey.tga")},
      {"imgreyrle.tga", Kind::Grey,
       convert("grey.png", {"-type", "Grayscale", "-compress", "RLE", "-orient", "TopLeft"}, "imgreyrle.tga")},
      {"im32.tga", Kind::Alpha, convert("alpha.png", {"-type", "TrueColorAlpha", "-orient", "TopLeft"}, "im32.tga")},
      {"im32rle.tga", Kind::Alpha,
       convert("alpha.png", {"-type", "TrueColorAlpha", "-compress", "RLE", "-orient", "TopLeft"}, "im32rle.tga")},
      {"pbm24rle.tga", Kind::Colour, pipe("pamtotga", {"-rgb", "colour.ppm"}, "pbm24rle.tga")},
      {"pbm24.tga", Kind::Colour, pipe("pamtotga", {"-rgb", "-norle", "colour.ppm"}, "pbm24.tga")},
      {"pbmmaprle.tga", Kind::Colour, pipe("pamtotga", {"-cmap", "colour.ppm"}, "pbmmaprle.tga")},
      {"pbmmap16.tga", Kind::Colour, pipe("pamtotga", {"-cmap16", "-norle", "colour.ppm"}, "pbmmap16.tga")},
      {"pbmgreyrle.tga", Kind::Grey, pipe("pamtotga", {"-mono", "grey.pgm"}, "pbmgreyrle.tga")},
      {"footer.tga", Kind::Colour,
       then(pipe("pamtotga", {"-rgb", "-norle", "colour.ppm"}, "footer.tga"), [](P& t) {
         QByteArray b = t.Read("footer.tga");
         AppendTgaFooter(b);
         t.Write("footer.tga", b);
       })},
      {"footerrle.tga", Kind::Colour,
       then(convert("colour.png", {"-type", "TrueColor", "-compress", "RLE", "-orient", "TopLeft"}, "footerrle.tga"),
            [](P& t) {
              QByteArray b = t.Read("footerrle.tga");
              AppendTgaFooter(b);
              t.Write("footerrle.tga", b);
            })},
      {"hand16.tga", Kind::Colour, bytes("hand16.tga", [] { return Tga16(Source(Kind::Colour)); })},
      {"other.vst", Kind::Colour, convert("colour.png", {"-type", "TrueColor", "-orient", "TopLeft"}, "tga:other.vst")},
      // ZSoft PCX.
      {"im.pcx", Kind::Colour, convert("colour.png", {"-type", "TrueColor"}, "im.pcx")},
      {"immap.pcx", Kind::Colour, convert("colour.png", {"-type", "Palette"}, "immap.pcx")},
      {"pbm.pcx", Kind::Colour, pipe("ppmtopcx", {"colour.ppm"}, "pbm.pcx")},
      {"pbm24.pcx", Kind::Colour, pipe("ppmtopcx", {"-24bit", "colour.ppm"}, "pbm24.pcx")},
      {"pbmplanes.pcx", Kind::Colour, pipe("ppmtopcx", {"-planes=4", "colour.ppm"}, "pbmplanes.pcx")},
      {"pbmgrey.pcx", Kind::Grey, pipe("ppmtopcx", {"grey.pgm"}, "pbmgrey.pcx")},
      // Photoshop.
      {"im.psd", Kind::Colour, convert("colour.png", {}, "im.psd")},
      {"imalpha.psd", Kind::Alpha, convert("alpha.png", {}, "imalpha.psd")},
      {"imgrey.psd", Kind::Grey, convert("grey.png", {"-type", "Grayscale"}, "imgrey.psd")},
      {"imcmyk.psd", Kind::Colour, convert("colour.png", {"-colorspace", "CMYK"}, "imcmyk.psd"), 2},
      // Silicon Graphics.
      {"im.sgi", Kind::Colour, convert("colour.png", {}, "im.sgi")},
      {"pbmrle.sgi", Kind::Colour, pipe("pnmtosgi", {"-rle", "colour.ppm"}, "pbmrle.sgi")},
      {"pbm.sgi", Kind::Colour, pipe("pnmtosgi", {"-verbatim", "colour.ppm"}, "pbm.sgi")},
      {"pbmgrey.bw", Kind::Grey, pipe("pnmtosgi", {"grey.pgm"}, "pbmgrey.bw")},
      {"pbm.rgb", Kind::Colour, pipe("pnmtosgi", {"colour.ppm"}, "pbm.rgb")},
      // Wavefront RLA, bottom row first, with and without a matte channel.
      {"oiio.rla", Kind::Colour, [](P& t) { return t.Run("oiiotool", {"colour.png", "-d", "uint8", "-o", "oiio.rla"}); }},
      {"oiiomatte.rla", Kind::Alpha,
       [](P& t) { return t.Run("oiiotool", {"alpha.png", "-d", "uint8", "-o", "oiiomatte.rla"}); }},
      // Dr. Halo CUT: no tool writes it.
      {"hand.cut", Kind::Grey, bytes("hand.cut", [] { return Cut(Source(Kind::Grey)); })},
      {"Painted.cut", Kind::Colour,
       [](P& t) {
         t.Write("Painted.cut", Cut(Source(Kind::Grey)));
         t.Write("PAINTED.PAL", HaloPalette());  // its palette, named as Windows did not care
         return true;
       }},
      // Kodak Photo CD: a fixed size, colours through its own colour space.
      {"im.pcd", Kind::Colour, convert("colour.png", {"-scale", "768x512!"}, "im.pcd"), 72, false},
      // Encapsulated PostScript through Ghostscript.
      {"pbm.eps", Kind::Colour, pipe("pnmtops", {"-nocenter", "-equalpixels", "-dpi", "72", "-noturn", "colour.ppm"},
                                     "pbm.eps")},
      {"dos.eps", Kind::Colour,
       then(pipe("pnmtops", {"-nocenter", "-equalpixels", "-dpi", "72", "-noturn", "colour.ppm"}, "dos.eps"),
            [](P& t) { t.Write("dos.eps", DosEps(t.Read("dos.eps"))); })},
      {"vector.eps", Kind::Colour, bytes("vector.eps", [] { return QByteArray(kVectorEps); })},
      // Autodesk Animator: no tool writes it.
      {"hand.cel", Kind::Colour, bytes("hand.cel", [] { return picturewriters::Cel(Source(Kind::Colour)); })},
      {"hand.pic", Kind::Colour, bytes("hand.pic", [] { return picturewriters::Cel(Source(Kind::Colour)); })},
      {"screen.cel", Kind::Colour, bytes("screen.cel", [] { return picturewriters::OldCel(Screen320()); }), 0, false},
  };
  // Paint Shop Pro: no tool writes it either.
  for (const picturewriters::Sample& sample :
       picturewriters::PspSamples(Source(Kind::Colour), Source(Kind::Grey), Source(Kind::Alpha))) {
    const Kind kinds[] = {Kind::Colour, Kind::Grey, Kind::Alpha, Kind::TwoColours};
    const Kind kind = kinds[sample.kind];
    cases.push_back({sample.name, kind, bytes(QString::fromStdString(sample.name), [=] { return sample.bytes; }), 0,
                     kind != Kind::TwoColours});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.make(*this)) continue;
    TPicture pic;
    try {
      pic.LoadFromFile(File(QString::fromStdString(c.name)));
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message();
      continue;
    }
    const QImage& img = pic.impl()->image;
    if (c.sizeKept) {
      EXPECT_EQ(pic.Width(), kW);
      EXPECT_EQ(pic.Height(), kH);
    }
    ASSERT_GT(img.width(), 0);
    const bool grey = c.kind == Kind::Grey;
    // The middle of each quadrant, wherever the picture's rows were stored from.
    struct Point {
      int x, y;
      QRgb colour;
    };
    const int w = img.width(), h = img.height();
    const bool two = c.kind == Kind::TwoColours;
    const Point points[] = {{w / 4, h / 4, grey ? kGreyTopLeft : two ? kTopRight : kTopLeft},
                            {3 * w / 4, h / 4, grey ? kGreyTopRight : kTopRight},
                            {w / 4, 3 * h / 4, grey ? kGreyBottomLeft : kBottomLeft},
                            {3 * w / 4, 3 * h / 4, grey ? kGreyBottomRight : two ? kTopRight : kBottomRight}};
    for (int i = 0; i < 4; ++i) {
      if (c.kind == Kind::Alpha && i == 3) {
        EXPECT_EQ(qAlpha(img.pixel(points[i].x, points[i].y)), 0) << "the clear quadrant";
        continue;
      }
      const QRgb got = img.pixel(points[i].x, points[i].y);
      EXPECT_TRUE(Near(got, points[i].colour, c.tolerance))
          << "quadrant " << i << ": " << Hex(got) << " for " << Hex(points[i].colour);
      EXPECT_EQ(qAlpha(got), 255) << "quadrant " << i;
    }
    // Drawn transparent: a picture with its own alpha keeps it; any other
    // loses the colour of its bottom-left pixel, wherever it stands.
    const QImage& shown = pic.impl()->Transparent();
    if (c.kind == Kind::Alpha) {
      EXPECT_EQ(qAlpha(shown.pixel(0, h - 1)), 255);
      EXPECT_EQ(qAlpha(shown.pixel(w - 1, h - 1)), 0);
    } else if (c.tolerance == 0) {
      EXPECT_EQ(qAlpha(shown.pixel(0, h - 1)), 0);
      EXPECT_EQ(qAlpha(shown.pixel(points[2].x, points[2].y)), 0);
      EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0) << "the bottom-left colour inside another quadrant";
      EXPECT_EQ(qAlpha(shown.pixel(points[0].x, points[0].y)), 255);
      EXPECT_EQ(qAlpha(shown.pixel(points[1].x, points[1].y)), 255);
      EXPECT_EQ(qAlpha(shown.pixel(points[3].x, points[3].y)), 255);
    }
  }
}

TEST_F(PictureFormats, MetafileDrawnAtItsSizeOnScreen) {
  Write("shape.wmf", Wmf());
  TPicture pic;
  ASSERT_NO_THROW(pic.LoadFromFile(File("shape.wmf")));
  // One inch by half an inch, at the screen's 96 pixels to the inch.
  EXPECT_EQ(pic.Width(), 96);
  EXPECT_EQ(pic.Height(), 48);
  const QImage& img = pic.impl()->image;
  EXPECT_TRUE(Near(img.pixel(24, 24), qRgb(255, 0, 0), 8)) << Hex(img.pixel(24, 24));
  EXPECT_TRUE(Near(img.pixel(72, 24), qRgb(0, 0, 255), 8)) << Hex(img.pixel(72, 24));
}

TEST_F(PictureFormats, EnhancedMetafileDrawnAtItsFrameSizeClearWhereNothingIsPainted) {
  Write("shape.emf", Emf());
  TPicture pic;
  ASSERT_NO_THROW(pic.LoadFromFile(File("shape.emf")));
  EXPECT_EQ(pic.Width(), 96);
  EXPECT_EQ(pic.Height(), 48);
  const QImage& img = pic.impl()->image;
  EXPECT_TRUE(Near(img.pixel(18, 24), qRgb(255, 0, 0), 8)) << Hex(img.pixel(18, 24));
  EXPECT_EQ(qAlpha(img.pixel(18, 24)), 255);
  EXPECT_TRUE(Near(img.pixel(78, 24), qRgb(0, 0, 255), 8)) << Hex(img.pixel(78, 24));
  EXPECT_EQ(qAlpha(img.pixel(48, 24)), 0);
  EXPECT_EQ(qAlpha(pic.impl()->Transparent().pixel(48, 24)), 0);
  EXPECT_EQ(qAlpha(pic.impl()->Transparent().pixel(18, 24)), 255);
}

TEST_F(PictureFormats, ExtensionsWithoutADecoderAreUnknown) {
  ASSERT_TRUE(Source(Kind::Colour).save(Path("plain.png")));
  for (const char* ext : {"xyz", "celx"}) {
    const QString name = QString("picture.") + ext;
    QFile::copy(Path("plain.png"), Path(name));
    TPicture pic;
    try {
      pic.LoadFromFile(File(name));
      ADD_FAILURE() << "no error for ." << ext;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), Format("Unknown picture file extension (.%s)", std::string(ext)));
    }
  }
}

TEST_F(PictureFormats, DamagedFilesAndPictureBombsAreRefused) {
  ASSERT_TRUE(Run("convert", {"colour.png", "-type", "TrueColor", "whole.tga"}));
  ASSERT_TRUE(Run("convert", {"colour.png", "whole.psd"}));
  QByteArray bomb = QByteArray(2, 0) + QByteArray(1, 10) + QByteArray(5, 0) + Le16(0) + Le16(0) + Le16(30000) +
                    Le16(30000) + QByteArray(1, 24) + QByteArray(1, 0);
  for (int i = 0; i < 64; ++i) bomb += QByteArray("\xFF\x00\x00\x00", 4);  // runs of 128 black pixels
  QByteArray psdBomb = Read("whole.psd");
  psdBomb.replace(14, 8, Be32(30000) + Be32(30000));
  // Paint Shop Pro (version 7: its width at 50, height at 54, bit depth at
  // 69) and Animator cels.
  using picturewriters::Cel;
  using picturewriters::Psp;
  using picturewriters::PspOf;
  const QByteArray psp = Psp(PspOf(Source(Kind::Colour), 7, picturewriters::kPspLz77));
  const int lastChannel = psp.lastIndexOf(QByteArray("~BK\0\x05\0", 6));
  auto pspWith = [&](int at, const QByteArray& bytes) { return QByteArray(psp).replace(at, bytes.size(), bytes); };
  picturewriters::PspFile paletted = PspOf(Source(Kind::Colour), 7, picturewriters::kPspRle);
  paletted.depth = 8;
  paletted.palette = picturewriters::ToIndexed(Source(Kind::Colour)).colours;
  const QByteArray fewColours = QByteArray(Psp(paletted)).replace(  // a palette of two colours for four
      Psp(paletted).indexOf(QByteArray("~BK\0\x02\0", 6)) + 14, 4, Le32(2));
  const QByteArray cel = Cel(Source(Kind::Colour));
  auto celWith = [&](int at, const QByteArray& bytes) { return QByteArray(cel).replace(at, bytes.size(), bytes); };
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"cut.tga", Read("whole.tga").left(40)},
      {"noise.pcx", QByteArray("no picture here, only words and words and words")},
      {"noise.psd", QByteArray("8BPS and then nothing of a header")},
      {"noise.sgi", QByteArray(600, '\x7f')},
      {"nobox.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n0 0 moveto showpage\n")},
      {"broken.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnosuchoperator\n")},
      {"words.eps", QByteArray("just some words\n%%BoundingBox: 0 0 10 10\n")},
      {"bomb.tga", bomb},
      {"bomb.psd", psdBomb},
      {"bomb.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30000 30000\nshowpage\n")},
      {"noise.emf", QByteArray(200, '\x01')},
      {"cut.emf", Emf().left(60)},
      {"bomb.emf", Emf(300)},
      {"noise.rla", QByteArray(800, '\x01')},
      {"cut.psp", psp.left(psp.size() - 7)},
      {"head.psp", psp.left(60)},
      {"signature.psp", pspWith(6, "X")},
      {"blockpastend.psp", pspWith(lastChannel + 6, Le32(psp.size()))},
      {"datapastend.psp", pspWith(lastChannel + 14, Le32(psp.size()))},
      {"unpackedsize.psp", pspWith(lastChannel + 18, Le32(kW * kH - 1))},
      {"deep.psp", pspWith(69, Le16(16))},
      {"bomb.psp", pspWith(50, Le32(200000) + Le32(200000))},
      {"fewcolours.psp", fewColours},
      {"cut.cel", cel.left(cel.size() - 1)},
      {"deep.cel", celWith(10, "\x10")},
      {"bomb.cel", celWith(2, Le16(65535) + Le16(65535))},
      {"noise.cel", QByteArray(768 + 64000, '\x7f')},
      {"bomb.rla", QByteArray(8, 0) + QByteArray("\x00\x00\x75\x2f\x00\x00\x75\x2f", 8) + QByteArray(724, 0)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    Write(f.name, f.bytes);
    TPicture pic;
    try {
      pic.LoadFromFile(File(f.name));
      ADD_FAILURE() << "loaded, " << pic.Width() << " x " << pic.Height();
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find("damaged"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(pic.Empty());
  }
}

namespace {

// A red background; over it a blue layer at half opacity on the right half,
// reaching past the right edge; over both a layer of green at 200 of 255,
// at a quarter opacity, saved one pixel inside a layer rectangle that
// begins above and left of the picture.
picturewriters::PspFile ThreeLayers(int major) {
  using namespace picturewriters;
  PspFile f;
  f.major = major;
  f.compression = kPspRle;
  f.width = kW;
  f.height = kH;
  PspLayer red, blue, green;
  red.pixels = QImage(kW, kH, QImage::Format_RGB32);
  red.pixels.fill(qRgb(255, 0, 0));
  red.rect = QRect(0, 0, kW, kH);
  blue.pixels = QImage(12, kH, QImage::Format_RGB32);
  blue.pixels.fill(qRgb(0, 0, 255));
  blue.rect = QRect(kW / 2, 0, 12, kH);
  blue.opacity = 128;
  green.pixels = QImage(6, 6, QImage::Format_ARGB32);
  green.pixels.fill(qRgba(0, 255, 0, 200));
  green.rect = QRect(-3, -3, 8, 8);
  green.saved = QPoint(1, 1);
  green.opacity = 64;
  green.mask = true;
  f.layers = {red, blue, green};
  return f;
}

}  // namespace

TEST_F(PictureFormats, PaintShopProLayersBlendByOpacityWithinThePicture) {
  for (int major : {3, 5, 7}) {
    SCOPED_TRACE(major);
    Write("layers.psp", picturewriters::Psp(ThreeLayers(major)));
    TPicture pic;
    ASSERT_NO_THROW(pic.LoadFromFile(File("layers.psp")));
    EXPECT_EQ(pic.Width(), kW);
    EXPECT_EQ(pic.Height(), kH);
    const QImage& img = pic.impl()->image;
    EXPECT_FALSE(img.hasAlphaChannel()) << "every pixel is covered";
    const struct {
      int x, y;
      QRgb colour;
    } points[] = {
        {5, 5, qRgb(255, 0, 0)},       // the background alone
        {12, 6, qRgb(127, 0, 128)},    // blue over red at half opacity
        {kW - 1, kH - 1, qRgb(127, 0, 128)},
        {1, 1, qRgb(205, 50, 0)},      // green at 200 x 64 / 255 over red
        {0, 0, qRgb(205, 50, 0)},
        {4, 4, qRgb(255, 0, 0)},       // beside the green pixels saved
    };
    for (const auto& p : points)
      EXPECT_TRUE(Near(img.pixel(p.x, p.y), p.colour, 1)) << p.x << "," << p.y << ": " << Hex(img.pixel(p.x, p.y));
  }
}

TEST_F(PictureFormats, PaintShopProShowsItsCompositeImageOverItsLayers) {
  using namespace picturewriters;
  for (int major : {5, 7}) {
    SCOPED_TRACE(major);
    PspFile f = PspOf(Source(Kind::Colour), major, kPspLz77);
    f.layers[0].pixels.fill(Qt::black);
    f.composite = Source(Kind::Colour);
    f.thumbnail = major == 7;
    Write("composite.psp", Psp(f));
    TPicture pic;
    ASSERT_NO_THROW(pic.LoadFromFile(File("composite.psp")));
    const QImage& img = pic.impl()->image;
    EXPECT_EQ(img.pixel(kW / 4, kH / 4), kTopLeft);
    EXPECT_EQ(img.pixel(3 * kW / 4, kH / 4), kTopRight);
    EXPECT_EQ(img.pixel(kW / 4, 3 * kH / 4), kBottomLeft);
    EXPECT_EQ(img.pixel(3 * kW / 4, 3 * kH / 4), kBottomRight);
  }
}

TEST_F(PictureFormats, PaintShopProLayersThatCannotBeDrawnRightAreRefusedUnlessHidden) {
  using namespace picturewriters;
  const struct {
    const char* what;
    int type, blend;
  } layers[] = {
      {"a layer of another blend mode than normal", 1, 7}, {"a vector layer", 3, 0}, {"an adjustment layer", 4, 0}};
  for (const auto& l : layers) {
    SCOPED_TRACE(l.what);
    for (bool visible : {true, false}) {
      PspFile f = ThreeLayers(7);
      f.layers[1].type = l.type;
      f.layers[1].blend = l.blend;
      f.layers[1].visible = visible;
      Write("odd.psp", Psp(f));
      TPicture pic;
      try {
        pic.LoadFromFile(File("odd.psp"));
        EXPECT_FALSE(visible) << "drawn as if it were a normal raster layer";
        EXPECT_EQ(pic.impl()->image.pixel(12, 6), qRgb(255, 0, 0)) << "hidden";
      } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(visible) << e.Message();
        EXPECT_NE(e.Message().find("damaged"), std::string::npos) << e.Message();
      }
    }
  }
}

TEST_F(PictureFormats, PaintShopProLayersDrawnAreHeldToFourPicturesWithinTheLimit) {
  // With a limit of 1 MB a picture may have 512 x 512 pixels: four layers of
  // that size are drawn, a fifth is too many, however little room its
  // deflated pixels take.
  const int kept = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);
  using namespace picturewriters;
  QImage grey(512, 512, QImage::Format_RGB32);
  grey.fill(qRgb(0x60, 0x60, 0x60));
  for (int layers : {4, 5}) {
    SCOPED_TRACE(layers);
    PspFile f = PspOf(grey, 7, kPspLz77);
    f.layers.resize(layers, f.layers[0]);
    Write("many.psp", Psp(f));
    EXPECT_LT(Read("many.psp").size(), 64 * 1024);
    TPicture pic;
    try {
      pic.LoadFromFile(File("many.psp"));
      EXPECT_EQ(layers, 4);
      EXPECT_EQ(pic.impl()->image.pixel(511, 511), qRgb(0x60, 0x60, 0x60));
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(layers, 5);
      EXPECT_NE(e.Message().find("damaged"), std::string::npos) << e.Message();
    }
  }
  QImageReader::setAllocationLimit(kept);
}
