#pragma once
// The pictures of the battle screen, built into the program: look one up with
// rt::findEmbedded(kAssetFiles, "enemy_03.gif").
//
// Craft (ship_*, enemy_00..11, ally_00..05) share one colour table whose
// transparent colour is magenta; impact_00..15 and explosion_00..15 share
// another, transparent in dark green and black respectively.
#include "runtime/values/embedded.h"

extern const rt::EmbeddedFile kAssetFiles[];
