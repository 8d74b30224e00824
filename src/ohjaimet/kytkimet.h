// Each player's command for one frame: the four switches of the controls.
// The sources of a player (keys, later others) fill them before the controls
// step, which reads nothing else. With the keys of the player table the
// switches are exactly those keys, so a match goes as it always has.
#pragma once

#include "state/state.h"

namespace kaarto {

struct kytkimet {
    bool miinus = false;       // heading -
    bool plus = false;         // heading +
    bool tuli_paalle = false;  // fire switch on
    bool tuli_pois = false;    // fire switch off
};

// This frame's switches of players 1..4 (index 0..3).
extern kytkimet kytkin[PELAAJIA_MAX];

// Fills every player's switches for this frame from the player's sources.
// Draws no random number and changes nothing but the switches.
void tayta_kytkimet();

}  // namespace kaarto
