#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

// The settings menu is not built yet: leaving it at once saves the settings.
void asetukset() { tallenna_asetukset(); }

}  // namespace kaarto
