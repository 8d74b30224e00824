// The display's extras: section [naytto] of kaarto.cfg and the display
// options of the command line, as the display takes them.
#pragma once

#include "platform/platform.h"

namespace kaarto::lisat {

// [naytto] tapa = vaihto | ikkuna | tyopoyta (missing: nothing chosen),
// skaala = 0..16, kuvasuhde = 0 | 1.
platform::nayttoasetus nayttoasetus();

}  // namespace kaarto::lisat
