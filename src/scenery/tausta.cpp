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
    BITMAP *puineen = nullptr;  // 640x480: the trees drawn on it too
    std::vector<int> rivivari;  // each row's one colour, -1 where it has more
    std::vector<int> puurivit;  // the same of puineen
    int leveys = 0;
    const RLE_SPRITE *kuvio = nullptr;
    unsigned sukupolvi = 0;
} valmis;

void rivien_varit(const BITMAP *b, std::vector<int> &varit) {
    varit.assign(b->h, -1);
    for (int y = 0; y < b->h; y++) {
        const unsigned char *r = b->line[y];
        if (std::all_of(r, r + b->w, [&](unsigned char p) { return p == r[0]; })) varit[y] = r[0];
    }
}

// The rows of k into b: a row of one colour is filled, which costs less than a copy.
void kopioi(BITMAP *b, const BITMAP *k, const std::vector<int> &varit) {
    for (int y = 0; y < k->h; y++) {
        if (varit[y] >= 0)
            std::memset(b->line[y], varit[y], k->w);
        else
            std::memcpy(b->line[y], k->line[y], k->w);
    }
}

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
        rivien_varit(valmis.kuva, valmis.rivivari);
        if (leveys == 640 && kohde->w == 640 && (valmis.puineen = create_bitmap_ex(8, kohde->w, kohde->h))) {
            blit(valmis.kuva, valmis.puineen, 0, 0, 0, 0, kohde->w, kohde->h);
            piirra_puut(valmis.puineen);
            rivien_varit(valmis.puineen, valmis.puurivit);
        }
        valmis.leveys = leveys;
        valmis.kuvio = k;
        valmis.sukupolvi++;
    }
    if (sukupolvi) *sukupolvi = valmis.sukupolvi;
    return valmis.kuva;
}

const int *taustan_rivivarit() { return valmis.kuva ? valmis.rivivari.data() : nullptr; }

const BITMAP *puullinen_tausta(const BITMAP *kohde) { return taustakuva(kohde) ? valmis.puineen : nullptr; }

bool sama_alue(const BITMAP *a, const BITMAP *b, int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, a->w), y0 = std::max(y, 0), y1 = std::min(y + h, a->h);
    for (int yy = y0; yy < y1; yy++)
        if (x0 < x1 && std::memcmp(a->line[yy] + x0, b->line[yy] + x0, x1 - x0) != 0) return false;
    return true;
}

void vapauta_tausta() {
    if (valmis.kuva) destroy_bitmap(valmis.kuva);
    if (valmis.puineen) destroy_bitmap(valmis.puineen);
    valmis.kuva = valmis.puineen = nullptr;
    valmis.kuvio = nullptr;
}

void tausta() {
    if (BITMAP *k = taustakuva(buffer2))
        kopioi(buffer2, k, valmis.rivivari);
    else
        piirra(buffer2, platform::leveys());
}

void ruudun_tausta() {
    if (taustakuva(buffer2) && valmis.puineen)
        kopioi(buffer2, valmis.puineen, valmis.puurivit);
    else
        tausta();
}

}  // namespace kaarto
