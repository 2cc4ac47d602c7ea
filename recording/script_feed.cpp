/*
 * Keeps one input ahead: advance pulls the timeline's next non-dump input into current_ with its
 * repeat number, and peek copies it until pop advances.
 */
#include "recording/script_feed.h"

namespace recording {

bool ScriptFeed::peek(rt::TimedInput& next) {
  if (hasCurrent_) next = current_;
  return hasCurrent_;
}

void ScriptFeed::advance() {
  while (timeline_.next(current_)) {
    if (current_.kind == rt::TimedInput::Dump) continue;  // nothing to show
    hasCurrent_ = true;
    currentRepeat_ = timeline_.repeatOfLast();
    return;
  }
  // With the timeline spent, peek returns false from here on.
  hasCurrent_ = false;
}

}  // namespace recording
