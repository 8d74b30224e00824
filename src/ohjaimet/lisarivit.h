// Section [ohjaimet] of the extras file: its rows in the table of known names,
// and the choices it makes applied at start-up.
#pragma once

#include <vector>

#include "lisat/lisat.h"

namespace kaarto {

// The table t with the rows of [ohjaimet] added (every player's names).
std::vector<lisat::nimi> lisaa_ohjainrivit(std::vector<lisat::nimi> t);

// Every player's controls from the defaults and what the extras file (or the
// command line) set; call after lisat::lue().
void ota_ohjainvalinnat();

}  // namespace kaarto
