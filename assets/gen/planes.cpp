// The planes: two models per player in the player's colour, their leftward
// copies (mirrored top to bottom, since both are turned by the heading), the
// wrecks, the bonus forms and the menu cursors. Every plane is 24x10, nose to
// the right, with the gun on the body at (10, 5).
#include <algorithm>
#include <cmath>

#include "gen.h"

namespace gen {
namespace {

using namespace vari;
constexpr int LEV = 24, KOR = 10;

enum Malli { YKSITASO, KAKSITASO, SUIHKU, KILPA, RASKAS };

// Colours of one plane: a body ramp (16 steps, dark to light) and the trim.
struct Varit {
    int ramppi;
    bool hylky;
    int runko(int s) const {  // s: 0 darkest .. 15 lightest
        s = std::max(0, std::min(15, s));
        return hylky ? ramppi + s / 3 : ramppi + s;  // a wreck: the same colours burnt dark
    }
};

struct Piirto {
    BITMAP* b;
    Varit v;
    void p(int x, int y, int c) { putpixel(b, x, y, c); }
    // A body between two edges, shaded light on top and dark underneath.
    void runko(int x0, int x1, float (*yla)(int), float (*ala)(int), int kirkas = 13, int tumma = 4) {
        for (int x = x0; x <= x1; x++) {
            int a = int(std::lround(yla(x))), c = int(std::lround(ala(x)));
            for (int y = a; y <= c; y++) {
                float t = c == a ? 0.5f : (y - a) / float(c - a);
                p(x, y, v.runko(int(std::lround(kirkas - t * (kirkas - tumma)))));
            }
        }
    }
    void vaaka(int x0, int x1, int y, int c) { hline(b, x0, y, x1, c); }
};

// Edges of the common fuselage: a slim tail growing to a round nose.
float yla_perus(int x) { return x < 9 ? 4.6f - (x - 2) * 0.12f : (x < 19 ? 3.8f : 3.8f + (x - 19) * 0.4f); }
float ala_perus(int x) { return x < 9 ? 5.6f + (x - 2) * 0.12f : (x < 18 ? 6.6f : 6.6f - (x - 18) * 0.4f); }
float yla_suihku(int x) { return x < 8 ? 4.5f : (x < 17 ? 4.0f - (x - 8) * 0.05f : 3.6f + (x - 17) * 0.45f); }
float ala_suihku(int x) { return x < 8 ? 6.0f : (x < 16 ? 6.4f : 6.4f - (x - 16) * 0.4f); }
float yla_kilpa(int x) { return x < 8 ? 4.4f - (x - 3) * 0.1f : (x < 18 ? 3.4f : 3.0f); }
float ala_kilpa(int x) { return x < 8 ? 5.8f + (x - 3) * 0.15f : (x < 18 ? 7.2f : 7.5f); }
float yla_raskas(int x) { return x < 8 ? 4.0f - (x - 1) * 0.2f : (x < 19 ? 2.7f : 2.7f + (x - 19) * 0.5f); }
float ala_raskas(int x) { return x < 8 ? 5.6f + (x - 1) * 0.2f : (x < 20 ? 7.0f : 7.0f - (x - 20) * 0.6f); }

// The pilot's head above the open cockpit at column x: leather helmet, goggles.
void lentaja(Piirto& d, int x, int y) {
    d.p(x, y, maa + 3);
    d.p(x + 1, y, maa + 4);
    d.p(x, y + 1, maa + 2);
    d.p(x + 1, y + 1, iho + 6);
    d.p(x + 2, y + 1, vesi + 12);  // goggles catch the light
}

void potkuri(Piirto& d, int x, int y0, int y1) {
    for (int y = y0; y <= y1; y++) d.p(x, y, (y == (y0 + y1) / 2) ? harmaa + 7 : harmaa + ((y & 1) ? 13 : 11));
}

void pyora(Piirto& d, int x, int y) {
    d.p(x, y - 1, harmaa + 5);
    d.p(x, y, harmaa + 1);
    d.p(x + 1, y, harmaa + 3);
}

BITMAP* piirra(Malli m, Varit v, bool lentaja_mukana) {
    BITMAP* b = create_bitmap_ex(8, LEV, KOR);
    clear(b);
    Piirto d{b, v};
    switch (m) {
        case YKSITASO: {
            // Fin and tailplane.
            for (int y = 1; y <= 4; y++)
                for (int x = 1; x <= 2 + (y - 1) * 1; x++) d.p(x + (y == 1), y, v.runko(y == 1 ? 14 : 12 - y));
            d.runko(2, 19, yla_perus, ala_perus);
            d.vaaka(1, 5, 5, v.runko(6));
            // A white band behind the cockpit.
            for (int y = 4; y <= 6; y++) d.p(8, y, v.hylky ? harmaa + 5 : harmaa + 15 - (y - 4) * 2);
            // Low wing: dark underside with a light leading edge.
            d.vaaka(9, 16, 6, v.runko(9));
            d.vaaka(9, 16, 7, v.runko(3));
            d.p(16, 6, v.runko(14));
            // Cockpit opening and the pilot.
            d.vaaka(11, 14, 3, harmaa + 1);
            if (lentaja_mukana) lentaja(d, 12, 1);
            // Engine cowling and spinner.
            for (int y = 4; y <= 6; y++) d.p(19, y, harmaa + 9 - (y - 4) * 2), d.p(20, y, harmaa + 11 - (y - 4) * 2);
            d.p(21, 5, harmaa + 13);
            pyora(d, 12, 9);
            d.p(3, 7, harmaa + 4);  // tail skid
            break;
        }
        case KAKSITASO: {
            for (int y = 2; y <= 4; y++)
                for (int x = 1; x <= 1 + y; x++) d.p(x, y, v.runko(y == 2 ? 14 : 13 - y));
            d.runko(2, 18, yla_perus, ala_perus);
            d.vaaka(1, 5, 5, v.runko(6));
            // Upper wing on struts, lower wing under the body.
            d.vaaka(8, 17, 0, v.runko(14));
            d.vaaka(8, 17, 1, v.runko(8));
            for (int y = 2; y <= 3; y++) d.p(10, y, harmaa + 3), d.p(15, y, harmaa + 3);
            d.vaaka(9, 16, 7, v.runko(5));
            d.vaaka(9, 16, 8, v.runko(2));
            d.p(16, 7, v.runko(13));
            d.vaaka(6, 9, 3, harmaa + 1);
            if (lentaja_mukana) lentaja(d, 7, 1);
            // A round radial engine, dark with bright cylinder heads.
            for (int y = 3; y <= 7; y++) d.p(19, y, harmaa + 4), d.p(20, y, harmaa + ((y & 1) ? 10 : 6));
            d.p(21, 5, harmaa + 13);
            pyora(d, 12, 9);
            break;
        }
        case SUIHKU: {
            // Swept fin, slim body, bubble canopy, hot exhaust.
            for (int y = 1; y <= 4; y++)
                for (int x = 1 + (y - 1) / 2 + (4 - y); x <= 5 - (4 - y) / 2 + (4 - y) / 2 && x <= 1 + y + 1; x++)
                    d.p(x, y, v.runko(15 - y * 2));
            d.runko(1, 21, yla_suihku, ala_suihku, 14, 5);
            d.p(22, 5, v.runko(8));
            d.p(23, 5, harmaa + 6);  // pitot tube
            // Canopy glass with a glint.
            d.vaaka(12, 15, 3, vesi + 9);
            d.vaaka(13, 14, 2, vesi + 11);
            d.p(14, 2, vesi + 13);
            // Swept wing.
            d.vaaka(8, 14, 6, v.runko(4));
            d.vaaka(7, 11, 7, v.runko(2));
            d.p(0, 5, tuli + 12);
            d.p(0, 4, tuli + 8);
            break;
        }
        case KILPA: {
            // Stubby racer: big round engine, short tail, checkered band.
            for (int y = 1; y <= 4; y++)
                for (int x = 2; x <= 2 + y; x++) d.p(x, y, v.runko(14 - y * 2));
            d.runko(3, 19, yla_kilpa, ala_kilpa);
            d.vaaka(2, 6, 5, v.runko(6));
            for (int y = 4; y <= 6; y++)
                for (int x = 7; x <= 8; x++) d.p(x, y, ((x + y) & 1) ? harmaa + 1 : harmaa + 15);
            d.vaaka(10, 16, 7, kulta + 1);
            d.vaaka(10, 16, 8, kulta);
            d.vaaka(12, 15, 3, harmaa + 1);
            if (lentaja_mukana) lentaja(d, 13, 1);
            for (int y = 3; y <= 7; y++) d.p(20, y, y == 3 ? kulta + 1 : kulta);
            d.p(21, 5, harmaa + 13);
            pyora(d, 12, 9);
            break;
        }
        case RASKAS: {
            // Heavy transport: tall fin, deep body, glazed nose, engine on the wing.
            for (int y = 0; y <= 3; y++)
                for (int x = 1; x <= 2 + y; x++) d.p(x, y, v.runko(13 - y * 2));
            d.runko(1, 21, yla_raskas, ala_raskas, 12, 3);
            d.vaaka(0, 4, 4, v.runko(5));
            for (int x = 7; x <= 17; x += 3) d.p(x, 4, vesi + 10);  // cabin windows
            d.vaaka(19, 21, 3, vesi + 11);
            d.vaaka(20, 22, 4, vesi + 9);
            d.p(22, 5, vesi + 7);
            // Wing with its engine nacelle and propeller in front.
            d.vaaka(9, 16, 6, v.runko(2));
            d.vaaka(12, 16, 7, harmaa + 6);
            d.vaaka(12, 16, 8, harmaa + 3);
            d.p(17, 7, harmaa + 12);
            pyora(d, 9, 9);
            pyora(d, 16, 9);
            break;
        }
    }
    varjosta_reunat(b, harmaa);
    if (m == YKSITASO || m == KILPA) potkuri(d, 22, 1, 9);
    if (m == KAKSITASO) potkuri(d, 22, 1, 9);
    if (m == RASKAS) potkuri(d, 18, 5, 9);
    return b;
}

// A wreck: the plane scorched dark, flames from the engine and a bent propeller.
BITMAP* hylky(Malli m, int ramppi, bool lentaja_mukana) {
    BITMAP* b = piirra(m, Varit{ramppi, true}, lentaja_mukana);
    // Soot: a few near-black patches.
    for (int y = 0; y < KOR; y++)
        for (int x = 2; x < 20; x++)
            if (getpixel(b, x, y) >= ramppi && getpixel(b, x, y) < ramppi + 16 && satu(x, y * 7) % 5 == 0)
                putpixel(b, x, y, harmaa + 1);
    const int liekki[][3] = {{19, 3, 11}, {20, 2, 13}, {18, 2, 8}, {20, 3, 9}, {19, 1, 6}, {17, 3, 7}};
    for (auto& l : liekki) putpixel(b, l[0], l[1], tuli + l[2]);
    for (int y = 1; y <= 9; y++) putpixel(b, 22, y, 0);
    for (int y = 5; y <= 8; y++) putpixel(b, 22, y, harmaa + 8);
    putpixel(b, 23, 8, harmaa + 8);
    return b;
}

void tallenna_suunnat(int oikea, int vasen, BITMAP* b) {
    tallenna_kuva(oikea, b);
    kaanna_pystysuunnassa(b);
    tallenna_kuva(vasen, b);
}

}  // namespace

BITMAP* kone_kuva(int malli, int p) {
    return piirra(malli ? KAKSITASO : YKSITASO, Varit{pelaaja[p], false}, true);
}

void tee_koneet() {
    using namespace kaarto;
    struct Pelaaja { int a, a_vasen, a_hylky_l, a_hylky, b, b_vasen, b_hylky, erikois; };
    const Pelaaja p[4] = {
        {KONE1A, KONE1A_VASEN, KONE1A_HYLKY_LENTAJA, KONE1A_HYLKY, KONE1B, KONE1B_VASEN, KONE1B_HYLKY, ERIKOIS1},
        {KONE2A, KONE2A_VASEN, KONE2A_HYLKY_LENTAJA, KONE2A_HYLKY, KONE2B, KONE2B_VASEN, KONE2B_HYLKY, ERIKOIS2},
        {KONE3A, KONE3A_VASEN, KONE3A_HYLKY_LENTAJA, KONE3A_HYLKY, KONE3B, KONE3B_VASEN, KONE3B_HYLKY, ERIKOIS3},
        {KONE4A, KONE4A_VASEN, KONE4A_HYLKY_LENTAJA, KONE4A_HYLKY, KONE4B, KONE4B_VASEN, KONE4B_HYLKY, ERIKOIS4},
    };
    for (int i = 0; i < 4; i++) {
        int r = pelaaja[i];
        BITMAP* b = piirra(YKSITASO, Varit{r, false}, true);
        tallenna_suunnat(p[i].a, p[i].a_vasen, b);
        destroy_bitmap(b);
        b = hylky(YKSITASO, r, true);
        tallenna_kuva(p[i].a_hylky_l, b);
        destroy_bitmap(b);
        b = hylky(YKSITASO, r, false);
        tallenna_kuva(p[i].a_hylky, b);
        destroy_bitmap(b);
        b = piirra(KAKSITASO, Varit{r, false}, true);
        tallenna_suunnat(p[i].b, p[i].b_vasen, b);
        destroy_bitmap(b);
        b = hylky(KAKSITASO, r, true);
        tallenna_kuva(p[i].b_hylky, b);
        destroy_bitmap(b);
        b = piirra(SUIHKU, Varit{r, false}, false);
        tallenna_kuva(p[i].erikois, b);
        destroy_bitmap(b);
    }
    // The shared forms are silver and olive, unlike any player.
    BITMAP* b = piirra(KILPA, Varit{harmaa, false}, true);
    tallenna_suunnat(MUOTO2, MUOTO2_VASEN, b);
    destroy_bitmap(b);
    b = piirra(KILPA, Varit{harmaa, false}, false);
    tallenna_kuva(MUOTO2_TYHJA, b);
    destroy_bitmap(b);
    b = piirra(RASKAS, Varit{ruoho, false}, false);
    tallenna_suunnat(MUOTO3, MUOTO3_VASEN, b);
    destroy_bitmap(b);
    // Menu cursors in silver: the left one points right at the item, the
    // right one is its true mirror image and points back at it.
    b = piirra(KAKSITASO, Varit{harmaa, false}, true);
    tallenna_kuva(OSOITIN_VASEN, b);
    BITMAP* m = create_bitmap_ex(8, LEV, KOR);
    clear(m);
    draw_sprite_h_flip(m, b, 0, 0);
    tallenna_kuva(OSOITIN_OIKEA, m);
    destroy_bitmap(m);
    destroy_bitmap(b);
}

}  // namespace gen
