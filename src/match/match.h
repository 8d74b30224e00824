// The match: the frame loop, the controls and the drawing of the planes.
#pragma once

namespace kaarto {

// Plays one match: set-up, frames paced at 60 per second until it ends, end.
void peli();

// The same match one step at a time (tests drive these directly).
void peli_alku();    // set-up, ending with the first picture faded in
bool peli_ruutu();   // one frame; true when the match is to end after it
void peli_loppu();   // stop the looped sounds and fade out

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
