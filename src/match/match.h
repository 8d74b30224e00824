// The match: the frame loop, the controls and the drawing of the planes.
#pragma once

#include "match/ottelun_asetukset.h"
#include "state/kytkimet.h"
#include "state/state.h"

namespace kaarto {

struct ruudun_syote;

// What watches a match from outside (a recording) and is told of it: after
// the set-up, each frame's gathered input before its step, and the end.
struct ottelun_katsoja {
    virtual ~ottelun_katsoja() = default;
    virtual void alussa() {}
    virtual void ruutu(const ruudun_syote &) {}
    virtual void lopussa() {}
};

// Plays one match: set-up, frames paced at 60 per second until it ends, end.
void peli(ottelun_katsoja *katsoja = nullptr);

// The same match one step at a time (tests drive these directly).
void peli_alku();    // set-up, ending with the first picture faded in
// One frame (keraa, askel shown, F1); true when the match is to end after it.
bool peli_ruutu(ottelun_katsoja *katsoja = nullptr);
void peli_loppu();   // stop the looped sounds and fade out

// The rules' part of a launch and of the set-up, apart from the screen,
// pictures and sounds: the records and counters as the launch leaves them
// (after the clouds' draws), and the set-up's values at a screen width.
void laukaisun_arvot();
void alkuarvot(int leveys);

// A frame in two halves. Everything that reads a device or decides a player's
// switches is gathered first; the step is the rules from that alone.
struct ruudun_syote {
    kytkimet kytkin[PELAAJIA_MAX];  // players 1..4
    bool lopeta;                    // Esc or 0 held: the match ends after this frame
};
// Keys, gamepads, the computer pilots (they read the match as it stands) and
// Esc/0. Changes nothing of the match; draws none of the rules' numbers.
void keraa(ruudun_syote &s);
// The rules of one frame from s. When nayta, it also draws the picture into
// buffer2, starts the frame's sounds and shows the picture; a frame played
// again passes false and only the rules run, with the same random draws.
// True when the match is to end after this frame.
bool askel(const ruudun_syote &s, bool nayta);

struct pelaaja;

// Turn rate and speed the screen width adds to the kept values during a match.
void resoluutiobonus(int leveys, int &kaantyvyys, int &nopeus);

// Moves a plane nopeus/2 pixels along its heading.
void lenna(pelaaja &k);

// Saves buffer2 as snapshot.pcx with the game palette.
void snapshot();

void ohjaus();        // turns, fire switches and new shots
void piirtokoneet();  // draws the planes

}  // namespace kaarto
