// Recordings on the disk: reading one whole, writing one so that a failed
// write leaves nothing half-written, and the player's folder of the last
// matches.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tallenne/muoto.h"

namespace kaarto::tallenne {

// Reads and checks the file at `polku`. Empty string, or why it cannot be
// played (a Finnish sentence that does not name the file).
std::string lue_tiedosto(const std::string &polku, std::uint64_t sormenjalki, tallenne &t);

// Writes the bytes beside `polku`, flushes them to the disk and renames them
// over it. Empty string, or why it was not saved (and nothing is left behind).
std::string kirjoita_tiedosto(const std::string &polku, const std::vector<std::uint8_t> &tavut);

// The player's folder of recorded matches, inside the folder of vuoka.rsc.
extern const char *const KANSIO;   // "tallenteet"
constexpr int SAILYTETAAN = 20;    // matches kept there

// A new file name in `kansio` for a match that ends at `aika`:
// ottelu-YYYYMMDD-HHMMSS.ktl (local time), with -2, -3... when taken.
std::string uusi_nimi(const std::string &kansio, std::time_t aika);

// Removes the oldest recordings of `kansio` (by name) beyond the `jata` newest.
// Touches only names uusi_nimi gives.
void siivoa(const std::string &kansio, int jata);

}  // namespace kaarto::tallenne
