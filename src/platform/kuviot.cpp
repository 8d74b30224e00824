#include "platform/kuviot.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace kaarto::platform {

bool kirjaston_piirto = false;

namespace {

// A sprite's rows padded to whole pieces of 16 pixels with its transparent
// colour 0.
struct valmis {
    int w = 0, h = 0, leveys = 0;  // leveys: the padded row
    std::vector<unsigned char> kuva;
};
std::unordered_map<const BITMAP *, valmis> valmiit;

// The part w x h at (x0, y0) of k, ready.
valmis ota(const BITMAP *k, int x0, int y0, int w, int h) {
    valmis v;
    v.w = w;
    v.h = h;
    v.leveys = (w + 15) / 16 * 16;
    v.kuva.assign(static_cast<std::size_t>(v.leveys) * h, 0);
    for (int y = 0; y < h; y++) std::memcpy(&v.kuva[static_cast<std::size_t>(y) * v.leveys], k->line[y0 + y] + x0, w);
    return v;
}

const valmis &valmista(BITMAP *k) {
    auto it = valmiit.find(k);
    if (it != valmiit.end() && it->second.w == k->w && it->second.h == k->h) return it->second;
    return valmiit[k] = ota(k, 0, 0, k->w, k->h);
}

// A sprite turned by one of the 256 angles, as rotate_sprite draws it with
// the sprite's corner at (0, 0): the part it covers, and where that part's
// corner lies. The library's turn is the same wherever the sprite is put (its
// sums move by whole pixels), so it is drawn once and copied after.
struct kaannetty {
    valmis kuva;  // w == 0: the turn covers nothing
    int dx = 0, dy = 0;
    int w = 0, h = 0;  // the size of the sprite it was made from
};
std::unordered_map<std::uint64_t, kaannetty> kaannetyt;

const kaannetty &kaanna(BITMAP *k, int kulma) {
    const std::uint64_t avain = reinterpret_cast<std::uintptr_t>(k) * 256 + static_cast<unsigned>(kulma);
    auto it = kaannetyt.find(avain);
    if (it != kaannetyt.end() && it->second.w == k->w && it->second.h == k->h) return it->second;
    kaannetty t;
    t.w = k->w;
    t.h = k->h;
    // Turned about its centre, the sprite reaches at most half its width and
    // height together from it.
    const int S = k->w + k->h + 4, ox = (S - k->w) / 2, oy = (S - k->h) / 2;
    if (BITMAP *iso = create_bitmap_ex(8, S, S)) {
        clear_to_color(iso, 0);
        rotate_sprite(iso, k, ox, oy, itofix(kulma));
        int x0 = S, y0 = S, x1 = 0, y1 = 0;
        for (int y = 0; y < S; y++)
            for (int x = 0; x < S; x++)
                if (iso->line[y][x]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
        if (x0 < x1) {
            t.kuva = ota(iso, x0, y0, x1 - x0, y1 - y0);
            t.dx = x0 - ox;
            t.dy = y0 - oy;
        }
        destroy_bitmap(iso);
    }
    return kaannetyt[avain] = std::move(t);
}

// v with its corner at (x, y) of kohde: an 8-bit memory bitmap with a clip.
void piirra(BITMAP *kohde, const valmis &v, int x, int y) {
    const int y0 = std::max(y, kohde->ct), y1 = std::min(y + v.h, kohde->cb);
    for (int Y = y0; Y < y1; Y++) {
        const unsigned char *s = v.kuva.data() + (Y - y) * v.leveys;
        unsigned char *d = kohde->line[Y];
        for (int p = 0; p < v.w; p += 16) {
            const int X = x + p;
#ifdef __SSE2__
            // A whole piece inside the clip: masked in one step; its
            // padding is transparent, so what lies beyond stays as it was.
            if (X >= kohde->cl && X + 16 <= kohde->cr) {
                auto *q = reinterpret_cast<__m128i *>(d + X);
                const __m128i a = _mm_loadu_si128(q);
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + p));
                const __m128i tyhja = _mm_cmpeq_epi8(b, _mm_setzero_si128());
                _mm_storeu_si128(q, _mm_or_si128(_mm_andnot_si128(tyhja, b), _mm_and_si128(tyhja, a)));
                continue;
            }
#endif
            const int loppu = std::min(p + 16, v.w);
            for (int i = p; i < loppu; i++)
                if (s[i] && x + i >= kohde->cl && x + i < kohde->cr) d[x + i] = s[i];
        }
    }
}

bool omalla(BITMAP *kohde, BITMAP *kuva) {
    return !kirjaston_piirto && kohde && kuva && is_memory_bitmap(kohde) && bitmap_color_depth(kohde) == 8 &&
           bitmap_color_depth(kuva) == 8 && kohde->clip;
}

}  // namespace

void unohda_kuviot() {
    valmiit.clear();
    kaannetyt.clear();
}

void piirra_kuvio(BITMAP *kohde, BITMAP *kuva, int x, int y) {
    if (omalla(kohde, kuva))
        piirra(kohde, valmista(kuva), x, y);
    else
        draw_sprite(kohde, kuva, x, y);
}

void piirra_kaannetty(BITMAP *kohde, BITMAP *kuva, int x, int y, int kulma) {
    if (!omalla(kohde, kuva) || kulma < 0 || kulma > 255) {
        rotate_sprite(kohde, kuva, x, y, itofix(kulma));
        return;
    }
    const kaannetty &t = kaanna(kuva, kulma);
    if (t.kuva.w > 0) piirra(kohde, t.kuva, x + t.dx, y + t.dy);
}

}  // namespace kaarto::platform
