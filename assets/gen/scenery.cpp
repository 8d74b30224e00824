// The match backgrounds: the ground strips of 640x480 and 800x600 (sky left
// transparent, the game paints it) and the whole 1024x768 scene, sky included.
// A summer landscape: spruce forest on the horizon, fields, a lake, a red cottage
// and a meadow in front, where planes crash.
#include <algorithm>
#include <cmath>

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
        int kuusenlatva = int(satu(x / 5, siemen) % 4);
        int vaihe = x % 5;
        float piikki = (2 - std::abs(vaihe - 2)) * (1.0f + kuusenlatva * 0.6f) * r.koko;
        int top = std::max(0, int(r.pellot - korkeus - piikki));
        bool koivikko = kohina(x / 23.0f, 3, siemen + 9) > 0.72f;
        for (int y = top; y < r.pellot; y++) {
            float t = (y - top) / float(std::max(1, r.pellot - top));
            int c = koivikko ? ramppi_dither(lehti + 1, 5, 0.9f - t, x, y)
                             : ramppi_dither(kuusi + 1, 5, 0.8f - t * 0.8f + (vaihe == 1 ? 0.15f : 0), x, y);
            putpixel(b, x, y, c);
        }
    }
}

void pellot(BITMAP* b, const Rivit& r, uint32_t siemen) {
    using namespace vari;
    int h = r.niitty - r.pellot;
    for (int x = 0; x < b->w; x++) {
        float j = kohina(x / (70.0f * r.koko), 1, siemen);
        bool jarvi = j > 0.62f;
        int lohko = int(x / (52.0f * r.koko) + kohina(x / 30.0f, 2, siemen) * 1.5f);
        int laji = satu(lohko, siemen) % 3;
        for (int y = r.pellot; y < r.niitty; y++) {
            float t = (y - r.pellot) / float(std::max(1, h - 1));
            int c;
            if (jarvi) {
                // Lake: pale far shore reflection, darker water near, bright ripples.
                c = ramppi_dither(vesi + 5, 7, 0.9f - t * 0.7f, x, y);
                if ((satu(x / 3, y) & 15) == 0) c = vesi + 12;
            } else if (laji == 0) {
                c = ramppi_dither(ruis + 2, 5, 0.8f - t * 0.5f, x, y);  // rye
                if ((x + y) % 6 == 0) c = ruis + 1;
            } else if (laji == 1) {
                c = ramppi_dither(ruoho + 8, 5, 0.9f - t * 0.6f, x, y);  // pasture
            } else {
                c = ramppi_dither(ruoho + 4, 5, 0.8f - t * 0.5f, x, y);  // young crop in rows
                if (y % 2 == 0) c = ruoho + 10;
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
            if (z % 97 == 0) c = harmaa + 15;          // daisies
            else if (z % 89 == 0) c = ruis + 7;        // buttercups
            else if (z % 23 == 0) c = ruoho + 1;       // shade in the grass
            putpixel(b, x, y, c);
        }
    }
}

void maa_kaistale(BITMAP* b, const Rivit& r, uint32_t siemen, int mokki_x) {
    clear(b);
    metsaraja(b, r, siemen);
    pellot(b, r, siemen);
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
    tallenna_kuva(kaarto::TAUSTA1024, b);
    destroy_bitmap(b);
}

}  // namespace

void piirra_maisema(BITMAP* b, int metsa, int pellot_, int niitty_, float koko, uint32_t siemen,
                    int mokki_x) {
    Rivit r = {metsa, pellot_, niitty_, koko};
    metsaraja(b, r, siemen);
    pellot(b, r, siemen);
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
