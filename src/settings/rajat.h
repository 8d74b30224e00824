// What the settings file's loader accepts for each value of vuoka.rsc, in
// the file's order (settings.h). Every value the menus produce lies well
// inside. General values stay far inside int range, so that no later sum or
// product in a match can overflow. Speed, turn rate and range need more:
// - not below 0: a negative turn carries the heading past the wraps that keep
//   it in 0..255, and a wreck with a negative speed climbs for ever;
// - at most LENTORAJA: a shot flies at most speed / 2 pixels a frame for range
//   frames, and a wreck falls while its pilot comes down from one frame's
//   flight above the screen; both stay positions that convert to an int.
// Header only, so that the network messages' reader checks by the same
// bounds without the settings module.
#pragma once

namespace kaarto {

constexpr long ASETUSRAJA = 1000000;
constexpr long LENTORAJA = 10000;

struct asetusraja {
    long ala, yla;
};

// Speed, turn rate and range of each record are flight values, the rest general.
constexpr asetusraja asetusarvon_raja(int n) {
    const int kentta = (n - 8) % 6;
    if (n >= 8 && kentta >= 2 && kentta <= 4) return {0, LENTORAJA};
    return {-ASETUSRAJA, ASETUSRAJA};
}

}  // namespace kaarto
