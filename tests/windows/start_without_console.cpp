// start_without_console.exe PROGRAM [ARGUMENTS...]: starts a program as
// Explorer or a desktop shortcut does, with no standard input, output or
// error, waits for it and exits with its status (99 when it cannot start).
#include <windows.h>

int wmain() {
  // The command line after our own name, as it was given.
  const wchar_t* rest = GetCommandLineW();
  bool quoted = false;
  for (; *rest && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest)
    if (*rest == L'"') quoted = !quoted;
  while (*rest == L' ' || *rest == L'\t') ++rest;
  wchar_t* line = _wcsdup(rest);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // and all three null
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
    return 99;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 99;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
