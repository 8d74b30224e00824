// The two settings menus split into entry and one frame, so that a frame can
// be run on its own; asetukset() and peliaset() are the modal loops over them.
#pragma once

namespace kaarto {

void asetukset_alku();   // entry of the settings menu: row 1, no mode change pending
bool asetukset_ruutu();  // one settings-menu frame; true once row 10 has been confirmed

void peliaset_alku();    // entry of the player settings menu: row 1, player 1
bool peliaset_ruutu();   // one player-settings frame; true once row 6 has been confirmed
void peliaset_johda();   // derived speed, turn rate and range fields of all four records
// KEY_T: player 0..3 flown by a person or the computer; shown only for the computer.
void lentajavalinta(int pelaaja);

}  // namespace kaarto

namespace kaarto {

// Pieces every menu frame shares.
// The two cursor planes at a row, spinning in opposite senses by lsuunta.
void piirra_osoittimet(int vasen_x, int oikea_x, int y);
// The help line at (td + siirto, 2), its wavy copy, and buffer shown centred.
void nayta_valikko(const char *ohje, int siirto);

}  // namespace kaarto
