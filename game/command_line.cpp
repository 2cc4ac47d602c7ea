/*
 * Turns the program's arguments into a CommandLine, and builds the text --help prints.
 * parseCommandLine reads the arguments once, in order. A lambda shared by --record and --play
 * takes the FILE after the option and moves the loop index past it. Checks that weigh one option
 * against another run only after the loop. Any error returns at once, with a one-line message in
 * `error`.
 */
#include "game/command_line.h"

#include <string_view>

#include "controls_help.h"
#include "runtime/system/shown_text.h"

namespace korvanth {

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
  // Every field goes back to its default first, so a reused CommandLine keeps nothing from an
  // earlier parse.
  out = {};
  bool record = false, play = false, help = false, version = false;
  bool options = true;  // until "--"
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // Once "--" is seen, any later argument is refused here, and so is any bare word. A FILE is
    // only taken through fileFor, which moves i past it.
    if (!options || !arg.starts_with("-")) {
      error = "unexpected argument " + rt::quoted(arg) + " (see --help)";
      return false;
    }
    // The FILE after an option: the next argument unless it is an option
    // itself, or the one after a "--" there.
    auto fileFor = [&](bool& given) {
      // Catches a second --record or a second --play. Giving one of each is caught after the loop.
      if (given) {
        error = std::string(arg) + " is given twice";
        return false;
      }
      // With `--record -- --x`, `at` starts on "--"; that ends the options and moves `at` to --x.
      int at = i + 1;
      if (at < argc && std::string_view(argv[at]) == "--") {
        options = false;
        ++at;
      }
      // An empty argument counts as no FILE at all.
      if (at >= argc || argv[at][0] == '\0') {
        error = std::string(arg) + " needs a FILE";
        return false;
      }
      // Only checked while options last: after a "--", a FILE that begins with - is taken.
      if (options && argv[at][0] == '-') {
        error = std::string(arg) + " needs a FILE (" + rt::quoted(argv[at]) +
                " is an option; a FILE that begins with - goes after --)";
        return false;
      }
      given = true;
      out.file = argv[at];
      // The loop's ++i then reads the argument after the FILE, and after any "--" skipped before
      // it.
      i = at;
      return true;
    };
    if (arg == "--record") {
      if (!fileFor(record)) return false;
    } else if (arg == "--play") {
      if (!fileFor(play)) return false;
    } else if (arg == "--force") {
      out.force = true;
    } else if (arg == "--calm") {
      out.calm = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      error = "unknown option " + rt::quoted(arg) + " (see --help)";
      return false;
    }
  }
  // Help, then version, win before the conflict checks, so `--record a --play b --help` still
  // prints help.
  if (help) {
    out.action = CommandLine::Help;
  } else if (version) {
    out.action = CommandLine::Version;
  } else if (record && play) {
    error = "--record and --play cannot be used together";
    return false;
  } else if (out.force && !record) {
    error = "--force goes with --record";
    return false;
  } else {
    // With neither --record nor --play the action is Game, and `file` stays empty.
    out.action = record ? CommandLine::Record : play ? CommandLine::Play : CommandLine::Game;
  }
  return true;
}

std::string helpText() {
  return "Usage: korvanth [--calm] [--record FILE [--force] | --play FILE]\n"
         "A small full-screen arcade space shooter.\n"
         "\n"
         "Warning: flashing light. The intro's title changes colour ten times a\n"
         "second. With --calm no part of the screen flashes more than three times\n"
         "in any one second.\n"
         "\n"
         "  --calm         calm colours, for players who must avoid flashing light;\n"
         "                 the game is the same (a recording says it was calm, and\n"
         "                 --play shows such a recording calm)\n"
         "  --record FILE  play, and record the game to FILE as a replay script\n"
         "                 (its final state goes to FILE.final.json)\n"
         "  --force        with --record, replace FILE and FILE.final.json\n"
         "  --play FILE    show a recorded game at real speed (Escape twice stops)\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n"
         "  --             the options end here (for a FILE that begins with -)\n"
         "\n" +
         std::string(kControlsHelp);
}

}  // namespace korvanth
