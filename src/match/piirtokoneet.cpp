#include "match/match.h"
#include "state/state.h"

namespace kaarto {

// Not built yet: does nothing.
void piirtokoneet() {}

}  // namespace kaarto
