/*
 * Draws what the menus should show into scratch bitmaps and compares them with what is in buffer,
 * pixel by pixel. The main menu's row is found by trial: the cursor is drawn at each possible row
 * and the row whose picture matches is returned. That needs a finished menu frame in buffer and
 * lsuunta as that frame left it.
 */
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

int alkuvalikon_rivi() {
    for (int rivi : {150, 190, 230}) {
        BITMAP *odotus = create_bitmap(640, 480);
        clear_bitmap(odotus);
        draw_rle_sprite(odotus, rle(ALKUVALIKKO), 0, 0);
        // The cursor stands 20 pixels further right on the middle row.
        int vasen = rivi == 190 ? 200 : 180;
        // The frame moves lsuunta on by 5, so the angle it drew with lies 5 back: 105 now means
        // drawn at 100.
        rotate_sprite(odotus, kuva(OSOITIN_VASEN), vasen, rivi, itofix(lsuunta - 5));
        int erot = 0;
        for (int yy = rivi; yy < rivi + kuva(OSOITIN_VASEN)->h; yy++)
            for (int xx = vasen; xx < vasen + kuva(OSOITIN_VASEN)->w; xx++)
                erot += getpixel(odotus, xx, yy) != getpixel(buffer, xx, yy);
        destroy_bitmap(odotus);
        if (erot == 0) return rivi;
    }
    return -1;
}

}  // namespace kaarto::testi
