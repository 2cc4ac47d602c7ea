#pragma once
// The frames of the two effect animations.
#include "canvas.h"

namespace artgen {

constexpr int kImpactFrames = 16;
constexpr int kImpactWidth = 47, kImpactHeight = 51;
constexpr int kExplosionFrames = 16;
constexpr int kExplosionWidth = 100, kExplosionHeight = 77;

// A shot striking a hull: a spark swells into a yellow flash (frames 0..8),
// then breaks into dark orange debris that thins out (9..15). The background
// is the dark green entry.
Canvas drawImpact(int frame);

// A craft blowing up: a fireball swells (0..6), cools into an orange cloud
// (7..11) and breaks into flecks drifting right (12..15). The background is
// black.
Canvas drawExplosion(int frame);

}  // namespace artgen
