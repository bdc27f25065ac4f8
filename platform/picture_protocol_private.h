// What the picture loader and its decoding helper say to each other through
// the helper's standard input and output. Plain bytes, little-endian, so that
// either side checks everything it is given: the request names the job, the
// most pixels the answer may have and the file's bytes; the answer gives the
// outcome, the size and the pixels (32 bits each, the machine's ARGB words),
// row by row without padding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace vcl::picture_protocol {

enum class Job : std::uint32_t { Magick = 1, Svg = 2 };
enum class Outcome : std::uint32_t { Done = 0, Damaged = 1, TooLarge = 2 };

constexpr char kRequestMagic[4] = {'P', 'L', 'Q', '1'};
constexpr char kReplyMagic[4] = {'P', 'L', 'R', '1'};
constexpr std::size_t kReplyHeader = 20;  // magic, outcome, width, height, alpha
// No coder name is longer; no file within the picture limit is larger.
constexpr std::size_t kMaxCoder = 16;
constexpr std::uint64_t kMaxData = std::uint64_t{1} << 30;

struct Request {
  Job job = Job::Magick;
  std::uint64_t maxPixels = 0;
  std::uint32_t width = 0, height = 0;  // the size an SVG is drawn at
  std::string coder;                    // ImageMagick's name of the format
  std::string_view data;                // the file
  std::string_view palette;             // a Dr. Halo CUT's palette file, or nothing
};

inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t GetU32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t GetU64(const unsigned char* p) {
  return GetU32(p) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
}

// The request's bytes, all but the file and palette themselves, which follow
// it in that order.
inline std::string RequestHead(const Request& r) {
  std::string out(kRequestMagic, 4);
  PutU32(out, static_cast<std::uint32_t>(r.job));
  PutU64(out, r.maxPixels);
  PutU32(out, r.width);
  PutU32(out, r.height);
  PutU32(out, static_cast<std::uint32_t>(r.coder.size()));
  out += r.coder;
  PutU64(out, r.data.size());
  return out;
}
inline std::string PaletteHead(const Request& r) {
  std::string out;
  PutU64(out, r.palette.size());
  return out;
}

// Reads a whole request; false when it is not one. The views point into `in`.
inline bool ParseRequest(std::string_view in, Request& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t at = 0;
  auto need = [&](std::size_t n) { return in.size() - at >= n; };
  if (!need(28) || std::memcmp(p, kRequestMagic, 4) != 0) return false;
  const std::uint32_t job = GetU32(p + 4);
  if (job != static_cast<std::uint32_t>(Job::Magick) && job != static_cast<std::uint32_t>(Job::Svg)) return false;
  r.job = static_cast<Job>(job);
  r.maxPixels = GetU64(p + 8);
  r.width = GetU32(p + 16);
  r.height = GetU32(p + 20);
  const std::uint32_t coder = GetU32(p + 24);
  at = 28;
  if (coder > kMaxCoder || !need(coder)) return false;
  r.coder.assign(in.data() + at, coder);
  at += coder;
  if (!need(8)) return false;
  const std::uint64_t data = GetU64(p + at);
  at += 8;
  if (data > kMaxData || !need(data)) return false;
  r.data = in.substr(at, data);
  at += data;
  if (!need(8)) return false;
  const std::uint64_t palette = GetU64(p + at);
  at += 8;
  if (palette > kMaxData || in.size() - at != palette) return false;
  r.palette = in.substr(at, palette);
  return true;
}

inline std::string ReplyHead(Outcome outcome, std::uint32_t width, std::uint32_t height, bool alpha) {
  std::string out(kReplyMagic, 4);
  PutU32(out, static_cast<std::uint32_t>(outcome));
  PutU32(out, width);
  PutU32(out, height);
  PutU32(out, alpha ? 1 : 0);
  return out;
}

// The loader's side: the answer as it arrives, checked before anything is
// made of it. The pixels go straight to where `Pixels` says, so a picture is
// held once.
class ReplyReader {
 public:
  // `maxPixels` is what the request allowed.
  explicit ReplyReader(std::uint64_t maxPixels) : maxPixels_(maxPixels) {}
  virtual ~ReplyReader() = default;

  // Takes the next bytes; false once the answer is not a valid one.
  bool Feed(const char* data, std::size_t size) {
    while (size > 0 && !failed_) {
      if (head_.size() < kReplyHeader) {
        const std::size_t n = std::min(size, kReplyHeader - head_.size());
        head_.append(data, n);
        data += n;
        size -= n;
        if (head_.size() == kReplyHeader && !TakeHead()) failed_ = true;
        continue;
      }
      if (received_ + size > expected_) {
        failed_ = true;
        break;
      }
      const std::size_t row = std::size_t{width_} * 4;
      while (size > 0) {
        const std::size_t y = static_cast<std::size_t>(received_ / row), x = static_cast<std::size_t>(received_ % row);
        const std::size_t n = std::min(size, row - x);
        std::memcpy(Row(static_cast<int>(y)) + x, data, n);
        data += n;
        size -= n;
        received_ += n;
      }
    }
    return !failed_;
  }
  // The whole answer came.
  bool Complete() const { return !failed_ && head_.size() == kReplyHeader && received_ == expected_; }
  Outcome outcome() const { return outcome_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  bool alpha() const { return alpha_; }

 protected:
  // Where the pixels go: called once the size is known (false: no room);
  // then the start of each row.
  virtual bool Allocate(std::uint32_t width, std::uint32_t height, bool alpha) = 0;
  virtual unsigned char* Row(int y) = 0;

 private:
  bool TakeHead() {
    const auto* p = reinterpret_cast<const unsigned char*>(head_.data());
    if (std::memcmp(p, kReplyMagic, 4) != 0) return false;
    const std::uint32_t outcome = GetU32(p + 4);
    if (outcome > static_cast<std::uint32_t>(Outcome::TooLarge)) return false;
    outcome_ = static_cast<Outcome>(outcome);
    width_ = GetU32(p + 8);
    height_ = GetU32(p + 12);
    const std::uint32_t alpha = GetU32(p + 16);
    if (alpha > 1) return false;
    alpha_ = alpha == 1;
    if (outcome_ != Outcome::Done) return true;  // nothing follows
    if (width_ == 0 || height_ == 0 || width_ > 0x7FFFFFFF / 4 || height_ > 0x7FFFFFFF) return false;
    if (std::uint64_t{width_} * height_ > maxPixels_) return false;
    expected_ = std::uint64_t{width_} * height_ * 4;
    return Allocate(width_, height_, alpha_);
  }
  const std::uint64_t maxPixels_;
  std::string head_;
  Outcome outcome_ = Outcome::Damaged;
  std::uint32_t width_ = 0, height_ = 0;
  bool alpha_ = false;
  std::uint64_t expected_ = 0, received_ = 0;
  bool failed_ = false;
};

}  // namespace vcl::picture_protocol
