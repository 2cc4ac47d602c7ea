#pragma once
// The program's command line: play (the default), record a game, show a
// recorded one, or print help or the version.
#include <string>

namespace korvanth {

struct CommandLine {
  enum Action { Play, Record, Watch, Help, Version } action = Play;
  std::string file;    // Record, Watch
  bool force = false;  // Record: replace an existing file
};

// False with a one-line `error` (no program name, no newline) when the
// arguments make no sense.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// What --help prints.
std::string helpText();

}  // namespace korvanth
