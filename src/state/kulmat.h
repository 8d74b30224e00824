// cos and sin of a heading for the rules' motion, from a table of exact
// constants (kulmat.cpp), so that no result of the rules depends on the maths
// library of the machine.
#pragma once

#include <cmath>

#include "state/state.h"

namespace kaarto {

// Headings the rules meet: a plane's 0..255, and a scattered shot's heading
// up to 3 beyond either end.
constexpr int KULMA_MIN = -3, KULMA_MAX = 257;
extern const double kulmataulu[KULMA_MAX - KULMA_MIN + 1][2];

// cos(suunta * SUUNTAKERROIN) and sin(...); outside the table (a state
// put in by hand) the library's own.
inline double kosini(int suunta) {
    if (suunta < KULMA_MIN || suunta > KULMA_MAX) return std::cos(suunta * SUUNTAKERROIN);
    return kulmataulu[suunta - KULMA_MIN][0];
}
inline double sini(int suunta) {
    if (suunta < KULMA_MIN || suunta > KULMA_MAX) return std::sin(suunta * SUUNTAKERROIN);
    return kulmataulu[suunta - KULMA_MIN][1];
}

}  // namespace kaarto
