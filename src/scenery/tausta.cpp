// The match background of each screen width, and a copy of it kept ready.
// The copy is made from the datafile's pictures alone, so it holds no state
// of a match: a frame drawn after a rollback gets the same picture.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kuviot.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "scenery/tausta.h"
#include "state/state.h"

namespace kaarto {

namespace {

// The library's drawing of the background: what the copy must equal.
void piirra(BITMAP *b, int leveys) {
    switch (leveys) {
        case 640:
            clear_to_color(b, 125);
            draw_rle_sprite(b, rle(MAA640), 0, 431);
            break;
        case 800:
            clear_to_color(b, 125);
            draw_rle_sprite(b, rle(MAA800), 0, 568);
            break;
        case 1024:
            clear_to_color(b, 0);
            draw_rle_sprite(b, rle(TAUSTA1024), 0, 0);
            break;
        default:
            break;
    }
}

const RLE_SPRITE *kuvio(int leveys) {
    switch (leveys) {
        case 640: return rle(MAA640);
        case 800: return rle(MAA800);
        case 1024: return rle(TAUSTA1024);
        default: return nullptr;
    }
}

struct varasto {
    BITMAP *kuva = nullptr;
    std::vector<int> rivivari;  // each row's one colour, -1 where it has more
    int leveys = 0;
    const RLE_SPRITE *kuvio = nullptr;
    unsigned sukupolvi = 0;
} valmis;

bool koko_leikkaus(const BITMAP *b) {
    return b->clip && b->cl == 0 && b->ct == 0 && b->cr == b->w && b->cb == b->h;
}

}  // namespace

BITMAP *taustakuva(const BITMAP *kohde, unsigned *sukupolvi) {
    if (platform::kirjaston_piirto || !kohde || !data || !is_memory_bitmap(const_cast<BITMAP *>(kohde)) ||
        bitmap_color_depth(const_cast<BITMAP *>(kohde)) != 8 || !koko_leikkaus(kohde))
        return nullptr;
    const int leveys = platform::leveys();
    const RLE_SPRITE *k = kuvio(leveys);
    if (!k) return nullptr;
    if (!(valmis.kuva && valmis.kuva->w == kohde->w && valmis.kuva->h == kohde->h && valmis.leveys == leveys &&
          valmis.kuvio == k)) {
        vapauta_tausta();
        valmis.kuva = create_bitmap_ex(8, kohde->w, kohde->h);
        if (!valmis.kuva) return nullptr;
        piirra(valmis.kuva, leveys);
        valmis.rivivari.assign(kohde->h, -1);
        for (int y = 0; y < kohde->h; y++) {
            const unsigned char *r = valmis.kuva->line[y];
            if (std::all_of(r, r + kohde->w, [&](unsigned char p) { return p == r[0]; }))
                valmis.rivivari[y] = r[0];
        }
        valmis.leveys = leveys;
        valmis.kuvio = k;
        valmis.sukupolvi++;
    }
    if (sukupolvi) *sukupolvi = valmis.sukupolvi;
    return valmis.kuva;
}

const int *taustan_rivivarit() { return valmis.kuva ? valmis.rivivari.data() : nullptr; }

void vapauta_tausta() {
    if (valmis.kuva) destroy_bitmap(valmis.kuva);
    valmis.kuva = nullptr;
    valmis.kuvio = nullptr;
}

void tausta() {
    BITMAP *k = taustakuva(buffer2);
    if (!k) {
        piirra(buffer2, platform::leveys());
        return;
    }
    // A row of one colour is filled, which costs less than a copy.
    for (int y = 0; y < k->h; y++) {
        const int v = valmis.rivivari[y];
        if (v >= 0)
            std::memset(buffer2->line[y], v, k->w);
        else
            std::memcpy(buffer2->line[y], k->line[y], k->w);
    }
}

}  // namespace kaarto
