// The battle screen's layout: every control's place, size, look and start
// visibility, and the drawing order. Positions and sizes in twips, colours
// as &H00BBGGRR& values.
#include <array>

#include "battle_state/battle_state.h"

namespace korvanth {
namespace {

constexpr rt::Colour kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kYellow = 0x00FFFF;
constexpr rt::Colour kRingBorder = 0xFFFF00;  // cyan
constexpr rt::Colour kRingFill = 0xFFFFC0;    // pale cyan, seen only in a flash
constexpr rt::Colour kShotBorder = 0x0080FF;  // orange
constexpr rt::Colour kShotFill = 0x0000FF;    // red

// Shield rings: circles in cyan, 3 pixels wide, pale cyan hatching in a flash.
void ring(rt::Shape& s, rt::Single left, rt::Single top, rt::Single width, rt::Single height) {
  s.Move(left, top, width, height);
  s.Visible = false;
  s.ShapeKind = rt::Shape::Circle;
  s.BorderColor = kRingBorder;
  s.BorderWidth = 3;
  s.FillColor = kRingFill;
}

// Shots: 75 x 75 orange-rimmed red discs.
void shot(rt::Shape& s, rt::Single left, rt::Single top) {
  s.Move(left, top, 75, 75);
  s.Visible = false;
  s.ShapeKind = rt::Shape::Oval;
  s.BorderColor = kShotBorder;
  s.FillStyle = 0;
  s.FillColor = kShotFill;
}

// One row of the "Ship Status" panel: label, white outline, filled bar.
void statusRow(rt::Label& label, const char* caption, rt::Colour labelColour, rt::Shape& border, rt::Shape& bar,
               rt::Colour barColour, rt::Single top) {
  label.Move(120, top, 855, 195);
  label.ForeColor = labelColour;
  label.BackColor = kBlack;
  label.setCaption(caption);
  border.Move(1080, top, 2415, 195);
  border.BorderColor = kWhite;
  border.BorderWidth = 2;
  border.FillColor = 0x00FF00;
  bar.Move(1080, top, 2415, 195);
  bar.FillStyle = 0;
  bar.FillColor = barColour;
}

struct EnemyRow {
  rt::Single left, top;                             // imgEnemy
  rt::Single ringLeft, ringTop, ringWidth, ringHeight;  // shpFoeShield
  rt::Single shotLeft, shotTop;                     // shpFoeShot
  rt::Single hitLeft, hitTop;                       // imgFoeHit
  rt::Single dieLeft, dieTop;                       // imgFoeDie
};
// The enemies 0 to 10 in a row, growing left to right; 11, the largest, above.
constexpr std::array<EnemyRow, kEnemies> kEnemyTable{{
    {180, 1260, 60, 1200, 495, 555, 300, 1920, 0, 1080, 780, 60},
    {780, 1260, 660, 1200, 495, 555, 900, 1920, 540, 1140, 840, 60},
    {1320, 1260, 1260, 1200, 495, 555, 1440, 1920, 1140, 1080, 720, 60},
    {1920, 1260, 1860, 1200, 555, 615, 2100, 1920, 1800, 1140, 780, 60},
    {2460, 1260, 2400, 1200, 555, 615, 2640, 1920, 2340, 1140, 600, 60},
    {3240, 1260, 3180, 1200, 555, 615, 3420, 1920, 3060, 1140, 780, 60},
    {3960, 1260, 3900, 1200, 555, 675, 4140, 1920, 3840, 1200, 960, 60},
    {4560, 1200, 4500, 1140, 615, 675, 4800, 1920, 4440, 1140, 780, 60},
    {5220, 1260, 5160, 1140, 675, 735, 5460, 1920, 5160, 1140, 960, 60},
    {5940, 1140, 5820, 1020, 735, 915, 6180, 1920, 5880, 1140, 780, 0},
    {6660, 1140, 6600, 1080, 735, 855, 6900, 1920, 6600, 1140, 840, 60},
    {3120, 60, 3000, 0, 855, 975, 3420, 1020, 3060, 180, 720, 0},
}};

struct AllyRow {
  rt::Single left, top;
  rt::Single ringLeft, ringTop, ringWidth, ringHeight;
  rt::Single shotLeft, shotTop;
  rt::Single hitLeft, hitTop;
};
// The allies wait hidden in a row sloping down to the right, lower left.
constexpr std::array<AllyRow, kAllies> kAllyTable{{
    {180, 5280, 60, 5220, 495, 555, 300, 5040, 0, 5100},
    {780, 5340, 660, 5280, 495, 555, 900, 5100, 600, 5160},
    {1320, 5400, 1260, 5340, 495, 555, 1440, 5160, 1140, 5220},
    {1920, 5460, 1860, 5400, 555, 615, 2100, 5220, 1800, 5340},
    {2580, 5520, 2520, 5460, 555, 615, 2760, 5280, 2460, 5400},
    {3240, 5640, 3180, 5580, 555, 615, 3420, 5400, 3120, 5520},
}};

}  // namespace

void BattleState::layOut() {
  Width = 7950;
  Height = 6780;
  BackColor = kBlack;
  KeyPreview = true;

  // The pause frame with its one button, and the status panel.
  const rt::Font pauseFont{"Sans Serif", 9.75f, true};
  fraPause.Move(4020, 6180, 1815, 2355);
  fraPause.Visible = false;
  fraPause.BackColor = kBlack;
  fraPause.ForeColor = kRed;
  fraPause.font = pauseFont;
  cmdExit.Move(60, 240, 1695, 315);
  cmdExit.Caption = "Abort Mission";
  cmdExit.Graphical = true;
  cmdExit.BackColor = kRed;
  cmdExit.font = pauseFont;
  fraPause.setDrawOrder({&cmdExit});

  fraStatus.Move(60, 3720, 3555, 1275);
  fraStatus.Caption = "Ship Status";
  fraStatus.ForeColor = kYellow;
  fraStatus.BackColor = kBlack;
  fraStatus.font = rt::Font{"Sans Serif", 8.25f, true};
  // Each white outline lies over its bar.
  fraStatus.setDrawOrder({&shpEnergyBorder, &lblEnergy, &lblHitPoints, &lblArmour, &lblShield, &shpArmorBorder,
                          &shpShieldBorder, &shpShieldBar, &shpHPBorder, &shpHPBar, &shpArmorBar, &shpEnergyBar});
  statusRow(lblShield, "Shield:", 0xFF0000, shpShieldBorder, shpShieldBar, 0xFF0000, 300);
  statusRow(lblArmour, "Armour:", 0x0000FF, shpArmorBorder, shpArmorBar, 0x00FFFF, 540);
  statusRow(lblHitPoints, "Structure:", 0x00C000, shpHPBorder, shpHPBar, 0x00FF00, 780);
  statusRow(lblEnergy, "Energy:", 0xC000C0, shpEnergyBorder, shpEnergyBar, 0x800080, 1020);

  // The player's ship and what moves with it; pictures take their size from
  // their picture.
  imgShip.Move(3840, 5040);
  ring(shpShield, 3780, 4980, 495, 555);
  imgBlast.Move(5940, 2760);
  imgBlast.Visible = false;
  imgExplode.Move(6360, 5460);
  imgExplode.Visible = false;
  for (int n = 0; n < kShotPairs; ++n) {
    shot(shpShot1[n], n == 0 ? 3840 : 0, n == 0 ? 4800 : 0);
    shot(shpShot2[n], n == 0 ? 4140 : 300, n == 0 ? 4800 : 0);
  }

  for (int k = 0; k < kEnemies; ++k) {
    const EnemyRow& e = kEnemyTable[k];
    imgEnemy[k].Move(e.left, e.top);
    ring(shpFoeShield[k], e.ringLeft, e.ringTop, e.ringWidth, e.ringHeight);
    shot(shpFoeShot[k], e.shotLeft, e.shotTop);
    imgFoeHit[k].Move(e.hitLeft, e.hitTop);
    imgFoeHit[k].Visible = false;
    imgFoeDie[k].Move(e.dieLeft, e.dieTop);
    imgFoeDie[k].Visible = false;
  }
  for (int k = 0; k < kAllies; ++k) {
    const AllyRow& a = kAllyTable[k];
    imgAlly[k].Move(a.left, a.top);
    imgAlly[k].Visible = false;
    ring(shpAllyShield[k], a.ringLeft, a.ringTop, a.ringWidth, a.ringHeight);
    shot(shpAllyShot[k], a.shotLeft, a.shotTop);
    imgAllyHit[k].Move(a.hitLeft, a.hitTop);
    imgAllyHit[k].Visible = false;
  }
  // The frame stores and the four headings are never shown.
  for (int f = 0; f < kFrames; ++f) {
    imgHitD[f].Move(6900, 2700);
    imgHitD[f].Visible = false;
    imgBlastC[f].Move(6240, 4380);
    imgBlastC[f].Visible = false;
  }
  imgUp.Move(4980, 4620);
  imgUp.Visible = false;
  imgDown.Move(4980, 5520);
  imgDown.Visible = false;
  imgLeft.Move(4500, 5100);
  imgLeft.Visible = false;
  imgRight.Move(5340, 5100);
  imgRight.Visible = false;

  // Front to back: the two frames over everything; then effects over ships,
  // rings over their ships, enemy shots over enemies, and the shot pairs 1 to
  // 99 over the enemies while pair 0 passes under them.
  std::vector<rt::Control*> order{&fraPause, &fraStatus};
  for (int k = kEnemies - 1; k >= 1; --k) order.push_back(&imgFoeDie[k]);
  for (int n = kShotPairs - 1; n >= 1; --n) {
    order.push_back(&shpShot1[n]);
    order.push_back(&shpShot2[n]);
  }
  order.push_back(&imgFoeDie[0]);
  for (int k = kAllies - 1; k >= 0; --k) order.push_back(&imgAllyHit[k]);
  for (int k = kEnemies - 1; k >= 0; --k) order.push_back(&imgFoeHit[k]);
  for (int k = 0; k < kAllies; ++k) order.push_back(&shpAllyShot[k]);
  for (int k = 0; k < kAllies; ++k) order.push_back(&shpAllyShield[k]);
  for (int k = 0; k < kAllies; ++k) order.push_back(&imgAlly[k]);
  order.push_back(&imgExplode);
  order.push_back(&imgBlast);
  for (int f = 0; f < kFrames; ++f) order.push_back(&imgBlastC[f]);
  for (int f = 0; f < kFrames; ++f) order.push_back(&imgHitD[f]);
  for (int k = kEnemies - 1; k >= 0; --k) order.push_back(&shpFoeShield[k]);
  for (int k = kEnemies - 1; k >= 0; --k) order.push_back(&shpFoeShot[k]);
  for (int k = kEnemies - 1; k >= 0; --k) order.push_back(&imgEnemy[k]);
  order.push_back(&shpShield);
  order.push_back(&shpShot2[0]);
  order.push_back(&shpShot1[0]);
  order.push_back(&imgShip);
  for (rt::Control* c : {&imgLeft, &imgDown, &imgUp, &imgRight}) order.push_back(c);
  setDrawOrder(std::move(order));
}

}  // namespace korvanth
