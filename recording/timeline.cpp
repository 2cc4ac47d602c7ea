/*
 * Walks a script's commands in order, turning waits into a running clock and repeats into their
 * keys one call at a time.
 */
#include "recording/timeline.h"

#include <string>
#include <variant>

namespace recording {

// Commands come from the script's source when it has one, else from its list by index.
bool Timeline::nextCommand(Command& out) {
  if (script_.source) return script_.source->next(out);
  if (command_ == script_.commands.size()) return false;
  out = script_.commands[command_++];
  return true;
}

bool Timeline::next(rt::TimedInput& out) {
  Command c;
  while (true) {
    if (repeatSent_ < repeat_.count) {
      // Key k of the repeat is due k intervals after the first.
      if (repeatSent_ > 0) t_ += repeat_.ms;
      out = rt::TimedInput::key(t_, static_cast<rt::Integer>(repeat_.keyCode));
      ++repeatSent_;
      repeatOfLast_ = repeats_;
      return true;
    }
    // Cleared before each fetched command, so input from a line of its own reports 0.
    repeatOfLast_ = 0;
    if (!nextCommand(c)) return false;
    if (const auto* w = std::get_if<Wait>(&c)) {
      t_ += w->ms;
    } else if (const auto* k = std::get_if<Key>(&c)) {
      out = rt::TimedInput::key(t_, static_cast<rt::Integer>(k->keyCode));
      return true;
    } else if (const auto* r = std::get_if<Repeat>(&c)) {
      // A repeat of count 3 every 50 ms met at t=100 yields keys at 100, 150 and 200, leaving the
      // clock at 200.
      repeat_ = *r;
      repeatSent_ = 0;
      ++repeats_;
    } else if (const auto* click = std::get_if<Click>(&c)) {
      out = rt::TimedInput::click(t_, std::string(click->target));
      return true;
    } else {
      out = rt::TimedInput::dump(t_);
      return true;
    }
  }
}

}  // namespace recording
