// Benchmark probe, not a feature: with PELMORA_BENCH_FIRST_PAINT set in the
// environment, the time spent in a few kinds of work is added up and printed
// with the first paint of the main form (see forms.cpp), so that the player
// benchmark can tell where a start goes. Without it the timers cost a test.
#pragma once

namespace vcl::probe {

enum class Phase { Lookups, Labels, Media, Activation, Pictures, Rows, Count };

bool Enabled();
double TotalMs(Phase phase);
// When a timer of `phase` first began (steady clock, in ms); -1 before.
double FirstStartMs(Phase phase);
// The most memory the process has held so far (resident, in KiB; 0 when
// the system does not tell).
long PeakMemoryKb();

// Adds the time from its making to its end to `phase`, when enabled. Timers
// of one phase may nest: only the outermost counts.
class Timer {
 public:
  explicit Timer(Phase phase);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

 private:
  Phase phase_;
  double start_ = -1;
};

}  // namespace vcl::probe
