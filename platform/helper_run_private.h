// The one way this layer runs a helper program on untrusted bytes: no shell,
// fixed arguments, a private temporary folder (its working directory and its
// TMPDIR) that goes when the run ends, limits on processor time, address
// space and the size of any file it writes, a wall-clock deadline, its own
// process group, and death with the thread that started it.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// A fresh folder (mode 0700) "pelmora-picture-XXXXXX" in TMPDIR, removed
// with everything in it when the object goes.
class PrivateFolder {
 public:
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct HelperLimits {
  std::chrono::steady_clock::time_point deadline;  // killed when it is still running then
  long long addressSpace = 1LL << 30;
  long long fileSize = 64LL << 20;  // the most any one file it writes may hold
};

enum class HelperEnd {
  Done,     // ended by itself with status 0, its output all taken
  Failed,   // another status, a signal (also its own limits), or output refused
  OverTime, // still running at its deadline
  Stopped,  // `keepWaiting` said no (the program is ending)
};

// Runs `program` with `args` in `folder`, `input` on its standard input; its
// standard output goes to `output` piece by piece (false: stop, the run
// failed), its errors nowhere. `keepWaiting` is asked every few hundredths of
// a second while it runs. The process and its group are gone on return.
HelperEnd RunLimited(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string_view>& input, const std::function<bool(const char*, size_t)>& output,
                     const HelperLimits& limits, const PrivateFolder& folder,
                     const std::function<bool()>& keepWaiting);

// What a wait for a helper asks between looks: on the program's main thread
// it handles what came meanwhile but input and timers, so that the window's
// close box works; false once the program is ending.
bool KeepWaitingUnlessClosed();

// While one lives on the main thread, the input that comes is held and then
// handed on in its order, so that waiting with KeepWaitingUnlessClosed
// handles the close box without handling clicks and keys.
class HeldInput {
 public:
  HeldInput();
  ~HeldInput();
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

 private:
  bool active_;
};

// Removes what killed runs left in TMPDIR: our folders by name, owner and age.
void SweepStalePrivateFolders();

}  // namespace vcl
