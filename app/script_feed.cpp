/*
 * Turns a recorded script's timeline into fed input one entry at a time: the constructor primes
 * the first entry, peek hands it out and pop moves to the next key or click, skipping dumps.
 */
#include "app/script_feed.h"

namespace korvanth {

bool ScriptFeed::peek(rt::FedInput& next) {
  if (hasCurrent_) next = current_;
  return hasCurrent_;
}

void ScriptFeed::advance() {
  replay::TimedInput in;
  while (timeline_.next(in)) {
    if (in.kind == replay::TimedInput::Dump) continue;  // nothing to show
    current_.at = in.at;
    if (in.kind == replay::TimedInput::Key) {
      current_.kind = rt::FedInput::Key;
      current_.keyCode = static_cast<rt::Integer>(in.keyCode);
    } else {
      current_.kind = rt::FedInput::Click;
      current_.target = std::string(in.target);
    }
    hasCurrent_ = true;
    return;
  }
  // A spent timeline leaves peek returning false.
  hasCurrent_ = false;
}

}  // namespace korvanth
