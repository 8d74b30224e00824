#include "scenery/scenery.h"
#include "state/state.h"

namespace kaarto {

// Not built yet: no clouds are made or drawn.
void teepilvet() {}
void vapautapilvet() {}
void pilvet() {}

}  // namespace kaarto
