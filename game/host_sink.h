#pragma once
// A game's recording handed to the host that keeps one of every game (a
// web page: runtime/window/host_recording.h), line by line as it is written.
#include <string>

#include "recording/script_writer.h"
#include "runtime/window/host_recording.h"

namespace korvanth {

class HostSink : public recording::ScriptSink {
 public:
  void line(const std::string& text) override { rt::hostRecordingLine(text); }
  void finish(const std::string& finalLine) override { rt::hostRecordingFinished(finalLine); }
  void stop(const std::string& why) override { rt::hostRecordingStopped(why); }
};

}  // namespace korvanth
