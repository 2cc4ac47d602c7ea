/*
 * Draws the player's fighter and the twelve enemy craft by laying coloured parts onto a Hull and
 * rendering it. Each enemy kind takes its pixel size from a table, seven materials from kitFor
 * (gunmetal body plus one markings colour) and one of seven shape builders, some with a flag that
 * adds a detail. Shapes are given on the right half in craft coordinates and mirrored by default.
 * A pixel belongs to the last shape drawn over it, so the builders draw wings first and the body
 * over their roots. Enemies are built nose down and the player nose up.
 */
#include "craft.h"

#include "hull.h"

namespace artgen {

// Built nose up at 25 x 30 with a grey outline. The grey materials differ only in base brightness
// and finish, while blue, glass and glow supply the markings, canopy and engines.
Canvas drawPlayerShip() {
  Hull s(25, 30, false);
  s.setOutline(craft::kGrey.level(0));
  const Material hull{craft::kGrey, 0.62, Finish::Plate, 0.14};
  const Material body{craft::kGrey, 0.66, Finish::Tube, 0.16, 0.55};
  const Material dark{craft::kGrey, 0.38, Finish::Tube, 0.12, 0.4};
  const Material blue{craft::kBlue, 0.62, Finish::Plate, 0.16};
  const Material glass{craft::kGlass, 0.55, Finish::Glass, 0.2, 0.7};
  const Material glow{craft::kGlowBlue, 0.45, Finish::Glow};

  int wing = s.part(hull);
  // The wing runs from near the fuselage out to u = 0.93, and the blue tip and stripe painted next
  // overwrite parts of it.
  s.poly(wing, {{0.12, 0.36}, {0.93, 0.70}, {0.93, 0.86}, {0.12, 0.82}});
  int tip = s.part(blue);
  s.poly(tip, {{0.74, 0.62}, {0.93, 0.70}, {0.93, 0.86}, {0.74, 0.85}});
  int stripe = s.part(blue);
  s.poly(stripe, {{0.3, 0.55}, {0.56, 0.66}, {0.56, 0.71}, {0.3, 0.60}});
  int pod = s.part(dark);
  // The pod covers u 0.2..0.38, beside the fuselage edge at u = 0.2, and the glowing exhaust box
  // extends it to the tail.
  s.box(pod, 0.2, 0.52, 0.38, 0.93);
  int exhaust = s.part(glow);
  s.box(exhaust, 0.2, 0.93, 0.38, 1.0);
  int canard = s.part(hull);
  s.poly(canard, {{0.12, 0.30}, {0.38, 0.42}, {0.38, 0.47}, {0.12, 0.44}});
  int fuselage = s.part(body);
  // Drawn after the wing, canard and pod so its pixels win where they overlap. Starting at u = 0
  // and mirrored, it forms one symmetric body with the nose point at top centre.
  s.poly(fuselage, {{0, 0}, {0.06, 0.06}, {0.15, 0.24}, {0.2, 0.42}, {0.2, 0.86}, {0.12, 0.93}, {0, 0.93}});
  int spine = s.part(blue);
  s.poly(spine, {{0, 0.50}, {0.2, 0.58}, {0.2, 0.64}, {0, 0.56}});
  int canopy = s.part(glass);
  // At 25 x 30, ru 0.1 gives a half width of 0.1 * 0.5 * 23 = 1.15 pixels and rv 0.11 a half
  // height of 0.11 * 28 = 3.08 pixels, centred on row 1 + 0.28 * 28 = 8.84.
  s.ellipse(canopy, 0, 0.28, 0.1, 0.11);
  int jet = s.part(glow);
  s.box(jet, 0, 0.93, 0.08, 1.0);
  // Navigation lamps on the wingtips.
  s.light(23, 23, craft::kBlue.level(11));
  // Lights are drawn last. (23, 23) and its mirror (1, 23) land inside the blue wingtips, since
  // px(0.93) is 23.2 and the tip spans rows 20.6..25.1.
  return s.render();
}

namespace {

// Width and height in pixels per enemy kind. enemySize and drawEnemy index it without a range
// check, so kind must be 0..kEnemyKinds-1.
constexpr Size kEnemySizes[kEnemyKinds] = {{20, 27}, {21, 28}, {22, 30}, {29, 32}, {29, 32}, {29, 35},
                                           {31, 36}, {35, 39}, {36, 35}, {35, 48}, {41, 46}, {43, 60}};

// The markings colour of a kind: blue, green or red.
const Ramp& markings(int kind) {
  // Kinds 0, 3, 6 and 11 are blue and 1, 4, 7 and 9 green; every other kind, such as 5 or 10,
  // falls to red.
  switch (kind) {
    case 0: case 3: case 6: case 11: return craft::kBlue;
    case 1: case 4: case 7: case 9: return craft::kGreen;
    default: return craft::kRed;
  }
}

// The seven materials one enemy is built from; each shape builder picks among them by role.
struct Kit {
  Material hull, plate, dark, mark, markDark, eye, glow;
};

// hull, plate and dark share the gunmetal ramp at different base brightness, and plate is shaded
// as a tube. mark, markDark and eye take the kind's markings ramp, and glow uses the hot engine
// ramp. Fields not given keep the Material defaults.
Kit kitFor(int kind) {
  const Ramp& m = markings(kind);
  return {
      {craft::kGunmetal, 0.5, Finish::Plate, 0.15},
      {craft::kGunmetal, 0.56, Finish::Tube, 0.14, 0.5},
      {craft::kGunmetal, 0.3, Finish::Plate, 0.1},
      {m, 0.55, Finish::Plate, 0.16},
      {m, 0.32, Finish::Plate, 0.12},
      {m, 0.55, Finish::Glass, 0.2, 0.7},
      {craft::kGlowHot, 0.4, Finish::Glow},
  };
}

// A swept arrowhead interceptor.
void dart(Hull& s, const Kit& k, bool finned) {
  // The wing reaches the right edge (u = 1), and the band paints over its middle. The optional fin
  // comes before the body so the body covers its root.
  int wing = s.part(k.hull);
  s.poly(wing, {{0.14, 0.40}, {1.0, 0.80}, {0.96, 0.92}, {0.14, 0.84}});
  int band = s.part(k.mark);
  s.poly(band, {{0.55, 0.60}, {0.72, 0.68}, {0.66, 0.88}, {0.48, 0.86}});
  if (finned) {
    int fin = s.part(k.dark);
    s.poly(fin, {{0.3, 0.5}, {0.42, 0.52}, {0.5, 1.0}, {0.36, 1.0}});
  }
  int body = s.part(k.plate);
  // The body spans u 0..0.26 and covers the inner wing, and the nose polygon then repaints its tip
  // in the darker markings.
  s.poly(body, {{0, 0}, {0.1, 0.1}, {0.24, 0.4}, {0.26, 0.86}, {0.16, 0.96}, {0, 0.96}});
  int nose = s.part(k.markDark);
  s.poly(nose, {{0, 0}, {0.1, 0.1}, {0.13, 0.16}, {0, 0.14}});
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.36, 0.1, 0.1);
  int jet = s.part(k.glow);
  s.box(jet, 0, 0.94, 0.16, 1.0);
}

// Twin prongs reaching forward around a round pod.
void fork(Hull& s, const Kit& k, bool big) {
  // The wing starts at u = 0.3, under the prongs drawn next, so only its outer part shows beside
  // each prong.
  int wing = s.part(k.hull);
  s.poly(wing, {{0.3, 0.56}, {1.0, 0.78}, {1.0, 0.92}, {0.3, 0.9}});
  int prong = s.part(k.plate);
  s.poly(prong, {{0.34, 0.0}, {0.56, 0.08}, {0.6, 0.78}, {0.3, 0.82}, {0.28, 0.08}});
  int tip = s.part(k.mark);
  s.poly(tip, {{0.34, 0.0}, {0.56, 0.08}, {0.57, 0.2}, {0.29, 0.2}, {0.28, 0.08}});
  int pod = s.part(k.plate);
  // Pod, ring and eye are stacked ellipses on the centre line, each smaller one drawn over the one
  // before.
  s.ellipse(pod, 0, 0.58, 0.34, 0.3);
  int ring = s.part(k.markDark);
  s.ellipse(ring, 0, 0.52, 0.2, 0.15);
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.5, 0.12, 0.09);
  int jet = s.part(k.glow);
  s.box(jet, 0.36, 0.9, 0.52, 1.0);
  // The big variant adds a gun on each wing, drawn last so it sits over the wing, with its front
  // end repainted as a marked tip.
  if (big) {
    int gun = s.part(k.dark);
    s.box(gun, 0.7, 0.3, 0.82, 0.8);
    int gunTip = s.part(k.mark);
    s.box(gunTip, 0.7, 0.3, 0.82, 0.38);
  }
}

// Crescent wings curling forward like pincers.
void claw(Hull& s, const Kit& k, bool big) {
  int arm = s.part(k.hull);
  s.poly(arm, {{0.2, 0.3}, {0.55, 0.12}, {0.78, 0.0}, {0.98, 0.08}, {1.0, 0.4}, {0.8, 0.7}, {0.3, 0.82}});
  // Part 0 is the empty id, so this polygon erases pixels of the arm and leaves the hollow that
  // makes it a crescent.
  s.poly(0, {{0.52, 0.3}, {0.7, 0.14}, {0.8, 0.1}, {0.82, 0.4}, {0.64, 0.56}, {0.42, 0.58}});
  int edge = s.part(k.mark);
  s.poly(edge, {{0.78, 0.0}, {0.98, 0.08}, {0.98, 0.2}, {0.84, 0.16}, {0.72, 0.06}});
  int body = s.part(k.plate);
  s.ellipse(body, 0, 0.5, 0.3, 0.42);
  int plate = s.part(k.dark);
  s.poly(plate, {{0, 0.62}, {0.24, 0.7}, {0.2, 0.86}, {0, 0.9}});
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.3, 0.13, 0.1);
  int jet = s.part(k.glow);
  s.box(jet, 0.04, 0.9, 0.16, 0.98);
  // The big variant adds a markDark spike at the nose, covering u 0..0.08 on each side of the
  // centre line.
  if (big) {
    int spike = s.part(k.markDark);
    s.poly(spike, {{0.0, 0.0}, {0.08, 0.08}, {0.08, 0.2}, {0.0, 0.2}});
  }
}

// A broad bomber with straight wings and engine pods.
void bomber(Hull& s, const Kit& k, bool heavy) {
  int wing = s.part(k.hull);
  s.poly(wing, {{0.2, 0.36}, {1.0, 0.46}, {1.0, 0.66}, {0.2, 0.74}});
  int stripe = s.part(k.mark);
  s.poly(stripe, {{0.8, 0.44}, {1.0, 0.46}, {1.0, 0.66}, {0.8, 0.68}});
  int pod = s.part(k.plate);
  s.box(pod, 0.44, 0.3, 0.66, 0.86);
  int podNose = s.part(k.markDark);
  s.box(podNose, 0.44, 0.3, 0.66, 0.36);
  int podJet = s.part(k.glow);
  s.box(podJet, 0.48, 0.86, 0.62, 0.93);
  // The heavy variant adds a barrel on each pod, running forward from the pod's front at v 0.3 to
  // v 0.1.
  if (heavy) {
    int gun = s.part(k.dark);
    s.box(gun, 0.52, 0.1, 0.58, 0.3);
  }
  int body = s.part(k.plate);
  s.poly(body, {{0, 0.02}, {0.14, 0.06}, {0.28, 0.22}, {0.3, 0.88}, {0.18, 0.96}, {0, 0.96}});
  int deck = s.part(k.dark);
  s.poly(deck, {{0, 0.5}, {0.16, 0.54}, {0.16, 0.82}, {0, 0.86}});
  int eye = s.part(k.eye);
  s.poly(eye, {{0, 0.14}, {0.16, 0.2}, {0.16, 0.26}, {0, 0.24}});
  int jet = s.part(k.glow);
  s.box(jet, 0, 0.95, 0.12, 1.0);
}

// A disc with a pair of forward spikes.
void saucer(Hull& s, const Kit& k) {
  int spike = s.part(k.dark);
  s.poly(spike, {{0.16, 0.0}, {0.3, 0.02}, {0.46, 0.4}, {0.16, 0.4}});
  int spikeTip = s.part(k.mark);
  s.poly(spikeTip, {{0.16, 0.0}, {0.3, 0.02}, {0.34, 0.12}, {0.16, 0.12}});
  int disc = s.part(k.plate);
  s.ellipse(disc, 0, 0.58, 0.98, 0.4);
  int ring = s.part(k.markDark);
  s.ellipse(ring, 0, 0.58, 0.62, 0.26);
  int inner = s.part(k.hull);
  s.ellipse(inner, 0, 0.58, 0.44, 0.18);
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.55, 0.2, 0.1);
  // Each pass creates its own glow part and mirrors it, so the disc gets four lamps at u = ±0.72
  // and ±0.9.
  for (double u : {0.72, 0.9}) {
    int lamp = s.part(k.glow);
    s.ellipse(lamp, u, 0.6, 0.05, 0.04);
  }
}

// A long frigate with a narrow prow and fins along its flanks.
void frigate(Hull& s, const Kit& k) {
  // One part can take several shapes. Both fins share one id, so where they touch they shade as
  // one panel, and the same holds for the two fin tips and the two stripes.
  int fin = s.part(k.hull);
  s.poly(fin, {{0.25, 0.3}, {0.8, 0.46}, {0.8, 0.54}, {0.25, 0.5}});
  s.poly(fin, {{0.25, 0.6}, {1.0, 0.8}, {1.0, 0.92}, {0.25, 0.86}});
  int finTip = s.part(k.mark);
  s.poly(finTip, {{0.66, 0.42}, {0.8, 0.46}, {0.8, 0.54}, {0.66, 0.53}});
  s.poly(finTip, {{0.84, 0.76}, {1.0, 0.8}, {1.0, 0.92}, {0.84, 0.91}});
  int hullPart = s.part(k.plate);
  s.poly(hullPart, {{0, 0}, {0.12, 0.06}, {0.3, 0.3}, {0.34, 0.9}, {0.2, 0.97}, {0, 0.97}});
  int deck = s.part(k.dark);
  s.poly(deck, {{0, 0.34}, {0.18, 0.38}, {0.2, 0.88}, {0, 0.9}});
  int stripe = s.part(k.mark);
  s.box(stripe, 0, 0.56, 0.2, 0.6);
  s.box(stripe, 0, 0.7, 0.2, 0.74);
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.22, 0.1, 0.06);
  int jet = s.part(k.glow);
  s.box(jet, 0.04, 0.96, 0.22, 1.0);
}

// A heavy cruiser: a wedge with broad armoured wings and twin cannons.
void cruiser(Hull& s, const Kit& k) {
  int wing = s.part(k.hull);
  s.poly(wing, {{0.2, 0.22}, {0.9, 0.5}, {1.0, 0.88}, {0.84, 0.96}, {0.2, 0.9}});
  int wingMark = s.part(k.mark);
  s.poly(wingMark, {{0.6, 0.38}, {0.9, 0.5}, {0.93, 0.62}, {0.62, 0.5}});
  int gun = s.part(k.dark);
  // The cannons run along u 0.5..0.6 from v 0.08 to 0.5 over the wing, with a markDark muzzle
  // repainted at their front.
  s.box(gun, 0.5, 0.08, 0.6, 0.5);
  int muzzle = s.part(k.markDark);
  s.box(muzzle, 0.5, 0.08, 0.6, 0.14);
  int engine = s.part(k.plate);
  s.box(engine, 0.56, 0.7, 0.76, 0.96);
  int engineJet = s.part(k.glow);
  s.box(engineJet, 0.6, 0.94, 0.72, 1.0);
  int body = s.part(k.plate);
  s.poly(body, {{0, 0}, {0.12, 0.04}, {0.32, 0.3}, {0.34, 0.92}, {0.2, 0.98}, {0, 0.98}});
  int deck = s.part(k.dark);
  s.poly(deck, {{0, 0.3}, {0.2, 0.36}, {0.2, 0.84}, {0, 0.88}});
  int chevron = s.part(k.mark);
  s.poly(chevron, {{0, 0.1}, {0.18, 0.24}, {0.18, 0.3}, {0, 0.17}});
  int eye = s.part(k.eye);
  s.ellipse(eye, 0, 0.5, 0.12, 0.06);
  int jet = s.part(k.glow);
  s.box(jet, 0, 0.96, 0.14, 1.0);
}

// The capital ship: a long armoured spine with stepped hull sections, a
// bridge tower, gun turrets and a bank of engines.
void capital(Hull& s, const Kit& k) {
  int flank = s.part(k.hull);
  s.poly(flank, {{0.3, 0.18}, {0.74, 0.3}, {0.78, 0.5}, {1.0, 0.6}, {1.0, 0.86}, {0.8, 0.94}, {0.3, 0.94}});
  int flankMark = s.part(k.mark);
  s.poly(flankMark, {{0.82, 0.58}, {1.0, 0.6}, {1.0, 0.86}, {0.82, 0.9}});
  s.poly(flankMark, {{0.56, 0.25}, {0.74, 0.3}, {0.75, 0.36}, {0.56, 0.31}});
  int plating = s.part(k.dark);
  s.poly(plating, {{0.36, 0.36}, {0.66, 0.42}, {0.7, 0.84}, {0.36, 0.86}});
  int engine = s.part(k.plate);
  s.box(engine, 0.38, 0.88, 0.6, 0.97);
  s.box(engine, 0.66, 0.86, 0.86, 0.95);
  int jets = s.part(k.glow);
  s.box(jets, 0.42, 0.96, 0.56, 1.0);
  s.box(jets, 0.7, 0.94, 0.82, 0.98);
  int spine = s.part(k.plate);
  s.poly(spine, {{0, 0}, {0.1, 0.02}, {0.24, 0.12}, {0.34, 0.3}, {0.34, 0.96}, {0, 0.96}});
  int prow = s.part(k.mark);
  s.poly(prow, {{0, 0}, {0.1, 0.02}, {0.2, 0.08}, {0, 0.08}});
  int deck = s.part(k.dark);
  s.box(deck, 0, 0.14, 0.16, 0.9);
  int bridge = s.part(k.hull);
  s.box(bridge, 0, 0.56, 0.22, 0.72);
  int window = s.part(k.eye);
  s.box(window, 0, 0.57, 0.16, 0.6);
  // Turret and barrel parts are created before drawing. In each loop pass the turret ellipse is
  // drawn after the barrels, so it covers their rear ends.
  int turret = s.part(k.hull);
  int barrel = s.part(k.markDark);
  // These three turrets sit on the centre line, so mirroring is off. Each barrel is drawn once at
  // u = +0.06 and once at -0.06, and each turret is one ellipse centred at u = 0.
  for (double v : {0.2, 0.36, 0.78}) {
    s.line(barrel, 0.06, v - 0.06, 0.06, v, false);
    s.line(barrel, -0.06, v - 0.06, -0.06, v, false);
    s.ellipse(turret, 0, v + 0.015, 0.13, 0.032, false);
  }
  // These turrets keep the default mirroring, giving a pair at u = ±0.5 for each v.
  for (double v : {0.45, 0.52}) {
    s.line(barrel, 0.5, v - 0.05, 0.5, v);
    s.ellipse(turret, 0.5, v, 0.08, 0.02);
  }
  int jet = s.part(k.glow);
  s.box(jet, 0.04, 0.96, 0.24, 1.0);
  // Rows of lit ports along the armoured flanks.
  for (int i = 0; i < 6; ++i) {
    // Lights take pixels of the nose-up layout, and render flips them. For the 43 x 60 capital the
    // first row is py(0.5) = 30, and the port column px(0.46) = 30.9 truncates to 30. Even rows
    // add a dimmer port at px(0.6), about 33, and each lamp is mirrored.
    int y = int(s.py(0.5 + 0.06 * i));
    s.light(int(s.px(0.46)), y, k.mark.ramp.level(10));
    if (i % 2 == 0) s.light(int(s.px(0.6)), y, k.mark.ramp.level(8));
  }
}

}  // namespace

// Reads the same table drawEnemy builds its Hull from, so the reported size matches the rendered
// canvas.
Size enemySize(int kind) { return kEnemySizes[kind]; }

Canvas drawEnemy(int kind) {
  Size size = kEnemySizes[kind];
  // Built nose down: render flips the layout so the nose ends up at the bottom while the light
  // still falls from the top left.
  Hull s(size.w, size.h, true);
  // Gunmetal level 2 replaces the Hull's default outline of level 1.
  s.setOutline(craft::kGunmetal.level(2));
  Kit k = kitFor(kind);
  // Seven builders cover the twelve kinds. dart, fork, claw and bomber each serve two kinds, the
  // second with the flag set, and every kind from 11 up falls to capital.
  switch (kind) {
    case 0: dart(s, k, false); break;
    case 1: fork(s, k, false); break;
    case 2: claw(s, k, false); break;
    case 3: dart(s, k, true); break;
    case 4: bomber(s, k, false); break;
    case 5: fork(s, k, true); break;
    case 6: claw(s, k, true); break;
    case 7: bomber(s, k, true); break;
    case 8: saucer(s, k); break;
    case 9: frigate(s, k); break;
    case 10: cruiser(s, k); break;
    default: capital(s, k); break;
  }
  return s.render();
}

}  // namespace artgen
