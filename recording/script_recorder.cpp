#include "recording/script_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "recording/script.h"
#include "recording/state_line.h"

namespace recording {
namespace {

// Whether `path` may be written: new, or with `force` a regular file or a
// symbolic link (replaced as a link). A device, a FIFO, a socket or a
// folder is never taken, with or without force.
bool mayTake(const std::string& path, bool force, std::string& error) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // new (making it says what is wrong with the folder)
    error = shownName(path) + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    const char* what = S_ISDIR(st.st_mode)                         ? "a directory"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "not a regular file";
    error = shownName(path) + ": is " + what + " (--record writes a new file or replaces a regular one)";
    return false;
  }
  if (!force) {
    error = shownName(path) + ": exists (--force replaces it)";
    return false;
  }
  return true;
}

// A new file beside `path`, under a name no other file has (0666 less the
// umask, as any file the user makes); -1 with errno when none can be made.
int createBeside(const std::string& path, std::string& name) {
  for (int n = 0; n < 100; ++n) {
    name = path + "." + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".part";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whole bytes with one write (none more after a signal that came first).
bool writeOnce(int fd, const std::string& bytes, ssize_t& written) {
  do written = ::write(fd, bytes.data(), bytes.size());
  while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(bytes.size());
}

// Renames `from` to `to`: over what `to` is only with `force`, and then only
// while it is a regular file or a symbolic link.
bool renameInto(const std::string& from, const std::string& to, bool force, std::string& error) {
  if (!mayTake(to, force, error)) return false;
  int done;
  if (force) {
    done = std::rename(from.c_str(), to.c_str());
  } else {
#ifdef RENAME_NOREPLACE
    done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (done != 0 && (errno == EINVAL || errno == ENOSYS))  // a file system without it
#endif
    {
      done = ::link(from.c_str(), to.c_str());
      if (done == 0) ::unlink(from.c_str());
    }
  }
  if (done != 0) {
    error = shownName(to) + ": " + (errno == EEXIST ? std::string("exists (--force replaces it)") : std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() { discardIfUnused(); }

bool ScriptRecorder::open(const std::string& path, bool force, std::string& error) {
  path_ = path;
  force_ = force;
  if (!mayTake(path, force, error) || !mayTake(path + ".final.json", force, error)) return false;
  fd_ = createBeside(path, temporary_);
  if (fd_ < 0) {
    error = shownName(path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void ScriptRecorder::discardIfUnused() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!inPlace_) ::unlink(temporary_.c_str());  // ours, and never started or never whole
}

void ScriptRecorder::fail(const std::string& name, int errorNumber) {
  if (error_.empty()) error_ = shownName(name) + ": " + std::strerror(errorNumber);
}

void ScriptRecorder::line(const std::string& text) {
  // After a failed write nothing more: the recording ends on its last
  // whole line, and replays to there.
  if (fd_ < 0 || !error_.empty()) return;
  ssize_t n = 0;
  if (!writeOnce(fd_, text + "\n", n)) {
    const int why = n < 0 ? errno : ENOSPC;  // a short write: the disk is full
    if (n > 0 && ::ftruncate(fd_, written_) != 0) {
      fail(path_, errno);
      return;
    }
    fail(path_, why);
    if (!inPlace_) discardIfUnused();  // the old FILE stays
    return;
  }
  written_ += n;
  if (!inPlace_) putInPlace();
}

void ScriptRecorder::putInPlace() {
  if (!renameInto(temporary_, path_, force_, error_)) {
    discardIfUnused();
    return;
  }
  inPlace_ = true;
}

void ScriptRecorder::waitUntil(std::int64_t t) {
  if (t > t_) line("wait " + std::to_string(t - t_));
  if (t > t_) t_ = t;
}

void ScriptRecorder::start(int widthPixels, int heightPixels) {
  started_ = true;
  line("display " + std::to_string(widthPixels) + " " + std::to_string(heightPixels));
}

void ScriptRecorder::key(std::int64_t t, rt::Integer keyCode) {
  waitUntil(t);
  line("key " + std::to_string(keyCode));
}

void ScriptRecorder::click(std::int64_t t, const std::string& target) {
  // Only what a script can name; a click that reached nothing else did nothing.
  if (clickTarget(target).empty()) return;
  waitUntil(t);
  line("click " + target);
}

void ScriptRecorder::closing(const rt::App& app) {
  waitUntil(app.now());
  line("dump");
  finish(stateLine(app));
}

void ScriptRecorder::ended(std::int64_t t) {
  // The replay prints the end of the program where the script ends it, and
  // skips this dump.
  line("dump");
  finish("{\"t\":" + std::to_string(t) + ",\"ended\":true}");
}

void ScriptRecorder::finish(const std::string& finalLine) {
  // Only for a whole recording: the final state of anything less would not
  // be what its replay ends on.
  if (!inPlace_ || !error_.empty() || fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  const std::string finalPath = path_ + ".final.json";
  std::string temporary;
  const int fd = createBeside(finalPath, temporary);
  if (fd < 0) {
    fail(finalPath, errno);
    return;
  }
  ssize_t n = 0;
  if (!writeOnce(fd, finalLine + "\n", n)) fail(finalPath, n < 0 ? errno : ENOSPC);
  if (::close(fd) != 0) fail(finalPath, errno);
  if (!error_.empty()) {
    ::unlink(temporary.c_str());
    return;
  }
  if (!renameInto(temporary, finalPath, force_, error_)) ::unlink(temporary.c_str());
}

}  // namespace recording
