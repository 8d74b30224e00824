// The clouds: six made at every match launch, drawn each frame solid or translucent.
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "state/state.h"

namespace kaarto {

void vapautapilvet() {
    for (int i = 0; i < PILVIA_MAX; i++) {
        if (pilvkuva2[i]) destroy_rle_sprite(pilvkuva2[i]);
        pilvkuva2[i] = nullptr;
        if (pilvkuva[i]) destroy_bitmap(pilvkuva[i]);
        pilvkuva[i] = nullptr;
    }
}

void arvo_pilvet(int W, int H) {
    for (pilvi &p : pilv) {
        p.y = sat(0, H - 200);
        p.ry = sat(10, 50);
        p.rx = 2 * p.ry;
        p.x = sat(0, W - 101);
    }
}

void teepilvet() {
    vapautapilvet();
    const int W = platform::leveys(), H = platform::korkeus();
    arvo_pilvet(W, H);
    // Clouds are colour 2 on the 1024x768 field, colour 215 on the others.
    const int vari = W == 1024 ? 2 : 215;
    for (int i = 0; i < PILVIA_MAX; i++) {
        const pilvi &p = pilv[i];
        BITMAP *kuva = create_bitmap(2 * p.rx, 2 * p.ry);
        if (!kuva) continue;
        clear(kuva);
        ellipsefill(kuva, kuva->w / 2, kuva->h / 2, p.rx, p.ry, vari);
        pilvkuva[i] = kuva;
        pilvkuva2[i] = get_rle_sprite(kuva);
    }
}

void pilvet() {
    // A damaged settings file may ask for more clouds than there are.
    const int n = pilvia < PILVIA_MAX ? pilvia : PILVIA_MAX;
    for (int i = 0; i < n; i++) {
        RLE_SPRITE *pilvi = pilvkuva2[i];
        if (!pilvi) continue;
        if (pilvlapi == 1)
            draw_trans_rle_sprite(buffer2, pilvi, pilv[i].x, pilv[i].y);
        else if (pilvlapi == 0)
            draw_rle_sprite(buffer2, pilvi, pilv[i].x, pilv[i].y);
    }
}

}  // namespace kaarto
