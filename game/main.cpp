// korvanth: the game in a full-screen window. Everything it shows is built
// in; the command line can record a game, or show a recorded one.
#include <cstdio>
#include <optional>
#include <string>

#include "battle/program.h"
#include "game/command_line.h"
#include "game/host_sink.h"
#include "recording/repeat_folding_sink.h"
#include "recording/script.h"
#include "recording/script_feed.h"
#include "recording/script_file_sink.h"
#include "recording/script_writer.h"
#include "runtime/system/shown_text.h"
#include "runtime/window/host_recording.h"
#include "runtime/window/run_in_window.h"

namespace {

constexpr const char* kTitle = "Korvanth";
constexpr recording::GameNames kNames{korvanth::kClickTargets, korvanth::kStateForms};

// The recording to show, or nothing with one line on stderr naming the file
// (and the line, for a malformed one).
std::optional<recording::Script> loadRecording(const std::string& path) {
  recording::ParseResult parsed = recording::parseScriptFile(path, kNames);
  const std::string name = rt::shownName(path);
  if (parsed.unreadable) {
    std::fprintf(stderr, "korvanth: %s: %s\n", name.c_str(), parsed.error.message.c_str());
    return std::nullopt;
  }
  if (!parsed.ok) {
    std::fprintf(stderr, "korvanth: %s:%lld: %s\n", name.c_str(), static_cast<long long>(parsed.error.line),
                 parsed.error.message.c_str());
    return std::nullopt;
  }
  // (Every recording the game makes has at least its final dump.)
  const recording::Script& script = parsed.script;
  if (script.totalMs == 0 && script.inputs == 0 && script.dumps == 0) {
    std::fprintf(stderr, "korvanth: %s: the recording is empty: nothing to show\n", name.c_str());
    return std::nullopt;
  }
  return std::move(parsed.script);
}

}  // namespace

int main(int argc, char** argv) {
  korvanth::CommandLine command;
  std::string error;
  if (!korvanth::parseCommandLine(argc, argv, command, error)) {
    std::fprintf(stderr, "korvanth: %s\n", error.c_str());
    return 2;
  }
  switch (command.action) {
    case korvanth::CommandLine::Help:
      std::fputs(korvanth::helpText().c_str(), stdout);
      return 0;
    case korvanth::CommandLine::Version:
      std::printf("korvanth %s\n", KORVANTH_VERSION);
      return 0;
    default:
      break;
  }

  rt::WindowOptions options;
  options.input.backButtonClicks = "cmdExit";  // a gamepad's Back is "Abort Mission" while paused
  options.designWidth = korvanth::kDesignWidth;
  options.designHeight = korvanth::kDesignHeight;
  for (const korvanth::FixedPart& part : korvanth::kFixedParts)
    options.keepClear.push_back({part.name, {part.x, part.y, part.w, part.h}});
  // The one recorder, writing into a file (--record) or into the host's
  // memory (a web page keeps every game: a recording shown is recorded
  // again, the same script, as compact as the one shown: its repeats stay
  // repeats), or none.
  recording::ScriptFileSink file;
  korvanth::HostSink host;
  std::optional<recording::RepeatFoldingSink> foldedHost;
  recording::ScriptSink* sink = nullptr;
  std::optional<recording::ScriptFeed> feed;
  bool calm = command.calm;
  if (command.action == korvanth::CommandLine::Record) {
    // A close request before the window is up waits for it: the recording's
    // file is made now, and must not be left half made.
    rt::holdCloseSignals();
    if (!file.open(command.file, command.force, error)) {
      std::fprintf(stderr, "korvanth: %s\n", error.c_str());
      return 2;
    }
    sink = &file;
  } else {
    if (command.action == korvanth::CommandLine::Play) {
      std::optional<recording::Script> recorded = loadRecording(command.file);
      if (!recorded) return 2;
      calm = calm || recorded->calm;  // a calm game is shown calm again
      // The game sees the display it was recorded on, enlarged or shrunk to fit.
      options.displayWidth = recorded->width;
      options.displayHeight = recorded->height;
      feed.emplace(std::move(*recorded));
      options.input.feed = &*feed;
    }
    if (rt::hostKeepsRecordings()) {
      sink = &host;
      if (feed) sink = &foldedHost.emplace(host, [&] { return feed->takenRepeat(); });
    }
  }
  // What the game says of its recording at the end, however it ends.
  auto endRecording = [&](int status) {
    file.discardIfUnused();
    if (!file.ownName().empty()) {
      // The recording is whole, but not where it was asked for.
      std::fprintf(stderr, "korvanth: %s was taken by another game meanwhile: this game's recording is %s\n",
                   rt::shownName(command.file).c_str(), rt::shownName(file.ownName()).c_str());
      if (status == 0) status = 1;
    }
    if (!file.ok()) {
      std::fprintf(stderr, "korvanth: the recording is incomplete: %s\n", file.error().c_str());
      if (status == 0) status = 1;
    } else if (!file.finalStateError().empty()) {
      std::fprintf(stderr, "korvanth: the recording is whole, but its final state could not be written: %s\n",
                   file.finalStateError().c_str());
      if (status == 0) status = 1;
    }
    return status;
  };
  std::optional<recording::ScriptWriter> recorder;
  if (sink) {
    recorder.emplace(*sink, kNames);
    recorder->afterDisplayLost = [&] { endRecording(1); };
    recorder->setCalm(calm);
    options.input.recorder = &*recorder;
  }

  int status = rt::runInWindow(kTitle, calm ? korvanth::runCalmGame : korvanth::runGame, options);
  if (feed && !feed->error().empty()) {
    std::fprintf(stderr, "korvanth: %s\n", feed->error().c_str());
    if (status == 0) status = 1;
  }
  return endRecording(status);
}
