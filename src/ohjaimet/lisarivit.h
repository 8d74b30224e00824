// Section [ohjaimet] of the extras file: its rows registered, and the choices
// it makes applied at start-up.
#pragma once

#include <string>
#include <vector>

namespace kaarto {

// Registers every player's rows of [ohjaimet] (at start-up, by the shell).
void rekisteroi_ohjainrivit();

// Every player's controls from the defaults and what the extras file (or the
// command line) set; call after lisat::lue(). A key given to two players is
// reported on stderr, once for each such key.
void ota_ohjainvalinnat();
// The message for each key two or more players hold, with the names that hold it.
std::vector<std::string> yhteiset_nappaimet();

}  // namespace kaarto
