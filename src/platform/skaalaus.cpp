#include "platform/skaalaus.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

namespace kaarto::platform {

int suurin_skaala(int lw, int lh, int aw, int ah) {
    if (lw <= 0 || lh <= 0 || aw <= 0 || ah <= 0) return 0;
    return std::min(aw / lw, ah / lh);
}

sijoitus tyopoydan_sijoitus(int lw, int lh, int dw, int dh, bool kuvasuhde) {
    sijoitus s;
    if (kuvasuhde) {
        const int k = std::min(dw / 4, dh / 3);
        s.w = 4 * k;
        s.h = 3 * k;
        if (s.w < lw || s.h < lh) s.w = s.h = 0;
    } else {
        const int k = suurin_skaala(lw, lh, dw, dh);
        s.w = k * lw;
        s.h = k * lh;
    }
    if (s.w == 0) return sijoitus{};
    s.x = (dw - s.w) / 2;
    s.y = (dh - s.h) / 2;
    return s;
}

namespace {

// First physical coordinate whose logical coordinate is at least l.
int ensimmainen(int l, int looginen, int fyysinen) {
    return static_cast<int>((static_cast<long long>(l) * fyysinen + looginen - 1) / looginen);
}

// A palette index as a pixel of the target: itself in 8 bits, the screen's
// colour in 32.
inline uint8_t vari(uint8_t, unsigned char i, const uint32_t *) { return i; }
inline uint32_t vari(uint32_t, unsigned char i, const uint32_t *varit) { return varit[i]; }

// One physical row: each source pixel repeated as many times as it covers.
// tasan > 0: every source pixel covers that many (an integer scale, the
// common case, in loops the compiler can keep tight).
template <class T>
void rivi(T *d, const unsigned char *r, const std::vector<int> &toistot, int tasan, const uint32_t *varit) {
    const int n = static_cast<int>(toistot.size());
    if (tasan == 1) {
        for (int i = 0; i < n; i++) d[i] = vari(T(), r[i], varit);
    } else if (tasan == 2) {
        for (int i = 0; i < n; i++) {
            const T v = vari(T(), r[i], varit);
            d[2 * i] = v;
            d[2 * i + 1] = v;
        }
    } else if (tasan == 3) {
        for (int i = 0; i < n; i++) {
            const T v = vari(T(), r[i], varit);
            d[3 * i] = v;
            d[3 * i + 1] = v;
            d[3 * i + 2] = v;
        }
    } else {
        for (int t : toistot) {
            const T v = vari(T(), *r++, varit);
            for (int j = 0; j < t; j++) *d++ = v;
        }
    }
}

// One copy: the logical part from column x0 lands on the physical columns
// X0 .. X0 + n and rows Y0 .. Y1 of dst, the columns of each logical column
// repeated as toistot says (tasan > 0: all that many).
struct kopio {
    BITMAP *src;
    int sx, sy, dx, dy, lh;
    const sijoitus &s;
    BITMAP *dst;
    int x0, X0, n, Y0, Y1;
    const std::vector<int> &toistot;
    int tasan;
    const uint32_t *varit;
};

template <class T>
void rivit(const kopio &k) {
    const T *edellinen = nullptr;
    int edellinen_ly = -1;
    for (int Y = k.Y0; Y < k.Y1; Y++) {
        const int ly = static_cast<int>(static_cast<long long>(Y - k.s.y) * k.lh / k.s.h);
        T *d = reinterpret_cast<T *>(k.dst->line[Y]) + k.X0;
        if (ly == edellinen_ly)
            std::memcpy(d, edellinen, k.n * sizeof(T));
        else
            rivi(d, k.src->line[ly - k.dy + k.sy] + (k.x0 - k.dx + k.sx), k.toistot, k.tasan, k.varit);
        edellinen = d;
        edellinen_ly = ly;
    }
}

// The first column where rows a and b of n pixels differ, and one past the
// last (they are known to differ somewhere), 16 pixels at a time.
#ifdef __SSE2__
inline unsigned samat(const unsigned char *a, const unsigned char *b) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)),
                                                                  _mm_loadu_si128(reinterpret_cast<const __m128i *>(b)))));
}
#endif

void erot(const unsigned char *a, const unsigned char *b, int n, int &l, int &r) {
    l = 0;
    r = n;
#ifdef __SSE2__
    while (l + 16 <= n) {
        const unsigned m = samat(a + l, b + l);
        if (m != 0xFFFFu) {
            l += __builtin_ctz(~m);
            break;
        }
        l += 16;
    }
    while (r - 16 >= l) {
        const unsigned m = samat(a + r - 16, b + r - 16);
        if (m != 0xFFFFu) {
            r -= __builtin_clz(~m << 16);
            break;
        }
        r -= 16;
    }
#endif
    while (a[l] == b[l]) l++;
    while (a[r - 1] == b[r - 1]) r--;
}

}  // namespace

sijoitus skaalaa(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h, int lw, int lh,
                 const sijoitus &s, BITMAP *dst, const uint32_t *varit) {
    if (!src || !dst || s.w <= 0 || s.h <= 0 || lw <= 0 || lh <= 0) return {};
    const int syvyys = bitmap_color_depth(dst);
    if (bitmap_color_depth(src) != 8 || !(syvyys == 8 || (syvyys == 32 && varit))) return {};
    // Logical rectangle inside the logical screen and inside src.
    const int x0 = std::max({dx, 0, dx - sx}), x1 = std::min({dx + w, lw, dx - sx + src->w});
    const int y0 = std::max({dy, 0, dy - sy}), y1 = std::min({dy + h, lh, dy - sy + src->h});
    if (x0 >= x1 || y0 >= y1) return {};
    // The physical pixels that fall on it, inside dst.
    const int X0 = std::max(s.x + ensimmainen(x0, lw, s.w), 0);
    const int X1 = std::min(s.x + ensimmainen(x1, lw, s.w), dst->w);
    const int Y0 = std::max(s.y + ensimmainen(y0, lh, s.h), 0);
    const int Y1 = std::min(s.y + ensimmainen(y1, lh, s.h), dst->h);
    if (X0 >= X1 || Y0 >= Y1) return {};

    // How many physical columns each logical column from x0 on covers.
    static std::vector<int> toistot;
    toistot.clear();
    int edellinen = -1;
    for (int X = X0; X < X1; X++) {
        const int lx = static_cast<int>(static_cast<long long>(X - s.x) * lw / s.w);
        if (lx != edellinen) {
            // A physical column left of dst starts the row at a later logical column.
            if (toistot.empty()) toistot.resize(lx - x0, 0);
            toistot.push_back(0);
            edellinen = lx;
        }
        toistot.back()++;
    }
    const int n = X1 - X0;
    int tasan = toistot.empty() ? 0 : toistot[0];
    for (int t : toistot)
        if (t != tasan) tasan = 0;
    const kopio k{src, sx, sy, dx, dy, lh, s, dst, x0, X0, n, Y0, Y1, toistot, tasan, varit};
    if (syvyys == 8)
        rivit<uint8_t>(k);
    else
        rivit<uint32_t>(k);
    return sijoitus{X0, Y0, n, Y1 - Y0};
}

std::vector<sijoitus> muuttuneet(BITMAP *src, int sx, int sy, BITMAP *varjo, int dx, int dy, int w, int h) {
    std::vector<sijoitus> kaistat;
    if (!src || !varjo || bitmap_color_depth(src) != 8 || bitmap_color_depth(varjo) != 8) return kaistat;
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, src->w - sx, varjo->w - dx});
    h = std::min({h, src->h - sy, varjo->h - dy});
    if (w <= 0 || h <= 0) return kaistat;
    int alku = -1, vasen = w, oikea = 0;  // the open band: its first row and columns
    auto sulje = [&](int loppu) {
        if (alku < 0) return;
        kaistat.push_back(sijoitus{dx + vasen, dy + alku, oikea - vasen, loppu - alku});
        alku = -1;
        vasen = w;
        oikea = 0;
    };
    for (int y = 0; y < h; y++) {
        const unsigned char *a = src->line[sy + y] + sx;
        const unsigned char *b = varjo->line[dy + y] + dx;
        if (std::memcmp(a, b, w) == 0) {
            sulje(y);
            continue;
        }
        int l, r;
        erot(a, b, w, l, r);
        if (alku < 0) alku = y;
        vasen = std::min(vasen, l);
        oikea = std::max(oikea, r);
    }
    sulje(h);
    return kaistat;
}

}  // namespace kaarto::platform
