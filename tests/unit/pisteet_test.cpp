// The score line: two digits per value, one block per player taking part.
#include <vector>

#include "damage/damage.h"
#include "kuvat.h"
#include "state/catalogue.h"

namespace kaarto::testi {
namespace {

constexpr int TAIVAS = 125;
constexpr int LOHKOT[4] = {1, 170, 340, 480};
constexpr int NIMET[4] = {NIMI1, NIMI2, NIMI3, NIMI4};

struct lohko {
    int pisteet_kymmenet, pisteet_ykkoset, loppu_kymmenet, loppu_ykkoset;
};

// The top 17 rows (above the energy bars) as they should look over the sky.
kuva_ptr odotettu_rivi(int pelaajia, const std::vector<lohko> &lohkot) {
    kuva_ptr k = uusi_kuva(640, 480, TAIVAS);
    for (int i = 0; i < pelaajia; i++) {
        const int x = LOHKOT[i];
        const lohko &l = lohkot[i];
        draw_rle_sprite(k.get(), rle(NIMET[i]), x, 1);
        draw_rle_sprite(k.get(), rle(PISTE_0 + l.pisteet_kymmenet), x + 37, 3);
        draw_rle_sprite(k.get(), rle(PISTE_0 + l.pisteet_ykkoset), x + 44, 3);
        draw_rle_sprite(k.get(), rle(PISTE_0 + l.loppu_kymmenet), x + 59, 3);
        draw_rle_sprite(k.get(), rle(PISTE_0 + l.loppu_ykkoset), x + 66, 3);
    }
    return k;
}

class Pisteet : public Maisema {
   protected:
    void SetUp() override {
        Maisema::SetUp();
        pelkka_taivas();  // nothing but the sky under the score line
    }
};

TEST_F(Pisteet, JokainenArvoKahtenaNumerona) {
    struct rivi {
        int arvo, kymmenet, ykkoset;
    };
    const rivi rivit[] = {
        {7, 0, 7},   {10, 1, 0},  {25, 2, 5},  {89, 8, 9}, {90, 9, 0},
        {99, 9, 9},  {100, 9, 0}, {123, 9, 0}, {-4, 0, 0}, {0, 0, 0},
    };
    pelaajia = 4;
    for (const rivi &r : rivit) {
        SCOPED_TRACE(r.arvo);
        for (pelaaja &k : kone) k.pistemaara = r.arvo;
        // The winning score follows the same rule; it is 1..99 in a match.
        const bool kelpaa = r.arvo >= 1 && r.arvo <= 99;
        loppupist = kelpaa ? r.arvo : 42;
        const lohko l{r.kymmenet, r.ykkoset, kelpaa ? r.kymmenet : 4, kelpaa ? r.ykkoset : 2};
        ruutuja(1);
        kuva_ptr odotettu = odotettu_rivi(4, {l, l, l, l});
        EXPECT_EQ(eroja(odotettu.get(), 0, 0, 639, 16), 0);
    }
}

TEST_F(Pisteet, LohkotVainMukanaOlevilla) {
    const int pisteet[4] = {3, 14, 58, 61};
    loppupist = 76;
    for (pelaaja &k : kone) k.pistemaara = 0;
    for (int i = 0; i < 4; i++) kone[i].pistemaara = pisteet[i];
    const std::vector<lohko> lohkot = {{0, 3, 7, 6}, {1, 4, 7, 6}, {5, 8, 7, 6}, {6, 1, 7, 6}};
    for (int n = 2; n <= 4; n++) {
        SCOPED_TRACE(n);
        pelaajia = n;
        ruutuja(1);
        kuva_ptr odotettu = odotettu_rivi(n, lohkot);
        EXPECT_EQ(eroja(odotettu.get(), 0, 0, 639, 16), 0);
        // Where an absent player's block would be there is only sky.
        kuva_ptr taivas = uusi_kuva(640, 480, TAIVAS);
        if (n < 3) {
            EXPECT_EQ(eroja(taivas.get(), 340, 0, 639, 16), 0);
        }
        if (n < 4) {
            EXPECT_EQ(eroja(taivas.get(), 480, 0, 639, 16), 0);
        }
        // ...and where a present one is, something is drawn.
        EXPECT_GT(eroja(taivas.get(), LOHKOT[n - 1], 0, LOHKOT[n - 1] + 72, 16), 0);
    }
}

}  // namespace
}  // namespace kaarto::testi
