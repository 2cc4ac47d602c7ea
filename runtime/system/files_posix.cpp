// Files on POSIX systems: a path is bytes already, and a file is bytes too.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/system/files.h"

namespace rt::files {

// lstat, not stat, so a symbolic link is reported as Link and never as what it points at; ENOENT,
// or ENOTDIR when a part of the path is not a folder, both mean Missing, and any other failure
// leaves errno for the caller.
bool kindOf(const std::string& path, Kind& kind) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    kind = Kind::Missing;
    return true;
  }
  // Character and block devices both count as Device; a type none of these tests knows becomes
  // Other.
  kind = S_ISREG(st.st_mode)                           ? Kind::Regular
         : S_ISLNK(st.st_mode)                         ? Kind::Link
         : S_ISDIR(st.st_mode)                         ? Kind::Directory
         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? Kind::Device
         : S_ISFIFO(st.st_mode)                        ? Kind::Fifo
         : S_ISSOCK(st.st_mode)                        ? Kind::Socket
                                                       : Kind::Other;
  return true;
}

int createNew(const std::string& path) {
  // O_EXCL makes the open fail with EEXIST whenever the name exists, even as a link to nothing;
  // with a umask of 022 the file gets 0644.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // less the umask
}

bool copyPermissions(const std::string& path, int fd) {
  struct stat st;
  // Only the 0777 bits are copied, so set-id and sticky bits never pass over; when stat fails,
  // fchmod is not tried and errno is stat's.
  return ::stat(path.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 0777) == 0;
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

std::ptrdiff_t read(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

// Seeking by 0 from the current place reports it without moving; a pipe or terminal fails with
// ESPIPE.
std::int64_t position(int fd) { return ::lseek(fd, 0, SEEK_CUR); }

bool seek(int fd, std::int64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }

std::ptrdiff_t writeOnce(int fd, const char* bytes, std::size_t size) {
  // (A signal that came before any byte was written: nothing was, so again.)
  ssize_t n;
  do n = ::write(fd, bytes, size);
  while (n < 0 && errno == EINTR);
  return n;
}

bool lengthAndTime(int fd, std::int64_t& length, std::int64_t& modified) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  length = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds become one count: 5 s and 20 ns give 5000000020.
  modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

bool truncate(int fd, std::int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool close(int fd) { return ::close(fd) == 0; }

bool move(const std::string& from, const std::string& to, bool replace) {
  // On POSIX, rename replaces an existing `to` in one step, and a link at `to` is itself replaced.
  if (replace) return std::rename(from.c_str(), to.c_str()) == 0;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL (the file system lacks the flag) or ENOSYS (the kernel lacks the call) fall through to
  // link; any other error is final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without it: a second name, made only where there is none.
#endif
  // link fails with EEXIST when `to` exists, which keeps the no-replace rule; unlinking `from`
  // then leaves the file under `to` alone.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool tryLock(int fd) {
  int r;
  // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting.
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

int openToLook(const std::string& path) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Anything but a regular file is closed and reported as EINVAL.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool sameFile(int fd, const std::string& path) {
  struct stat open, named;
  // The same device and inode mean the same file; lstat keeps a link of that name from matching
  // its target.
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "a/b" gives "a", "b" gives ".", and "/b" gives "/".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int lockFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int r;
  do r = ::flock(fd, LOCK_EX);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool namesBeside(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DIR* folder = ::opendir(folderOf(path).c_str());
  if (folder == nullptr) return false;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  return true;
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "a/b" gives "b"; a path ending in a slash gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int processId() { return static_cast<int>(::getpid()); }

}  // namespace rt::files
