#include "platform/kuviot.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace kaarto::platform {

bool kirjaston_piirto = false;

namespace {

// A sprite's rows padded to whole pieces of 16 pixels, and beside each
// piece a mask that is 255 where the sprite is not transparent.
struct valmis {
    int w = 0, h = 0, leveys = 0;  // leveys: the padded row
    std::vector<unsigned char> kuva, peite;
};
std::unordered_map<const BITMAP *, valmis> valmiit;

const valmis &valmista(BITMAP *k) {
    auto it = valmiit.find(k);
    if (it != valmiit.end() && it->second.w == k->w && it->second.h == k->h) return it->second;
    valmis v;
    v.w = k->w;
    v.h = k->h;
    v.leveys = (k->w + 15) / 16 * 16;
    v.kuva.assign(static_cast<std::size_t>(v.leveys) * k->h, 0);
    v.peite.assign(v.kuva.size(), 0);
    for (int y = 0; y < k->h; y++)
        for (int x = 0; x < k->w; x++) {
            const unsigned char p = k->line[y][x];
            v.kuva[y * v.leveys + x] = p;
            v.peite[y * v.leveys + x] = p ? 255 : 0;
        }
    return valmiit[k] = std::move(v);
}

}  // namespace

void unohda_kuviot() { valmiit.clear(); }

void piirra_kuvio(BITMAP *kohde, BITMAP *kuva, int x, int y) {
    if (kirjaston_piirto || !kohde || !kuva || !is_memory_bitmap(kohde) || bitmap_color_depth(kohde) != 8 ||
        bitmap_color_depth(kuva) != 8 || !kohde->clip) {
        draw_sprite(kohde, kuva, x, y);
        return;
    }
    const valmis &v = valmista(kuva);
    const int y0 = std::max(y, kohde->ct), y1 = std::min(y + v.h, kohde->cb);
    for (int Y = y0; Y < y1; Y++) {
        const unsigned char *s = v.kuva.data() + (Y - y) * v.leveys;
        const unsigned char *m = v.peite.data() + (Y - y) * v.leveys;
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
                const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m + p));
                _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(k, b), _mm_andnot_si128(k, a)));
                continue;
            }
#endif
            const int loppu = std::min(p + 16, v.w);
            for (int i = p; i < loppu; i++)
                if (m[i] && x + i >= kohde->cl && x + i < kohde->cr) d[x + i] = s[i];
        }
    }
}

}  // namespace kaarto::platform
