// Recording the match being played, and what a recording says of a match:
// the switches of a frame as 17 bits, the header of the match just set up,
// its end. The match knows nothing of this: the shell hands the recorder to
// the match as its watcher.
#pragma once

#include <cstdint>
#include <string>

#include "match/match.h"
#include "tallenne/muoto.h"

namespace kaarto::tallenne {

std::uint32_t ruuduksi(const ruudun_syote &s);
ruudun_syote syotteeksi(std::uint32_t ruutu);

// The header of the match just set up (settings, seed, screen, who flies
// each seat, the state's hash) and the end of the match just played.
otsake otsake_nyt();
loppu loppu_nyt();
bool sama_loppu(const loppu &a, const loppu &b);

// Puts a recording's settings, sound setting and seed into the game, before
// its mode is set and its match launched.
void ota_otsake(const otsake &o);
// After the launch and set-up of the match at the recording's screen size:
// checks the state it started from whole and puts it in place. Empty when
// done; otherwise a Finnish phrase of why not (a state the check refuses is
// never restored).
std::string palauta_alkutila(const otsake &o);
// The checkpoint the state now gives.
std::uint16_t tarkistus_nyt();

// After the match's set-up: starts recording it when --tallenna named a file
// not used yet, or [tallenne] automaattinen is on.
void ottelu_alkaa();
// After each frame's gather. Memory grows only with the changes, and stops
// at a bound (the file then is not written, and the console says so).
void ottelun_ruutu(const ruudun_syote &s);
// After the last frame: writes the file. Whatever goes wrong, the game goes
// on and one line on stderr says the match was not saved.
void ottelu_paattyy();

// The three above as the match's watcher (peli(&tallentaja())).
ottelun_katsoja &tallentaja();

// Tests: forgets the --tallenna file having been used.
void unohda_tallennus();

}  // namespace kaarto::tallenne
