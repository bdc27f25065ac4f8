// Lets a test make rename(2) fail even when it runs as root: this file
// defines rename() for the whole test program. The definition is weak, so
// that several source files of one test executable may include it; the
// linker keeps one. Queued errors are returned by the next
// calls in order (0 = do the real rename); with nothing queued every call is
// real.
#pragma once
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <deque>

namespace rename_fault {

inline std::deque<int>& Queue() {
  static std::deque<int> q;
  return q;
}
inline int& Calls() {
  static int calls = 0;
  return calls;
}

// Queues errors for the coming calls and forgets them at the end of scope.
class Scope {
 public:
  Scope(std::initializer_list<int> errors) {
    Queue().assign(errors);
    Calls() = 0;
  }
  ~Scope() { Queue().clear(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

}  // namespace rename_fault

extern "C" __attribute__((weak)) int rename(const char* from, const char* to) noexcept {
  ++rename_fault::Calls();
  if (!rename_fault::Queue().empty()) {
    int err = rename_fault::Queue().front();
    rename_fault::Queue().pop_front();
    if (err != 0) {
      errno = err;
      return -1;
    }
  }
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
