// Small drawing helpers shared by the picture groups.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gen.h"

namespace gen {

// Unsigned arithmetic wraps, so the same pair gives the same value on every run and the noise
// built on it repeats exactly.
uint32_t satu(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float kohina(float x, float y, uint32_t siemen) {
    // Floor, unlike a plain cast, rounds negative coordinates down too, keeping fx and fy in 0..1.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto v = [&](int a, int b) { return (satu(a * 7919 + siemen, b) & 0xffff) / 65535.0f; };
    // Smoothstep has zero slope at both ends, so neighbouring cells join without creases; fx 0.25
    // gives 0.15625.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * sx;
    float c = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * sx;
    return a + (c - a) * sy;
}

BITMAP* uusi(int w, int h) {
    BITMAP* b = create_bitmap_ex(8, w, h);
    clear(b);
    return b;
}

void kaanna_pystysuunnassa(BITMAP* b) {
    BITMAP* t = create_bitmap_ex(8, b->w, b->h);
    // The flipped draw skips index 0, so those pixels keep what the clear put here.
    clear(t);
    draw_sprite_v_flip(t, b, 0, 0);
    // A plain blit copies index 0 as well, which wipes the old picture from b.
    blit(t, b, 0, 0, 0, 0, b->w, b->h);
    destroy_bitmap(t);
}

void varjosta_reunat(BITMAP* b, int reuna) {
    BITMAP* t = create_bitmap_ex(8, b->w, b->h);
    blit(b, t, 0, 0, 0, 0, b->w, b->h);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            if (getpixel(t, x, y) != 0) continue;
            bool vieressa = false;
            for (int d = 0; d < 4; d++) {
                static const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                int p = getpixel(t, x + dx[d], y + dy[d]);
                // Outside the bitmap getpixel gives -1, so the border never counts as a neighbour;
                // nor do pixels already in the rim colour.
                if (p > 0 && p != reuna) vieressa = true;
            }
            if (vieressa) putpixel(b, x, y, reuna);
        }
    destroy_bitmap(t);
}

// The caller owns the result and still has to free b.
BITMAP* rajaa_leveys(BITMAP* b) {
    int x0 = b->w, x1 = -1;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
    // An empty picture becomes one blank column; otherwise columns 3 to 7 give width 5.
    if (x1 < 0) x0 = 0, x1 = 0;
    BITMAP* o = create_bitmap_ex(8, x1 - x0 + 1, b->h);
    blit(b, o, x0, 0, 0, 0, o->w, o->h);
    return o;
}

void piirra_kartta(BITMAP* b, int x, int y, const char* const* rivit, const char* avain,
                   const int* varit) {
    for (int r = 0; rivit[r]; r++)
        for (int c = 0; rivit[r][c]; c++) {
            // The position in avain selects the entry of varit; characters not found there leave
            // the pixel untouched.
            const char* k = std::strchr(avain, rivit[r][c]);
            if (k && rivit[r][c] != '.') putpixel(b, x + c, y + r, varit[k - avain]);
        }
}

}  // namespace gen
