// The table of the rules' cos and sin against this machine's maths library:
// the goldens were recorded with the library's values, and the table keeps
// them on machines whose library would round otherwise.
#include "state/kulmat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kaarto::testi {

TEST(Kulmat, TaulukkoOnKirjastonArvotTasmalleen) {
    for (int h = KULMA_MIN; h <= KULMA_MAX; h++) {
        SCOPED_TRACE(h);
        volatile double t = h * SUUNTAKERROIN;  // computed at run time, as the rules did
        EXPECT_EQ(kosini(h), std::cos(t));
        EXPECT_EQ(sini(h), std::sin(t));
    }
    // Outside the table the library answers.
    for (int h : {KULMA_MIN - 1, KULMA_MAX + 1, 100000, -100000}) {
        EXPECT_EQ(kosini(h), std::cos(h * SUUNTAKERROIN)) << h;
        EXPECT_EQ(sini(h), std::sin(h * SUUNTAKERROIN)) << h;
    }
}

}  // namespace kaarto::testi
