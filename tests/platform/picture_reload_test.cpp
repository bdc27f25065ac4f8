// Loading a picture file again: the file is read every time, and what is
// loaded and drawn always follows its bytes as they are now, whether they
// were decoded before, under another name or not at all; the pictures kept
// for that stay within their bounds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <thread>
#include <vector>

#include "platform/extctrls.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/picture_budget.h"
#include "platform/picture_cache_private.h"
#include "platform/qt_private.h"
#include "platform/sysutils.h"

using namespace vcl;

namespace {

class PictureReload : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  // A picture of one colour with a mark at (1, 1), saved in the format of its
  // extension (Truevision TGA by hand: uncompressed, 24 bits, top row first).
  std::string Save(const std::string& name, int w, int h, QRgb colour) const {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixel(1, 1, qRgb(255, 255, 255));
    if (!name.ends_with(".tga")) {
      EXPECT_TRUE(img.save(QString::fromStdString(Path(name))));
      return Path(name);
    }
    QByteArray tga(18, 0);
    tga[2] = 2;
    tga[12] = static_cast<char>(w), tga[14] = static_cast<char>(h), tga[16] = 24, tga[17] = 0x20;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const QRgb p = img.pixel(x, y);
        tga.append(static_cast<char>(qBlue(p))).append(static_cast<char>(qGreen(p))).append(static_cast<char>(qRed(p)));
      }
    WriteBytes(name, tga);
    return Path(name);
  }
  void WriteBytes(const std::string& name, const QByteArray& bytes) const {
    QFile f(QString::fromStdString(Path(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  static QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QImage Loaded(const std::string& path) {
    TPicture pic;
    pic.LoadFromFile(path);
    return pic.impl()->image;
  }
  static std::string LoadError(const std::string& path) {
    TPicture pic;
    try {
      pic.LoadFromFile(path);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }

  QTemporaryDir dir;
};

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

TEST_F(PictureReload, AFileRewrittenBetweenLoadsGivesItsNewPicture) {
  // The new bytes have the old size and the old modification time: only
  // the bytes themselves tell the pictures apart.
  for (const char* name : {"p.bmp", "p.ppm", "p.tga"}) {
    SCOPED_TRACE(name);
    const std::string file = Save(name, 20, 10, qRgb(200, 0, 0));
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_EQ(Rgb(Loaded(file), 5, 5), 0xC80000u);
    EXPECT_EQ(Rgb(Loaded(file), 5, 5), 0xC80000u);
    QByteArray old = Bytes(file);
    Save(name, 20, 10, qRgb(0, 0, 200));
    ASSERT_EQ(Bytes(file).size(), old.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Rgb(Loaded(file), 5, 5), 0x0000C8u);
    // Back to the first bytes, and a picture of another size.
    WriteBytes(name, old);
    EXPECT_EQ(Rgb(Loaded(file), 5, 5), 0xC80000u);
    Save(name, 7, 3, qRgb(0, 200, 0));
    const QImage small = Loaded(file);
    EXPECT_EQ(small.size(), QSize(7, 3));
    EXPECT_EQ(Rgb(small, 5, 2), 0x00C800u);
  }
}

TEST_F(PictureReload, TheSameBytesUnderTwoNamesBothLoadAndTheExtensionStillChoosesTheDecoder) {
  const std::string first = Save("first.png", 12, 8, qRgb(10, 20, 30));
  WriteBytes("second.PNG", Bytes(first));
  WriteBytes("third.bmp", Bytes(first));  // PNG bytes are no BMP picture
  const QImage a = Loaded(first), b = Loaded(Path("second.PNG"));
  EXPECT_EQ(a.size(), QSize(12, 8));
  EXPECT_EQ(a, b);
  EXPECT_EQ(Rgb(b, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(Rgb(b, 5, 5), 0x0A141Eu);
  const std::string message =
      "The picture file " + Path("third.bmp") + " is damaged or is not a valid picture of its type";
  EXPECT_EQ(LoadError(Path("third.bmp")), message);
  EXPECT_EQ(LoadError(Path("third.bmp")), message);
}

TEST_F(PictureReload, AnUnchangedPictureThatDrawsAFileBesideItFollowsThatFile) {
  Save("inner.png", 4, 4, qRgb(200, 0, 0));
  WriteBytes("outer.svg",
             "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='8' "
             "height='8'><image x='0' y='0' width='8' height='8' xlink:href='inner.png'/></svg>");
  EXPECT_EQ(Rgb(Loaded(Path("outer.svg")), 6, 6), 0xC80000u);
  Save("inner.png", 4, 4, qRgb(0, 0, 200));
  EXPECT_EQ(Rgb(Loaded(Path("outer.svg")), 6, 6), 0x0000C8u);
}

TEST_F(PictureReload, ADamagedFileFailsWithItsMessageEveryTime) {
  const std::string file = Save("d.png", 9, 9, qRgb(1, 2, 3));
  const QByteArray good = Bytes(file);
  const std::string message = "The picture file " + file + " is damaged or is not a valid picture of its type";
  EXPECT_TRUE(LoadError(file).empty());
  // Cut short, then its first bytes only, then empty: each load fails again.
  for (const QByteArray& damaged : {good.left(good.size() - 12), good.left(8), QByteArray()}) {
    WriteBytes("d.png", damaged);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(LoadError(file), message) << damaged.size();
  }
  WriteBytes("d.png", good);
  EXPECT_EQ(Loaded(file).size(), QSize(9, 9));
}

TEST_F(PictureReload, WhatIsDrawnIsTheSameForAPictureDecodedAgainOrTakenAgain) {
  // Three objects show the same file (the third one after the file was read
  // under another name); each shows the file's pixels, transparency and
  // stretching applied alike.
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.SetColor(clWhite);
  form.Show();
  QImage source(16, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) source.setPixel(x, y, qRgb(x * 15, y * 20, x < 8 ? 40 : 0));
  ASSERT_TRUE(source.save(dir.filePath("s.png")));
  WriteBytes("copy.png", Bytes(Path("s.png")));
  for (int i = 0; i < 3; ++i) {
    auto* img = new TImage(&form);
    img->SetParent(&form);
    img->SetBounds(i * 40, 0, 32, 24);
    img->SetStretch(true);
    img->SetTransparent(true);
    img->Picture().LoadFromFile(Path(i == 2 ? "copy.png" : "s.png"));
  }
  const QImage shot = form.Impl()->client->grab().toImage();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb own = source.pixel(x / 2, y / 2);
      const QRgb pixel = own == source.pixel(0, 11) ? qRgb(255, 255, 255) : own;
      for (int i = 0; i < 3; ++i) ASSERT_EQ(Rgb(shot, i * 40 + x, y), pixel & 0xFFFFFFu) << i << " " << x << "," << y;
    }
}

TEST_F(PictureReload, LoadsFromSeveralThreadsAtOnceEachGiveTheirFile) {
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) files.push_back(Save("t" + std::to_string(i) + ".png", 10 + i, 6, qRgb(i * 60, 0, 0)));
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 40; ++k) {
        const int i = (t + k) % 4;
        const QImage img = Loaded(files[static_cast<size_t>(i)]);
        if (img.width() != 10 + i || Rgb(img, 5, 5) != static_cast<QRgb>(i * 60) << 16) ++wrong[static_cast<size_t>(t)];
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// Within a build a screen's pictures are decoded ahead on other threads; each
// load still shows its file as it is when loaded, and a damaged one fails
// with its own message, as without.
TEST_F(PictureReload, PicturesDecodedAheadFollowTheirFilesAsTheyAreWhenLoaded) {
  const std::string a = Save("ahead_a.png", 21, 7, qRgb(201, 3, 5));
  const std::string b = Save("ahead_b.png", 22, 7, qRgb(3, 202, 5));
  // A valid header over pixels that are not there.
  WriteBytes("ahead_c.png", Bytes(Save("ahead_c.png", 23, 7, qRgb(7, 8, 209))).left(40));
  const std::string c = Path("ahead_c.png");
  const std::string outside = LoadError(c);
  ASSERT_FALSE(outside.empty());
  PictureBuild build;
  PrefetchPictures({a, b, c});
  Save("ahead_b.png", 9, 4, qRgb(4, 5, 203));  // rewritten after its decode ahead began
  const QImage ia = Loaded(a), ib = Loaded(b);
  EXPECT_EQ(ia.width(), 21);
  EXPECT_EQ(Rgb(ia, 5, 5), qRgb(201, 3, 5) & 0xFFFFFFu);
  EXPECT_EQ(ib.width(), 9);
  EXPECT_EQ(Rgb(ib, 2, 2), qRgb(4, 5, 203) & 0xFFFFFFu);
  EXPECT_EQ(LoadError(c), outside);
}

TEST(DecodedPictures, StaysWithinItsCountAndBytesDroppingTheLeastRecentlyUsed) {
  auto image = [](int w) {
    QImage img(w, 1, QImage::Format_RGB32);  // 4 bytes a pixel
    img.fill(qRgb(w, 0, 0));
    return img;
  };
  auto key = [](int n) { return QByteArray(8, static_cast<char>('a' + n)); };
  struct Case {
    size_t entries;
    qsizetype bytes;
    size_t kept;  // of the ten added, the last ones
  } cases[] = {{3, 1 << 20, 3}, {48, 100, 2}, {48, 1 << 20, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    DecodedPictures cache(c.entries, c.bytes);
    for (int n = 0; n < 10; ++n) cache.Add("png", key(n), image(10));  // 48 bytes each with their key
    EXPECT_EQ(cache.Count(), c.kept);
    EXPECT_LE(cache.Bytes(), c.bytes);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(cache.Find("png", key(n)).isNull(), n < 10 - static_cast<int>(c.kept)) << n;
    EXPECT_TRUE(cache.Find("bmp", key(9)).isNull());  // another extension is another picture
  }
  // The one found last stays when room is made; a picture larger than the
  // whole budget is not kept.
  DecodedPictures cache(2, 1000);
  cache.Add("png", key(0), image(10));
  cache.Add("png", key(1), image(10));
  EXPECT_FALSE(cache.Find("png", key(0)).isNull());
  cache.Add("png", key(2), image(10));
  EXPECT_FALSE(cache.Find("png", key(0)).isNull());
  EXPECT_TRUE(cache.Find("png", key(1)).isNull());
  cache.Add("png", key(3), image(300));
  EXPECT_TRUE(cache.Find("png", key(3)).isNull());
  EXPECT_EQ(cache.Count(), 2u);
}

TEST(DecodedPictures, AKeptImageIsMaskedOnceForAllThePicturesThatShowIt) {
  QImage opaque(10, 4, QImage::Format_RGB32);
  opaque.fill(qRgb(1, 2, 3));
  int made = 0;
  auto mask = [&](const QImage& img) {
    ++made;
    return img.convertToFormat(QImage::Format_ARGB32);
  };
  DecodedPictures cache(4, 1000);
  cache.Add("bmp", "key", opaque);
  const QImage shown = cache.Find("bmp", "key");
  const QImage a = cache.Masked(shown, mask), b = cache.Masked(opaque, mask);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a.cacheKey(), b.cacheKey());
  EXPECT_EQ(cache.Bytes(), 3 + 2 * 160);
  // An image not kept here, or whose mask does not fit the budget, is masked each time.
  QImage other = opaque.copy();
  cache.Masked(other, mask);
  cache.Masked(other, mask);
  EXPECT_EQ(made, 3);
  DecodedPictures tight(4, 200);
  tight.Add("bmp", "key", opaque);
  tight.Masked(opaque, mask);
  tight.Masked(opaque, mask);
  EXPECT_EQ(made, 5);
  EXPECT_EQ(tight.Bytes(), 163);
  EXPECT_FALSE(tight.Find("bmp", "key").isNull());
}

}  // namespace
