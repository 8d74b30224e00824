#include "combat/combat.h"
#include "state/state.h"

namespace kaarto {

// Not built yet: does nothing.
void piirtoammus() {}

}  // namespace kaarto
