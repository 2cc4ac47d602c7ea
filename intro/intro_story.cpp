/*
 * Builds the intro's story a single time, by joining its paragraphs into one string on the first
 * call to introStory, and returns that same string on every later call.
 */
#include "intro/intro_story.h"

#include <array>
#include <string_view>

namespace korvanth {
namespace {

constexpr std::array<std::string_view, 9> kParagraphs = {
    "2392: The Galaxy is in Chaos",
    "After the Mysterious Fall of the Earth Government, Humanity has divided into three factions fighting for "
    "control.",
    "The Federal Alliance remains loyal to the ideals of the Earth Federation . . .",
    "The Confederate Commonwealth represents the unified forces of the rebel factions, the Independent Colonial "
    "Confederacy and the Trade Consortium Commonwealth . . .",
    "The Imperial Dominion is ruled with an Iron Fist by Emperor VanZakustra. The Empire seeks to dominate the "
    "entire Galaxy . . .",
    "And of course there is still the fear of another Alien Invasion, like the one that brought Earth to ruins . . .",
    "You are a Mercenary Captain with a StarShip. An ex-fleet veteran of the war, you have been offered several "
    "missions.",
    "Do you wish to accept?",
    "<<END TRANSMISSION>>",
};

std::string join() {
  std::string text;
  for (std::string_view paragraph : kParagraphs) {
    // The separator goes only between two paragraphs, so nine paragraphs get eight separators,
    // none before the first and none after the last.
    if (!text.empty()) text += "\r\n\r\n";
    text += paragraph;
  }
  return text;
}

}  // namespace

const std::string& introStory() {
  // A function-local static is built on the first call, with initialisation the language makes
  // thread-safe, and the returned reference stays valid for the rest of the program.
  static const std::string story = join();
  return story;
}

}  // namespace korvanth
