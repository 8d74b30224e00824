// The settings file, the settings menus and the menus' wavy help line.
#pragma once

namespace kaarto {

// The values of vuoka.rsc in the file's order: gmoodi, pelaajia, bonusko,
// aanet, loppupist, pilvlapi, lapimaara, pilvia, then for each record
// energia, konetyyppi, nopeusaset, kaantyvyys, kantomatka, jakopisteet.
constexpr int ASETUSARVOJA = 32;
void asetusarvot(int (&arvot)[ASETUSARVOJA]);
// Sets value n of that order (with the kept values that follow from it),
// held inside the range the file loader allows.
void aseta_asetusarvo(int n, int arvo);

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
