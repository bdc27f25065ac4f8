// Counts the opens of the files of one folder, by name, as the system
// reports them (inotify): what a test of "read once" looks at, whoever opens.
#pragma once
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

class OpenCounter {
 public:
  explicit OpenCounter(const std::string& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool Valid() const { return fd_ >= 0; }
  // The opens since the last call, by file name.
  std::map<std::string, int> Take() {
    std::map<std::string, int> opens;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len > 0) ++opens[std::string(e->name, ::strnlen(e->name, e->len))];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens;
  }

 private:
  int fd_ = -1;
};
