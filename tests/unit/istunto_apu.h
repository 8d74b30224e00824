// Machines with the toy game on the loopback twin, for the rollback
// session's tests.
#pragma once

#include <gtest/gtest.h>

#include "../../tools/verkko/koneisto.h"

namespace kaarto::verkko::koe {

struct koneet : lelukoneet, koneisto {
    koneet(int n, std::uint64_t verkon_siemen, const linkin_ehdot &e, int viive = 2, const paikkataulu *taulu = nullptr)
        : lelukoneet(n), koneisto(n, verkon_siemen, e, viive, taulu, pelit_()) {
        EXPECT_TRUE(yhdistetty);
    }
};

}  // namespace kaarto::verkko::koe
