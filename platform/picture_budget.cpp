#include "platform/picture_budget.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/picture_budget_private.h"

namespace vcl {

namespace {

struct Build {
  int depth = 0;
  budget::Clock::duration spent{};
  long long bytes = 0;
  std::set<std::string> counted;
  bool refused = false;
};

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

Build& Current() {
  static Build build;
  return build;
}

}  // namespace

long long BuildPictureMemory() {
  static const long long memory = [] {
    const long long gib = 1LL << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return gib;
    return std::min(gib, static_cast<long long>(pages) * size / 4);
  }();
  return memory;
}

PictureBuild::PictureBuild() {
  std::lock_guard<std::mutex> lock(Lock());
  if (Current().depth++ == 0) {
    Current() = Build{};
    Current().depth = 1;
  }
}

PictureBuild::~PictureBuild() {
  std::lock_guard<std::mutex> lock(Lock());
  if (--Current().depth == 0) Current() = Build{};
}

namespace budget {

bool InBuild() {
  std::lock_guard<std::mutex> lock(Lock());
  return Current().depth > 0;
}

Clock::time_point Deadline() {
  std::lock_guard<std::mutex> lock(Lock());
  if (Current().depth == 0) return Clock::time_point::max();
  return Clock::now() + (kBuildPictureTime - Current().spent);
}

long long BytesLeft() {
  std::lock_guard<std::mutex> lock(Lock());
  if (Current().depth == 0) return BuildPictureMemory();
  return std::max(0LL, BuildPictureMemory() - Current().bytes);
}

void ChargeTime(Clock::duration spent) {
  std::lock_guard<std::mutex> lock(Lock());
  if (Current().depth > 0) Current().spent += spent;
}

bool ChargePicture(const std::string& key, long long bytes) {
  std::lock_guard<std::mutex> lock(Lock());
  Build& b = Current();
  if (b.depth == 0) return bytes <= BuildPictureMemory();
  if (b.counted.count(key)) return true;
  if (b.bytes + bytes > BuildPictureMemory()) return false;
  b.bytes += bytes;
  b.counted.insert(key);
  return true;
}

bool Refuse() {
  std::lock_guard<std::mutex> lock(Lock());
  Build& b = Current();
  if (b.depth == 0 || b.refused) return b.depth == 0;
  b.refused = true;
  return true;
}

bool Refused() {
  std::lock_guard<std::mutex> lock(Lock());
  return Current().depth > 0 && Current().refused;
}

}  // namespace budget

}  // namespace vcl
