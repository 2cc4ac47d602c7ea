// Files on Windows: a UTF-8 path becomes the UTF-16 name Windows takes (the
// narrow functions would read it in the local code page), and every file is
// opened in binary mode, so "\n" stays one byte. Not inherited by programs
// started meanwhile, as O_CLOEXEC does elsewhere.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "runtime/system/files.h"

namespace rt {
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

}  // namespace

std::FILE* createFile(const std::string& path, bool replace) {
  std::wstring wide;
  if (!widePath(path, wide)) return nullptr;
  const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (replace ? _O_TRUNC : _O_EXCL);
  const int fd = _wopen(wide.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) {
    const int error = errno;
    _close(fd);
    errno = error;
  }
  return f;
}

int openFileForReading(const std::string& path) {
  std::wstring wide;
  if (!widePath(path, wide)) return -1;
  return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool removeFile(const std::string& path) {
  std::wstring wide;
  return widePath(path, wide) && _wremove(wide.c_str()) == 0;
}

}  // namespace rt
