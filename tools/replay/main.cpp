// korvanth-replay: runs the game on the virtual clock from a script and
// prints the state as JSON lines.
//
//   korvanth-replay SCRIPT     read the script from a file
//   korvanth-replay -          read it from standard input
//
// Exit status: 0 when the script ran (to its end, or until the program
// ended); 2 for a malformed script ("line N: ..." on stderr, nothing run), an
// unreadable file or bad usage; 1 when the program threw (the lines printed
// before stay) or the output could not be written.
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "battle/program.h"
#include "tools/replay/runner.h"
#include "tools/replay/script.h"

namespace {

bool readAll(std::istream& in, std::string& text) {
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = std::move(buffer).str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::cerr << "usage: korvanth-replay SCRIPT   (or - for standard input)\n";
    return 2;
  }
  std::string path = argv[1];
  std::string text;
  if (path == "-") {
    if (!readAll(std::cin, text)) {
      std::cerr << "korvanth-replay: cannot read standard input\n";
      return 2;
    }
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file || !readAll(file, text)) {
      std::cerr << "korvanth-replay: cannot read " << path << ": " << std::strerror(errno) << '\n';
      return 2;
    }
  }

  replay::ParseResult parsed = replay::parseScript(text);
  if (!parsed.ok) {
    std::cerr << parsed.error.text() << '\n';
    return 2;
  }
  std::ios::sync_with_stdio(false);
  try {
    replay::runScript(parsed.script, korvanth::runGame, std::cout);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "korvanth-replay: the program failed: " << e.what() << '\n';
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
