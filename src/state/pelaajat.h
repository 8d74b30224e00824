// What differs between the four players, in one table. Every rule is written
// once and looks up its player's row here.
#pragma once

#include "state/catalogue.h"

namespace kaarto {

struct pelaajatiedot {
    // keys (Allegro scancodes)
    int kaanna_miinus;  // heading -
    int kaanna_plus;    // heading +
    int tuli_paalle;    // fire switch on
    int tuli_pois;      // fire switch off
    int laukausaani;    // shot sound object

    double alkuy;       // start height of every match

    // plane pictures
    int erikois;              // bonus form 1
    int kone0_oikea, kone0_vasen, kone0_hylky_lentaja, kone0_hylky;
    int kone1_oikea, kone1_vasen, kone1_hylky;

    int voittaja;   // winner banner label
    int nimi;       // score label
    int numero;     // number picture in the player settings
    int lohko_x;    // left edge of the score block
    int palkki_vasen, palkki_oikea, palkki_x0;  // energy bar box and fill start
    int bonuskesto;  // frames of a timed bonus effect

    // Targets of this player's shots in test order, with the player count each
    // needs, and the slowdown each hit causes.
    int kohde[3];
    int kohde_kun[3];
    double hidastus[3];
};

// Rows for players 1..4 (index 0..3).
inline const pelaajatiedot pelaajat[4] = {
    {KEY_LEFT, KEY_RIGHT, KEY_RCONTROL, KEY_RSHIFT, LAUKAUS1, 100.0,
     ERIKOIS1, KONE1A, KONE1A_VASEN, KONE1A_HYLKY_LENTAJA, KONE1A_HYLKY,
     KONE1B, KONE1B_VASEN, KONE1B_HYLKY, VOITTAJA1, NIMI1, NUMERO_1, 1,
     2, 73, 1,  // player 1's box starts one pixel right of its fill (kept as it always was)
     480,       // player 1's bonuses last 480 frames, the others' 600
     {1, 2, 3}, {2, 3, 4}, {0.05, 0.05, 0.05}},
    {KEY_A, KEY_Z, KEY_Q, KEY_1, LAUKAUS2, 150.0,
     ERIKOIS2, KONE2A, KONE2A_VASEN, KONE2A_HYLKY_LENTAJA, KONE2A_HYLKY,
     KONE2B, KONE2B_VASEN, KONE2B_HYLKY, VOITTAJA2, NIMI2, NUMERO_2, 170,
     170, 242, 170, 600,
     {0, 2, 3}, {2, 3, 4}, {0.05, 0.05, 0.05}},
    {KEY_J, KEY_K, KEY_B, KEY_V, LAUKAUS3, 200.0,
     ERIKOIS3, KONE3A, KONE3A_VASEN, KONE3A_HYLKY_LENTAJA, KONE3A_HYLKY,
     KONE3B, KONE3B_VASEN, KONE3B_HYLKY, VOITTAJA3, NIMI3, NUMERO_3, 340,
     340, 412, 340, 600,
     {0, 1, 3}, {3, 3, 4}, {0.05, 0.05, 0.05}},
    {KEY_PLUS_PAD, KEY_MINUS_PAD, KEY_ENTER, KEY_DEL, LAUKAUS4, 250.0,
     ERIKOIS4, KONE4A, KONE4A_VASEN, KONE4A_HYLKY_LENTAJA, KONE4A_HYLKY,
     KONE4B, KONE4B_VASEN, KONE4B_HYLKY, VOITTAJA4, NIMI4, NUMERO_4, 480,
     480, 552, 480, 600,
     // player 4 tests player 3 before player 2, and slows them less
     {0, 2, 1}, {4, 4, 4}, {0.05, 0.01, 0.01}},
};

// Player i's rightward picture of a plane model (also its winner and settings
// picture); -1 for a model other than 0 or 1.
inline int konekuva_oikea(int i, int konetyyppi) {
    return konetyyppi == 0 ? pelaajat[i].kone0_oikea : konetyyppi == 1 ? pelaajat[i].kone1_oikea : -1;
}

// Player i (0..3) takes part in a match of pelaajia players: players 1 and 2
// always (controls, shots, bomb pick-ups, bars, score), whatever the file holds.
inline bool mukana(int i, int pelaajia) { return i < 2 || pelaajia > i; }

// Player i's plane flies, is drawn and meets the ground: players 1 and 2 only
// when pelaajia is above 1, so a hand-edited 0 or 1 leaves their planes still.
inline bool liikkeella(int i, int pelaajia) { return pelaajia > (i < 2 ? 1 : i); }

}  // namespace kaarto
