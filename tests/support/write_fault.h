// Lets a test make write(2) fail as on a full disk, even as root: this file
// defines write() for the whole test program, so include it in exactly one
// source file of a test executable. While a Scope is alive, every write to a
// file whose path contains its marker fails with its error; all other
// writes (the test's own output among them) are real.
#pragma once
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace write_fault {

struct State {
  std::string marker;
  int error = 0;
  int failed = 0;
};
inline State& Armed() {
  static State s;
  return s;
}

class Scope {
 public:
  Scope(std::string marker, int error) {
    Armed().marker = std::move(marker);
    Armed().error = error;
    Armed().failed = 0;
  }
  ~Scope() { Armed().marker.clear(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

inline bool Hits(int fd) {
  if (Armed().marker.empty() || fd <= 2) return false;
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  return std::string(target, static_cast<std::size_t>(n)).find(Armed().marker) != std::string::npos;
}

}  // namespace write_fault

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (write_fault::Hits(fd)) {
    ++write_fault::Armed().failed;
    errno = write_fault::Armed().error;
    return -1;
  }
  return ::syscall(SYS_write, fd, data, size);
}
