// The score line: each player's label, score and the winning score as two digits.
#include "damage/damage.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Only two digit places: anything from 90 up shows a 9 in front, and the
// ones place is left at 0 outside 0..99.
int kymmenet(int v) {
    if (v < 10) return 0;
    if (v <= 89) return v / 10;
    return 9;
}

int ykkoset(int v) { return v >= 0 && v <= 99 ? v % 10 : 0; }

void kaksinumeroinen(int v, int x) {
    draw_rle_sprite(buffer2, rle(PISTE_0 + kymmenet(v)), x, 3);
    draw_rle_sprite(buffer2, rle(PISTE_0 + ykkoset(v)), x + 7, 3);
}

}  // namespace

void pisteet() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!mukana(i, pelaajia)) continue;
        const int x = pelaajat[i].lohko_x;
        draw_rle_sprite(buffer2, rle(pelaajat[i].nimi), x, 1);
        kaksinumeroinen(kone[i].pistemaara, x + 37);
        kaksinumeroinen(loppupist, x + 59);
    }
}

}  // namespace kaarto
