#include "scenery/scenery.h"
#include "state/state.h"

namespace kaarto {

// Not built yet: does nothing.
void puut() {}

}  // namespace kaarto
