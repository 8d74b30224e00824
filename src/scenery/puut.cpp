// The row of trees on the 640x480 field.
#include "scenery/scenery.h"
#include "scenery/tausta.h"
#include "state/state.h"

namespace kaarto {

namespace {

struct puu {
    int kuva, x, y;
};

// Drawing order: a later tree covers an earlier one.
constexpr puu rivi[] = {
    {PUU1, 100, 455}, {PUU1, 50, 440},  {PUU1, 140, 446}, {PUU2, 300, 455},
    {PUU2, 330, 445}, {PUU2, 400, 440}, {PUU2, 378, 460},
};

}  // namespace

void piirra_puut(BITMAP *b) {
    for (const puu &p : rivi) draw_rle_sprite(b, rle(p.kuva), p.x, p.y);
}

void puut() {
    // The larger fields have their own ground pictures and no trees.
    if (buffer2->w != 640) return;
    // A tree whose box still shows what the background with the trees shows
    // there is left as it is: drawn, it would give the same pixels (each
    // pixel ends as the last tree over it leaves it, or as it was).
    const BITMAP *valmis = puullinen_tausta(buffer2);
    for (const puu &p : rivi) {
        const RLE_SPRITE *k = rle(p.kuva);
        if (valmis && sama_alue(buffer2, valmis, p.x, p.y, k->w, k->h)) continue;
        draw_rle_sprite(buffer2, k, p.x, p.y);
    }
}

}  // namespace kaarto
