#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

// Not built yet.
void peliaset() {}

}  // namespace kaarto
