// The program's command line: its actions, its files and the mistakes it
// names, with what it echoes quoted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/command_line.h"

namespace {

using korvanth::CommandLine;

// Each case is run through parseCommandLine with the program name put in front of its arguments. A
// case whose error is non-empty must fail with exactly that message. Only accepted cases have
// their action, file and force flag compared, so the action and file columns of a rejected case
// are never checked.
TEST(CommandLine, ActionsFilesAndMistakes) {
  struct Case {
    // The user's arguments only; the loop adds the program name at argv[0].
    std::vector<const char*> args;
    CommandLine::Action action;
    std::string file;
    bool force;
    std::string error;  // empty: accepted
  };
  // One case shows that --help wins over an earlier --record while the FILE it named is still
  // kept: {"--record", "x", "--help"} gives Help with file "x".
  const Case cases[] = {
      {{}, CommandLine::Game, "", false, ""},
      {{"--record", "game.replay"}, CommandLine::Record, "game.replay", false, ""},
      {{"--force", "--record", "g"}, CommandLine::Record, "g", true, ""},
      {{"--play", "game.replay"}, CommandLine::Play, "game.replay", false, ""},
      {{"--help"}, CommandLine::Help, "", false, ""},
      {{"--record", "x", "--help"}, CommandLine::Help, "x", false, ""},
      {{"--version"}, CommandLine::Version, "", false, ""},
      {{"--record"}, CommandLine::Game, "", false, "--record needs a FILE"},
      {{"--play", ""}, CommandLine::Game, "", false, "--play needs a FILE"},
      {{"--fullscreen"}, CommandLine::Game, "", false, "unknown option '--fullscreen' (see --help)"},
      {{"game.replay"}, CommandLine::Game, "", false, "unexpected argument 'game.replay' (see --help)"},
      {{"--record", "a", "--play", "b"}, CommandLine::Game, "", false, "--record and --play cannot be used together"},
      {{"--force"}, CommandLine::Game, "", false, "--force goes with --record"},
      // An option is never a FILE; after -- anything is.
      {{"--record", "--force"},
       CommandLine::Game,
       "",
       false,
       "--record needs a FILE ('--force' is an option; a FILE that begins with - goes after --)"},
      {{"--play", "-"}, CommandLine::Game, "", false, "--play needs a FILE ('-' is an option; a FILE that begins with - goes after --)"},
      {{"--force", "--record", "--", "--force"}, CommandLine::Record, "--force", true, ""},
      {{"--play", "--", "-"}, CommandLine::Play, "-", false, ""},
      {{"--record", "--"}, CommandLine::Game, "", false, "--record needs a FILE"},
      {{"--"}, CommandLine::Game, "", false, ""},
      {{"--record", "a", "--", "--force"}, CommandLine::Game, "", false, "unexpected argument '--force' (see --help)"},
      {{"--", "--help"}, CommandLine::Game, "", false, "unexpected argument '--help' (see --help)"},
      {{"--record", "a", "--record", "b"}, CommandLine::Game, "", false, "--record is given twice"},
      {{"--play", "a", "--play", "a"}, CommandLine::Game, "", false, "--play is given twice"},
      // What a message echoes is quoted: no control byte reaches the terminal.
      {{"--x\x1b]2;pwned\a"}, CommandLine::Game, "", false, "unknown option '--x\\x1b]2;pwned\\x07' (see --help)"},
      {{"it's"}, CommandLine::Game, "", false, "unexpected argument 'it\\x27s' (see --help)"},
  };
  for (const Case& c : cases) {
    // argv[0] is the program name, so argc counts it: an empty args list gives argc 1.
    std::vector<const char*> argv{"korvanth"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandLine parsed;
    std::string error;
    const bool ok = korvanth::parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed, error);
    // The trace names the first user argument, or "(none)" when argv holds only the program name.
    SCOPED_TRACE(argv.size() > 1 ? argv[1] : "(none)");
    // Success must match an empty expected error, and on success the error string must stay empty.
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
    // A rejected command line leaves parsed unchecked.
    if (!ok) continue;
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.file, c.file);
    EXPECT_EQ(parsed.force, c.force);
  }
}

}  // namespace
