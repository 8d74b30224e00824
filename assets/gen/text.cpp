// Text for the pictures: the glyphs of Allegro's own 8x8 font in a 8x10 cell,
// with the Finnish dotted letters composed from their base letter and two dots
// (the font's own dotted capitals are squashed), smoothed when scaled up.
#include <algorithm>
#include <cstring>

#include "gen.h"

namespace gen {
namespace {

constexpr int solu_l = 8, solu_k = 10;

// Next code point of a UTF-8 string.
int seuraava(const char*& s) {
    unsigned char c = *s++;
    if (c < 0x80) return c;
    int n = (c >= 0xe0) ? 2 : 1;
    int u = c & (n == 2 ? 0x0f : 0x1f);
    while (n-- && *s) u = (u << 6) | (*s++ & 0x3f);
    return u;
}

int pituus(const char* s) {
    int n = 0;
    while (*s) { seuraava(s); n++; }
    return n;
}

// One character into the 1x mask at (x, 0): glyph rows 2..9, dots on row 0.
void merkki(BITMAP* maski, int u, int x) {
    int pohja = u;
    bool pisteet = false;
    switch (u) {
        case 0xc4: pohja = 'A'; pisteet = true; break;
        case 0xd6: pohja = 'O'; pisteet = true; break;
        case 0xe4: pohja = 'a'; pisteet = true; break;
        case 0xf6: pohja = 'o'; pisteet = true; break;
        case 0xc5: pohja = 'A'; break;
        case 0xe5: pohja = 'a'; break;
    }
    char s[2] = {char(pohja), 0};
    textout_ex(maski, font, s, x, 2, 1, -1);
    if (pisteet) {
        // Lower-case glyphs start two rows lower, so their dots may come down a row.
        int r = (pohja >= 'a') ? 2 : 0;
        for (int dx : {0, 1, 4, 5}) putpixel(maski, x + dx + (pohja == 'O' ? 0 : 0), r, 1);
    }
    if (u == 0xc5 || u == 0xe5) {
        putpixel(maski, x + 2, 0, 1);
        putpixel(maski, x + 3, 0, 1);
    }
}

// Scale2x: doubles a mask and rounds its diagonal steps.
BITMAP* tuplaa(BITMAP* m) {
    BITMAP* o = create_bitmap_ex(8, m->w * 2, m->h * 2);
    auto p = [&](int x, int y) { return getpixel(m, x, y) > 0; };
    for (int y = 0; y < m->h; y++)
        for (int x = 0; x < m->w; x++) {
            bool e = p(x, y), a = p(x, y - 1), b = p(x + 1, y), c = p(x - 1, y), d = p(x, y + 1);
            bool e0 = e, e1 = e, e2 = e, e3 = e;
            if (c == a && c != d && a != b) e0 = a;
            if (a == b && a != c && b != d) e1 = b;
            if (d == c && d != b && c != a) e2 = c;
            if (b == d && b != a && d != c) e3 = d;
            putpixel(o, 2 * x, 2 * y, e0);
            putpixel(o, 2 * x + 1, 2 * y, e1);
            putpixel(o, 2 * x, 2 * y + 1, e2);
            putpixel(o, 2 * x + 1, 2 * y + 1, e3);
        }
    return o;
}

BITMAP* maski(const char* t, int koko) {
    int n = pituus(t);
    BITMAP* m = create_bitmap_ex(8, n * solu_l, solu_k);
    clear(m);
    int x = 0;
    for (const char* s = t; *s;) {
        merkki(m, seuraava(s), x);
        x += solu_l;
    }
    if (koko >= 2) {
        BITMAP* t2 = tuplaa(m);
        destroy_bitmap(m);
        m = t2;
        koko /= 2;
        if (koko >= 2) {
            BITMAP* t3 = create_bitmap_ex(8, m->w * koko, m->h * koko);
            stretch_blit(m, t3, 0, 0, m->w, m->h, 0, 0, t3->w, t3->h);
            destroy_bitmap(m);
            m = t3;
        }
    }
    return m;
}

}  // namespace

int tekstin_leveys(const char* t, int koko) { return pituus(t) * solu_l * koko; }

void teksti(BITMAP* b, const char* t, int x, int y, int koko, int vari, int askeleet, int varjo) {
    BITMAP* m = maski(t, koko);
    int paksu = koko >= 3 ? 2 : 1;
    if (varjo >= 0) {
        // A drop shadow down-right, then an outline all round.
        for (int yy = 0; yy < m->h; yy++)
            for (int xx = 0; xx < m->w; xx++) {
                if (!getpixel(m, xx, yy)) continue;
                for (int dy = -1; dy <= paksu; dy++)
                    for (int dx = -1; dx <= paksu; dx++) putpixel(b, x + xx + dx, y + yy + dy, varjo);
            }
    }
    // Ink shaded along the ramp: light at the top of the letters, darker below.
    int y0 = 2 * (m->h / solu_k), y1 = m->h - (m->h / solu_k) - 1;
    for (int yy = 0; yy < m->h; yy++) {
        int s = askeleet <= 1 ? 0 : (askeleet - 1) - (yy - y0) * (askeleet - 1) / std::max(1, y1 - y0);
        s = std::max(0, std::min(askeleet - 1, s));
        for (int xx = 0; xx < m->w; xx++)
            if (getpixel(m, xx, yy)) putpixel(b, x + xx, y + yy, vari + s);
    }
    destroy_bitmap(m);
}

void teksti_keskelle(BITMAP* b, const char* t, int cx, int y, int koko, int vari, int askeleet,
                     int varjo) {
    teksti(b, t, cx - tekstin_leveys(t, koko) / 2, y, koko, vari, askeleet, varjo);
}

}  // namespace gen
