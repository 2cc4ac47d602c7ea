// How every program starts on Windows. The C run time would hand main its
// arguments in the local code page, which loses any letter outside it (a
// recording's name in another script); the linker points the run time's
// call to main here instead (-Wl,--wrap=main), and main gets them in UTF-8
// from the UTF-16 command line. The standard streams are made binary, so
// the output is the same bytes as elsewhere ("\n", not "\r\n"), and a
// console shows it as UTF-8 while the program runs.
//
// A program with a window (the game) has no console. What it prints, where
// its output leads nowhere (started from Explorer or a shortcut), is shown
// in a message box when it ends: a failure's one line, or --help.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" int __real_main(int argc, char** argv, char** envp);

namespace {

std::string utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
  s.pop_back();  // the terminating zero
  return s;
}

std::wstring utf16(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring s(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, s.data(), n);
  return s;
}

// The command line as UTF-8 arguments, split as the C run time splits it.
std::vector<std::string> arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 0; i < count; ++i) args.push_back(utf8(wide[i]));
  LocalFree(wide);
  return args;
}

bool leadsSomewhere(DWORD stream) {
  HANDLE h = GetStdHandle(stream);
  return h != nullptr && h != INVALID_HANDLE_VALUE;
}

bool isConsole(DWORD stream) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

// Standard output and error kept in a temporary file, shown in a message
// box at the end: for a program whose output leads nowhere. The C run time
// set both streams up on no file at all; each is made anew on the file,
// the way the run time's own documentation shows for programs with a window.
class MessageBoxOutput {
 public:
  bool start() {
    wchar_t dir[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, dir) == 0 || GetTempFileNameW(dir, L"kvt", 0, name_) == 0) return false;
    // Both streams appended to the one file, in the order they are written.
    std::FILE* out = appendTo(name_);
    std::FILE* err = out ? appendTo(name_) : nullptr;
    if (!err) {
      if (out) std::fclose(out);
      DeleteFileW(name_);
      return false;
    }
    *stdout = *out;
    *stderr = *err;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    started_ = true;
    return true;
  }

  // Shows what was written, if anything; an error's icon when the program failed.
  void show(int status) {
    if (!started_) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    if (std::FILE* f = _wfopen(name_, L"rb")) {
      char buffer[4096];
      std::size_t n;
      while (text.size() < 64 * 1024 && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    std::fclose(stdout);
    std::fclose(stderr);
    DeleteFileW(name_);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) return;
    std::wstring title = L"Korvanth";
    wchar_t path[MAX_PATH + 1];
    if (GetModuleFileNameW(nullptr, path, MAX_PATH + 1) > 0) {
      std::wstring program = path;
      program = program.substr(program.find_last_of(L"\\/") + 1);
      title = program.substr(0, program.rfind(L'.'));
    }
    MessageBoxW(nullptr, utf16(text).c_str(), title.c_str(),
                MB_OK | MB_SETFOREGROUND | (status == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
  }

 private:
  static std::FILE* appendTo(const wchar_t* name) {
    const int fd = _wopen(name, _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "ab");
    if (!f) _close(fd);
    return f;
  }

  wchar_t name_[MAX_PATH + 1] = {};
  bool started_ = false;
};

}  // namespace

extern "C" int __wrap_main(int, char**, char** envp) {
  std::vector<std::string> args = arguments();
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  MessageBoxOutput box;
  if (!leadsSomewhere(STD_OUTPUT_HANDLE) && !leadsSomewhere(STD_ERROR_HANDLE)) box.start();
  const UINT codePage = GetConsoleOutputCP();
  const bool console = isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE);
  if (console) SetConsoleOutputCP(CP_UTF8);
  for (std::FILE* stream : {stdin, stdout, stderr})
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);  // (none behind it: -2)

  const int status = __real_main(static_cast<int>(args.size()), argv.data(), envp);

  std::fflush(stdout);
  std::fflush(stderr);
  if (console) SetConsoleOutputCP(codePage);
  box.show(status);
  return status;
}
