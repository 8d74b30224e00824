// Energy bars: the box, the fill end from the stored scales, player 1's
// shifted fill start, and bars only for the players taking part.
#include <algorithm>
#include <climits>
#include <vector>

#include "damage/damage.h"
#include "kuvat.h"

namespace kaarto::testi {
namespace {

constexpr int TAIVAS = 125, LAATIKKO = 1, TAYTE = 212;
constexpr int EI_TAYTETTA = INT_MIN;

struct palkki {
    int vasen, oikea, x0;
};
constexpr palkki PALKIT[4] = {{2, 73, 1}, {170, 242, 170}, {340, 412, 340}, {480, 552, 480}};

// One row of the bars as it should be: boxes and fills in the drawing order
// box 1, box 2, fill 1, fill 2, box 3, fill 3, box 4, fill 4; a fill from x0
// to its end in whichever order the two lie.
std::vector<int> odotettu_rivi(int pelaajia, const int loppu[4]) {
    std::vector<int> r(640, TAIVAS);
    auto vari = [&r](int a, int b, int c) {
        if (a > b) std::swap(a, b);
        for (int x = std::max(a, 0); x <= std::min(b, 639); x++) r[x] = c;
    };
    auto laatikko = [&](int i) { vari(PALKIT[i].vasen, PALKIT[i].oikea, LAATIKKO); };
    auto tayte = [&](int i) {
        if (loppu[i] != EI_TAYTETTA) vari(PALKIT[i].x0, loppu[i], TAYTE);
    };
    laatikko(0);
    laatikko(1);
    tayte(0);
    tayte(1);
    for (int i = 2; i < pelaajia; i++) {
        laatikko(i);
        tayte(i);
    }
    return r;
}

// Columns of rows 17..24 that differ from the expected row.
int eroja_palkeissa(const std::vector<int> &odotettu) {
    int n = 0;
    for (int y = 17; y <= 24; y++)
        for (int x = 0; x < 640; x++)
            if (getpixel(buffer2, x, y) != odotettu[x]) n++;
    return n;
}

class Palkit : public Maisema {
   protected:
    void SetUp() override {
        Maisema::SetUp();
        pelkka_taivas();
    }
};

TEST_F(Palkit, TaytteenLoppuJaLaatikko) {
    struct rivi {
        const char *nimi;
        int pelaajia;
        int kesto[4];   // match energy
        int energia[4];
        int loppu[4];   // expected fill end column
    };
    const rivi rivit[] = {
        {"full", 4, {30, 30, 30, 30}, {30, 30, 30, 30}, {72, 241, 411, 551}},
        // 4.7333 * 15 falls just short of 71
        {"full at 15", 4, {15, 15, 15, 15}, {15, 15, 15, 15}, {71, 240, 410, 550}},
        {"full at 5 and 50", 2, {5, 50}, {5, 50}, {72, 241}},
        {"part", 4, {45, 50, 20, 35}, {20, 1, 10, 7}, {32, 171, 375, 494}},
        {"outside the table", 3, {12, 30, 7}, {12, 30, 7}, {EI_TAYTETTA, 241, EI_TAYTETTA}},
        {"two players", 2, {30, 30}, {15, 30}, {36, 241}},
        {"three players", 3, {30, 30, 30}, {30, 15, 30}, {72, 205, 411}},
        // last: energy 0 also downs the planes
        {"zero", 4, {30, 10, 40, 25}, {0, 0, 0, 0}, {1, 170, 340, 480}},
    };
    for (const rivi &r : rivit) {
        SCOPED_TRACE(r.nimi);
        pelaajia = r.pelaajia;
        for (int i = 0; i < r.pelaajia; i++) {
            kone[i].perusenergia = r.kesto[i];
            kone[i].energia = r.energia[i];
        }
        ruutuja(1);
        EXPECT_EQ(eroja_palkeissa(odotettu_rivi(r.pelaajia, r.loppu)), 0);
        for (pelaaja &k : kone) {
            k.energia = k.perusenergia = 30;
            k.lentaa = 1;
        }
    }
}

// Every match energy the settings offer, with where the fill of each player
// ends at full energy and at one lower energy whose end lies close to a column
// boundary, so that any stored scale off by one digit moves at least one end.
TEST_F(Palkit, JokaisenKestonTaysiPalkki) {
    struct rivi {
        int kesto;
        int taysi[4];    // fill end at energy = match energy
        int energia;     // a lower energy
        int osittain[4]; // fill end at that energy
    };
    const rivi rivit[] = {
        {5, {72, 241, 411, 551}, 4, {57, 226, 396, 536}},
        {10, {72, 241, 411, 551}, 3, {22, 191, 361, 501}},
        {15, {71, 240, 410, 550}, 11, {53, 222, 392, 532}},
        {20, {72, 241, 411, 551}, 9, {32, 201, 371, 511}},
        {25, {72, 241, 411, 551}, 13, {37, 206, 376, 516}},
        {30, {72, 241, 411, 551}, 19, {45, 214, 384, 524}},
        {35, {72, 241, 411, 551}, 34, {69, 238, 408, 548}},
        {40, {72, 241, 411, 551}, 9, {16, 185, 355, 495}},
        {45, {72, 241, 411, 551}, 19, {30, 199, 369, 509}},
        {50, {72, 241, 411, 551}, 7, {10, 179, 349, 489}},
    };
    pelaajia = 4;
    for (const rivi &r : rivit) {
        for (int taynna : {1, 0}) {
            const int e = taynna ? r.kesto : r.energia;
            SCOPED_TRACE(::testing::Message() << "match energy " << r.kesto << ", energy " << e);
            for (pelaaja &k : kone) {
                k.perusenergia = r.kesto;
                k.energia = e;
            }
            clear_to_color(buffer2, TAIVAS);
            energiapalkit();
            EXPECT_EQ(eroja_palkeissa(odotettu_rivi(4, taynna ? r.taysi : r.osittain)), 0);
        }
    }
}

// The bars lie on the clouds: a solid cloud laid over player 1's bar leaves
// the bar whole and shows itself around it.
TEST_F(Palkit, PalkkiPilvenPaalla) {
    pilvia = 1;
    pilvlapi = 0;
    pilv[0].x = 37 - pilv[0].rx;
    pilv[0].y = 21 - pilv[0].ry;
    ruutuja(1);
    const int loppu[4] = {72, 241, 0, 0};
    const std::vector<int> rivi = odotettu_rivi(2, loppu);
    BITMAP *pilvi = pilvkuva[0];
    int palkin_paalla = 0, palkki_eri = 0, muualla = 0, pilvi_eri = 0;
    for (int j = 0; j < pilvi->h; j++)
        for (int i = 0; i < pilvi->w; i++) {
            const int c = getpixel(pilvi, i, j);
            const int x = pilv[0].x + i, y = pilv[0].y + j;
            if (c == 0 || x < 0 || y < 0) continue;
            if (y >= 17 && y <= 24 && rivi[x] != TAIVAS) {
                palkin_paalla++;
                palkki_eri += getpixel(buffer2, x, y) != rivi[x];
            } else if (y > 24) {
                muualla++;
                pilvi_eri += getpixel(buffer2, x, y) != c;
            }
        }
    EXPECT_GT(palkin_paalla, 200);
    EXPECT_EQ(palkki_eri, 0);
    EXPECT_GT(muualla, 0);
    EXPECT_EQ(pilvi_eri, 0);
}

TEST_F(Palkit, PelaajanYksiTayteAlkaaLaatikonVasemmalta) {
    ruutuja(1);
    EXPECT_EQ(getpixel(buffer2, 0, 20), TAIVAS);
    EXPECT_EQ(getpixel(buffer2, 1, 20), TAYTE);   // fill starts left of the box
    EXPECT_EQ(getpixel(buffer2, 72, 20), TAYTE);
    EXPECT_EQ(getpixel(buffer2, 73, 20), LAATIKKO);
    EXPECT_EQ(getpixel(buffer2, 169, 20), TAIVAS);  // player 2's box and fill share x
    EXPECT_EQ(getpixel(buffer2, 170, 20), TAYTE);
    EXPECT_EQ(getpixel(buffer2, 242, 20), LAATIKKO);
}

// Energy below 0 lasts only from a hit to the end of that frame (the next
// frame clamps it), so the bars are drawn here straight over the sky.
TEST_F(Palkit, NegatiivinenEnergiaTayttaaVasemmalle) {
    kone[0].perusenergia = kone[1].perusenergia = 30;
    kone[0].energia = kone[1].energia = -3;
    clear_to_color(buffer2, TAIVAS);
    energiapalkit();
    // 2.3667 * -3 + 1.0 = -6.1 -> -6; 170 - 7.1 = 162.9 -> 162
    const int loppu[4] = {-6, 162, 0, 0};
    EXPECT_EQ(eroja_palkeissa(odotettu_rivi(2, loppu)), 0);
    EXPECT_EQ(getpixel(buffer2, 162, 17), TAYTE);
    EXPECT_EQ(getpixel(buffer2, 161, 17), TAIVAS);
}

}  // namespace
}  // namespace kaarto::testi
