#pragma once
// The program's command line: play (the default), record a game, show a
// recorded one, or print help or the version.
#include <string>
#include <string_view>

namespace korvanth {

struct CommandLine {
  enum Action { Play, Record, Watch, Help, Version } action = Play;
  std::string file;    // Record, Watch
  bool force = false;  // Record: replace an existing file
};

// False with a one-line `error` (no program name, no newline) when the
// arguments make no sense. An argument that begins with '-' is an option,
// never a FILE, up to "--": whatever follows it is not an option (so
// `--record -- --x` records into a file named --x).
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// A file name as messages show it: as it is when it is plain printable
// text, else quoted in full as the script parser quotes what it echoes.
std::string shownName(std::string_view name);

// What --help prints.
std::string helpText();

}  // namespace korvanth
