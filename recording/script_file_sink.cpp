#include "recording/script_file_sink.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "recording/script.h"
#include "runtime/system/files.h"
#include "runtime/system/shown_text.h"

namespace recording {

using rt::shownName;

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

// `path` with this program's process id, and the n-th other choice after.
std::string nameOfOwn(const std::string& path, int n) {
  // (Appended piece by piece: GCC 12 at -O3 warns wrongly about "-" + a string.)
  std::string name = path + "." + std::to_string(rt::files::processId());
  if (n) {
    name += '-';
    name += std::to_string(n);
  }
  return name;
}

// A new file beside `path`, named `path`.PID.part, locked for as long as
// it is open; -1 with errno when it cannot be made. (A file of that name
// that no game holds was removed before, with the others of games that are
// gone: one still there is a folder, a FIFO or a file of another user's,
// and the name is refused.)
int createBeside(const std::string& path, std::string& name) {
  name = nameOfOwn(path, 0) + ".part";
  const int fd = rt::files::createNew(name);
  if (fd >= 0) rt::files::tryLock(fd);  // (where there are no locks, none)
  return fd;
}

// Whether `name` is the name of a temporary file a recording to `base`
// makes, exactly: base.PID.part or base.final.json.PID.part, PID a process
// id as the system writes it (no sign, no leading zero). Anything else
// that looks like one (base.00.part, base.5-2.part) is someone else's.
bool isPartOf(const std::string& name, const std::string& base) {
  std::string_view rest = name;
  if (!rest.starts_with(base + ".") || !rest.ends_with(".part")) return false;
  rest.remove_prefix(base.size() + 1);
  rest.remove_suffix(5);
  if (rest.starts_with("final.json.")) rest.remove_prefix(11);
  return !rest.empty() && rest.size() <= 10 && rest[0] != '0' &&
         rest.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a running program holds the lock on the regular file `path`
// (only what is there and can be opened can tell).
bool lockedByAnother(const std::string& path) {
  const int fd = rt::files::openToLook(path);
  if (fd < 0) return false;
  const bool locked = !rt::files::tryLock(fd) && (errno == EWOULDBLOCK || errno == EAGAIN);
  rt::files::close(fd);
  return locked;
}

// The lock on a folder, held from here to the end of the scope.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) : fd_(rt::files::lockFolderOf(path)) {}
  ~FolderLock() {
    if (fd_ >= 0) rt::files::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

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
  // The look at the folder and the making of this game's own files are one
  // step for every game on this folder: of two games started together the
  // second sees the first.
  FolderLock folder(path);
  if (recordedByAnother(error)) return false;
  if (!mayTake(path, force, error) || !mayTake(path + ".final.json", force, error)) return false;
  fd_ = createBeside(path, temporary_);
  if (fd_ < 0) {
    error = shownName(errno == EEXIST ? temporary_ : path) + ": " + std::strerror(errno);
    return false;
  }
  // The final state's temporary file now, not at the end: its name is the
  // longest the recording takes, and a name too long for the folder must
  // stop the game before it is played, not after.
  finalFd_ = createBeside(path + ".final.json", finalTemporary_);
  if (finalFd_ < 0) {
    error = shownName(errno == EEXIST ? finalTemporary_ : path + ".final.json") + ": " + std::strerror(errno);
    discardIfUnused();
    return false;
  }
  // A recording that replaces one keeps who may read it (a private one
  // stays private).
  Kind kind;
  if (rt::files::kindOf(path, kind) && kind == Kind::Regular) {
    rt::files::copyPermissions(path, fd_);
    rt::files::copyPermissions(path, finalFd_);
  }
  return true;
}

// Whether a running game records to FILE (its lock on FILE, or on a
// temporary file beside it); the temporary files of games that are gone
// (no lock on them) are removed on the way.
bool ScriptFileSink::recordedByAnother(std::string& error) {
  const std::string another = shownName(path_) + ": another running game is recording to it";
  if (lockedByAnother(path_)) {
    error = another;
    return true;
  }
  std::vector<std::string> names;
  if (!rt::files::namesBeside(path_, names)) return false;  // (making the files says what is wrong)
  const std::string base = rt::files::baseName(path_);
  const std::string folder = path_.substr(0, path_.size() - base.size());
  for (const std::string& name : names) {
    if (!isPartOf(name, base)) continue;
    const std::string part = folder + name;
    const int fd = rt::files::openToLook(part);
    if (fd < 0) continue;
    if (rt::files::tryLock(fd)) {
      rt::files::remove(part);  // a game that was killed left it: nothing holds it
    } else if (errno == EWOULDBLOCK || errno == EAGAIN) {
      rt::files::close(fd);
      error = another;
      return true;
    }
    rt::files::close(fd);
  }
  return false;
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

// Whether no final state stands beside `recordingPath` any more: there was
// none, or with `force` the old one (a regular file or a link) is gone.
bool ScriptFileSink::noFinalStateBeside(const std::string& recordingPath) const {
  const std::string finalPath = recordingPath + ".final.json";
  Kind kind;
  if (!rt::files::kindOf(finalPath, kind)) return false;
  if (kind == Kind::Missing) return true;
  if (!force_ || (kind != Kind::Regular && kind != Kind::Link)) return false;
  return rt::files::remove(finalPath) || errno == ENOENT;
}

void ScriptFileSink::putInPlace() {
  FolderLock folder(path_);
  // FILE is taken from no running game: one that records to it holds its
  // lock. The final state beside an old FILE was that FILE's: it goes
  // first, and the new FILE takes its place only once it has, so that at
  // no moment (whenever the game is killed) FILE and FILE.final.json
  // belong to different games.
  std::string error;
  if (!lockedByAnother(path_) && mayTake(path_, force_, error) && noFinalStateBeside(path_) &&
      rt::files::move(temporary_, path_, force_)) {
    inPlace_ = true;
    return;
  }
  // Another game took FILE meanwhile (or it, or its final state, can no
  // longer be replaced): this game's recording goes on whole under a name
  // of its own beside it, one with no final state beside it either.
  for (int n = 0; n < 100 && !inPlace_; ++n) {
    const std::string name = nameOfOwn(path_, n);
    Kind kind;
    if (!rt::files::kindOf(name + ".final.json", kind) || kind != Kind::Missing) {
      errno = EEXIST;
      continue;
    }
    if (rt::files::move(temporary_, name, false)) {
      ownName_ = name;
      inPlace_ = true;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!inPlace_) {
    fail(path_, errno);
    discardIfUnused();
  }
}

void ScriptFileSink::finish(const std::string& finalLine) {
  // Only for a whole recording: the final state of anything less would not
  // be what its replay ends on.
  if (!inPlace_ || !error_.empty() || fd_ < 0 || finalFd_ < 0) return;
  const std::string recordingPath = ownName_.empty() ? path_ : ownName_;
  const std::string finalPath = recordingPath + ".final.json";
  const int fd = finalFd_;
  finalFd_ = -1;
  std::ptrdiff_t n = 0;
  if (!writeOnce(fd, finalLine, n)) failFinal(finalPath, n < 0 ? errno : ENOSPC);
  if (!rt::files::close(fd)) failFinal(finalPath, errno);
  {
    // The final state takes its place while this game still holds FILE:
    // no other game can take FILE between the two.
    FolderLock folder(path_);
    if (finalError_.empty() && !rt::files::sameFile(fd_, recordingPath))
      finalError_ = shownName(recordingPath) + ": is no longer this game's recording";
    // Whatever stands as FILE.final.json beside this game's FILE is stale.
    if (finalError_.empty()) renameInto(finalTemporary_, finalPath, true, finalError_);
    if (!rt::files::close(fd_)) fail(recordingPath, errno);
    fd_ = -1;
  }
  if (!finalError_.empty()) rt::files::remove(finalTemporary_);
}

}  // namespace recording
