#include "valikkoapu.h"

#include "state/state.h"

namespace kaarto::testi {

namespace {

void piirra(BITMAP *kohde, int objekti, int x, int y) {
    if (objektityyppi[objekti] == DAT_RLE_SPRITE)
        draw_rle_sprite(kohde, rle(objekti), x, y);
    else
        draw_sprite(kohde, kuva(objekti), x, y);
}

}  // namespace

BITMAP *odotettu_kuva(int tausta, const std::vector<kuvapaikka> &kuvat) {
    BITMAP *b = create_bitmap(640, 480);
    clear_bitmap(b);
    piirra(b, tausta, 0, 0);
    for (const kuvapaikka &k : kuvat) piirra(b, k.objekti, k.x, k.y);
    return b;
}

int eroja(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h) {
    int n = 0;
    for (int yy = 0; yy < h; yy++)
        for (int xx = 0; xx < w; xx++)
            if (getpixel(a, ax + xx, ay + yy) != getpixel(b, bx + xx, by + yy)) n++;
    return n;
}

}  // namespace kaarto::testi
