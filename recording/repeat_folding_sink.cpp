/*
 * Folds runs of keys that came from one `repeat` of a shown recording back into a single `repeat`
 * line, and passes every other line on. line keeps the run in key_, count_ and interval_. It also
 * holds one wait after the run's last key in waitAfter_, until a line comes that cannot extend the
 * run. flush then writes the run and that wait; finish and stop flush before passing on.
 */
#include "recording/repeat_folding_sink.h"

#include <charconv>
#include <string_view>

#include "recording/script.h"

namespace recording {
namespace {

// The number after `command ` in a line the writer made ("key 32\n"), or -1
// when the line is another command.
std::int64_t argumentOf(std::string_view line, std::string_view command) {
  // The line must be longer than the command and its space, start with the command, and have a
  // space next: "key 32\n" passes for "key", "keys 3\n" does not.
  if (line.size() <= command.size() + 1 || line.substr(0, command.size()) != command || line[command.size()] != ' ')
    return -1;
  std::int64_t value = -1;
  const char* first = line.data() + command.size() + 1;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The number must be followed by a single newline and nothing else, or the line counts as
  // another command.
  if (error != std::errc() || end == first || std::string_view(end, last - end) != "\n") return -1;
  return value;
}

}  // namespace

void RepeatFoldingSink::line(const std::string& text) {
  if (const std::int64_t key = argumentOf(text, "key"); key >= 0) {
    const std::int64_t repeat = repeatOfKey_();
    const std::int64_t gap = waitAfter_ < 0 ? 0 : waitAfter_;
    // The key joins the run only if it is the same key from the same shown repeat. From the third
    // key on, each gap must equal the gap between the first two. For example, a held wait of 50
    // gives interval_ 50 at the second key, and a third key needs a wait of 50 again.
    if (repeat > 0 && repeat == repeat_ && key == key_ && (count_ == 1 || gap == interval_) &&
        count_ < kMaxRepeatCount) {
      interval_ = gap;
      ++count_;
      waitAfter_ = -1;
      return;
    }
    flush();
    // A key of the game's own is passed on at once and starts no run.
    if (repeat == 0) {
      out_.line(text);
      return;
    }
    key_ = static_cast<int>(key);
    repeat_ = repeat;
    count_ = 1;
    return;
  }
  // Only the first wait after a run's key is held. A second wait, or a wait with no run, falls
  // through to flush and passes on in order.
  if (const std::int64_t ms = argumentOf(text, "wait"); ms >= 0 && key_ >= 0 && waitAfter_ < 0) {
    waitAfter_ = ms;  // the run may go on after it
    return;
  }
  flush();
  out_.line(text);
}

void RepeatFoldingSink::flush() {
  if (key_ >= 0) {
    const std::string key = "key " + std::to_string(key_) + "\n";
    if (count_ == 1) {
      out_.line(key);
    } else if (repeatKeys_ + count_ <= kMaxRepeatKeys) {
      repeatKeys_ += count_;
      out_.line("repeat " + std::to_string(key_) + " " + std::to_string(count_) + " " + std::to_string(interval_) +
                "\n");
    } else {
      // More repeated keys than a script may hold: the run as it came.
      const std::string wait = "wait " + std::to_string(interval_) + "\n";
      for (std::int64_t i = 0; i < count_; ++i) {
        // Unfolded, the interval becomes a wait between keys, and no wait at all when it is 0.
        if (i > 0 && interval_ > 0) out_.line(wait);
        out_.line(key);
      }
    }
    key_ = -1;
    count_ = 0;
  }
  // The held wait is written after the run, keeping its place in time.
  if (waitAfter_ >= 0) out_.line("wait " + std::to_string(waitAfter_) + "\n");
  waitAfter_ = -1;
}

void RepeatFoldingSink::finish(const std::string& finalLine) {
  flush();
  out_.finish(finalLine);
}

void RepeatFoldingSink::stop(const std::string& why) {
  flush();
  out_.stop(why);
}

}  // namespace recording
