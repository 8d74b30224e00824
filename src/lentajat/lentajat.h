// Computer pilots: a player flown by the computer gets its four switches from
// here, once per frame, after the keys have filled them. A pilot reads the
// match state and writes only its own player's switches; it draws nothing and
// changes nothing else. It draws its random numbers from a generator of its
// own, never the rules' generator (state/arpa.h), so the match's draws keep their order.
#pragma once

#include <cstdint>
#include <string>

#include "ohjaimet/kytkimet.h"

namespace kaarto::lentajat {

constexpr int IHMINEN = 0;    // a person flies the player
constexpr int TASO_MIN = 1;   // easy
constexpr int SOPEUTUVA = 4;  // adaptive: from level 2, eases or sharpens to keep the score close
constexpr int TASO_MAX = 4;
constexpr int OLETUSTASO = 2; // the level of `--tietokone 2`

// Who flies player i (0..3): IHMINEN or a level 1..4. Other values are ignored.
void aseta(int i, int taso);
int taso(int i);
// Human, 1, 2, 3, adaptive, human, ...: the player settings menu's toggle.
int seuraava_taso(int taso);
// What the menu shows of a level: "TASO 2", "SOPEUTUVA".
const char *tason_nimi(int taso);

// Reads a choice of pilots such as "2" (player 2 at OLETUSTASO) or
// "2:3,4:1" into tasot (index 0..3; players not named are left as they are).
// False with a message in `virhe` for anything else.
bool lue_valinta(const char *teksti, int tasot[PELAAJIA_MAX], std::string &virhe);

// Section [tietokone] of kaarto.cfg: pelaaja1 .. pelaaja4 = 0 (a person) or
// a level 1..4, and the --tietokone option (sets the players named for this
// run); registered at start-up. lue_lisat() reads them after the extras file.
void rekisteroi_lisat();
void lue_lisat();
// Writes player i's choice to kaarto.cfg (the player settings menu).
bool tallenna(int i);

// At each match launch: forgets what the pilots saw and seeds their
// generators. The same seed and the same human keys give the same match.
void alusta(std::uint64_t siemen);
// The seed of the next launch (start-up sets it from the clock, the replay
// tool from its seed); each launch takes the next one.
void aseta_siemen(std::uint64_t siemen);
std::uint64_t ottelun_siemen();

// For tests: player i's generator state as this launch left it, and one
// draw from such a state (advancing it), so that streams can be compared.
std::uint64_t virran_tila(int i);
std::uint64_t virrasta(std::uint64_t &tila);
// The adaptive pilot's standing: 0 its floor below level 1, 1..3 the levels.
double sopeutuvan_taito(int i);

// One frame: the switches of every player in play flown by the computer.
// Called at the end of tayta_kytkimet().
void ohjaa_kaikki();

// A stand-in: player i (a person's) flown at OLETUSTASO while its person's
// machine is gone from a network match; only the host flies one, and its
// switches travel to the others like a person's. It flies in ohjaa_kaikki()
// with the rest, from player i's own generator (the others' streams and what
// they see are as without it), and writes only sijaisen_kytkimet(i): the
// gather's switches of player i stay the keys' (another person at this
// machine may fly with them). The next launch ends every stand-in.
void aseta_sijainen(int i, bool paalla);
bool sijainen(int i);
kytkimet sijaisen_kytkimet(int i);

}  // namespace kaarto::lentajat
