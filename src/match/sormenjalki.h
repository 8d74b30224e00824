// The determinism fingerprint: the hash of the match state after a fixed
// match of the rules, played headless without drawing. Two builds or two
// machines with the same fingerprint compute matches alike; recordings and
// network hellos carry it. Needs no screen, no sound and no data file, so
// `kaarto --version` prints it before anything is started.
#pragma once

#include <cstdint>

#include "match/match.h"

namespace kaarto {

// The fixed match: its settings and seed, its length at 640x480 and each
// frame's switches (every player turning and firing in a pattern of its own).
constexpr int SORMENJALEN_RUUTUJA = 600;
void sormenjalen_asetukset(ottelun_asetukset &a);
ruudun_syote sormenjalen_syote(int ruutu);  // frames 1 .. SORMENJALEN_RUUTUJA

// tilan_tiiviste() after the fixed match launched as a match is (clouds,
// launch, set-up), then played. Leaves the game's own state as it was.
std::uint64_t sormenjalki();

}  // namespace kaarto
