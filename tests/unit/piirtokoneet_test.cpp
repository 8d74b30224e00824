// Plane drawing: the sprite by heading class, model, energy, pilot and bonus
// form, turned by the heading at the plane's place.
#include <vector>

#include "kiinnike.h"
#include "lento_apu.h"
#include "match/match.h"
#include "state/pelaajat.h"

namespace kaarto::testi {
namespace {

using Koneet = Peli;

// Every picture a plane of player i can be drawn with.
std::vector<int> kaikki_kuvat(int i) {
    const pelaajatiedot &t = pelaajat[i];
    return {t.erikois, t.kone0_oikea, t.kone0_vasen, t.kone0_hylky_lentaja, t.kone0_hylky,
            t.kone1_oikea, t.kone1_vasen, t.kone1_hylky, MUOTO2, MUOTO2_VASEN, MUOTO2_TYHJA,
            MUOTO3, MUOTO3_VASEN};
}

// buffer2 shows player i's plane as object n in full, and none of the pictures
// it could have been instead that are not part of object n.
void nayttaa(int i, int n) {
    const pelaaja &k = kone[i];
    const int x = static_cast<int>(k.paikkax), y = static_cast<int>(k.paikkay);
    EXPECT_TRUE(nakyy(kuva(n), x, y, k.suunta)) << "object " << n << " not drawn";
    for (int muu : kaikki_kuvat(i)) {
        if (muu == n || osa(kuva(muu), kuva(n), x, y, k.suunta)) continue;
        EXPECT_FALSE(nakyy(kuva(muu), x, y, k.suunta)) << "object " << muu << " drawn instead of " << n;
    }
}

// Through whole frames: the drawn place is where the frame's flight left the plane.
TEST_F(Koneet, HeadingClassPicksRightwardOrLeftwardSprite) {
    struct {
        int suunta, konetyyppi, odotettu;
    } const tapaukset[] = {
        {0, 0, KONE1A},        {63, 0, KONE1A},  {64, 0, KONE1A_VASEN}, {128, 0, KONE1A_VASEN},
        {191, 0, KONE1A_VASEN}, {192, 0, KONE1A}, {255, 0, KONE1A},
        {63, 1, KONE1B},       {64, 1, KONE1B_VASEN}, {191, 1, KONE1B_VASEN}, {192, 1, KONE1B},
    };
    aloita_ottelu();
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "heading " << t.suunta << " model " << t.konetyyppi);
        hiljainen_taivas();
        sijoita(0, 300.0, 220.0, t.suunta);
        sijoita(1, 60.0, 360.0);
        a.konetyyppi = t.konetyyppi;
        ruutuja(1);
        nayttaa(0, t.odotettu);
    }
}

// Every player has its own pictures, drawn in the order 1..4; player 4 only
// in a four-player match, though its record holds a place.
TEST_F(Koneet, OnlyPlanesInPlayAreDrawnEachWithItsOwnSprites) {
    for (int pelaajat_mukana : {3, 4}) {
        SCOPED_TRACE(::testing::Message() << pelaajat_mukana << " players");
        pelaajia = pelaajat_mukana;
        aloita_ottelu();
        hiljainen_taivas();
        for (int i = 0; i < 4; i++) {
            sijoita(i, 80.0 + 130 * i, 120.0 + 60 * i, 128);
            kone[i].konetyyppi = i % 2;
        }
        ruutuja(1);
        for (int i = 0; i < 4; i++) {
            const pelaajatiedot &t = pelaajat[i];
            const int n = i % 2 ? t.kone1_vasen : t.kone0_vasen;
            const pelaaja &k = kone[i];
            if (i < pelaajat_mukana)
                nayttaa(i, n);
            else
                EXPECT_FALSE(nakyy(kuva(n), static_cast<int>(k.paikkax), static_cast<int>(k.paikkay), k.suunta));
        }
        lopeta_ottelu();
    }
}

TEST_F(Koneet, LaterPlayerCoversAnEarlierOne) {
    pelaajia = 4;
    aloita_ottelu();
    hiljainen_taivas();
    for (int i = 0; i < 4; i++) sijoita(i, 40.0 + 150 * i, 380.0);
    sijoita(1, 300.0, 200.0, 20);
    sijoita(2, 300.0, 200.0, 20);
    ruutuja(1);
    EXPECT_TRUE(nakyy(kuva(KONE3A), static_cast<int>(c.paikkax), static_cast<int>(c.paikkay), 20));
    if (!osa(kuva(KONE2A), kuva(KONE3A), static_cast<int>(b.paikkax), static_cast<int>(b.paikkay), 20)) {
        EXPECT_FALSE(nakyy(kuva(KONE2A), static_cast<int>(b.paikkax), static_cast<int>(b.paikkay), 20));
    }
}

struct tila {
    int muoto, konetyyppi, energia, hyppy, suunta;
    int pelaaja;
    int odotettu;  // object, or -1 for nothing drawn
};

// The rule itself, drawn alone into a cleared buffer from a launched match:
// later steps of a frame (smoke, explosion, the parachutist) would cover a
// wreck, so the frame is not run here.
TEST_F(Koneet, SpriteFollowsFormModelEnergyAndPilot) {
    const pelaajatiedot &p1 = pelaajat[0], &p4 = pelaajat[3];
    const tila tapaukset[] = {
        // ordinary plane, model 0
        {0, 0, 1, 0, 30, 0, p1.kone0_oikea},
        {0, 0, 1, 0, 100, 0, p1.kone0_vasen},
        {0, 0, 0, 0, 30, 0, p1.kone0_hylky_lentaja},
        {0, 0, -3, 0, 100, 0, p1.kone0_hylky_lentaja},
        {0, 0, 0, 1, 30, 0, p1.kone0_hylky},
        {0, 0, 0, 1, 30, 3, p4.kone0_hylky},
        {0, 0, 0, 0, 30, 3, p4.kone0_hylky_lentaja},
        // model 1: one wreck, pilot or not
        {0, 1, 5, 0, 200, 0, p1.kone1_oikea},
        {0, 1, 5, 1, 100, 3, p4.kone1_vasen},
        {0, 1, 0, 0, 30, 0, p1.kone1_hylky},
        {0, 1, 0, 1, 100, 0, p1.kone1_hylky},
        // form 1: its own sprite whatever the energy, heading and pilot
        {1, 0, 30, 0, 30, 0, p1.erikois},
        {1, 1, 0, 1, 100, 0, p1.erikois},
        {1, 0, 0, 0, 100, 3, p4.erikois},
        // forms 2 and 3 ignore the energy
        {2, 0, 30, 0, 30, 0, MUOTO2},
        {2, 1, 0, 0, 100, 0, MUOTO2_VASEN},
        {2, 0, 30, 1, 30, 0, MUOTO2_TYHJA},
        {2, 0, 0, 1, 100, 3, MUOTO2_TYHJA},
        {3, 0, 0, 0, 30, 0, MUOTO3},
        {3, 1, 30, 0, 100, 3, MUOTO3_VASEN},
        {3, 0, 30, 1, 100, 0, MUOTO3},
        // no case applies: nothing
        {4, 0, 30, 0, 30, 0, -1},
        {0, 2, 30, 0, 30, 0, -1},
        {0, 0, 0, 2, 30, 0, -1},
        {2, 0, 30, 2, 30, 0, -1},
    };
    pelaajia = 4;
    aloita_ottelu();
    for (const tila &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "player " << t.pelaaja + 1 << " form " << t.muoto << " model "
                                          << t.konetyyppi << " energy " << t.energia << " pilot out "
                                          << t.hyppy << " heading " << t.suunta);
        for (int i = 0; i < 4; i++) {
            sijoita(i, 40.0 + 150 * i, 300.0);
            kone[i].muoto = 0;
            kone[i].konetyyppi = 0;
            kone[i].energia = 30;
            hyp[i] = 0;
        }
        pelaaja &k = kone[t.pelaaja];
        sijoita(t.pelaaja, 250.5, 180.9, t.suunta);  // truncated to (250, 180)
        k.muoto = t.muoto;
        k.konetyyppi = t.konetyyppi;
        k.energia = t.energia;
        hyp[t.pelaaja] = t.hyppy;
        clear_bitmap(buffer2);
        piirtokoneet();
        if (t.odotettu >= 0) {
            nayttaa(t.pelaaja, t.odotettu);
        } else {
            for (int x = 230; x < 300; x++)
                for (int y = 160; y < 220; y++) ASSERT_EQ(pikseli(x, y), 0) << "drawn at " << x << "," << y;
        }
    }
}


int piirrettyja() {
    int n = 0;
    for (int y = 0; y < buffer2->h; y++)
        for (int x = 0; x < buffer2->w; x++) n += getpixel(buffer2, x, y) != 0;
    return n;
}

// The library's turned drawing keeps its place in 16.16 fixed point, which
// wraps every 65536 pixels: a wreck that far off must not come back as a ghost
// on the screen. A plane half over an edge still shows its part.
TEST_F(Koneet, FarPlanesDrawNothingAndPlanesAtTheEdgeStillShow) {
    struct {
        double x, y;
        bool nakyy;
    } const tapaukset[] = {
        {250.0, 180.0 + 65536.0, false},
        {250.0, 180.0 + 3 * 65536.0, false},
        {250.0 + 65536.0, 180.0, false},
        {250.0 - 65536.0, 180.0, false},
        {250.0 + 65536.0, 180.0 - 65536.0, false},
        {250.0, 180.0 + 1.0e9, false},
        {-10.0, 180.0, true},
        {250.0, -8.0, true},
    };
    pelaajia = 2;
    aloita_ottelu();
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "at " << t.x << ", " << t.y);
        for (int i = 0; i < 4; i++) {
            sijoita(i, 250.0, 180.0 + 1.0e9);
            kone[i].energia = 30;
            hyp[i] = 0;
        }
        // A falling wreck without its pilot, as a hand-edited speed leaves it.
        sijoita(0, t.x, t.y, 64);
        a.energia = 0;
        hyp[0] = 1;
        clear_bitmap(buffer2);
        piirtokoneet();
        if (t.nakyy)
            EXPECT_GT(piirrettyja(), 20);
        else
            EXPECT_EQ(piirrettyja(), 0);
    }
}

}  // namespace
}  // namespace kaarto::testi
