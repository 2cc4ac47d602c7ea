// The intro screen through the real program on the headless backend: the
// battle form's Load shows it modally, so every test runs inside that wait
// on an 800 x 600 display (12000 x 9000 twips).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle/frm_battle.h"
#include "battle/program.h"
#include "intro/frm_intro.h"
#include "intro/intro_story.h"
#include "runtime/dump/dump.h"
#include "runtime/forms/key_codes.h"
#include "tests/support/headless_session.h"
#include "runtime/values/random.h"

namespace {

using korvanth::FrmIntro;

constexpr rt::Single kFormWidth = 800 * 15;
constexpr rt::Single kFormHeight = 600 * 15;
constexpr rt::Colour kRed = 0x0000FF;
constexpr rt::Colour kWhite = 0xFFFFFF;

// A colour component as the game makes it, worked out here independently:
// 255 r + 1 rounded half to even gives 1..256, and 256 shows as 255.
int component(rt::Random& rnd) {
  double v = 255.0 * static_cast<double>(rnd.Rnd()) + 1.0;
  return std::min(255, static_cast<int>(std::nearbyint(v)));
}

// The next random colour of the sequence: red, green, blue in turn.
rt::Colour nextColour(rt::Random& rnd) {
  int red = component(rnd);
  int green = component(rnd);
  int blue = component(rnd);
  return red + 256 * green + 65536 * blue;
}

// The fall of star i (0-based) in one tick, and its dot width.
int fallOf(int i) { return i < 700 ? 30 : i < 950 ? 60 : 120; }
int dotWidthOf(int i) { return i < 700 ? 1 : i < 950 ? 2 : 3; }

class IntroScreen : public ::testing::Test {
 protected:
  testsupport::HeadlessSession s{800, 600, [](rt::App& app) { korvanth::runGame(app); }};

  // The intro while it exists (the program thread is blocked between calls).
  FrmIntro* intro() { return static_cast<FrmIntro*>(s.app().findForm("frmIntro")); }
  FrmIntro& shownIntro() {
    FrmIntro* f = intro();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  std::string dump() {
    rt::Json json;
    rt::writeFormState(json, shownIntro());
    return json.str();
  }
};

// ---- Start: layout after Load and Activate, before any tick. ----

TEST_F(IntroScreen, OpensFullScreenWithRedTitleAtDesignSizeAndStoryBelowTheBottomEdge) {
  FrmIntro& f = shownIntro();
  ASSERT_TRUE(f.loaded());
  EXPECT_EQ(s.app().activeForm(), &f);
  EXPECT_EQ(f.Width, kFormWidth);
  EXPECT_EQ(f.Height, kFormHeight);
  EXPECT_EQ(f.BackColor, 0);
  EXPECT_EQ(f.TitleSize, 8);
  EXPECT_EQ(f.TitleGrowth, 1);
  EXPECT_EQ(f.tmrTitle.Interval(), 100);
  EXPECT_EQ(f.tmrText.Interval(), 10);
  EXPECT_EQ(f.tmrColours.Interval(), 100);

  // The title's width set at load does not hold: auto-size fits it to its text.
  EXPECT_EQ(f.lblTitle.caption(), "Korvanth");
  EXPECT_EQ(f.lblTitle.font().name, "Impact");
  EXPECT_EQ(f.lblTitle.Left, 0);
  EXPECT_EQ(f.lblTitle.Top, 60);
  EXPECT_GT(f.lblTitle.Width, 0);
  EXPECT_LT(f.lblTitle.Width, kFormWidth);

  // The story spans the form, wrapped to its width, wholly below the bottom edge.
  EXPECT_EQ(f.lblScroll.caption(), korvanth::introStory());
  EXPECT_EQ(f.lblScroll.font().name, "Arial");
  EXPECT_EQ(f.lblScroll.fontSize(), 15.75f);
  EXPECT_EQ(f.lblScroll.ForeColor, kRed);
  EXPECT_EQ(f.lblScroll.Left, 0);
  EXPECT_EQ(f.lblScroll.Width, kFormWidth);
  EXPECT_EQ(f.lblScroll.Top, kFormHeight);
  EXPECT_GT(f.lblScroll.Height, 17 * 360);  // nine paragraphs and eight empty lines at least

  // The first drawing of the star field is white.
  ASSERT_EQ(f.dots().size(), 1000u);
  for (const rt::Dot& d : f.dots()) EXPECT_EQ(d.colour, kWhite);
  EXPECT_EQ(f.DrawWidth, 3);

  // Up to the first title tick the title stays red at 9.75 points.
  s.wait(99);
  EXPECT_EQ(f.lblTitle.ForeColor, kRed);
  EXPECT_EQ(f.lblTitle.fontSize(), 9.75f);
  EXPECT_EQ(f.TitleSize, 8);
}

TEST_F(IntroScreen, DumpListsTheIntroVariablesControlsAndTimers) {
  std::string json = dump();
  const std::string vars = R"({"vars":{"TitleSize":8,"TitleGrowth":1,"StarX":[)";
  ASSERT_EQ(json.compare(0, vars.size(), vars), 0) << json;
  for (const char* name : {"\"StarX\":[", "\"StarY\":["}) {
    std::size_t open = json.find(name);
    ASSERT_NE(open, std::string::npos) << name;
    std::size_t close = json.find(']', open);
    EXPECT_EQ(std::count(json.begin() + static_cast<long>(open), json.begin() + static_cast<long>(close), ','), 999)
        << name;
  }
  // The form, then the title, then the story. Boxes are whole pixels of 15
  // twips, from the built-in fonts' metrics (2048 units an em):
  // - the title, "Korvanth" in DejaVu Sans Condensed Bold at 9.75 points
  //   (13 pixels an em): advances of 9552 units, 60.6 pixels, so 61 pixels,
  //   915 twips, wide; ascender 1901 and descender 483 units, 15.1 pixels,
  //   so 16 pixels, 240 twips, high;
  // - the story, Korvanth Sans at 15.75 points (21 pixels an em): a line is
  //   1854 + 434 + 67 units (ascender, descender, gap), 24.15 pixels; the
  //   nine paragraphs wrap to 14 lines on the 800-pixel line, with the 8
  //   empty lines between them 22 lines, 531.3 pixels, so 532 pixels, 7980
  //   twips, high.
  const std::string controls =
      R"("controls":{"frmIntro":{"Width":12000,"Height":9000,"ScaleWidth":12000,"ScaleHeight":9000},)"
      R"("lblTitle":{"Left":0,"Top":60,"Width":915,"Height":240,"ForeColor":255,"FontSize":9.75},)"
      R"("lblScroll":{"Left":0,"Top":9000,"Width":12000,"Height":7980,"ForeColor":255,"FontSize":15.75}},)"
      R"("timers":{"tmrTitle":100,"tmrText":10,"tmrColours":100},)";
  EXPECT_NE(json.find(controls), std::string::npos) << json.substr(json.find("\"controls\""));
}

// ---- Colours: the star tick, then the title tick, from one Rnd sequence. ----

TEST_F(IntroScreen, EveryTickColoursEachStarThenTheTitleFromRnd) {
  FrmIntro& f = shownIntro();
  rt::Random replay = s.app().random();
  for (int tick = 1; tick <= 2; ++tick) {
    SCOPED_TRACE(tick);
    const korvanth::StarArray x = f.StarX, y = f.StarY;
    s.wait(100);
    // The star tick comes first (its timer was scheduled at creation) and
    // takes three values per star, red, green and blue.
    ASSERT_EQ(f.dots().size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
      const rt::Dot& d = f.dots()[static_cast<std::size_t>(i)];
      ASSERT_EQ(d.colour, nextColour(replay)) << "star " << i + 1;
      EXPECT_EQ(d.x, x[static_cast<std::size_t>(i)]);
      EXPECT_EQ(d.y, y[static_cast<std::size_t>(i)] + fallOf(i));
      EXPECT_EQ(d.width, dotWidthOf(i));
    }
    EXPECT_EQ(f.DrawWidth, 3);
    // The title tick then takes the next three.
    EXPECT_EQ(f.lblTitle.ForeColor, nextColour(replay));
  }
  // Nothing else drew on the sequence: the program's Rnd is where the replay is.
  EXPECT_EQ(s.app().random().next(), replay.next());
  // The same, anchored at the fixed seed without the formulas above: the
  // second tick's first and last stars and the title's colour.
  EXPECT_EQ(f.dots().front().colour, 7772184);
  EXPECT_EQ(f.dots().back().colour, 75547);
  EXPECT_EQ(f.lblTitle.ForeColor, 331088);
  EXPECT_EQ(f.dots().front().x, 7564);
  EXPECT_EQ(f.dots().front().y, 4395);
}

// ---- The title's growth. ----

TEST_F(IntroScreen, FirstTitleTickSetsNinePoints) {
  FrmIntro& f = shownIntro();
  const rt::Single designWidth = f.lblTitle.Width;
  s.wait(100);
  EXPECT_EQ(f.TitleSize, 9);
  EXPECT_EQ(f.TitleGrowth, 1);
  EXPECT_EQ(f.lblTitle.fontSize(), 9.0f);
  EXPECT_NE(f.lblTitle.ForeColor, kRed);
  EXPECT_LT(f.lblTitle.Width, designWidth);  // auto-size followed the smaller font
}

// One whole cycle from the start: one point a tick while narrower than the
// form, then 1, 2, 3, ... points a tick, then back to 8 and on to 9.
TEST_F(IntroScreen, TitleRunsAWholeCycleAndStartsAgain) {
  FrmIntro& f = shownIntro();
  struct Before {
    rt::Single width, height;
    rt::Integer size, growth;
  };
  int firstRuleTicks = 0, secondRuleTicks = 0;
  bool reset = false;
  int maxSize = 0;
  for (int tick = 1; tick < 400 && !reset; ++tick) {
    SCOPED_TRACE(tick);
    const Before b{f.lblTitle.Width, f.lblTitle.Height, f.TitleSize, f.TitleGrowth};
    s.wait(100);
    if (b.width < kFormWidth) {
      ASSERT_EQ(secondRuleTicks, 0) << "the first rule came back before a reset";
      EXPECT_EQ(f.TitleSize, b.size + 1);
      EXPECT_EQ(f.TitleGrowth, 1);
      ++firstRuleTicks;
    } else if (f.TitleSize != 8) {
      ++secondRuleTicks;
      ASSERT_LT(b.height, 5 * kFormHeight);
      ASSERT_LT(b.size, 2000);
      // From the size S the phase began at: S + 1, S + 3, S + 6, ...
      EXPECT_EQ(b.growth, secondRuleTicks);
      EXPECT_EQ(f.TitleSize, b.size + secondRuleTicks);
      EXPECT_EQ(f.TitleGrowth, secondRuleTicks + 1);
      EXPECT_LE(f.TitleSize, 1999 + b.growth);
    } else {
      reset = true;
      EXPECT_TRUE(b.height >= 5 * kFormHeight || b.size >= 2000);
      EXPECT_EQ(f.TitleGrowth, 1);
    }
    EXPECT_EQ(f.lblTitle.fontSize(), static_cast<rt::Single>(f.TitleSize));
    EXPECT_EQ(f.lblTitle.Top, 60);
    maxSize = std::max<int>(maxSize, b.size);
  }
  ASSERT_TRUE(reset);
  EXPECT_GT(firstRuleTicks, 10);
  EXPECT_GT(secondRuleTicks, 3);
  EXPECT_GT(maxSize, 500);
  // The next cycle starts narrow again.
  s.wait(100);
  EXPECT_EQ(f.TitleSize, 9);
  EXPECT_EQ(f.lblTitle.fontSize(), 9.0f);
  EXPECT_EQ(f.TitleGrowth, 1);
}

// The rule a title tick takes, from the title's box and counters as the
// previous tick left them. All comparisons are strict.
struct TitleRuleCase {
  const char* name;
  rt::Single width, height;
  rt::Integer size, growth;
  rt::Integer expectSize, expectGrowth;
};

void PrintTo(const TitleRuleCase& c, std::ostream* os) { *os << c.name; }

class TitleRule : public IntroScreen, public ::testing::WithParamInterface<TitleRuleCase> {};

TEST_P(TitleRule, PicksTheRuleAndSetsTheFont) {
  const TitleRuleCase& c = GetParam();
  FrmIntro& f = shownIntro();
  s.wait(150);  // between two title ticks
  s.onProgram([&] {
    f.lblTitle.Width = c.width;
    f.lblTitle.Height = c.height;
    f.TitleSize = c.size;
    f.TitleGrowth = c.growth;
  });
  s.wait(50);
  EXPECT_EQ(f.TitleSize, c.expectSize);
  EXPECT_EQ(f.TitleGrowth, c.expectGrowth);
  EXPECT_EQ(f.lblTitle.fontSize(), static_cast<rt::Single>(c.expectSize));
}

constexpr rt::Single kFiveScreens = 5 * kFormHeight;
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleRule,
    ::testing::Values(
        TitleRuleCase{"OneTwipNarrowerGrowsByOne", kFormWidth - 1, 100000, 50, 7, 51, 7},
        TitleRuleCase{"AsWideAsTheFormTakesTheSecondRule", kFormWidth, 600, 50, 7, 57, 8},
        TitleRuleCase{"WiderTakesTheSecondRule", kFormWidth + 5000, 600, 50, 1, 51, 2},
        TitleRuleCase{"JustUnderFiveScreensHighStillGrows", kFormWidth, kFiveScreens - 15, 500, 5, 505, 6},
        TitleRuleCase{"FiveScreensHighResets", kFormWidth, kFiveScreens, 500, 5, 8, 1},
        TitleRuleCase{"Size1999GrowsPast2000ByTheGrowth", kFormWidth, 600, 1999, 30, 2029, 31},
        TitleRuleCase{"Size2000Resets", kFormWidth, 600, 2000, 30, 8, 1}),
    [](const ::testing::TestParamInfo<TitleRuleCase>& info) { return std::string(info.param.name); });

TEST_F(IntroScreen, ResetToEightPointsIsFollowedByNine) {
  FrmIntro& f = shownIntro();
  s.wait(150);
  s.onProgram([&] {
    f.lblTitle.Width = kFormWidth;
    f.TitleSize = 2000;
    f.TitleGrowth = 40;
  });
  s.wait(50);
  EXPECT_EQ(f.lblTitle.fontSize(), 8.0f);
  EXPECT_LT(f.lblTitle.Width, kFormWidth);  // auto-size shrank the box with the font
  s.wait(100);
  EXPECT_EQ(f.lblTitle.fontSize(), 9.0f);
  EXPECT_EQ(f.TitleSize, 9);
  EXPECT_EQ(f.TitleGrowth, 1);
}

// ---- The story scroll. ----

TEST_F(IntroScreen, StoryRisesTwentyTwipsEveryTenMilliseconds) {
  FrmIntro& f = shownIntro();
  s.wait(10);
  EXPECT_EQ(f.lblScroll.Top, kFormHeight - 20);
  s.wait(90);
  EXPECT_EQ(f.lblScroll.Top, kFormHeight - 200);
  EXPECT_EQ(f.lblScroll.Left, 0);
  EXPECT_EQ(f.lblScroll.Width, kFormWidth);
}

// The story restarts below the bottom edge only once its top plus height,
// after the step, is below 0.
struct StoryCase {
  const char* name;
  rt::Single bottomAfterStep;  // Top + Height after the first step
  bool restartsAtFirstStep;
};

void PrintTo(const StoryCase& c, std::ostream* os) { *os << c.name; }

class StoryRestart : public IntroScreen, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryRestart, OnlyBelowTheTopEdge) {
  const StoryCase& c = GetParam();
  FrmIntro& f = shownIntro();
  s.wait(5);  // between two story ticks
  const rt::Single height = f.lblScroll.Height;
  s.onProgram([&] { f.lblScroll.Top = c.bottomAfterStep + 20 - height; });
  s.wait(10);
  if (c.restartsAtFirstStep) {
    EXPECT_EQ(f.lblScroll.Top, kFormHeight);
    s.wait(10);
    EXPECT_EQ(f.lblScroll.Top, kFormHeight - 20);
  } else {
    EXPECT_EQ(f.lblScroll.Top, c.bottomAfterStep - height);
    s.wait(10);  // the next step takes it below 0
    EXPECT_EQ(f.lblScroll.Top, kFormHeight);
  }
  EXPECT_EQ(f.lblScroll.Height, height);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoryRestart,
                         ::testing::Values(StoryCase{"OneTwipShowing", 1, false},
                                           StoryCase{"ExactlyAtTheTopEdge", 0, false},
                                           StoryCase{"HalfATwipAbove", -0.5f, true},
                                           StoryCase{"OneTwipAbove", -1, true}),
                         [](const ::testing::TestParamInfo<StoryCase>& info) { return std::string(info.param.name); });

TEST(IntroStory, IsNineParagraphsWithAnEmptyLineBetweenThem) {
  // The game's own text, read as the label gets it: paragraphs split at the
  // empty lines, each one line of printable text the built-in fonts hold,
  // from the date line to the end of the transmission.
  const std::string& story = korvanth::introStory();
  std::vector<std::string> paragraphs;
  const std::string breakPair = "\r\n\r\n";
  for (std::size_t start = 0;;) {
    std::size_t at = story.find(breakPair, start);
    paragraphs.push_back(story.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + breakPair.size();
  }
  ASSERT_EQ(paragraphs.size(), 9u);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const std::string& p = paragraphs[i];
    EXPECT_FALSE(p.empty()) << "paragraph " << i + 1;
    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](char c) { return c >= ' ' && c <= '~'; }))
        << "paragraph " << i + 1 << ": " << p;
    EXPECT_NE(p.front(), ' ') << "paragraph " << i + 1;
    EXPECT_NE(p.back(), ' ') << "paragraph " << i + 1;
  }
  EXPECT_EQ(paragraphs.front().rfind("2392: ", 0), 0u) << paragraphs.front();
  EXPECT_EQ(paragraphs.back(), "<<END TRANSMISSION>>");
}

// ---- Clicks close the intro; keys do nothing. ----

class ClickCloses : public IntroScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClickCloses, TheIntroAndTheBattleTakesOver) {
  s.wait(250);
  ASSERT_NE(intro(), nullptr);
  s.click(GetParam());
  EXPECT_EQ(intro(), nullptr);
  ASSERT_NE(s.app().activeForm(), nullptr);
  EXPECT_EQ(s.app().activeForm()->name(), "frmBattle");
  EXPECT_FALSE(s.finished());
  // The battle's Load went on and its Activate ran, at the time of the click.
  auto* battle = static_cast<korvanth::FrmBattle*>(s.app().findForm("frmBattle"));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->tmrStars.Interval(), 100);
  EXPECT_EQ(s.app().now(), 250);
}

INSTANTIATE_TEST_SUITE_P(Targets, ClickCloses, ::testing::Values("lblTitle", "lblScroll", "frmIntro"));

TEST_F(IntroScreen, KeysDoNothing) {
  s.wait(150);
  const std::string before = dump();
  using namespace rt::keys;
  for (rt::Integer key : {kEnter, kEscape, kSpace, kLeft, kUp, kRight, kDown, rt::Integer{'A'}, kF1}) s.key(key);
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(s.app().activeForm(), intro());
  // Nor did any key reach the battle waiting behind the intro.
  auto* battle = static_cast<korvanth::FrmBattle*>(s.app().findForm("frmBattle"));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->HyperOn, 0);
  EXPECT_EQ(battle->tmrHyper.Interval(), 0);
  EXPECT_EQ(battle->tmrShot.Interval(), 0);
  EXPECT_EQ(battle->fraPause.visibleValue(), rt::False);
  s.wait(50);  // and the ticks go on
  EXPECT_EQ(shownIntro().TitleSize, 10);
}

}  // namespace
