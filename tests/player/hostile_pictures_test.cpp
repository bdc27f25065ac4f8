// Task folders from anywhere: pictures that would take far too long or far
// too much to decode, made here byte by byte (or with OpenImageIO's tool),
// built as the player builds its main screen. Each case tells how long the
// build took, what it reported and what it showed.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/picture_budget.h"
#include "player_fixture.h"
#include "support/hostile_pictures.h"

namespace {

using playertest::PlayerTest;
using namespace std::chrono_literals;
using testsupport::FullCanvasWmf;
using testsupport::kLoopingEps;
using testsupport::Le16;
using testsupport::Le32;

// An enhanced metafile whose frame is `size` x `size` pixels on a 96-dpi
// screen, with `count` rectangles.
QByteArray ManyRectangleEmf(int size, int count) {
  QByteArray records;
  auto record = [&](quint32 type, std::initializer_list<quint32> params) {
    records += Le32(type) + Le32(static_cast<quint32>(8 + 4 * params.size()));
    for (quint32 v : params) records += Le32(v);
  };
  record(39, {1, 0, 0x0000FF, 0});
  record(37, {1});
  for (int i = 0; i < count; ++i)
    record(43, {static_cast<quint32>(i % 50), static_cast<quint32>(i % 70), static_cast<quint32>(size - i % 30),
                static_cast<quint32>(size - i % 40)});
  record(14, {0, 16, 20});
  const quint32 frame = static_cast<quint32>(size * 2540 / 96);
  QByteArray header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(size - 1) + Le32(size - 1);
  header += Le32(0) + Le32(0) + Le32(frame) + Le32(frame);
  header += Le32(0x464D4520) + Le32(0x10000) + Le32(static_cast<quint32>(88 + records.size())) +
            Le32(static_cast<quint32>(count + 3));
  header += Le16(3) + Le16(0) + Le32(0) + Le32(0) + Le32(0) + Le32(size) + Le32(size) + Le32(size * 254 / 960) +
            Le32(size * 254 / 960);
  return header + records;
}

// A run-length TGA of `size` x `size` true-colour pixels in one colour: runs
// of 128 pixels, four bytes each, so a few bytes unfold to a huge picture.
QByteArray RunLengthTga(int size, quint32 colour) {
  QByteArray b = QByteArray(2, 0) + QByteArray(1, 10) + QByteArray(5, 0) + Le16(0) + Le16(0) + Le16(size) +
                 Le16(size) + QByteArray(1, 24) + QByteArray(1, 0x20);
  const long long pixels = static_cast<long long>(size) * size;
  QByteArray packet(4, 0);
  packet[1] = static_cast<char>(colour & 0xFF);
  packet[2] = static_cast<char>((colour >> 8) & 0xFF);
  packet[3] = static_cast<char>((colour >> 16) & 0xFF);
  b.reserve(static_cast<qsizetype>(pixels / 128 * 4 + 64));
  for (long long left = pixels; left > 0; left -= 128) {
    const int n = static_cast<int>(std::min<long long>(left, 128));
    packet[0] = static_cast<char>(0x80 | (n - 1));
    b += packet;
  }
  return b;
}

// Writes a temporary file of its own without end (Ghostscript allows that
// even under -dSAFER).
const char kFillingEps[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
    "(x) (w) .tempfile /f exch def pop 65536 string /s exch def {f s writestring} loop\n";

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The peak so far becomes what is held now.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The bytes of every file below `folder`, and the largest.
void FolderBytes(const std::string& folder, long long& total, long long& largest) {
  total = largest = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sizeError;
    if (!it->is_regular_file(sizeError)) continue;
    const auto size = static_cast<long long>(it->file_size(sizeError));
    if (sizeError) continue;
    total += size;
    largest = std::max(largest, size);
  }
}

class HostilePictures : public PlayerTest {
 public:
  void Bytes(const std::string& name, const QByteArray& bytes) const {
    scratch.Write("data_Quiz/" + name, bytes.toStdString());
  }
  // The pictures side by side, then a text, which must be built whatever
  // the pictures did.
  void Screen(const std::vector<std::string>& names) const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      lines.push_back("*picture" + n + "*name*" + names[i] + "# *picture" + n + "*leftinpixels*" +
                      std::to_string(10 * i) + "# *picture" + n + "*topinpixels*10#");
    }
    Write("allbackpictures.txt", lines);
    Write("allbacktexts.txt", {"*text1*string1*still here# *text1*leftinpixels*20#*text1*topinpixels*300#"});
  }
  // Builds the main screen as the player starts; how long it took.
  std::chrono::milliseconds Build() {
    const auto start = std::chrono::steady_clock::now();
    Start();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
  int PicturesShown() const {
    int n = 0;
    for (const auto& p : form1->Tables().Pictures) n += p && !p->Picture().Empty();
    return n;
  }
  bool TextShown() const {
    for (const auto& l : form1->Tables().TextLineLabels)
      if (l && l->Caption() == "still here") return true;
    return false;
  }
  static int Count(const std::vector<std::string>& texts, const std::string& part) {
    int n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos;
    return n;
  }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const auto kBudgetAndASecond = vcl::kBuildPictureTime + 1s;

struct SlowCase {
  const char* title;
  std::function<std::vector<std::string>(HostilePictures&)> make;  // the pictures' names
  int refused;  // 1: the build's time runs out; 0: it may or may not (how many decode at once)
};

// Each picture is reported once, as damaged (cut off at its own limit), or
// as refused (the first one past the build's time, for all the rest).
const SlowCase kSlowCases[] = {
    {"FullCanvasMetafile",  // 5000 px, 10 rectangles over all of it
     [](HostilePictures& t) {
       t.Bytes("canvas.wmf", FullCanvasWmf(5000, 10));
       return std::vector<std::string>{"canvas.wmf"};
     },
     0},
    {"EnhancedMetafileOfManyRectangles",
     [](HostilePictures& t) {
       t.Bytes("many.emf", ManyRectangleEmf(5000, 2000));
       return std::vector<std::string>{"many.emf"};
     },
     0},
    {"ThreeLoopingEps",
     [](HostilePictures& t) {
       for (const char* n : {"a.eps", "b.eps", "c.eps"}) t.Bytes(n, kLoopingEps);
       return std::vector<std::string>{"a.eps", "b.eps", "c.eps"};
     },
     0},
    {"NineLoopingEps",
     [](HostilePictures& t) {
       std::vector<std::string> names;
       for (int i = 0; i < 9; ++i) {
         names.push_back("loop" + std::to_string(i) + ".eps");
         t.Bytes(names.back(), kLoopingEps);
       }
       return names;
     },
     1},
};

class SlowPictures : public HostilePictures, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowPictures, AreCutOffAndTheScreenIsStillBuilt) {
  const SlowCase& c = GetParam();
  const std::vector<std::string> names = c.make(*this);
  Screen(names);
  const auto took = Build();
  EXPECT_LE(took.count(), std::chrono::milliseconds(kBudgetAndASecond).count());
  const auto boxes = MessageBoxes();
  const int refused = Count(boxes, "not shown"), damaged = Count(boxes, "is damaged");
  EXPECT_EQ(damaged + refused, static_cast<int>(boxes.size()));
  EXPECT_GE(damaged, 1);
  EXPECT_LE(refused, 1);
  EXPECT_GE(refused, c.refused);
  EXPECT_EQ(damaged + refused, std::min<int>(static_cast<int>(names.size()), damaged + 1));
  EXPECT_EQ(PicturesShown(), 0);
  EXPECT_TRUE(TextShown());
}

INSTANTIATE_TEST_SUITE_P(Hostile, SlowPictures, ::testing::ValuesIn(kSlowCases),
                         [](const ::testing::TestParamInfo<SlowCase>& info) { return std::string(info.param.title); });

TEST_F(HostilePictures, FiftySlowPicturesDecodeWithinTheBuildsTime) {
  ASSERT_FALSE(QStandardPaths::findExecutable("oiiotool").isEmpty());
  QImage source(16, 12, QImage::Format_RGB32);
  source.fill(Qt::blue);
  ASSERT_TRUE(source.save(QString::fromStdString(Task() + "/source.png")));
  QProcess tool;
  tool.setWorkingDirectory(QString::fromStdString(Task()));
  tool.start("oiiotool", {"source.png", "-d", "uint8", "-o", "one.rla"});
  ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0);
  std::ifstream in(Task() + "/one.rla", std::ios::binary);
  const std::string one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(one.size(), 740u);
  // Fifty different files: the header's name field differs.
  std::vector<std::string> names;
  for (int i = 0; i < 50; ++i) {
    std::string bytes = one;
    const std::string tag = "p" + std::to_string(i);
    bytes.replace(136, tag.size(), tag);
    names.push_back("p" + std::to_string(i) + ".rla");
    scratch.Write("data_Quiz/" + names.back(), bytes);
  }
  Screen(names);
  const auto took = Build();
  EXPECT_LE(took.count(), std::chrono::milliseconds(kBudgetAndASecond).count());
  EXPECT_EQ(PicturesShown(), 50);
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_TRUE(TextShown());
}

// Twelve different files of about 1 MB or less, each 5790 x 5790 (under the
// limit of one picture), of which eight fill the budget: run-length TGAs,
// which a helper decodes, and PNGs, which are decoded here, ahead of the
// build on several threads.
struct HugeCase {
  const char* title;
  const char* extension;
  QByteArray (*make)(int i);
};

// A PNG chunk, its CRC-32 as PNG computes it.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
  const QByteArray body = type + data;
  quint32 crc = 0xFFFFFFFFu;
  for (char c : body) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  QByteArray chunk(4, 0);
  qToBigEndian<quint32>(static_cast<quint32>(data.size()), chunk.data());
  chunk += body + QByteArray(4, 0);
  qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, chunk.data() + chunk.size() - 4);
  return chunk;
}

// A PNG of 5790 x 5790 in one colour, made different by a comment of its
// own after its header, so that each file is decoded (and counted) anew.
QByteArray HugePng(int i) {
  static const QByteArray base = [] {
    QImage img(5790, 5790, QImage::Format_RGB32);
    img.fill(qRgb(16, 32, 48));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "png", 80);
    return bytes;
  }();
  constexpr int kAfterHeader = 8 + 25;  // the signature and the IHDR chunk
  return base.left(kAfterHeader) + PngChunk("tEXt", "Comment" + QByteArray(1, 0) + QByteArray::number(100 + i)) +
         base.mid(kAfterHeader);
}

const HugeCase kHugeCases[] = {
    {"RunLengthTga", "tga", [](int i) { return RunLengthTga(5790, 0x102030u * static_cast<quint32>(i + 1)); }},
    {"Png", "png", [](int i) { return HugePng(i); }},
};

class HugePictures : public HostilePictures, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugePictures, TakeNoMoreMemoryThanTheBuildsBudget) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("huge" + std::to_string(i) + "." + GetParam().extension);
    Bytes(names.back(), GetParam().make(i));
  }
  // The bare program: the same screen without its pictures.
  Screen({});
  Build();
  const long bare = PeakKb();
  TearDown();
  SetUp();
  Screen(names);
  ResetPeak();
  const auto took = Build();
  const long peak = PeakKb();
  EXPECT_LE(took.count(), std::chrono::milliseconds(kBudgetAndASecond).count());
  // Under AddressSanitizer every byte in use has an eighth of a byte of
  // shadow beside it.
  const long long shadow = kSanitized ? vcl::BuildPictureMemory() / 8 : 0;
  EXPECT_LE((peak - bare) * 1024, vcl::BuildPictureMemory() + shadow)
      << "peak " << peak << " kB, bare " << bare << " kB";
  const long long each = 5790LL * 5790 * 4 + GetParam().make(0).size();  // its pixels and its file
  EXPECT_EQ(PicturesShown(), static_cast<int>(vcl::BuildPictureMemory() / each));
  const auto boxes = MessageBoxes();
  EXPECT_EQ(Count(boxes, "not shown"), 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(TextShown());
}

INSTANTIATE_TEST_SUITE_P(Hostile, HugePictures, ::testing::ValuesIn(kHugeCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(HostilePictures, APictureThatFillsTheDiskLeavesNothingBehind) {
  const std::string temp = scratch / "tmp";
  std::filesystem::create_directory(temp);
  const char* old = std::getenv("TMPDIR");
  const std::string oldValue = old ? old : "";
  setenv("TMPDIR", temp.c_str(), 1);
  Bytes("fill.eps", kFillingEps);
  Screen({"fill.eps"});
  // Watched while the build runs: no file there may pass the limit of one
  // helper's file.
  std::atomic<bool> done = false;
  std::atomic<long long> largestSeen = 0;
  std::thread watch([&] {
    while (!done) {
      long long total = 0, largest = 0;
      FolderBytes(temp, total, largest);
      largestSeen = std::max<long long>(largestSeen, largest);
      std::this_thread::sleep_for(5ms);
    }
  });
  Build();
  done = true;
  watch.join();
  if (old) setenv("TMPDIR", oldValue.c_str(), 1); else unsetenv("TMPDIR");
  long long total = 0, largest = 0;
  FolderBytes(temp, total, largest);
  EXPECT_EQ(total, 0);
  EXPECT_LE(largestSeen.load(), 64LL << 20);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), std::filesystem::directory_iterator()), 0);
  EXPECT_EQ(Count(MessageBoxes(), "is damaged"), 1);
  // Nothing grew in the working directory but the task's own files.
  long long work = 0, workLargest = 0;
  FolderBytes(scratch.Path(), work, workLargest);
  EXPECT_LT(work, 1 << 20);
}

}  // namespace
