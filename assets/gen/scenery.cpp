// The match backgrounds: the ground strips of 640x480 and 800x600 (sky left
// transparent, the game paints it) and the whole 1024x768 scene, sky included.
// A summer landscape: spruce forest on the horizon, fields, a lake, a red cottage
// and a meadow in front, where planes crash.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gen.h"

namespace gen {
namespace {

// 4x4 ordered dither threshold 0..15.
int bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

}  // namespace

int bayer4(int x, int y) { return bayer(x, y); }

// Shade t (0..1) along a ramp of n colours with ordered dithering.
int ramppi_dither(int alku, int n, float t, int x, int y) {
    float f = std::max(0.0f, std::min(1.0f, t)) * (n - 1);
    int i = int(f);
    if (i < n - 1 && (f - i) * 16 > bayer(x, y) + 0.5f) i++;
    return alku + i;
}

namespace {

struct Rivit {
    int metsa;    // lowest row of the forest's top edge
    int pellot;   // first row of the fields
    int niitty;   // first row of the meadow
    float koko;   // scale of details
};

void metsaraja(BITMAP* b, const Rivit& r, uint32_t siemen) {
    using namespace vari;
    for (int x = 0; x < b->w; x++) {
        // Rolling forest edge with spruce spikes.
        float korkeus = (r.pellot - r.metsa) * 0.4f + kohina(x / (40.0f * r.koko), 0, siemen) * (r.metsa) * 0.9f;
        int kuusenlatva = int(satu(x / 5, siemen) % 4) + (satu(x / 5, siemen + 2) % 9 == 0 ? 3 : 0);
        int vaihe = x % 5;
        bool koivikko = kohina(x / 23.0f, 3, siemen + 9) > 0.72f;
        // Spruces end in spikes, birch groves in round crowns.
        float piikki = koivikko ? (1.5f + std::sin(x * 0.45f) * 1.2f) * r.koko
                                : (2 - std::abs(vaihe - 2)) * (1.0f + kuusenlatva * 0.6f) * r.koko;
        int top = std::max(0, int(r.pellot - korkeus - piikki));
        for (int y = top; y < r.pellot; y++) {
            float t = (y - top) / float(std::max(1, r.pellot - top));
            int c = koivikko ? ramppi_dither(lehti, 5, 0.8f - t, x, y)
                             : ramppi_dither(kuusi + 1, 5, 0.8f - t * 0.8f + (vaihe == 1 ? 0.15f : 0), x, y);
            putpixel(b, x, y, c);
        }
    }
}

// Fields in gentle perspective: patches of rye, pasture and young crop fanning
// out towards the viewer, hedgerows between them, and a few lakes.
void pellot(BITMAP* b, const Rivit& r, uint32_t siemen, bool jarvia) {
    using namespace vari;
    int h = r.niitty - r.pellot;
    float koko = 48.0f * r.koko;
    // Lakes: flat ellipses standing in the band.
    struct Jarvi { float cx, rx; };
    std::vector<Jarvi> jarvet;
    if (jarvia)
        for (int i = 0; i < b->w / 500; i++)
            jarvet.push_back({float(b->w * (i + 0.3f) / (b->w / 500) + satu(i, siemen + 3) % 100), 40.0f * r.koko + satu(i, siemen + 4) % int(40 * r.koko)});
    for (int y = r.pellot; y < r.niitty; y++) {
        float t = (y - r.pellot) / float(std::max(1, h - 1));
        for (int x = 0; x < b->w; x++) {
            float u = x + (x - b->w * 0.5f) * t * 0.35f;  // fan out towards the front
            float uu = u / koko + kohina(u / 60.0f, 0, siemen) * 0.8f;
            int lohko = int(std::floor(uu));
            float reuna = uu - lohko;
            int laji = satu(lohko, siemen) % 4;
            int c;
            if (reuna < 0.04f || (reuna > 0.5f && reuna < 0.53f && laji == 3)) {
                c = kuusi + 3 + (satu(x, y) & 1);  // hedgerow
            } else if (laji == 0) {
                c = ramppi_dither(ruis + 2, 6, 0.8f - t * 0.5f, x, y);  // ripe rye
                if (int(u * 0.5f) % 3 == 0) c = ruis + 1;
            } else if (laji == 1 || laji == 3) {
                c = ramppi_dither(ruoho + 8, 6, 0.85f - t * 0.5f + (kohina(x / 8.0f, y / 3.0f, siemen) - 0.5f) * 0.3f, x, y);
            } else {
                c = ramppi_dither(ruoho + 5, 5, 0.7f - t * 0.4f, x, y);  // young crop in rows
                if (int(u) % 3 == 0) c = ruoho + 11;
            }
            // Lakes cut into the fields, with a sandy shore and the forest's reflection.
            for (const Jarvi& j : jarvet) {
                float ry = h * 0.55f;
                float dx = (x - j.cx) / j.rx, dy = (y - (r.pellot + h * 0.45f)) / ry;
                float d = dx * dx + dy * dy + (kohina(x / 7.0f, y / 3.0f, siemen + 6) - 0.5f) * 0.5f;
                if (d < 1.0f) {
                    float syv = (y - r.pellot) / float(h);
                    c = ramppi_dither(vesi + 5, 8, 0.95f - syv * 0.6f, x, y);
                    if (syv < 0.25f) c = vesi + 4 + (satu(x / 2, y) & 1);
                    if ((satu(x / 3, y) & 15) == 0) c = vesi + 12;
                } else if (d < 1.1f) {
                    c = (satu(x, y) & 3) ? ruoho + 12 : maa + 9;  // reeds and a little sand
                }
            }
            putpixel(b, x, y, c);
        }
    }
}

// A red cottage with white corners and a dark roof, standing at (x, y) bottom left.
void mokki(BITMAP* b, int x, int y, int s) {
    using namespace vari;
    int w = 9 * s, h = 5 * s;
    rectfill(b, x, y - h, x + w, y, pelaaja[0] + 5);
    for (int yy = y - h; yy <= y; yy += 2) line(b, x, yy, x + w, yy, pelaaja[0] + 4);
    rectfill(b, x, y - h, x + s - 1, y, harmaa + 15);
    rectfill(b, x + w - s + 1, y - h, x + w, y, harmaa + 15);
    rectfill(b, x + 3 * s, y - h + s, x + 4 * s, y - h + 2 * s, harmaa + 15);
    rectfill(b, x + 6 * s, y - h + 2 * s, x + 7 * s - 1, y, maa + 3);
    int kh = 3 * s;
    for (int i = 0; i <= kh; i++)
        line(b, x - s + i, y - h - i, x + w + s - i, y - h - i, i == 0 ? harmaa + 2 : harmaa + 4);
    rectfill(b, x + 7 * s, y - h - kh - s, x + 7 * s + s, y - h - 2, pelaaja[0] + 3);
}

void niitty(BITMAP* b, const Rivit& r, uint32_t siemen) {
    using namespace vari;
    int h = b->h - r.niitty;
    for (int x = 0; x < b->w; x++) {
        int ylin = r.niitty - ((satu(x, siemen) % 3 == 0) ? 1 + satu(x, 5) % 2 : 0);  // grass tips
        for (int y = ylin; y < b->h; y++) {
            float t = (y - r.niitty) / float(std::max(1, h));
            float k = kohina(x / (9.0f * r.koko), y / (4.0f * r.koko), siemen);
            int c = ramppi_dither(ruoho + 2, 9, 0.85f - t * 0.6f + (k - 0.5f) * 0.5f, x, y);
            uint32_t z = satu(x * 31 + y, siemen + 1);
            if (z % 311 == 0) c = harmaa + 15;         // daisies
            else if (z % 283 == 0) c = ruis + 7;       // buttercups
            else if (z % 23 == 0) c = ruoho + 1;       // shade in the grass
            putpixel(b, x, y, c);
        }
    }
}

void maa_kaistale(BITMAP* b, const Rivit& r, uint32_t siemen, int mokki_x) {
    clear(b);
    metsaraja(b, r, siemen);
    pellot(b, r, siemen, true);
    if (mokki_x >= 0) mokki(b, mokki_x, r.niitty - 1, std::max(1, int(r.koko)));
    niitty(b, r, siemen);
}

// The 1024x768 scene: a summer sky deepening upwards, a pale sun, the landscape
// below, and a few trees on the meadow. Every pixel is painted (colour 0 never).
void tausta1024() {
    using namespace vari;
    BITMAP* b = create_bitmap_ex(8, 1024, 768);
    const int horisontti = 700;
    for (int y = 0; y < horisontti; y++)
        for (int x = 0; x < 1024; x++) {
            float t = std::pow(y / float(horisontti), 1.3f);
            putpixel(b, x, y, ramppi_dither(taivas, 14, t, x, y));
        }
    // The sun with its halo over the sky blue.
    const int sx = 820, sy = 130;
    for (int y = sy - 60; y < sy + 60; y++)
        for (int x = sx - 60; x < sx + 60; x++) {
            float d = std::hypot(float(x - sx), float(y - sy));
            if (d < 16) putpixel(b, x, y, d < 13 ? kulta + 1 : pilvi);
            else if (d < 58) {
                float t = 1 - (d - 16) / 42.0f;
                if (t * t * 16 > bayer(x, y) + 1) putpixel(b, x, y, ramppi_dither(taivas_valk + 2, 10, t * t, x, y));
            }
        }
    // Far blue hills, then the landscape.
    for (int x = 0; x < 1024; x++) {
        int top = 668 + int(kohina(x / 90.0f, 0, 11) * 22);
        for (int y = top; y < horisontti + 4; y++)
            putpixel(b, x, y, ramppi_dither(vesi + 6, 4, 0.9f - (y - top) / 40.0f, x, y));
    }
    BITMAP* maa = create_bitmap_ex(8, 1024, 768 - 676);
    Rivit r = {12, 36, 60, 2.0f};
    maa_kaistale(maa, r, 1024, 610);
    draw_sprite(b, maa, 0, 676);
    destroy_bitmap(maa);
    mokki(b, 180, 735, 2);
    // Trees on the meadow at both ends, where the eye rests.
    const int kuuset[][3] = {{20, 26, 50}, {52, 22, 42}, {960, 24, 48}, {990, 20, 40}, {905, 18, 36}};
    for (auto& k : kuuset) {
        BITMAP* t = kuusi_kuva(k[1], k[2]);
        draw_sprite(b, t, k[0], 766 - k[2]);
        destroy_bitmap(t);
    }
    for (int x : {90, 860}) {
        BITMAP* t = koivu_kuva();
        draw_sprite(b, t, x, 766 - 36);
        destroy_bitmap(t);
    }
    tallenna_kuva(kaarto::TAUSTA1024, b);
    destroy_bitmap(b);
}

}  // namespace

void piirra_maisema(BITMAP* b, int metsa, int pellot_, int niitty_, float koko, uint32_t siemen,
                    int mokki_x) {
    Rivit r = {metsa, pellot_, niitty_, koko};
    metsaraja(b, r, siemen);
    pellot(b, r, siemen, false);
    if (mokki_x >= 0) mokki(b, mokki_x, r.niitty - 1, std::max(1, int(r.koko)));
    niitty(b, r, siemen);
}

void tee_maisemat() {
    BITMAP* b = create_bitmap_ex(8, 640, 49);
    maa_kaistale(b, Rivit{10, 16, 27, 1.0f}, 640, 470);
    tallenna_kuva(kaarto::MAA640, b);
    destroy_bitmap(b);
    b = create_bitmap_ex(8, 800, 32);
    maa_kaistale(b, Rivit{6, 9, 16, 1.0f}, 800, 590);
    tallenna_kuva(kaarto::MAA800, b);
    destroy_bitmap(b);
    tausta1024();
}

}  // namespace gen
