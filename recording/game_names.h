#pragma once
// What a game's recordings name of it, handed in by the game: the format
// itself knows no control or form. A script's clicks name the controls a
// click may land on, and its state lines hold the forms listed.
#include <span>
#include <string_view>
#include <utility>

namespace recording {

struct GameNames {
  // The names a `click` may target, in the order messages list them. A
  // click the player makes on anything else reaches nothing that does
  // something, and is left out of a recording.
  std::span<const std::string_view> clickTargets;
  // The forms a state line holds after "t" and "shown", in its order, each
  // as {key, form name}: the form's state while it is loaded, else null.
  std::span<const std::pair<std::string_view, std::string_view>> stateForms;
};

}  // namespace recording
