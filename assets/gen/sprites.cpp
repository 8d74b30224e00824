// Small pictures of the match: the bonus bomb, parachutes and pilots, smoke,
// the explosion, the two trees, the score digits and the players' labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gen.h"

namespace gen {
namespace {

// Shaded ball lit from the upper left; `ramppi` + 0..n-1 dark to light.
void pallo(BITMAP* b, float cx, float cy, float r, int ramppi, int n) {
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
            float d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            float z = std::sqrt(1 - d2);
            float l = std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * z);
            int s = std::min(n - 1, int(l * n * 1.05f));
            putpixel(b, x, y, ramppi + s);
        }
}

// The bonus bomb: a round blue bomb with a gold band and a burning fuse.
void pampula() {
    BITMAP* b = uusi(15, 15);
    pallo(b, 7.5f, 7.5f, 6.5f, vari::valikko + 2, 12);
    for (int x = 0; x < 15; x++)
        for (int y = 6; y <= 8; y++)
            if (getpixel(b, x, y)) putpixel(b, x, y, vari::kulta + (y == 6 ? 1 : 0));
    // A question mark on the band is too small to read; a star is not.
    putpixel(b, 7, 7, vari::valkoinen);
    putpixel(b, 6, 7, vari::kulta + 1);
    putpixel(b, 8, 7, vari::kulta + 1);
    putpixel(b, 10, 1, vari::maa + 4);
    putpixel(b, 11, 0, vari::tuli + 12);
    putpixel(b, 12, 1, vari::tuli + 9);
    varjosta_reunat(b, vari::harmaa);
    talleta(kaarto::PAMPULA, b);
}

const char* const lentaja_kartta[] = {
    "k......k",
    ".k.hh.k.",
    "..khhk..",
    "..ksok..",
    "..jjjj..",
    ".jjJJjj.",
    "..jjjj..",
    "..bbbb..",
    "..b..b..",
    "..t..t..",
    nullptr};

const char* const kuollut_kartta[] = {
    "k......k",
    ".k....k.",
    "..kk.k..",
    "..hhsk..",
    "..jhjj..",
    ".jjJJjj.",
    ".j.jjj..",
    "..bbbb..",
    "..b..b..",
    ".t...t..",
    nullptr};

void lentajat() {
    using namespace vari;
    const int v[] = {harmaa + 2, maa + 3, iho + 6, vesi + 11, maa + 5, maa + 8, harmaa + 5, harmaa + 1};
    BITMAP* b = uusi(8, 10);
    piirra_kartta(b, 0, 0, lentaja_kartta, "khsojJbt", v);
    talleta(kaarto::LENTAJA, b);
    const int w[] = {harmaa + 2, maa + 2, iho + 3, vesi + 9, pelaaja[0] + 3, maa + 5, harmaa + 4, harmaa + 1};
    b = uusi(8, 10);
    piirra_kartta(b, 0, 0, kuollut_kartta, "khsojJbt", w);
    talleta(kaarto::LENTAJA_KUOLLUT, b);
}

// Canopy dome: a half ellipse of cloth with alternating panels, lines to (lx, ly).
void kupu(BITMAP* b, int cx, int top, int rx, int ry, int lx0, int lx1, int ly, bool rikki) {
    using namespace vari;
    for (int y = top; y <= top + ry; y++)
        for (int x = cx - rx; x <= cx + rx; x++) {
            float dx = (x - cx) / float(rx), dy = (top + ry - y) / float(ry);
            if (dx * dx + dy * dy > 1.0f) continue;
            int paneeli = int(std::floor((x - cx + rx) * 5.0f / (2 * rx + 1)));
            bool valko = paneeli % 2 == 0;
            int sav = dy > 0.6f ? 1 : (dy < 0.2f ? -1 : 0);
            int c = valko ? kangas + 6 + sav : tuli + 7 + sav;
            if (rikki) c = valko ? harmaa + 10 + sav : harmaa + 6 + sav;
            putpixel(b, x, y, c);
        }
    // The hem shows the dome's inside, a shade darker.
    for (int x = cx - rx + 1; x <= cx + rx - 1; x++)
        if (getpixel(b, x, top + ry)) putpixel(b, x, top + ry, rikki ? harmaa + 4 : kangas + 2);
    if (rikki) {
        // Torn: bites out of the cloth.
        const int reiat[][2] = {{-5, 3}, {-4, 3}, {-4, 4}, {3, 2}, {4, 2}, {4, 3}, {5, 3}, {0, 6}, {1, 6}};
        for (auto& r : reiat) putpixel(b, cx + r[0], top + r[1], 0);
    }
    int n = 5;
    for (int i = 0; i < n; i++) {
        int x0 = cx - rx + 1 + i * (2 * rx - 2) / (n - 1);
        int x1 = lx0 + i * (lx1 - lx0) / (n - 1);
        line(b, x0, top + ry + 1, x1, ly, harmaa + 9);
    }
}

void varjot() {
    using namespace vari;
    // Stage 1: the pilot chute pulls the packed canopy out in a streamer.
    BITMAP* b = uusi(18, 11);
    ellipsefill(b, 9, 2, 3, 2, kangas + 6);
    putpixel(b, 8, 1, kangas + 7);
    line(b, 9, 4, 9, 10, kangas + 4);
    line(b, 8, 5, 8, 9, tuli + 7);
    line(b, 10, 5, 10, 9, kangas + 5);
    talleta(kaarto::VARJO1, b);
    // Stage 2: the canopy fills, still narrow.
    b = uusi(18, 11);
    kupu(b, 9, 0, 5, 5, 7, 11, 10, false);
    talleta(kaarto::VARJO2, b);
    // Open canopies: 21 wide, the lines meeting at the pilot's shoulders (x 8..13, y 20).
    b = uusi(21, 20);
    kupu(b, 10, 0, 10, 7, 8, 13, 19, false);
    talleta(kaarto::VARJO_AUKI, b);
    b = uusi(21, 20);
    kupu(b, 10, 0, 10, 7, 8, 13, 19, true);
    talleta(kaarto::VARJO_RIKKI, b);
}

// Smoke puffs: a cluster of round billows that grows, pales and thins out.
void savut() {
    for (int s = 0; s < 4; s++) {
        int n = 8 + 2 * s;
        BITMAP* b = uusi(n, n);
        float c = n / 2.0f;
        const float pallot[3][3] = {{c, c + 0.5f, n * 0.36f}, {c - n * 0.2f, c - n * 0.12f, n * 0.26f},
                                    {c + n * 0.2f, c - n * 0.2f, n * 0.24f}};
        float tiheys = 1.0f - s * 0.22f;  // later stages let more sky through
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) {
                float paras = -1;
                for (auto& p : pallot) {
                    float dx = (x + 0.5f - p[0]) / p[2], dy = (y + 0.5f - p[1]) / p[2];
                    float d2 = dx * dx + dy * dy;
                    if (d2 <= 1) paras = std::max(paras, std::sqrt(1 - d2) * 0.5f - dx * 0.25f - dy * 0.35f);
                }
                if (paras < 0) continue;
                if (s > 0 && (satu(x * 17 + y, s + 40) & 255) / 256.0f > tiheys) continue;  // wisps, not a grid
                int sav = 3 + s * 3 + int(paras * 6);
                putpixel(b, x, y, vari::harmaa + std::max(1, std::min(15, sav)));
            }
        talleta(kaarto::SAVU1 + s, b);
    }
}

// The explosion: a ragged fireball, white-hot inside, sooty at the rim.
void rajahdys() {
    const int n = 26;
    BITMAP* b = uusi(n, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            float a = std::atan2(dy, dx);
            float reuna = 10.5f + 2.5f * std::sin(a * 5 + 0.7f) + 1.5f * std::sin(a * 9);
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > reuna) continue;
            float t = d / reuna + (kohina(x * 0.45f, y * 0.45f, 5) - 0.5f) * 0.5f;
            int c;
            if (t > 0.88f) c = vari::harmaa + 3;
            else if (t > 0.75f) c = vari::tuli + 2;
            else c = vari::tuli + std::min(15, int((1 - t) * 18));
            putpixel(b, x, y, c);
        }
    talleta(kaarto::RAJAHDYS, b);
}

}  // namespace

// A spruce: a narrow cone of drooping tiers, dark on the shade side.
BITMAP* kuusi_kuva(int w, int h) {
    using namespace vari;
    BITMAP* b = uusi(w, h);
    int cx = w / 2;
    for (int y = 1; y < h - 4; y++) {
        float t = (y - 1) / float(h - 6);
        int taso = (y - 1) % 5;                      // tiers droop: wider at each tier's bottom
        float lev = 1 + t * (w / 2 - 1.5f) * (0.75f + 0.25f * taso / 4.0f);
        for (int x = int(cx - lev); x <= int(cx + lev); x++) {
            float s = (x - cx) / std::max(1.0f, lev);
            int c = kuusi + 6 - int(s * 3) - (taso == 4 ? 2 : 0) + ((satu(x, y) & 3) == 0 ? 1 : 0);
            putpixel(b, x, y, std::max(int(kuusi), std::min(kuusi + 11, c)));
        }
    }
    putpixel(b, cx, 0, kuusi + 8);
    for (int y = h - 5; y < h; y++) {
        putpixel(b, cx, y, maa + 2);
        putpixel(b, cx - 1, y, maa + 1);
    }
    return b;
}

// A birch: a white trunk with black marks under a round, airy crown.
BITMAP* koivu_kuva() {
    using namespace vari;
    const int w = 22, h = 36;
    BITMAP* b = uusi(w, h);
    for (int y = 8; y < h; y++) {
        for (int x = 10; x <= 11; x++) {
            int c = (satu(x, y * 3) % 5 == 0) ? tuohi : tuohi + 5 - (x == 11 ? 1 : 0);
            putpixel(b, x, y, c);
        }
    }
    line(b, 11, 16, 15, 11, tuohi + 3);
    line(b, 10, 18, 6, 13, tuohi + 3);
    for (int y = 0; y < 26; y++)
        for (int x = 0; x < w; x++) {
            float dx = (x + 0.5f - 11) / 10.5f, dy = (y + 0.5f - 11.5f) / 11.5f;
            float d = dx * dx + dy * dy + (kohina(x * 0.5f, y * 0.5f, 77) - 0.5f) * 0.9f;
            if (d > 0.85f) continue;
            if ((satu(x * 5, y * 7) & 7) == 0) continue;  // gaps in the leaves
            float l = -dx * 0.5f - dy * 0.7f + 0.4f;
            int c = lehti + std::max(0, std::min(11, int(4 + l * 7)));
            putpixel(b, x, y, c);
        }
    return b;
}

namespace {

// Score digits, 6x10: white figures with a dark rim.
const char* const numerot[10][8] = {
    {".XX.", "X..X", "X..X", "X..X", "X..X", "X..X", "X..X", ".XX."},
    {"..X.", ".XX.", "X.X.", "..X.", "..X.", "..X.", "..X.", "XXXX"},
    {".XX.", "X..X", "...X", "..X.", ".X..", "X...", "X...", "XXXX"},
    {"XXX.", "...X", "...X", ".XX.", "...X", "...X", "...X", "XXX."},
    {"X..X", "X..X", "X..X", "XXXX", "...X", "...X", "...X", "...X"},
    {"XXXX", "X...", "X...", "XXX.", "...X", "...X", "...X", "XXX."},
    {".XX.", "X...", "X...", "XXX.", "X..X", "X..X", "X..X", ".XX."},
    {"XXXX", "...X", "...X", "..X.", "..X.", ".X..", ".X..", ".X.."},
    {".XX.", "X..X", "X..X", ".XX.", "X..X", "X..X", "X..X", ".XX."},
    {".XX.", "X..X", "X..X", "X..X", ".XXX", "...X", "...X", ".XX."},
};

void pisteet() {
    for (int d = 0; d < 10; d++) {
        BITMAP* b = uusi(6, 10);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 4; x++)
                if (numerot[d][y][x] == 'X') putpixel(b, x + 1, y + 1, vari::harmaa + (y < 4 ? 15 : 13));
        varjosta_reunat(b, vari::palkki);
        talleta(kaarto::PISTE_0 + d, b);
    }
}

// Score labels: "PEL1".."PEL4" in the player's colour, 34x11.
void nimet() {
    for (int p = 0; p < 4; p++) {
        BITMAP* b = uusi(34, 11);
        char s[8];
        std::snprintf(s, sizeof s, "PEL%d", p + 1);
        teksti(b, s, 1, -1, 1, vari::pelaaja[p] + 9, 4, vari::palkki);
        talleta(kaarto::NIMI1 + p, b);
    }
}

}  // namespace

void tee_pikkukuvat() {
    pampula();
    lentajat();
    varjot();
    savut();
    rajahdys();
    talleta(kaarto::PUU1, kuusi_kuva(20, 38));
    talleta(kaarto::PUU2, koivu_kuva());
    pisteet();
    nimet();
}

}  // namespace gen
