#pragma once
// A recording's lines written to a file, each with one write as it comes, so
// a crash or a full disk loses nothing written and leaves no part of a line.
//
// The new recording is made under a temporary name beside FILE and takes
// FILE's place once its first line is written: until then an old FILE (or
// what a symbolic link named FILE points at) is left as it was, and a game
// that never starts leaves the folder as it found it. FILE.final.json is
// written only at the end, the same way, so after a crash there is none.
// Nothing is removed, cut or renamed over but what the sink made itself
// and, with `force`, FILE and FILE.final.json, each only while it is a
// regular file or a symbolic link.
//
// Games that record to one name never lose a recording: a game holds a
// lock on its files while it writes them (released however it ends), a
// name another running game records to is refused before the game starts,
// with or without `force`, and a game that finds FILE taken by another
// when its first line is written keeps its recording under a name of its
// own beside FILE (FILE.PID). FILE.final.json is always FILE's game's: an
// old one goes before the new FILE takes its place, and the new one is
// written while the game still holds FILE. The temporary files of games
// that were killed (FILE.PID.part, no lock on them) are removed by the
// next game on that name; only names exactly of that pattern go.
#include <cstdint>
#include <string>

#include "recording/script_writer.h"

namespace recording {

class ScriptFileSink : public ScriptSink {
 public:
  ~ScriptFileSink() override;

  // Checks FILE and FILE.final.json (each must be new, or with `force` a
  // regular file or a symbolic link) and makes the temporary files for the
  // recording and its final state, so that every name the recording will
  // take is known to work before the game starts; false with `error` when
  // a name is taken or a temporary file cannot be made.
  bool open(const std::string& path, bool force, std::string& error);
  // Removes the temporary files that never took their place (no game
  // recorded, or no final state).
  void discardIfUnused();
  // False once the recording could not be written whole; `error` says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The recording is whole but its final state could not be written: why
  // (empty when it was, or when the recording is not whole).
  const std::string& finalStateError() const { return finalError_; }
  // When another game took FILE's place first: the name beside it this
  // game's recording has instead (its final state: that name.final.json).
  const std::string& ownName() const { return ownName_; }

  void line(const std::string& text) override;
  void finish(const std::string& finalLine) override;
  void stop(const std::string& why) override;

 private:
  bool recordedByAnother(std::string& error);
  bool noFinalStateBeside(const std::string& recordingPath) const;
  void putInPlace();
  void fail(const std::string& name, int errorNumber);
  void failFinal(const std::string& name, int errorNumber);

  std::string path_;
  bool force_ = false;
  int fd_ = -1;
  std::string temporary_;  // the recording's name until it is in place
  int finalFd_ = -1;
  std::string finalTemporary_;  // the final state's, until it is written
  bool inPlace_ = false;  // under FILE, or under ownName_
  std::string ownName_;
  std::int64_t written_ = 0;  // bytes of whole lines in the file
  std::string error_;
  std::string finalError_;
};

}  // namespace recording
