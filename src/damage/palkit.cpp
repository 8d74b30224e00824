// Energy bars under the score line.
#include "damage/damage.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// Pixels per energy point for each match energy, as stored five-digit
// constants (71 / M rounded), so 15 fills one pixel short.
struct mittakaava {
    int energia;
    double skaala;
};
constexpr mittakaava mittakaavat[] = {
    {5, 14.2},  {10, 7.1},     {15, 4.7333}, {20, 3.55},   {25, 2.84},
    {30, 2.3667}, {35, 2.0286}, {40, 1.775},  {45, 1.5778}, {50, 1.42},
};

void laatikko(int i) {
    const pelaajatiedot &t = pelaajat[i];
    rectfill(buffer2, t.palkki_vasen, 17, t.palkki_oikea, 24, 1);
}

void tayte(int i) {
    const pelaaja &k = kone[i];
    for (const mittakaava &m : mittakaavat) {
        if (m.energia != k.perusenergia) continue;
        const int x0 = pelaajat[i].palkki_x0;
        // Player 1's end is scale * E + 1.0 from a fill start left of its box: kept on purpose.
        const int loppu = static_cast<int>(m.skaala * k.energia + x0);
        // Below 0 energy the end lies left of x0; rectfill takes either corner order.
        rectfill(buffer2, x0, 17, loppu, 24, 212);
        return;
    }
    // A match energy outside the table (a hand-edited file) leaves the box empty.
}

}  // namespace

void energiapalkit() {
    laatikko(0);
    laatikko(1);
    tayte(0);
    tayte(1);
    for (int i = 2; i < PELAAJIA_MAX; i++) {
        if (!mukana(i, pelaajia)) continue;
        laatikko(i);
        tayte(i);
    }
}

}  // namespace kaarto
