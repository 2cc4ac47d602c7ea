#include "recording/script_file_sink.h"

#include <cerrno>
#include <cstring>

#include "recording/script.h"
#include "runtime/system/files.h"

namespace recording {
namespace {

using rt::files::Kind;

// Whether `path` may be written: new, or with `force` a regular file or a
// symbolic link (replaced as a link). A device, a FIFO, a socket or a
// folder is never taken, with or without force.
bool mayTake(const std::string& path, bool force, std::string& error) {
  Kind kind;
  if (!rt::files::kindOf(path, kind)) {
    error = shownName(path) + ": " + std::strerror(errno);
    return false;
  }
  if (kind == Kind::Missing) return true;  // new (making it says what is wrong with the folder)
  if (kind != Kind::Regular && kind != Kind::Link) {
    const char* what = kind == Kind::Directory ? "a directory"
                       : kind == Kind::Device  ? "a device"
                       : kind == Kind::Fifo    ? "a FIFO"
                       : kind == Kind::Socket  ? "a socket"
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

// A new file beside `path`, under a name no other file has; -1 with errno
// when none can be made.
int createBeside(const std::string& path, std::string& name) {
  for (int n = 0; n < 100; ++n) {
    // (Appended piece by piece: GCC 12 at -O3 warns wrongly about "-" + a string.)
    name = path + "." + std::to_string(rt::files::processId());
    if (n) {
      name += '-';
      name += std::to_string(n);
    }
    name += ".part";
    const int fd = rt::files::createNew(name);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whole bytes with one write; `written` is what the write returned.
bool writeOnce(int fd, const std::string& bytes, std::ptrdiff_t& written) {
  written = rt::files::writeOnce(fd, bytes.data(), bytes.size());
  return written == static_cast<std::ptrdiff_t>(bytes.size());
}

// Renames `from` to `to`: over what `to` is only with `force`, and then only
// while it is a regular file or a symbolic link.
bool renameInto(const std::string& from, const std::string& to, bool force, std::string& error) {
  if (!mayTake(to, force, error)) return false;
  if (!rt::files::move(from, to, force)) {
    error = shownName(to) + ": " + (errno == EEXIST ? std::string("exists (--force replaces it)") : std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

ScriptFileSink::~ScriptFileSink() { discardIfUnused(); }

bool ScriptFileSink::open(const std::string& path, bool force, std::string& error) {
  path_ = path;
  force_ = force;
  if (!mayTake(path, force, error) || !mayTake(path + ".final.json", force, error)) return false;
  fd_ = createBeside(path, temporary_);
  if (fd_ < 0) {
    error = shownName(path) + ": " + std::strerror(errno);
    return false;
  }
  // The final state's temporary file now, not at the end: its name is the
  // longest the recording takes, and a name too long for the folder must
  // stop the game before it is played, not after.
  finalFd_ = createBeside(path + ".final.json", finalTemporary_);
  if (finalFd_ < 0) {
    error = shownName(path + ".final.json") + ": " + std::strerror(errno);
    discardIfUnused();
    return false;
  }
  return true;
}

void ScriptFileSink::discardIfUnused() {
  if (fd_ >= 0) {
    rt::files::close(fd_);
    fd_ = -1;
    if (!inPlace_) rt::files::remove(temporary_);  // ours, and never started or never whole
  }
  if (finalFd_ >= 0) {
    rt::files::close(finalFd_);
    finalFd_ = -1;
    rt::files::remove(finalTemporary_);  // ours, and no final state was written
  }
}

void ScriptFileSink::fail(const std::string& name, int errorNumber) {
  if (error_.empty()) error_ = shownName(name) + ": " + std::strerror(errorNumber);
}

void ScriptFileSink::failFinal(const std::string& name, int errorNumber) {
  if (finalError_.empty()) finalError_ = shownName(name) + ": " + std::strerror(errorNumber);
}

void ScriptFileSink::line(const std::string& text) {
  // After a failed write nothing more: the recording ends on its last
  // whole line, and replays to there.
  if (fd_ < 0 || !error_.empty()) return;
  std::ptrdiff_t n = 0;
  if (!writeOnce(fd_, text, n)) {
    const int why = n < 0 ? errno : ENOSPC;  // a short write: the disk is full
    if (n > 0 && !rt::files::truncate(fd_, written_)) {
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

void ScriptFileSink::stop(const std::string& why) {
  if (error_.empty()) error_ = why;
}

void ScriptFileSink::putInPlace() {
  if (!renameInto(temporary_, path_, force_, error_)) {
    discardIfUnused();
    return;
  }
  inPlace_ = true;
}

void ScriptFileSink::finish(const std::string& finalLine) {
  // Only for a whole recording: the final state of anything less would not
  // be what its replay ends on.
  if (!inPlace_ || !error_.empty() || fd_ < 0) return;
  if (!rt::files::close(fd_)) fail(path_, errno);
  fd_ = -1;
  if (!error_.empty() || finalFd_ < 0) return;
  const std::string finalPath = path_ + ".final.json";
  const int fd = finalFd_;
  finalFd_ = -1;
  std::ptrdiff_t n = 0;
  if (!writeOnce(fd, finalLine, n)) failFinal(finalPath, n < 0 ? errno : ENOSPC);
  if (!rt::files::close(fd)) failFinal(finalPath, errno);
  if (finalError_.empty()) renameInto(finalTemporary_, finalPath, force_, finalError_);
  if (!finalError_.empty()) rt::files::remove(finalTemporary_);
}

}  // namespace recording
