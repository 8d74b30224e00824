// The extras composed at start-up: every module that owns rows of kaarto.cfg
// or command-line options registers them here, in the order --help lists
// them. The display's own rows live here too: the platform seam knows no
// extras file.
#pragma once

#include "platform/platform.h"

namespace kaarto {

// Registers every row and option once; later calls do nothing. Before the
// command line is read.
void kokoa_lisat();

// [naytto] tapa = vaihto | ikkuna | tyopoyta (missing: nothing chosen),
// skaala = 0..16, kuvasuhde = 0 | 1, as the display takes them.
platform::nayttoasetus nayttoasetus();

}  // namespace kaarto
