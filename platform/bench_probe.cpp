/*
 * Scoped timers add the time spent in each phase to shared totals and keep the phase's first
 * start. They record nothing unless the environment variable is set and not empty. The counters
 * have no lock, so timers must not run on several threads at once.
 */
#include "platform/bench_probe.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vcl::probe {

namespace {

constexpr int kPhases = static_cast<int>(Phase::Count);
double g_total[kPhases] = {};
int g_depth[kPhases] = {};
// Needs one -1 per phase: an entry left at 0 would never take its first start.
double g_first[kPhases] = {-1, -1, -1, -1, -1, -1};

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool Enabled() {
  static const bool enabled = [] {
    const char* v = std::getenv("PELMORA_BENCH_FIRST_PAINT");
    return v && *v;
  }();
  return enabled;
}

double TotalMs(Phase phase) { return g_total[static_cast<int>(phase)]; }
double FirstStartMs(Phase phase) { return g_first[static_cast<int>(phase)]; }

long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

Timer::Timer(Phase phase) : phase_(phase) {
  // Only the outermost timer of a phase is timed: 10 ms nested inside 30 ms adds 30, not 40.
  if (!Enabled() || g_depth[static_cast<int>(phase)]++ > 0) return;
  start_ = NowMs();
  if (g_first[static_cast<int>(phase)] < 0) g_first[static_cast<int>(phase)] = start_;
}

Timer::~Timer() {
  if (!Enabled()) return;
  --g_depth[static_cast<int>(phase_)];
  if (start_ >= 0) g_total[static_cast<int>(phase_)] += NowMs() - start_;
}

}  // namespace vcl::probe
