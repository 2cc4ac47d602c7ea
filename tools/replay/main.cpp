// korvanth-replay: runs the game on the virtual clock from a script and
// prints the state as JSON lines.
//
//   korvanth-replay SCRIPT     read the script from a file
//   korvanth-replay -          read it from standard input
//   korvanth-replay -- SCRIPT  a SCRIPT whose name begins with -
//   korvanth-replay --help | --version
//
// Exit status: 0 when the script ran (to its end, or until the program
// ended); 2, before anything runs, for a malformed script or one past the
// caps ("line N: ..." on stderr), an unreadable one ("FILE: reason") or bad
// usage; 1 when the program threw (the lines printed before stay), the
// output could not be written, the script file changed while it ran (it is
// read again as it runs), or anything else failed (one line on stderr).
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "battle/program.h"
#include "replay/runner.h"
#include "recording/script.h"
#include "runtime/system/shown_text.h"

namespace {

// Standard output through write(2), keeping the reason a write failed (a
// closed pipe, a full disk) for the message.
class Output : public std::streambuf {
 public:
  explicit Output(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    for (const char* p = pbase(); p < pptr();) {
      const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error_ = errno;
        return false;
      }
      p += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return true;
  }

  int fd_;
  int error_ = 0;
  char buffer_[64 * 1024];
};

constexpr const char* kUsage = "usage: korvanth-replay SCRIPT   (or - for standard input)\n";

constexpr const char* kHelp =
    "Usage: korvanth-replay SCRIPT\n"
    "Runs a replay script headless on the game's virtual clock and prints the\n"
    "game's state as one JSON line at each dump (a recording made with\n"
    "korvanth --record is such a script).\n"
    "\n"
    "  SCRIPT     the script's file; - reads it from standard input\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         the options end here (for a SCRIPT that begins with -)\n"
    "\n"
    "Exit status: 0 when the script ran; 2 for a malformed or unreadable\n"
    "script or bad usage, before anything runs; 1 when the game failed, the\n"
    "output could not be written, or the script's file changed while it ran.\n";

// The script's path from the arguments, or a status to end with at once
// (help and version printed, or one line on stderr for bad usage).
std::optional<std::string> scriptPath(int argc, char** argv, int& status) {
  status = 2;
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      status = 0;
      return std::nullopt;
    }
    if (arg == "--version") {
      std::cout << "korvanth-replay " << KORVANTH_VERSION << '\n';
      status = 0;
      return std::nullopt;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << "korvanth-replay: unknown option " << rt::quoted(arg) << " (see --help)\n";
      return std::nullopt;
    }
    if (!arg.empty()) return std::string(arg);
  } else if (argc == 3 && std::string_view(argv[1]) == "--" && argv[2][0] != '\0') {
    return std::string(argv[2]);
  }
  std::cerr << kUsage;
  return std::nullopt;
}

int replayMain(int argc, char** argv) {
  int status = 0;
  const std::optional<std::string> given = scriptPath(argc, argv, status);
  if (!given) return status;
  const std::string& path = *given;
  recording::ParseResult parsed = recording::parseScriptFile(path, {korvanth::kClickTargets, korvanth::kStateForms});
  if (parsed.unreadable) {
    // (Quoted when it is not plain text: a name's bytes never reach the terminal raw.)
    std::cerr << (path == "-" ? "standard input" : rt::shownName(path)) << ": " << parsed.error.message << '\n';
    return 2;
  }
  if (!parsed.ok) {
    std::cerr << parsed.error.text() << '\n';
    return 2;
  }

  Output output(STDOUT_FILENO);
  std::ostream out(&output);
  out.exceptions(std::ios::badbit);  // a failed write ends the run at once
  try {
    replay::runScript(parsed.script, parsed.script.calm ? korvanth::runCalmGame : korvanth::runGame, out);
    out.flush();
    // A file read again as it runs that no longer reads as it did.
    if (parsed.script.source && !parsed.script.source->error().empty()) {
      std::cerr << "korvanth-replay: " << parsed.script.source->error() << '\n';
      return 1;
    }
  } catch (const std::exception& e) {
    if (output.error() != 0) {
      std::cerr << "korvanth-replay: cannot write the output: " << std::strerror(output.error()) << '\n';
      return 1;
    }
    try {
      out.flush();  // the lines printed before stay
    } catch (const std::exception&) {
    }
    std::cerr << "korvanth-replay: the program failed: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Output to a closed pipe is a write error to report, not a silent death.
  // (Windows has no such signal: there the write just fails.)
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  try {
    return replayMain(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("korvanth-replay: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-replay: %s\n", e.what());
  } catch (...) {
    std::fputs("korvanth-replay: failed with an unknown error\n", stderr);
  }
  return 1;
}
