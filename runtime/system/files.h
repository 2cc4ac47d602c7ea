#pragma once
// Files named by UTF-8 paths, read and written as bytes, so that a recording
// has the same bytes on every system, line ends included. Systems differ in
// how (Windows takes file names in UTF-16, would write "\n" as "\r\n", and
// has no symbolic links, devices or FIFOs in the POSIX sense): each has its
// own implementation file, chosen in CMake. A file is a descriptor; every
// call that fails says why in errno, as the POSIX calls do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::files {

// What a name stands for, seen without following a symbolic link.
enum class Kind { Missing, Regular, Link, Directory, Device, Fifo, Socket, Other };

// What `path` names: Missing when nothing has that name (or a folder on the
// way to it is none). False, with errno, when it cannot be told.
bool kindOf(const std::string& path, Kind& kind);

// Makes a new file and opens it for writing; -1 with errno EEXIST when the
// name is taken, or another errno. Its permissions are those of any file the
// user makes; programs started meanwhile do not inherit it.
int createNew(const std::string& path);

// Gives the open file `fd` the permissions of the regular file `path`
// (who may read and write it), where the system has such; false with errno.
bool copyPermissions(const std::string& path, int fd);

// Opens a file for reading; -1 with errno.
int openForReading(const std::string& path);

// The standard input, for `read`.
constexpr int kStandardInput = 0;

// Reads up to `size` bytes: how many it read (0 at the end), or -1 with
// errno. (Interrupted by a signal, it reads again.)
std::ptrdiff_t read(int fd, char* buffer, std::size_t size);

// Where reading or writing is in the file; -1 with errno for what has no
// place (a pipe, a terminal).
std::int64_t position(int fd);

// Moves to `offset` bytes from the file's start.
bool seek(int fd, std::int64_t offset);

// Writes the bytes with one write, never a second for the rest: how many it
// wrote (fewer on a full disk), or -1 with errno. A line is thus written
// whole, or cut where `truncate` can take it back.
std::ptrdiff_t writeOnce(int fd, const char* bytes, std::size_t size);

// The open file's length and the time it was last written (in the
// system's own units: only ever compared with another such time); false
// with errno. A file read twice tells by them that it changed between.
bool lengthAndTime(int fd, std::int64_t& length, std::int64_t& modified);

// Cuts an open file to `size` bytes.
bool truncate(int fd, std::int64_t size);

// Closes a file; false with errno when what was written could not be kept.
bool close(int fd);

// Gives `from` the name `to`. With `replace` whatever `to` is goes (as a
// link, never what it points at); without, `to` must not be there (errno
// EEXIST), checked and renamed in one step where the system can.
bool move(const std::string& from, const std::string& to, bool replace);

// Removes a name (a link itself, not what it points at).
bool remove(const std::string& path);

// Takes the lock a program holds on a file for as long as it writes it
// (released when the file is closed, or the program ends however it ends):
// false with errno EWOULDBLOCK when another open of the file holds it, or
// another errno. Reading the file is never blocked by it.
bool tryLock(int fd);

// Opens a name only to look at its lock and what file it is: a regular
// file, never through a symbolic link (ELOOP), never waiting on a FIFO or a
// device; -1 with errno.
int openToLook(const std::string& path);

// Whether `path` names the file open as `fd` now (a name in the folder the
// file was made in).
bool sameFile(int fd, const std::string& path);

// Waits for the lock on the folder `path` lies in, which the programs that
// rename files into it take around a look and a rename: the descriptor to
// close to release it, or -1 where folders take no lock (then nothing
// waits).
int lockFolderOf(const std::string& path);

// The names in the folder `path` lies in (its last part left out), "." and
// ".." not among them; false with errno.
bool namesBeside(const std::string& path, std::vector<std::string>& names);

// The last part of a path: the name in its folder.
std::string baseName(const std::string& path);

// The running program's process id, for names no other running program
// picks at the same time.
int processId();

}  // namespace rt::files
