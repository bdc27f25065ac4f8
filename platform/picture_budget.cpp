#include "platform/picture_budget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files.h"
#include "platform/helper_run_private.h"
#include "platform/picture_budget_private.h"
#include "platform/picture_cache_private.h"
#include "platform/sysutils.h"

namespace vcl {

namespace {

struct Build {
  int depth = 0;
  budget::Clock::duration spent{};
  long long bytes = 0;
  std::set<std::string> counted;
  bool refused = false;
  struct Kept {
    std::string ext;
    QByteArray bytes;
    QImage image;
  };
  std::vector<Kept> large;
};

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

Build& Current() {
  static Build build;
  return build;
}

// Decodes started ahead for one build, by a few threads each running one
// helper at a time.
struct Prefetch {
  struct Job {
    std::string disk, ext;
    QByteArray bytes;
    PictureDecoder decoder = PictureDecoder::None;
    long long need = 0;  // the most bytes of pixels its decode may make
    bool done = false;
    bool skipped = false;  // not decoded ahead: its load decodes it
    std::atomic<bool> abandoned = false;  // its load stopped waiting for it
    Decoded result;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<Job>> queue;  // not started yet
  std::vector<std::shared_ptr<Job>> jobs;   // all not yet taken
  long long held = 0;                       // bytes of pixels made and not yet taken
  long long reserved = 0;                   // what the decodes under way may still make
  std::atomic<bool> cancelled = false;
  std::vector<std::thread> workers;

  void Work();
  void Stop() {
    cancelled = true;
    changed.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
  }
};

constexpr unsigned kMostHelpersAtOnce = 4;

std::mutex& PrefetchLock() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<Prefetch>& CurrentPrefetch() {
  static std::shared_ptr<Prefetch> prefetch;
  return prefetch;
}

void Prefetch::Work() {
  for (;;) {
    std::shared_ptr<Job> job;
    long long alreadyHeld = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (cancelled || queue.empty()) return;
      job = queue.front();
      queue.pop_front();
    }
    // Read here, not by the build: as the loader reads it, a regular file
    // small enough to be kept, not decoded yet. A helper makes at most the
    // largest picture; a decoder here makes what the file's header says, and
    // a file whose header does not say is decoded when it is asked for.
    struct stat st;
    if (::stat(job->disk.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kPictureCacheBytes / 2 &&
        ReadPictureFile(job->disk, job->bytes) && PictureCache().Find(job->ext, job->bytes).isNull())
      job->need = DecodedOutOfProcess(job->decoder) ? PictureLimitPixels() * 4
                                                    : DecodedBytesFromHeader(job->decoder, job->bytes, job->ext);
    else
      job->need = -1;
    if (job->need < 0) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        job->skipped = job->done = true;
      }
      changed.notify_all();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      // What is left for this one leaves room for what the others under
      // way may still make.
      alreadyHeld = held + reserved;
      reserved += job->need;
    }
    DecodeLimits limits;
    const auto now = budget::Clock::now();
    limits.deadline = std::min(now + kPictureTimeLimit, budget::Deadline());
    const long long room = std::max(0LL, budget::BytesLeft() - alreadyHeld - job->bytes.size());
    limits.maxPixels = std::min(PictureLimitPixels(), room / 4);
    limits.keepWaiting = [this, job] { return !cancelled && !job->abandoned && KeepWaitingUnlessClosed(); };
    // Refused for want of room, it is decoded when its load comes, with what
    // is left then.
    Decoded result = limits.deadline > now ? DecodePictureBytes(job->decoder, job->bytes, job->disk, job->ext, limits)
                                           : Decoded{QImage(), DecodeEnd::OverTime};
    {
      std::lock_guard<std::mutex> lock(mutex);
      job->result = std::move(result);
      job->done = true;
      if (!job->abandoned) held += job->result.image.sizeInBytes() + job->bytes.size();
      reserved -= job->need;
    }
    changed.notify_all();
  }
}

}  // namespace

namespace budget {

std::string ExtensionOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\");
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : LowerCase(name.substr(dot + 1));
}

bool TakePrefetched(const std::string& disk, const std::string& ext, const QByteArray& bytes,
                    Clock::time_point deadline, Decoded& decoded, long long& stillHeld) {
  stillHeld = 0;
  std::shared_ptr<Prefetch> prefetch;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    prefetch = CurrentPrefetch();
  }
  if (!prefetch) return false;
  std::unique_lock<std::mutex> lock(prefetch->mutex);
  auto it = std::find_if(prefetch->jobs.begin(), prefetch->jobs.end(),
                         [&](const auto& j) { return j->disk == disk && j->ext == ext; });
  if (it == prefetch->jobs.end()) return false;
  std::shared_ptr<Prefetch::Job> job = *it;
  prefetch->jobs.erase(it);
  // Not begun yet, it is next for a helper: every decode started ahead runs
  // there, so that what they may make together stays within the budget.
  while (!job->done) {
    prefetch->changed.wait_for(lock, std::chrono::milliseconds(20));
    if (job->done) break;
    // Started when less of the build's time was known to be spent: this
    // load keeps to its own deadline all the same.
    if (Clock::now() >= deadline) {
      job->abandoned = true;
      decoded = Decoded{QImage(), DecodeEnd::OverTime};
      return true;
    }
    lock.unlock();
    const bool goOn = KeepWaitingUnlessClosed();
    lock.lock();
    if (!goOn) {
      decoded = Decoded{QImage(), DecodeEnd::Stopped};
      return true;
    }
  }
  if (job->skipped) return false;
  const long long made = job->result.image.sizeInBytes() + job->bytes.size();
  // Refused for room the others under way might have needed, or decoded
  // from bytes that are no longer the file's: decoded here, with what is
  // left beside the others now.
  if (job->result.end == DecodeEnd::TooLarge || job->bytes != bytes) {
    prefetch->held -= made;
    return false;
  }
  // Still counted ahead until the load has counted it for the build, so
  // that no decode started meanwhile counts on its room.
  stillHeld = made;
  decoded = std::move(job->result);
  return true;
}

void ReleaseHeldAhead(long long bytes) {
  std::shared_ptr<Prefetch> prefetch;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    prefetch = CurrentPrefetch();
  }
  if (!prefetch || bytes <= 0) return;
  std::lock_guard<std::mutex> lock(prefetch->mutex);
  prefetch->held -= bytes;
}

}  // namespace budget

void PrefetchPictures(const std::vector<std::string>& paths) {
  if (!budget::InBuild() || budget::Refused()) return;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    if (CurrentPrefetch()) return;  // one at a time per build
  }
  auto prefetch = std::make_shared<Prefetch>();
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    const std::string ext = budget::ExtensionOf(path);
    const PictureDecoder decoder = DecoderForExtension(ext);
    if (decoder == PictureDecoder::None || !DecodedFromItsBytesAlone(ext)) continue;
    auto job = std::make_shared<Prefetch::Job>();
    job->disk = ResolvePath(path);
    job->ext = ext;
    job->decoder = decoder;
    if (!seen.insert(job->disk).second) continue;
    prefetch->queue.push_back(job);
    prefetch->jobs.push_back(job);
  }
  // One picture is decoded when it is asked for, as without this.
  if (prefetch->jobs.size() < 2) return;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    if (CurrentPrefetch()) return;  // one at a time per build
    CurrentPrefetch() = prefetch;
  }
  // Helpers mostly wait for their own start: two at once help even on one
  // processor.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const size_t count = std::min<size_t>({kMostHelpersAtOnce, cores, prefetch->jobs.size()});
  for (size_t i = 0; i < count; ++i) prefetch->workers.emplace_back([p = prefetch.get()] { p->Work(); });
}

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
  {
    std::lock_guard<std::mutex> lock(Lock());
    if (--Current().depth != 0) return;
    Current() = Build{};
  }
  // What the build did not take goes, its helpers stopped.
  std::shared_ptr<Prefetch> prefetch;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    prefetch.swap(CurrentPrefetch());
  }
  if (prefetch) prefetch->Stop();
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

QImage FindDecoded(const std::string& ext, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(Lock());
  for (const Build::Kept& k : Current().large)
    if (k.ext == ext && k.bytes == bytes) return k.image;
  return {};
}

void KeepDecoded(const std::string& ext, const QByteArray& bytes, const QImage& image) {
  std::lock_guard<std::mutex> lock(Lock());
  if (Current().depth > 0 && !image.isNull()) Current().large.push_back({ext, bytes, image});
}

long long HeldAhead() {
  std::shared_ptr<Prefetch> prefetch;
  {
    std::lock_guard<std::mutex> lock(PrefetchLock());
    prefetch = CurrentPrefetch();
  }
  if (!prefetch) return 0;
  std::lock_guard<std::mutex> lock(prefetch->mutex);
  return prefetch->held + prefetch->reserved;
}

bool Refused() {
  std::lock_guard<std::mutex> lock(Lock());
  return Current().depth > 0 && Current().refused;
}

}  // namespace budget

}  // namespace vcl
