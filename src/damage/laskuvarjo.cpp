#include "damage/damage.h"
#include "state/state.h"

namespace kaarto {

// Not built yet: does nothing.
void laskuvarjo() {}

}  // namespace kaarto
