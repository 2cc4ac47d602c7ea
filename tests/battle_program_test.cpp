// What the game hands its recordings (battle/program.h): every control the
// player can click is one a recording holds, so that no click of a game
// vanishes from its recording, and every name handed in is the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "battle/program.h"
#include "recording/script_writer.h"
#include "runtime/forms/form.h"
#include "tests/support/game_names.h"
#include "tests/support/headless_session.h"

namespace {

bool recordable(std::string_view name) {
  return std::find(std::begin(korvanth::kClickTargets), std::end(korvanth::kClickTargets), name) !=
         std::end(korvanth::kClickTargets);
}

// The intro and the battle as the game makes them (both stand once the
// intro shows), their controls walked: each one a click reaches (it has a
// Click handler) is recorded, written as the recorder writes it.
TEST(BattleProgram, EveryControlThePlayerCanClickIsRecorded) {
  testsupport::HeadlessSession s(800, 600, korvanth::runGame);
  s.wait(100);
  std::set<std::string> clickable, forms;
  s.onProgram([&] {
    for (const auto& [key, name] : korvanth::kStateForms) {
      const rt::Form* form = s.app().findForm(std::string(name));
      ASSERT_NE(form, nullptr) << name << " is no form of the game";
      forms.insert(form->name());
      for (const rt::Control* control : form->controls())
        if (control->onClick) clickable.insert(control->name());
    }
  });
  ASSERT_FALSE(clickable.empty());
  recording::MemorySink sink;
  recording::ScriptWriter writer(sink, testsupport::kGameNames);
  writer.start(800, 600);
  for (const std::string& name : clickable) {
    EXPECT_TRUE(recordable(name)) << name << " takes clicks, but a recording would drop them: add it to kClickTargets";
    writer.click(0, name);
    EXPECT_NE(sink.script.find("click " + name + "\n"), std::string::npos) << name;
  }
  // And nothing handed in that the game does not have: each name is a
  // control that takes clicks, or a form's own.
  for (std::string_view name : korvanth::kClickTargets)
    EXPECT_TRUE(clickable.count(std::string(name)) || forms.count(std::string(name))) << name;
}

}  // namespace
