// Files on POSIX systems: a path is bytes already, and a file is bytes too.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/system/files.h"

namespace rt {

std::FILE* createFile(const std::string& path, bool replace) {
  // "x": never over an existing file unless asked to.
  return std::fopen(path.c_str(), replace ? "w" : "wx");
}

int openFileForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace rt
