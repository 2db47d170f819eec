#include "tools/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The system's message for errno; for a file grown past the limit on file sizes, the limit
// as well, which is what the user can change.
std::string system_message() {
  const int error = errno;
  std::string message = std::strerror(error);
  struct rlimit limit;
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    message += ": the limit on file size (ulimit -f) is " + std::to_string(limit.rlim_cur) + " bytes";
  return message;
}

// Ignores SIGXFSZ while it lives. By default a write past the limit on file sizes kills
// the process at once, without a word and with its temporary files left beside their
// targets; ignored, the write fails with EFBIG and is reported and cleaned up as any other.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous_;
};

// False with errno set when a write fails; a short write is continued.
bool write_all(int fd, const std::string& bytes) {
  const FileSizeSignalIgnored quiet;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// What fopen would create: 0666 less the umask (which can only be read by setting it).
mode_t creation_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string write_in_place(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return system_message();
  std::string failure;
  if (!write_all(fd, bytes)) failure = system_message();
  if (::close(fd) != 0 && failure.empty()) failure = system_message();
  return failure;
}

// Writes bytes to a new temporary file beside target ("<target>.XXXXXX"), synced, with
// the given mode; its name in temporary. On failure nothing is left.
std::string write_temporary(const std::string& target, mode_t mode, const std::string& bytes,
                            std::string& temporary) {
  temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(&temporary[0]);
  if (fd < 0) return temporary_file_problem(target, errno);
  std::string failure;
  if (::fchmod(fd, mode) != 0 || !write_all(fd, bytes) || ::fsync(fd) != 0) failure = system_message();
  if (::close(fd) != 0 && failure.empty()) failure = system_message();
  if (!failure.empty()) ::unlink(temporary.c_str());
  return failure;
}

std::string replace_by_rename(const std::string& target, mode_t mode, const std::string& bytes) {
  std::string temporary;
  std::string failure = write_temporary(target, mode, bytes, temporary);
  if (failure.empty() && std::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = system_message();
    ::unlink(temporary.c_str());
  }
  return failure;
}

// How an output is written: to standard output, in place (a device, a FIFO), or to a
// temporary file renamed over target with the given mode.
struct Plan {
  enum { STANDARD, IN_PLACE, RENAME } how = RENAME;
  std::string target;
  mode_t mode = 0;
};

std::string plan_for(const std::string& path, Plan& plan) {
  plan.target = path;
  if (path == STANDARD_OUTPUT) {
    plan.how = Plan::STANDARD;
    return "";
  }
  struct stat link_status;
  if (::lstat(path.c_str(), &link_status) != 0) {
    if (errno != ENOENT) return system_message();
    plan.mode = creation_mode();
    return "";
  }
  struct stat status = link_status;
  if (S_ISLNK(link_status.st_mode)) {
    char buffer[PATH_MAX];
    // A link that leads nowhere is replaced itself, as a missing file would be made.
    if (::realpath(path.c_str(), buffer) == nullptr || ::stat(buffer, &status) != 0) {
      plan.mode = creation_mode();
      return "";
    }
    plan.target = buffer;
  }
  if (!S_ISREG(status.st_mode)) {
    plan.how = Plan::IN_PLACE;
    return "";
  }
  plan.mode = status.st_mode & 07777;
  return "";
}

// path with its directory resolved, and the file itself where it is a link that resolves.
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
  // A missing file is resolved through its directory: "out" gives ".", "/out" gives "/", "a/b/out"
  // gives "a/b".
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (::realpath(directory.c_str(), buffer) == nullptr) return path;
  return std::string(buffer) + "/" + name;
}

}  // namespace

std::string write_file_whole(const std::string& path, const std::string& bytes) {
  Plan plan;
  if (std::string failure = plan_for(path, plan); !failure.empty()) return failure;
  switch (plan.how) {
    case Plan::STANDARD: return write_all(STDOUT_FILENO, bytes) ? "" : system_message();
    case Plan::IN_PLACE: return write_in_place(plan.target, bytes);
    case Plan::RENAME: break;
  }
  return replace_by_rename(plan.target, plan.mode, bytes);
}

std::string write_files_together(const std::vector<OutputFile>& files, size_t& failed) {
  std::vector<Plan> plans(files.size());
  std::vector<std::string> temporaries(files.size());
  std::string failure;
  auto discard = [&] {
    for (const std::string& t : temporaries)
      if (!t.empty()) ::unlink(t.c_str());
  };
  // Every file that is renamed into place is first written whole beside its target.
  for (failed = 0; failed < files.size(); ++failed) {
    failure = plan_for(files[failed].path, plans[failed]);
    if (failure.empty() && plans[failed].how == Plan::RENAME)
      failure = write_temporary(plans[failed].target, plans[failed].mode, *files[failed].bytes, temporaries[failed]);
    if (!failure.empty()) {
      temporaries[failed].clear();
      discard();
      return failure;
    }
  }
  // Then the outputs that cannot wait in a temporary file, then the renames.
  for (failed = 0; failed < files.size(); ++failed) {
    const Plan& plan = plans[failed];
    if (plan.how == Plan::STANDARD && !write_all(STDOUT_FILENO, *files[failed].bytes)) failure = system_message();
    if (plan.how == Plan::IN_PLACE) failure = write_in_place(plan.target, *files[failed].bytes);
    if (!failure.empty()) {
      discard();
      return failure;
    }
  }
  for (failed = 0; failed < files.size(); ++failed) {
    if (plans[failed].how != Plan::RENAME) continue;
    if (std::rename(temporaries[failed].c_str(), plans[failed].target.c_str()) != 0) {
      failure = system_message();
      discard();
      return failure;
    }
    temporaries[failed].clear();
  }
  return "";
}

bool same_output(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a == STANDARD_OUTPUT || b == STANDARD_OUTPUT) return false;
  return resolved(a) == resolved(b);
}

std::string temporary_file_problem(const std::string& target, int error) {
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  struct stat status;
  // No such file, in a directory that is there: the file system makes no files on request
  // (the kernel's /proc and /sys), though the files it has may look like regular ones.
  if (error == ENOENT && ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    return "'" + directory + "' takes no new files (a file system of the kernel's, such as /proc or /sys), so '" +
           target + "' cannot be replaced";
  errno = error;
  return system_message();
}

std::string standard_output_problem() {
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return "standard output is closed";
  if ((flags & O_ACCMODE) == O_RDONLY) return "standard output is open for reading only";
  return "";
}
