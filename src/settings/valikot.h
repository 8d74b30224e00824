// The two settings menus split into entry and one frame, so that a frame can
// be run on its own; asetukset() and peliaset() are the modal loops over them.
#pragma once

namespace kaarto {

void asetukset_alku();   // entry of the settings menu: row 1, no mode change pending
bool asetukset_ruutu();  // one settings-menu frame; true once row 10 has been confirmed

void peliaset_alku();    // entry of the player settings menu: row 1, player 1
bool peliaset_ruutu();   // one player-settings frame; true once row 6 has been confirmed
void peliaset_johda();   // derived speed, turn rate and range fields of all four records

}  // namespace kaarto
