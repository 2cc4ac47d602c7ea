// The battle screen as the pilot sees it, judged on composed frames: what
// lies over what, the "Ship Status" panel's bars and captions in their
// colours, and the timers that run before the battle starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "battle/program.h"
#include "runtime/drawing/compose.h"
#include "tests/support/battle_fixture.h"

namespace battletest {
namespace {

std::uint32_t at(const rt::FrameBuffer& f, int x, int y) {
  return rt::rgbOfPixel(
      f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)]);
}

// Two controls that overlap on screen: `front` must hide `back` where both
// draw. With `frontIsOpaque` (a frame) every pixel of the front control's
// box counts, otherwise only the pixels it draws itself (a ring's rim, a
// shot's disc, a picture's hull).
struct Overlap {
  const char* name;
  std::function<rt::Control&(FrmBattle&)> front, back;
  std::function<void(FrmBattle&)> arrange;  // puts the two where they overlap
  bool frontIsOpaque;
};

std::ostream& operator<<(std::ostream& o, const Overlap& c) { return o << c.name; }

struct Box {
  int x0, y0, x1, y1;  // x1 and y1 exclusive
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The pixel box of a control on the form (frames add their offsets).
Box boxOf(const rt::Control& c) {
  double left = c.Left, top = c.Top;
  for (const rt::Frame* f = c.container(); f != nullptr; f = f->container()) {
    left += f->Left;
    top += f->Top;
  }
  const auto px = [](double twips) { return static_cast<int>(twips / rt::kTwipsPerPixel); };
  return {px(left), px(top), px(left + c.Width), px(top + c.Height)};
}

class LiesOver : public BattleTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(LiesOver, TheFrontControlHidesTheBackOneWhereBothDraw) {
  const Overlap& c = GetParam();
  game.holdFormations();
  rt::FrameBuffer neither, frontOnly, backOnly, both;
  Box frontBox{};
  game.run([&] {
    c.arrange(b);
    rt::Control& front = c.front(b);
    rt::Control& back = c.back(b);
    frontBox = boxOf(front);
    auto compose = [&](bool showFront, bool showBack, rt::FrameBuffer& out) {
      front.Visible = showFront;
      back.Visible = showBack;
      rt::composeForm(b, out);
    };
    compose(false, false, neither);
    compose(true, false, frontOnly);
    compose(false, true, backOnly);
    compose(true, true, both);
  });
  int shared = 0, wrong = 0;
  for (int y = 0; y < both.height; ++y) {
    for (int x = 0; x < both.width; ++x) {
      const bool frontThere = c.frontIsOpaque ? frontBox.contains(x, y) : at(frontOnly, x, y) != at(neither, x, y);
      const bool backThere = at(backOnly, x, y) != at(neither, x, y);
      if (!frontThere || !backThere) continue;
      ++shared;
      if (at(both, x, y) != at(frontOnly, x, y)) ++wrong;
    }
  }
  EXPECT_GT(shared, 0) << "the two do not overlap: the case shows nothing";
  EXPECT_EQ(wrong, 0) << "pixels of the back control over the front one";
}

// On an 800 x 600 display: enemy 3 stands at 1920, 1260 twips, its ring at
// 1860, 1200 (555 x 615); the status panel lies on the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Battle, LiesOver,
    ::testing::Values(
        Overlap{"AnEnemysRingOverItsShot", [](FrmBattle& f) -> rt::Control& { return f.shpFoeShield[3]; },
                [](FrmBattle& f) -> rt::Control& { return f.shpFoeShot[3]; },
                [](FrmBattle& f) {
                  f.shpFoeShot[3].Left = 1830;  // on the ring's left rim, half way down
                  f.shpFoeShot[3].Top = 1470;
                },
                false},
        Overlap{"AnEnemysRingOverTheEnemy", [](FrmBattle& f) -> rt::Control& { return f.shpFoeShield[3]; },
                [](FrmBattle& f) -> rt::Control& { return f.imgEnemy[3]; }, [](FrmBattle&) {}, false},
        Overlap{"ThePlayersRingOverTheShip", [](FrmBattle& f) -> rt::Control& { return f.shpShield; },
                [](FrmBattle& f) -> rt::Control& { return f.imgShip; }, [](FrmBattle&) {}, false},
        Overlap{"TheStatusPanelOverTheShip", [](FrmBattle& f) -> rt::Control& { return f.fraStatus; },
                [](FrmBattle& f) -> rt::Control& { return f.imgShip; },
                [](FrmBattle& f) {
                  f.imgShip.Left = 1500;  // over the shield and armour bars
                  f.imgShip.Top = f.fraStatus.Top + 200;
                },
                true},
        Overlap{"ThePauseFrameOverTheStatusPanel", [](FrmBattle& f) -> rt::Control& { return f.fraPause; },
                [](FrmBattle& f) -> rt::Control& { return f.fraStatus; },
                [](FrmBattle& f) {
                  f.fraPause.Left = 2000;
                  f.fraPause.Top = f.fraStatus.Top - 600;
                },
                true},
        Overlap{"ASecondPairOverAnEnemy", [](FrmBattle& f) -> rt::Control& { return f.shpShot1[1]; },
                [](FrmBattle& f) -> rt::Control& { return f.imgEnemy[3]; },
                [](FrmBattle& f) {
                  f.shpShot1[1].Left = 2000;
                  f.shpShot1[1].Top = 1300;
                },
                false},
        Overlap{"TheFirstPairUnderAnEnemy", [](FrmBattle& f) -> rt::Control& { return f.imgEnemy[3]; },
                [](FrmBattle& f) -> rt::Control& { return f.shpShot1[0]; },
                [](FrmBattle& f) {
                  f.shpShot1[0].Left = 2000;
                  f.shpShot1[0].Top = 1300;
                },
                false},
        Overlap{"AnImpactOverTheEnemy", [](FrmBattle& f) -> rt::Control& { return f.imgFoeHit[3]; },
                [](FrmBattle& f) -> rt::Control& { return f.imgEnemy[3]; },
                [](FrmBattle& f) { f.imgFoeHit[3].picture = f.imgHitD[6].picture; }, false}),
    [](const ::testing::TestParamInfo<Overlap>& info) { return std::string(info.param.name); });

// Each row of the panel: a caption in its colour at the left, and a bar in
// its colour inside a white outline. Colours as the frame shows them, 0xRRGGBB.
TEST_F(BattleTest, TheStatusPanelShowsFourCaptionedBarsInTheirColours) {
  struct Row {
    const char* caption;
    std::uint32_t captionColour, barColour;
    int top;  // the row's top in the panel, in pixels
  };
  const Row rows[] = {
      {"Shield:", 0x0000FF, 0x0000FF, 20},
      {"Armour:", 0xFF0000, 0xFFFF00, 36},
      {"Structure:", 0x00C000, 0x00FF00, 52},
      {"Energy:", 0xC000C0, 0x800080, 68},
  };
  rt::FrameBuffer frame;
  game.run([&] { rt::composeForm(b, frame); });
  const int panelLeft = 4, panelTop = 600 - 85;  // 60 twips in, on the bottom edge
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    const int top = panelTop + r.top;
    // The bar: 161 pixels from 72 pixels in, filled to its white outline.
    EXPECT_EQ(at(frame, panelLeft + 72, top + 6), 0xFFFFFFu) << "the outline's left edge";
    for (int x : {panelLeft + 74, panelLeft + 150, panelLeft + 230}) EXPECT_EQ(at(frame, x, top + 6), r.barColour);
    EXPECT_EQ(at(frame, panelLeft + 72 + 160, top + 6), 0xFFFFFFu) << "the outline's right edge";
    // The caption: ink of its colour in its 57 x 13 box.
    int ink = 0;
    for (int y = top; y < top + 13; ++y)
      for (int x = panelLeft + 8; x < panelLeft + 65; ++x) ink += at(frame, x, y) == r.captionColour;
    EXPECT_GT(ink, 10);
  }
  int yellow = 0;  // "Ship Status" on the panel's top edge
  for (int y = panelTop; y < panelTop + 14; ++y)
    for (int x = panelLeft; x < panelLeft + 100; ++x) yellow += at(frame, x, y) == 0xFFFF00u;
  EXPECT_GT(yellow, 20);
}

TEST(BattleTimers, OnlyTheRegenerationTimersRunWhileTheIntroIsShown) {
  testsupport::HeadlessSession s(800, 600, korvanth::runGame);
  s.wait(2500);
  auto* battle = static_cast<FrmBattle*>(s.app().findForm("frmBattle"));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->timers().size(), 132u);
  for (const rt::Timer* t : battle->timers()) {
    const int running = t == &battle->tmrEngyReGen ? 500 : t == &battle->tmrShldReGen ? 2000 : 0;
    EXPECT_EQ(t->Interval(), running) << t->name() << "(" << t->index() << ")";
  }
}

}  // namespace
}  // namespace battletest
