// Filling each player's switches (state/kytkimet.h) from the player's sources
// before the controls step, which reads nothing else. With the keys of the player table the
// switches are exactly those keys, so a match goes as it always has.
#pragma once

#include "state/kytkimet.h"
#include "state/state.h"

namespace kaarto {

// This frame's switches of players 1..4 (index 0..3).
extern kytkimet kytkin[PELAAJIA_MAX];

// Fills every player's switches for this frame from the player's sources.
// Draws no random number and changes nothing but the switches.
void tayta_kytkimet();

}  // namespace kaarto
