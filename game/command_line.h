#pragma once
// The program's command line: play (the default), record a game, show a
// recorded one, or print help or the version.
#include <string>
#include <string_view>

namespace korvanth {

struct CommandLine {
  // Game: play (no options); Record: play and record (--record FILE);
  // Play: show a recorded game (--play FILE).
  enum Action { Game, Record, Play, Help, Version } action = Game;
  std::string file;    // Record, Play
  bool force = false;  // Record: replace an existing file
  bool calm = false;   // Game, Record, Play: no part of the screen flashes more than three times a second
};

// False with a one-line `error` (no program name, no newline) when the
// arguments make no sense. An argument that begins with '-' is an option,
// never a FILE, up to "--": whatever follows it is not an option (so
// `--record -- --x` records into a file named --x).
bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// What --help prints.
std::string helpText();

}  // namespace korvanth
