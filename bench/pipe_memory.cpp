// korvanth-pipe-memory [MB]: what a script read through a pipe costs in
// memory. A pipe is read once and its commands kept; this feeds MB
// megabytes (200 unless given) of recorded-looking lines (a wait, a key)
// through a pipe into the reader and prints the text's size beside the
// process's peak resident size, once read and once played through.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "recording/script.h"
#include "recording/timeline.h"

namespace {

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
  if (megabytes <= 0) {
    std::fputs("usage: korvanth-pipe-memory [MB]\n", stderr);
    return 2;
  }
  const long long bytes = megabytes * 1'000'000;
  int ends[2];
  if (::pipe(ends) != 0 || ::dup2(ends[0], 0) < 0) {
    std::perror("pipe");
    return 1;
  }
  ::close(ends[0]);
  const long before = peakKiB();
  // A key a millisecond: "wait 1" and "key 32" in turn (the waits stay
  // under the script's cap up to some 14 GB of them).
  std::thread writer([&, out = ends[1]] {
    std::string piece;
    while (piece.size() < 65536) piece += "wait 1\nkey 32\n";
    long long left = bytes - bytes % 14;
    while (left > 0) {
      const auto n = static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(piece.size())));
      const ssize_t w = ::write(out, piece.data(), n);
      if (w <= 0) break;
      left -= w;
    }
    ::close(out);
  });
  // (Its script clicks nothing: no game need hand in its names.)
  recording::ParseResult parsed = recording::parseScriptFile("-", {});
  writer.join();
  if (!parsed.ok) {
    std::fprintf(stderr, "korvanth-pipe-memory: %s\n", parsed.error.text().c_str());
    return 1;
  }
  const long read = peakKiB();
  recording::Timeline timeline(parsed.script);
  rt::TimedInput in;
  long long inputs = 0;
  while (timeline.next(in)) ++inputs;
  std::printf("text %lld MB, %lld keys: peak resident %.1f MB before, %.1f MB read, %.1f MB played through\n",
              megabytes, inputs, before / 1024.0, read / 1024.0, peakKiB() / 1024.0);
  return 0;
}
