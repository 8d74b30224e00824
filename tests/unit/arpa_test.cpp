// The rules' generator against the C library's rand(): the same numbers, draw
// for draw, from the same seed, and a copy of its state goes on alike.
#include "state/arpa.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kaarto::testi {

TEST(Arpa, SamaJonoKuinCKirjastonRand) {
    // 0 and 1 seed alike; seeds from 2^31 up go through the signed path.
    const unsigned siemenet[] = {0u, 1u, 2u, 17u, 12345u, 2147483647u, 0x80000000u, 0xFFFFFFFFu};
    for (unsigned siemen : siemenet) {
        SCOPED_TRACE(siemen);
        arpoja g;
        kylva(g, siemen);
        std::srand(siemen);
        int eri = 0, ensimmainen = -1;
        for (int n = 0; n < 10'000'000; n++) {
            const int odotettu = std::rand(), saatu = arvo(g);
            if (odotettu != saatu && eri++ == 0) ensimmainen = n;
        }
        EXPECT_EQ(eri, 0) << "first difference at draw " << ensimmainen;
    }
}

TEST(Arpa, KopioJatkaaSamoin) {
    arpoja g;
    kylva(g, 99);
    for (int n = 0; n < 1000; n++) arvo(g);
    arpoja kopio = g;
    for (int n = 0; n < 5000; n++) ASSERT_EQ(arvo(kopio), arvo(g)) << n;
    // Seeding again starts the sequence over, whatever came before.
    kylva(g, 99);
    std::srand(99);
    for (int n = 0; n < 100; n++) ASSERT_EQ(arvo(g), std::rand()) << n;
}

}  // namespace kaarto::testi
