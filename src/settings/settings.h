// The settings file, the settings menus and the menus' wavy help line.
#pragma once

namespace kaarto {

void lataa_asetukset();     // reads vuoka.rsc if it can be opened
bool tallenna_asetukset();  // writes vuoka.rsc; false (errno says why) if it could not be written
void asetukset();           // the settings menu; saves on leaving
void peliaset();            // the player settings menu
void tekstit();             // the rippling copy of the help line

}  // namespace kaarto

namespace kaarto {
// State of the wavy line, kept for the whole run (tests reset it).
extern int x, e, ss, p;
extern double f, fa, y;
void tekstit_alusta();
}  // namespace kaarto
