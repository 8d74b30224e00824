// What each player's controls are: four keys, a gamepad and its two fire
// buttons. Defaults are the keys of the player table and gamepad n for
// player n; section [ohjaimet] of the extras file may change them.
#pragma once

#include <string>
#include <vector>

#include "state/state.h"

namespace kaarto {

// The switches in the order of the player table's keys.
enum kytkinnro { MIINUS, PLUS, TULI_PAALLE, TULI_POIS, KYTKIMIA };

struct ohjainvalinta {
    int nappain[KYTKIMIA];  // Allegro key constants
    int peliohjain;         // 1.. = that gamepad, 0 = none
    int nappi_paalle;       // gamepad button (1..) that switches fire on
    int nappi_pois;         // ... and off
};

// Players 1..4 (index 0..3).
extern ohjainvalinta pelaajan_ohjaimet[PELAAJIA_MAX];

// Every player back to the defaults.
void oletusohjaimet();

// A key constant from its Allegro name ("LEFT" or "KEY_LEFT", any case);
// -1 for an unknown name and for the keys the match itself uses (Esc, 0, F1).
int nappain_nimesta(const std::string &nimi);
// The Allegro name of a key constant without "KEY_", or "" if none.
const char *nappaimen_nimi(int nappain);

// The names of [ohjaimet]: player p (1..4) and what it sets.
enum class ohjainkentta { NAPPAIN, PELIOHJAIN, NAPPI };
struct ohjainnimi {
    std::string nimi;  // e.g. "pelaaja1_tuli_paalle"
    int pelaaja;       // 0..3
    ohjainkentta kentta;
    int kytkin;        // switch for NAPPAIN and NAPPI
};
// Every name of the section, players in order.
const std::vector<ohjainnimi> &ohjainnimet();
// True when the value suits the name's kind (a key, a gamepad 0..8, a button 1..32).
bool ohjainarvo_kelpaa(ohjainkentta kentta, const std::string &arvo);
// What the name's kind allows, for messages.
std::string ohjainarvon_sallitut(ohjainkentta kentta);
// A line of the manual for the name.
std::string ohjainnimen_kuvaus(const ohjainnimi &n);
// Sets one name of the section; false (and nothing changed) for an unknown
// name or an unusable value.
bool aseta_ohjain(const std::string &nimi, const std::string &arvo);

}  // namespace kaarto
