// Picture helpers for the drawing tests: scratch bitmaps and comparisons with
// buffer2, plus a fixture with the few set-ups the scenery tests share.
#pragma once

#include <allegro.h>

#include <memory>

#include "kiinnike.h"

namespace kaarto::testi {

struct kuvan_poisto {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using kuva_ptr = std::unique_ptr<BITMAP, kuvan_poisto>;

// A w x h bitmap cleared to a colour.
kuva_ptr uusi_kuva(int w, int h, int vari = 0);
// A copy of buffer2 as it is now.
kuva_ptr kopio_buffer2();
// An RLE sprite drawn at (0, 0) on a transparent field of its size.
kuva_ptr rle_kuvaksi(RLE_SPRITE *s);

// The non-zero pixels of `kuvio` laid at (x, y) on buffer2: how many fall
// inside buffer2 and how many of those differ from buffer2.
struct vertailu {
    int verrattu = 0;
    int eri = 0;
};
vertailu vertaa_kuvio(BITMAP *kuvio, int x, int y);

// Pixels of the rectangle (x0, y0)..(x1, y1), inclusive, where buffer2 and
// `odotettu` (the same size as buffer2) differ.
int eroja(BITMAP *odotettu, int x0, int y0, int x1, int y1);

class Maisema : public Peli {
   protected:
    // Runs n frames and takes away any bomb that spawned, so that no stray
    // bomb can be picked up in a long run.
    void ruutuja_ilman_pampulaa(int n);
    // A w x h match without clouds or bonus bomb: only the sky lies under
    // what the test draws.
    void pelkka_taivas(int w = 640, int h = 480);
    // Puts player i (0..3) at (x, y), flying right.
    static void lentoon(int i, double x, double y);
};

}  // namespace kaarto::testi
