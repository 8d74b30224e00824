/*
 * Makes scratch pictures owned by kuva_ptr, counts pixels where buffer2 differs from an expected
 * picture, and sets up scenery matches.
 */
#include "kuvat.h"

namespace kaarto::testi {

kuva_ptr uusi_kuva(int w, int h, int vari) {
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, vari);
    return kuva_ptr(b);
}

kuva_ptr kopio_buffer2() {
    kuva_ptr k = uusi_kuva(buffer2->w, buffer2->h);
    blit(buffer2, k.get(), 0, 0, 0, 0, buffer2->w, buffer2->h);
    return k;
}

kuva_ptr rle_kuvaksi(RLE_SPRITE *s) {
    // Transparent pixels of the sprite are not drawn, so they stay 0 and vertaa_kuvio skips them.
    kuva_ptr k = uusi_kuva(s->w, s->h, 0);
    draw_rle_sprite(k.get(), s, 0, 0);
    return k;
}

vertailu vertaa_kuvio(BITMAP *kuvio, int x, int y) {
    vertailu v;
    for (int j = 0; j < kuvio->h; j++)
        for (int i = 0; i < kuvio->w; i++) {
            int p = getpixel(kuvio, i, j);
            if (p == 0) continue;
            int bx = x + i, by = y + j;
            // Outside a bitmap getpixel gives -1, which would count each clipped pixel as
            // different.
            if (bx < 0 || by < 0 || bx >= buffer2->w || by >= buffer2->h) continue;
            v.verrattu++;
            if (getpixel(buffer2, bx, by) != p) v.eri++;
        }
    return v;
}

int eroja(BITMAP *odotettu, int x0, int y0, int x1, int y1) {
    int n = 0;
    // Points outside both bitmaps read -1 on each side and count as equal.
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (getpixel(buffer2, x, y) != getpixel(odotettu, x, y)) n++;
    return n;
}

void Maisema::ruutuja_ilman_pampulaa(int n) {
    for (int i = 0; i < n; i++) {
        ruutuja(1);
        // Checked after each single frame, so a spawned bomb never lasts into the next one.
        if (o[5] == 1) o[5] = 0;
    }
}

void Maisema::pelkka_taivas(int w, int h) {
    aloita_ottelu(w, h);
    pilvia = 0;
    bonusko = 0;
}

void Maisema::lentoon(int i, double x, double y) {
    kone[i].paikkax = x;
    kone[i].paikkay = y;
    kone[i].suunta = 0;
}

}  // namespace kaarto::testi
