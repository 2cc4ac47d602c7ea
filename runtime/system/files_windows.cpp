// Files on Windows: a UTF-8 path becomes the UTF-16 name Windows takes (the
// narrow functions would read it in the local code page), and every file is
// opened in binary mode, so "\n" stays one byte. No file is inherited by
// programs started meanwhile, as O_CLOEXEC does elsewhere.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwctype>
#include <string>

#include "runtime/system/files.h"

namespace rt::files {
namespace {

// The UTF-16 form of a UTF-8 path; false (errno EINVAL) for bytes that are
// not UTF-8, which name no file.
bool widePath(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  const int size = static_cast<int>(path.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (n <= 0 || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return false;
  }
  wide.resize(static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), n);
  return true;
}

// errno for what a Windows call said (GetLastError), so that the messages
// are those of every other system.
int errnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EINVAL;
  }
}

// Whether the last part of a path is one of the names Windows keeps for its
// devices in every folder ("NUL", "com1.replay", "CON .txt"): writing there
// writes to the device, whatever the folder.
bool isDeviceName(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  std::wstring base = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
  if (base == L"CONIN$" || base == L"CONOUT$") return true;
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL") return true;
  if (base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0)) {
    const wchar_t d = base[3];
    return (d >= L'1' && d <= L'9') || d == L'\u00B9' || d == L'\u00B2' || d == L'\u00B3';
  }
  return false;
}

// A name in the device namespace (\\.\COM1, \\.\pipe\name), not a file's.
bool inDeviceNamespace(const std::wstring& path) {
  return path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
         path[2] == L'.' && (path[3] == L'\\' || path[3] == L'/');
}

}  // namespace

bool kindOf(const std::string& path, Kind& kind) {
  std::wstring wide;
  if (!widePath(path, wide)) return false;
  if (inDeviceNamespace(wide)) {
    std::wstring rest = wide.substr(4, 5);
    for (wchar_t& c : rest) c = static_cast<wchar_t>(std::towlower(c));
    kind = rest == L"pipe\\" || rest == L"pipe/" ? Kind::Fifo : Kind::Device;
    return true;
  }
  if (isDeviceName(wide)) {
    kind = Kind::Device;
    return true;
  }
  // The attributes of the name itself: a symbolic link or a junction is a
  // reparse point, whatever it points at.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = errnoFor(GetLastError());
    if (error != ENOENT && error != ENOTDIR) {
      errno = error;
      return false;
    }
    kind = Kind::Missing;
    return true;
  }
  // (A link to a folder cannot be replaced by a file: it counts as a folder.)
  kind = attributes & FILE_ATTRIBUTE_DIRECTORY       ? Kind::Directory
         : attributes & FILE_ATTRIBUTE_REPARSE_POINT ? Kind::Link
         : attributes & FILE_ATTRIBUTE_DEVICE        ? Kind::Device
                                                     : Kind::Regular;
  return true;
}

int createNew(const std::string& path) {
  std::wstring wide;
  if (!widePath(path, wide)) return -1;
  // Opened so that it may be renamed while open (FILE_SHARE_DELETE): the
  // recording is written on under its new name. (_wopen opens files that
  // cannot be renamed until they are closed.) A handle made without
  // security attributes is not inherited.
  // (FILE_READ_ATTRIBUTES: sameFile asks the handle which file it is.)
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoFor(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    const int error = errno;
    CloseHandle(h);
    DeleteFileW(wide.c_str());
    errno = error;
  }
  return fd;
}

bool copyPermissions(const std::string&, int) {
  return true;  // (a file's access here is its folder's, which stays the same)
}

int openForReading(const std::string& path) {
  std::wstring wide;
  if (!widePath(path, wide)) return -1;
  return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

std::ptrdiff_t read(int fd, char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

std::int64_t position(int fd) {
  // (The C run time would give a pipe's a place: only a disk file has one.)
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK) {
    errno = ESPIPE;
    return -1;
  }
  return _lseeki64(fd, 0, SEEK_CUR);
}

bool seek(int fd, std::int64_t offset) { return _lseeki64(fd, offset, SEEK_SET) >= 0; }

std::ptrdiff_t writeOnce(int fd, const char* bytes, std::size_t size) {
  // Straight to WriteFile, which says how much a write that stopped part
  // way (the disk full) wrote. Some C run times' _write say only -1 then
  // (wine's, with EINVAL), and the part of a line would stay in the file.
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return -1;  // (errno EBADF)
  DWORD written = 0;
  if (WriteFile(h, bytes, static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX)), &written, nullptr) ||
      written > 0)
    return written;
  errno = errnoFor(GetLastError());
  return -1;
}

bool lengthAndTime(int fd, std::int64_t& length, std::int64_t& modified) {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return false;  // (errno EBADF)
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) {
    // Some handles the system hands a program as its standard input (a
    // file redirected under a compatibility layer) answer only the C
    // library's own query, in whole seconds.
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0) return false;
    length = st.st_size;
    modified = static_cast<std::int64_t>(st.st_mtime);
    return true;
  }
  length = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                       info.ftLastWriteTime.dwLowDateTime);
  return true;
}

bool truncate(int fd, std::int64_t size) {
  const errno_t error = _chsize_s(fd, size);
  if (error != 0) errno = error;
  return error == 0;
}

bool close(int fd) { return _close(fd) == 0; }

bool move(const std::string& from, const std::string& to, bool replace) {
  std::wstring wideFrom, wideTo;
  if (!widePath(from, wideFrom) || !widePath(to, wideTo)) return false;
  // Without MOVEFILE_REPLACE_EXISTING a name that is taken stays as it is:
  // checked and renamed in one step.
  if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) return true;
  errno = errnoFor(GetLastError());
  return false;
}

bool remove(const std::string& path) {
  std::wstring wide;
  return widePath(path, wide) && _wunlink(wide.c_str()) == 0;
}

namespace {

// Far past any file's end: a lock there keeps no byte of the file from
// being read, as a lock on its bytes would on Windows.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF, kLockOffsetLow = 0xFFFFFFF0;

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\:"); }

}  // namespace

bool tryLock(int fd) {
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return false;  // (errno EBADF)
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
  const DWORD error = GetLastError();
  errno = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK : errnoFor(error);
  return false;
}

int openToLook(const std::string& path) {
  std::wstring wide;
  if (!widePath(path, wide)) return -1;
  Kind kind;
  if (!kindOf(path, kind)) return -1;
  if (kind != Kind::Regular) {
    errno = kind == Kind::Missing ? ENOENT : EINVAL;
    return -1;
  }
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoFor(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

bool sameFile(int fd, const std::string& path) {
  const int other = openToLook(path);
  if (other < 0) return false;
  // The file's index on its volume tells it. (The volume is the same: the
  // recorder asks of names in the folder it made its file in. Wine gives a
  // handle made with CREATE_NEW no volume serial number.)
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const bool same = GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &a) &&
                    GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(other)), &b) &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  _close(other);
  return same;
}

int lockFolderOf(const std::string&) {
  // No folder lock: a file open for writing here cannot be renamed over
  // while another program has it open without sharing its deletion, which
  // is what the lock keeps from happening elsewhere.
  return -1;
}

bool namesBeside(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  const std::size_t separator = lastSeparator(path);
  const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
  std::wstring pattern;
  if (!widePath(folder, pattern)) return false;
  if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoFor(GetLastError());
    return false;
  }
  do {
    const std::wstring wide = found.cFileName;
    if (wide == L"." || wide == L"..") continue;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), name.data(), n, nullptr, nullptr);
    names.push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return true;
}

std::string baseName(const std::string& path) {
  const std::size_t separator = lastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

int processId() { return _getpid(); }

}  // namespace rt::files
