// Each player's command for one frame: the four switches of the controls.
// The sources of a player (keys, gamepads, computer pilots, a recording, the
// network) fill them; the rules read nothing else of the player.
#pragma once

namespace kaarto {

struct kytkimet {
    bool miinus = false;       // heading -
    bool plus = false;         // heading +
    bool tuli_paalle = false;  // fire switch on
    bool tuli_pois = false;    // fire switch off
};

}  // namespace kaarto
