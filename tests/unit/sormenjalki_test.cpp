// The determinism fingerprint is the state after its fixed match launched and
// played the way the game does it, and computing it disturbs nothing.
#include "match/sormenjalki.h"

#include <cstring>

#include "kiinnike.h"
#include "match/tilannekuva.h"
#include "shell/shell.h"

namespace kaarto::testi {
namespace {

using Sormenjalki = Peli;

// The fingerprint of a game just started.
std::uint64_t jalki_alussa() {
    kaynnista_tyhjana();
    return sormenjalki();
}

TEST_F(Sormenjalki, OnKiinteanOttelunTiiviste) {
    const std::uint64_t jalki = sormenjalki();
    EXPECT_EQ(sormenjalki(), jalki);
    for (bool nayta : {false, true}) {
        SCOPED_TRACE(nayta);
        kaynnista_tyhjana();
        ottelun_asetukset a;
        sormenjalen_asetukset(a);
        ota_asetukset(a);
        ASSERT_EQ(platform::aseta_tila(640, 480), 0);
        laukaisu();
        peli_alku();
        int ruutuja = 0;
        while (ruutuja < SORMENJALEN_RUUTUJA)
            if (askel(sormenjalen_syote(++ruutuja), nayta)) break;
        // Drawing or not, the state is the fingerprint's.
        EXPECT_EQ(tilan_tiiviste(), jalki) << ruutuja << " frames";
        lopeta_ottelu();
    }
}

// Computed in the middle of a match, the fingerprint leaves the match, the
// screen's size and the picture as they were.
TEST_F(Sormenjalki, EiMuutaPelinTilaa) {
    const std::uint64_t alussa = jalki_alussa();
    pelaajia = 3;
    kylva_ottelu(5);
    aloita_ottelu(1024, 768);
    ruutuja(50);
    tilannekuva ennen;
    tallenna(ennen);
    BITMAP *puskuri = buffer2;
    const int pikseli = getpixel(buffer2, 500, 300);
    ottelun_asetukset a;
    ottelun_asetukset_nyt(a);

    // The same in the middle of a match as at a fresh start.
    EXPECT_EQ(sormenjalki(), alussa);

    tilannekuva jalkeen;
    tallenna(jalkeen);
    EXPECT_EQ(std::memcmp(&ennen, &jalkeen, sizeof ennen), 0);
    EXPECT_EQ(buffer2, puskuri);
    EXPECT_EQ(getpixel(buffer2, 500, 300), pikseli);
    EXPECT_EQ(platform::leveys(), 1024);
    EXPECT_EQ(platform::korkeus(), 768);
    ottelun_asetukset b;
    ottelun_asetukset_nyt(b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

}  // namespace
}  // namespace kaarto::testi
