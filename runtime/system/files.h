#pragma once
// Files named by UTF-8 paths, read and written as bytes, so that a recording
// has the same bytes on every system, line ends included. Systems differ in
// how (Windows takes file names in UTF-16 and would write "\n" as "\r\n"):
// each has its own implementation file, chosen in CMake.
#include <cstdio>
#include <string>

namespace rt {

// Creates the file and opens it for writing. An existing file is replaced
// only when `replace` is set; otherwise it fails with errno EEXIST. Null,
// with errno set, when the file cannot be made.
std::FILE* createFile(const std::string& path, bool replace);

// Opens the file for reading: a file descriptor for read() and close(), or
// -1 with errno set.
int openFileForReading(const std::string& path);

// Removes the file; false, with errno set, when it cannot be removed.
bool removeFile(const std::string& path);

}  // namespace rt
