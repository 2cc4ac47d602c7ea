// The battle screen's layout as the pilot sees it: what lies over what, and
// the 132 timers of which only the two regeneration timers run from creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/battle_fixture.h"

namespace battletest {
namespace {

// Builds the string a control is compared by: the bare name when index() is negative, otherwise
// "name(index)", e.g. "imgFoeDie(3)". This lets an indexed control such as "shpShot1(0)" match a
// plain literal.
std::string nameOf(const rt::Control* c) {
  return c->index() < 0 ? c->name() : c->name() + "(" + std::to_string(c->index()) + ")";
}

// Keeps the input order, so comparing two such vectors checks the exact front-to-back sequence and
// not just which controls are present.
std::vector<std::string> namesOf(const std::vector<rt::Control*>& controls) {
  std::vector<std::string> names;
  for (const rt::Control* c : controls) names.push_back(nameOf(c));
  return names;
}

// Uses the same "name(i)" format as nameOf, so the expected entries match indexed controls
// character for character.
std::string at(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

// Front to back: the frames over everything; effects over ships; the shot
// pairs 1 to 99 over the enemies while pair 0 passes under them; every ring
// over its ship and the enemies' shots under their rings.
TEST_F(BattleTest, ControlsLieOverOneAnotherInTheLayoutsOrder) {
  std::vector<std::string> expected{"fraPause", "fraStatus"};
  for (int k = 11; k >= 1; --k) expected.push_back(at("imgFoeDie", k));
  // Within each shot pair, shpShot1 lies directly over its shpShot2, and the pairs count down from
  // 99 to 1.
  for (int n = 99; n >= 1; --n) {
    expected.push_back(at("shpShot1", n));
    expected.push_back(at("shpShot2", n));
  }
  // imgFoeDie(0) stands apart from its siblings 11 to 1: it lies under every shot pair but over
  // the hit images.
  expected.push_back(at("imgFoeDie", 0));
  for (int k = 5; k >= 0; --k) expected.push_back(at("imgAllyHit", k));
  for (int k = 11; k >= 0; --k) expected.push_back(at("imgFoeHit", k));
  for (int k = 0; k <= 5; ++k) expected.push_back(at("shpAllyShot", k));
  for (int k = 0; k <= 5; ++k) expected.push_back(at("shpAllyShield", k));
  for (int k = 0; k <= 5; ++k) expected.push_back(at("imgAlly", k));
  expected.push_back("imgExplode");
  expected.push_back("imgBlast");
  for (int f = 0; f <= 15; ++f) expected.push_back(at("imgBlastC", f));
  for (int f = 0; f <= 15; ++f) expected.push_back(at("imgHitD", f));
  for (int k = 11; k >= 0; --k) expected.push_back(at("shpFoeShield", k));
  for (int k = 11; k >= 0; --k) expected.push_back(at("shpFoeShot", k));
  for (int k = 11; k >= 0; --k) expected.push_back(at("imgEnemy", k));
  // Mixes bare names with indexed names written out by hand; "shpShot2(0)" lies over
  // "shpShot1(0)", the reverse of the other pairs.
  for (const char* name : {"shpShield", "shpShot2(0)", "shpShot1(0)", "imgShip", "imgLeft", "imgDown", "imgUp", "imgRight"})
    expected.push_back(name);
  // Vector equality compares the length and then every element in order, so one missing, extra or
  // swapped control fails the whole check.
  EXPECT_EQ(namesOf(b.drawOrder()), expected);

  // Each white outline lies over its bar.
  EXPECT_EQ(namesOf(b.fraStatus.drawOrder()),
            (std::vector<std::string>{"shpEnergyBorder", "lblEnergy", "lblHitPoints", "lblArmour", "lblShield",
                                      "shpArmorBorder", "shpShieldBorder", "shpShieldBar", "shpHPBorder", "shpHPBar",
                                      "shpArmorBar", "shpEnergyBar"}));
  EXPECT_EQ(namesOf(b.fraPause.drawOrder()), std::vector<std::string>{"cmdExit"});
}

TEST_F(BattleTest, OneHundredThirtyTwoTimersOfWhichOnlyRegenerationRunsFromCreation) {
  // The unsigned literal matches the type of size(), so the comparison has no signed/unsigned
  // mismatch.
  EXPECT_EQ(b.timers().size(), 132u);
  for (const rt::Timer* t : b.timers()) {
    // The expected design interval is 500 for the energy timer, 2000 for the shield timer and 0
    // for each of the other 130. The streamed name identifies whichever timer fails.
    const int design = t == &b.tmrEngyReGen ? 500 : t == &b.tmrShldReGen ? 2000 : 0;
    EXPECT_EQ(t->designInterval(), design) << nameOf(t);
  }
}

TEST_F(BattleTest, TheStatusPanelShowsFourLabelledBarsInTheirColours) {
  struct Row {
    const rt::Label* label;
    const char* caption;
    rt::Colour labelColour;
    const rt::Shape* border;
    const rt::Shape* bar;
    rt::Colour barColour;
    Single top;
  };
  // The bars step down by 240 twips (300, 540, 780, 1020) and all share Left 1080. Each label
  // colour differs from its bar colour except for Shield.
  const Row rows[] = {
      {&b.lblShield, "Shield:", 0xFF0000, &b.shpShieldBorder, &b.shpShieldBar, 0xFF0000, 300},
      {&b.lblArmour, "Armour:", 0x0000FF, &b.shpArmorBorder, &b.shpArmorBar, 0x00FFFF, 540},
      {&b.lblHitPoints, "Structure:", 0x00C000, &b.shpHPBorder, &b.shpHPBar, 0x00FF00, 780},
      {&b.lblEnergy, "Energy:", 0xC000C0, &b.shpEnergyBorder, &b.shpEnergyBar, 0x800080, 1020},
  };
  for (const Row& r : rows) {
    // Tags every failure inside this iteration with the row's caption.
    SCOPED_TRACE(r.caption);
    EXPECT_EQ(r.label->caption(), r.caption);
    EXPECT_EQ(r.label->ForeColor, r.labelColour);
    // 8.25 is exactly representable as a float, so an exact equality check is sound here.
    EXPECT_EQ(r.label->fontSize(), 8.25f) << "the frame's font";
    EXPECT_EQ(r.border->Top, r.top);
    EXPECT_EQ(r.bar->Top, r.top);
    EXPECT_EQ(r.border->Left, 1080);
    EXPECT_EQ(r.bar->Left, 1080);
    EXPECT_EQ(r.border->BorderColor, 0xFFFFFF);
    EXPECT_EQ(r.border->BorderWidth, 2);
    EXPECT_EQ(r.border->FillStyle, 1);
    EXPECT_EQ(r.bar->FillStyle, 0);
    EXPECT_EQ(r.bar->FillColor, r.barColour);
  }
  EXPECT_EQ(b.fraStatus.Caption, "Ship Status");
  EXPECT_EQ(b.cmdExit.Caption, "Abort Mission");
}

}  // namespace
}  // namespace battletest
