#include "platform/helper_run_private.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

extern char** environ;

namespace vcl {

namespace {

constexpr char kFolderPrefix[] = "pelmora-picture-";
// A folder of a run still going is seconds old at most.
constexpr time_t kStaleFolderSeconds = 60;

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = tmp && *tmp ? tmp : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Removes `path` and everything below it, following no link.
void RemoveTree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* dir = ::opendir(path.c_str())) {
      while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        RemoveTree(path + "/" + name);
      }
      ::closedir(dir);
    }
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

void KillGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

}  // namespace

PrivateFolder::PrivateFolder() {
  std::string name = TempRoot() + "/" + kFolderPrefix + "XXXXXX";
  if (::mkdtemp(name.data())) path_ = name;
}

PrivateFolder::~PrivateFolder() {
  if (!path_.empty()) RemoveTree(path_);
}

void SweepStalePrivateFolders() {
  const std::string root = TempRoot();
  DIR* dir = ::opendir(root.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  const std::size_t prefix = sizeof kFolderPrefix - 1;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix + 6 || name.compare(0, prefix, kFolderPrefix) != 0) continue;
    const std::string path = root + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (now - st.st_mtime < kStaleFolderSeconds) continue;
    RemoveTree(path);
  }
  ::closedir(dir);
}

HelperEnd RunLimited(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string_view>& input, const std::function<bool(const char*, size_t)>& output,
                     const HelperLimits& limits, const PrivateFolder& folder,
                     const std::function<bool()>& keepWaiting) {
  using Clock = std::chrono::steady_clock;
  if (!folder.Ok() || Clock::now() >= limits.deadline) return HelperEnd::OverTime;
  // A helper that stops reading its input early makes a write fail, rather
  // than end this program.
  static std::once_flag quietPipes;
  std::call_once(quietPipes, [] { ::signal(SIGPIPE, SIG_IGN); });
  // Everything the child needs is made before it exists: after fork it only
  // makes system calls.
  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "TMP=", 4) != 0 && std::strncmp(*e, "TEMP=", 5) != 0)
      envStore.emplace_back(*e);
  envStore.push_back("TMPDIR=" + folder.Path());
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const long seconds =
      std::chrono::duration_cast<std::chrono::seconds>(limits.deadline - Clock::now()).count() + 1;
  const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds)};
  const rlimit as{static_cast<rlim_t>(limits.addressSpace), static_cast<rlim_t>(limits.addressSpace)};
  const rlimit fsize{static_cast<rlim_t>(limits.fileSize), static_cast<rlim_t>(limits.fileSize)};
  const rlimit nocore{0, 0};
  const pid_t parent = ::getpid();
  const char* dir = folder.Path().c_str();

  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return HelperEnd::Failed;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return HelperEnd::Failed;
  }
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the program ended meanwhile
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_AS, &as);
    ::setrlimit(RLIMIT_FSIZE, &fsize);
    ::setrlimit(RLIMIT_CORE, &nocore);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(null < 0 ? out[1] : null, 2) < 0) ::_exit(127);
    if (::chdir(dir) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (null >= 0) ::close(null);
  if (pid < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return HelperEnd::Failed;
  }
  ::setpgid(pid, pid);  // also from here, so the group exists whichever runs first
  int writeFd = in[1], readFd = out[0];
  SetNonBlocking(writeFd);
  SetNonBlocking(readFd);
  std::size_t piece = 0, offset = 0;
  while (piece < input.size() && input[piece].empty()) ++piece;
  if (piece == input.size()) {
    ::close(writeFd);
    writeFd = -1;
  }
  HelperEnd end = HelperEnd::Done;
  std::vector<char> buffer(1 << 16);
  while (readFd >= 0) {
    const auto now = Clock::now();
    if (now >= limits.deadline) {
      end = HelperEnd::OverTime;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - now).count();
    pollfd fds[2];
    int n = 0;
    fds[n++] = {readFd, POLLIN, 0};
    if (writeFd >= 0) fds[n++] = {writeFd, POLLOUT, 0};
    const int ready = ::poll(fds, n, static_cast<int>(std::min<long long>(left + 1, 20)));
    if (ready < 0 && errno != EINTR) {
      end = HelperEnd::Failed;
      break;
    }
    if (writeFd >= 0 && n == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const std::string_view& p = input[piece];
      const ssize_t w = ::write(writeFd, p.data() + offset, std::min<std::size_t>(p.size() - offset, 1 << 16));
      if (w > 0) {
        offset += static_cast<std::size_t>(w);
        if (offset == p.size()) {
          offset = 0;
          ++piece;
          while (piece < input.size() && input[piece].empty()) ++piece;
        }
      }
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || piece == input.size()) {
        ::close(writeFd);  // done, or the helper stopped reading
        writeFd = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      for (;;) {
        const ssize_t r = ::read(readFd, buffer.data(), buffer.size());
        if (r > 0) {
          if (!output(buffer.data(), static_cast<size_t>(r))) {
            end = HelperEnd::Failed;
            break;
          }
          continue;
        }
        if (r == 0) {
          ::close(readFd);
          readFd = -1;
        } else if (errno != EAGAIN && errno != EINTR) {
          end = HelperEnd::Failed;
        }
        break;
      }
      if (end != HelperEnd::Done) break;
    }
    if (readFd >= 0 && keepWaiting && !keepWaiting()) {
      end = HelperEnd::Stopped;
      break;
    }
  }
  if (writeFd >= 0) ::close(writeFd);
  if (readFd >= 0) ::close(readFd);
  int status = 0;
  if (end != HelperEnd::Done) {
    KillGroup(pid);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return end;
  }
  // Its output has ended; it ends too, within the same deadline.
  for (;;) {
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) return HelperEnd::Failed;
    if (Clock::now() >= limits.deadline || (keepWaiting && !keepWaiting())) {
      KillGroup(pid);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return Clock::now() >= limits.deadline ? HelperEnd::OverTime : HelperEnd::Stopped;
    }
    ::usleep(2000);
  }
  ::kill(-pid, SIGKILL);  // anything it left behind in its group
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? HelperEnd::Done : HelperEnd::Failed;
}

}  // namespace vcl
