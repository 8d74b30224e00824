// The row of trees on the 640x480 field.
#include "scenery/scenery.h"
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

void puut() {
    // The larger fields have their own ground pictures and no trees.
    if (buffer2->w != 640) return;
    for (const puu &p : rivi) draw_rle_sprite(buffer2, rle(p.kuva), p.x, p.y);
}

}  // namespace kaarto
