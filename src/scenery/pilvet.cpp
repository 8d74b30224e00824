// The clouds: six made at every match launch, drawn each frame solid or translucent.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kuviot.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "scenery/tausta.h"
#include "state/state.h"

namespace kaarto {

namespace {

// A translucent cloud is drawn as the library draws a translucent sprite,
// every covered pixel p becoming color_map->data[colour][p], but row by row
// over runs of one colour, and where the picture under the cloud is still
// the background, copied from the background already blended.
struct juoksu {
    int y, x, n;
    unsigned char vari;
};
struct muoto {
    const RLE_SPRITE *kuvio = nullptr;  // the sprite the runs were taken from
    std::vector<juoksu> juoksut;
} muodot[PILVIA_MAX];

void ota_juoksut(muoto &m, BITMAP *kuva, const RLE_SPRITE *kuvio) {
    m.kuvio = kuvio;
    m.juoksut.clear();
    for (int y = 0; y < kuva->h; y++) {
        const unsigned char *r = kuva->line[y];
        for (int x = 0; x < kuva->w;) {
            if (r[x] == 0) {  // the sprite's transparent colour
                x++;
                continue;
            }
            int n = 1;
            while (x + n < kuva->w && r[x + n] == r[x]) n++;
            m.juoksut.push_back({y, x, n, r[x]});
            x += n;
        }
    }
}

// The background blended with one colour, for the clouds of that colour.
struct sekoitus {
    BITMAP *kuva = nullptr;
    const BITMAP *tausta = nullptr;
    unsigned sukupolvi = 0;
    unsigned char taulu[256];
    int vari = -1;
} sekoitettu;

void vapauta_sekoitus() {
    if (sekoitettu.kuva) destroy_bitmap(sekoitettu.kuva);
    sekoitettu = sekoitus{};
}

// The blended background for this colour and table, or null.
const BITMAP *sekoitettu_tausta(const BITMAP *tausta, unsigned sukupolvi, int vari, const unsigned char *taulu) {
    if (!tausta) return nullptr;
    if (sekoitettu.kuva && sekoitettu.tausta == tausta && sekoitettu.sukupolvi == sukupolvi &&
        sekoitettu.vari == vari && std::memcmp(sekoitettu.taulu, taulu, 256) == 0)
        return sekoitettu.kuva;
    vapauta_sekoitus();
    BITMAP *k = create_bitmap_ex(8, tausta->w, tausta->h);
    if (!k) return nullptr;
    for (int y = 0; y < k->h; y++)
        for (int x = 0; x < k->w; x++) k->line[y][x] = taulu[tausta->line[y][x]];
    sekoitettu.kuva = k;
    sekoitettu.tausta = tausta;
    sekoitettu.sukupolvi = sukupolvi;
    sekoitettu.vari = vari;
    std::memcpy(sekoitettu.taulu, taulu, 256);
    return k;
}

// One clipped run of a cloud's row, d the picture, in pieces of 16 pixels:
// a piece that still shows the background (the row's one colour, else the
// row t of the background) takes the blended background (its colour, else
// the row s) at once; any other is looked up pixel by pixel. Either gives
// taulu[p] for every pixel p. A run that is no whole number of pieces ends
// with the 16 pixels before its end, overlapping the piece before them:
// they are read before anything is written (read back after the writes,
// the processor would wait for them), and taken whole when all of them
// showed the background.
#ifdef __SSE2__
using pala = __m128i;
inline pala lue(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void kirjoita(unsigned char *p, pala v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
inline pala taysi(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
inline bool sama(pala a, pala b) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF; }
inline bool sama4(const unsigned char *p, pala c) {
    const pala e = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(lue(p), c), _mm_cmpeq_epi8(lue(p + 16), c)),
                                 _mm_and_si128(_mm_cmpeq_epi8(lue(p + 32), c), _mm_cmpeq_epi8(lue(p + 48), c)));
    return _mm_movemask_epi8(e) == 0xFFFF;
}
#else
struct pala {
    std::uint64_t a, b;
};
inline pala lue(const unsigned char *p) {
    pala v;
    std::memcpy(&v, p, 16);
    return v;
}
inline void kirjoita(unsigned char *p, pala v) { std::memcpy(p, &v, 16); }
inline pala taysi(unsigned char c) { return {0x0101010101010101ull * c, 0x0101010101010101ull * c}; }
inline bool sama(pala x, pala y) { return ((x.a ^ y.a) | (x.b ^ y.b)) == 0; }
inline bool sama4(const unsigned char *p, pala c) {
    return sama(lue(p), c) && sama(lue(p + 16), c) && sama(lue(p + 32), c) && sama(lue(p + 48), c);
}
#endif

inline void hae(unsigned char *d, const unsigned char *taulu, int n) {
    for (int i = 0; i < n; i++) d[i] = taulu[d[i]];
}

void sekoita_vari(unsigned char *d, unsigned char c, const unsigned char *taulu, int n) {
    const pala cc = taysi(c), tc = taysi(taulu[c]);
    const bool viimeinen = n >= 16 && n % 16 && sama(lue(d + n - 16), cc);
    int i = 0;
    // Four pieces at a time, the common case: a cloud over open sky.
    for (; i + 64 <= n; i += 64) {
        if (!sama4(d + i, cc)) break;
        kirjoita(d + i, tc);
        kirjoita(d + i + 16, tc);
        kirjoita(d + i + 32, tc);
        kirjoita(d + i + 48, tc);
    }
    for (; i + 16 <= n; i += 16) {
        if (sama(lue(d + i), cc))
            kirjoita(d + i, tc);
        else
            hae(d + i, taulu, 16);
    }
    if (i == n) return;
    if (viimeinen)
        kirjoita(d + n - 16, tc);
    else
        hae(d + i, taulu, n - i);
}

void sekoita_rivi(unsigned char *d, const unsigned char *t, const unsigned char *s, const unsigned char *taulu,
                  int n) {
    const bool viimeinen = n >= 16 && n % 16 && sama(lue(d + n - 16), lue(t + n - 16));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        if (sama(lue(d + i), lue(t + i)))
            kirjoita(d + i, lue(s + i));
        else
            hae(d + i, taulu, 16);
    }
    if (i == n) return;
    if (viimeinen)
        kirjoita(d + n - 16, lue(s + n - 16));
    else
        hae(d + i, taulu, n - i);
}

void piirra_lapikuultava(BITMAP *b, const muoto &m, int px, int py, const BITMAP *tausta, unsigned sukupolvi) {
    const unsigned char *taulu = nullptr;
    const BITMAP *s = nullptr;
    const int *rivivari = tausta ? taustan_rivivarit() : nullptr;
    int vari = -1;
    for (const juoksu &j : m.juoksut) {
        const int y = py + j.y;
        if (y < b->ct || y >= b->cb) continue;
        int x0 = px + j.x, x1 = x0 + j.n;
        if (x0 < b->cl) x0 = b->cl;
        if (x1 > b->cr) x1 = b->cr;
        if (x0 >= x1) continue;
        if (j.vari != vari) {
            vari = j.vari;
            taulu = color_map->data[vari];
            s = sekoitettu_tausta(tausta, sukupolvi, vari, taulu);
        }
        unsigned char *d = b->line[y] + x0;
        if (!s) {
            for (int i = 0; i < x1 - x0; i++) d[i] = taulu[d[i]];
        } else if (rivivari[y] >= 0) {
            sekoita_vari(d, static_cast<unsigned char>(rivivari[y]), taulu, x1 - x0);
        } else {
            sekoita_rivi(d, tausta->line[y] + x0, s->line[y] + x0, taulu, x1 - x0);
        }
    }
}

}  // namespace

void vapautapilvet() {
    for (int i = 0; i < PILVIA_MAX; i++) {
        if (pilvkuva2[i]) destroy_rle_sprite(pilvkuva2[i]);
        pilvkuva2[i] = nullptr;
        if (pilvkuva[i]) destroy_bitmap(pilvkuva[i]);
        pilvkuva[i] = nullptr;
        muodot[i] = muoto{};
    }
    vapauta_sekoitus();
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
        if (pilvkuva2[i] && bitmap_color_depth(kuva) == 8) ota_juoksut(muodot[i], kuva, pilvkuva2[i]);
    }
}

void pilvet() {
    // A damaged settings file may ask for more clouds than there are.
    const int n = pilvia < PILVIA_MAX ? pilvia : PILVIA_MAX;
    unsigned sukupolvi = 0;
    const BITMAP *tausta = n > 0 && pilvlapi == 1 ? taustakuva(buffer2, &sukupolvi) : nullptr;
    const bool omat = !platform::kirjaston_piirto && color_map && is_memory_bitmap(buffer2) &&
                      bitmap_color_depth(buffer2) == 8 && buffer2->clip;
    for (int i = 0; i < n; i++) {
        RLE_SPRITE *pilvi = pilvkuva2[i];
        if (!pilvi) continue;
        if (pilvlapi == 1) {
            if (omat && muodot[i].kuvio == pilvi)
                piirra_lapikuultava(buffer2, muodot[i], pilv[i].x, pilv[i].y, tausta, sukupolvi);
            else
                draw_trans_rle_sprite(buffer2, pilvi, pilv[i].x, pilv[i].y);
        } else if (pilvlapi == 0) {
            draw_rle_sprite(buffer2, pilvi, pilv[i].x, pilv[i].y);
        }
    }
}

}  // namespace kaarto
