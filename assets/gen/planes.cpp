// The planes: two models per player in the player's colour, their leftward
// copies (mirrored top to bottom, since both are turned by the heading), the
// wrecks, and the three bonus forms. Every plane is 24x10 with its gun at (10, 5).
#include "gen.h"

namespace gen {
namespace {

constexpr int LEV = 24, KOR = 10;

// Model 0: monoplane, the pilot's head showing above the open cockpit.
const char* const malli0[] = {
    "........................",
    "..k.........kk..........",
    ".k5k.......khhk.......k.",
    ".k44k......kosk.......pk",
    ".k443kkkkkkkkkkkkkkkkgpk",
    ".k3344444444445555444gGp",
    "..k2233333333333333333mp",
    "...kk22222222222221kkgpk",
    "......kkk111111kkkk...pk",
    ".........km....mk.....k.",
    nullptr};

// Model 1: biplane with struts and a radial engine.
const char* const malli1[] = {
    "..........kkkkkkkkk.....",
    "..k......k444555544k..k.",
    ".k5k......kmkhhkmk....pk",
    ".k44k.....km.osk.m....pk",
    ".k443kkkkkkkkkkkkkkkkgGk",
    ".k3344444444445555444gGp",
    "..k2233333333333333333mp",
    "...kk22222222222221kkgGk",
    "........kk1111111kk...pk",
    ".........km.....mk....k.",
    nullptr};

// Form 1: a slim racer with a long nose and a glazed canopy (fast).
const char* const muoto1[] = {
    "........................",
    "..kk....................",
    ".k55k......kkkk.........",
    ".k445k....kwwwwk........",
    ".k4443kkkk4444444kkkk...",
    "..k33444444445555444kkk.",
    "...k2233333333333333333k",
    "....kk22222222222222kkk.",
    "......kkk11111kkkkkk....",
    "........................",
    nullptr};

// Form 2: a stubby agile fighter with a big engine (shared by all players).
const char* const muoto2[] = {
    "........................",
    "...k..........kk........",
    "..k5k........khhk.....k.",
    "..k44k.......kosk....kpk",
    "..k443kkkkkkkkkkkkkkkkGp",
    "..k33444444444455554kgGp",
    "...k223333333333333kkmGp",
    "....kk222222222222kkkkpk",
    ".......kkk1111kkk.....k.",
    ".........km..mk.........",
    nullptr};

// Form 3: a heavy two-engined slow plane with a glazed nose.
const char* const muoto3[] = {
    "..kk....................",
    ".k54k.........kkk.......",
    ".k443k.......kwwwk......",
    ".k4433kkkkkkk444445kkk..",
    ".k33344444444444444wwwk.",
    "..k223333333333333333wwk",
    "..k2222kkkkkkk222222222k",
    "...kk2kgGGmk..kk22222kk.",
    "......kkpppk....kkkkk...",
    "........km....km........",
    nullptr};

const char avain[] = "k12345gGmpsohwtcCfF";

void varit_pelaaja(int* v, int ramppi, bool hylky) {
    using namespace vari;
    int k = 0;
    v[k++] = harmaa + 0;
    for (int s : {2, 5, 8, 11, 13}) v[k++] = hylky ? harmaa + s / 2 + 1 : ramppi + s;
    v[k++] = harmaa + (hylky ? 5 : 8);
    v[k++] = harmaa + (hylky ? 7 : 12);
    v[k++] = harmaa + (hylky ? 3 : 5);
    v[k++] = harmaa + (hylky ? 4 : 13);  // propeller blur (a still, dark blade on a wreck)
    v[k++] = iho + 6;
    v[k++] = vesi + 11;
    v[k++] = maa + 3;
    v[k++] = vesi + 9;
    v[k++] = harmaa + 1;
    v[k++] = harmaa + 3;
    v[k++] = harmaa + 6;
    v[k++] = tuli + 6;
    v[k++] = tuli + 11;
}

BITMAP* kone(const char* const* kartta, int ramppi, bool hylky, bool ilman_lentajaa) {
    BITMAP* b = create_bitmap_ex(8, LEV, KOR);
    clear(b);
    int v[sizeof avain];
    varit_pelaaja(v, ramppi, hylky);
    piirra_kartta(b, 0, 0, kartta, avain, v);
    if (ilman_lentajaa) {
        // An empty cockpit: head and goggles gone, the opening left dark.
        for (int y = 0; y < 4; y++)
            for (int x = 10; x < 17; x++) {
                int c = getpixel(b, x, y);
                if (c == v[10] || c == v[11] || c == v[12]) putpixel(b, x, y, 0);
            }
        for (int y = 0; y < 4; y++)
            for (int x = 10; x < 17; x++)
                if (getpixel(b, x, y) == v[0] && getpixel(b, x, y + 1) != v[0] && y < 3)
                    putpixel(b, x, y, 0);
    }
    if (hylky) {
        // Scorched: flames licking from the engine and a torn tail.
        putpixel(b, 19, 3, vari::tuli + 8);
        putpixel(b, 20, 2, vari::tuli + 12);
        putpixel(b, 18, 4, vari::tuli + 10);
        putpixel(b, 21, 3, vari::tuli + 6);
        putpixel(b, 1, 2, 0);
        putpixel(b, 2, 1, 0);
    }
    return b;
}

void tallenna_suunnat(int oikea, int vasen, BITMAP* b) {
    tallenna_kuva(oikea, b);
    kaanna_pystysuunnassa(b);
    tallenna_kuva(vasen, b);
}

}  // namespace

BITMAP* kone_kuva(int malli, int pelaaja) {
    return kone(malli ? malli1 : malli0, vari::pelaaja[pelaaja], false, false);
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
        int r = vari::pelaaja[i];
        BITMAP* b = kone(malli0, r, false, false);
        tallenna_suunnat(p[i].a, p[i].a_vasen, b);
        destroy_bitmap(b);
        b = kone(malli0, r, true, false);
        tallenna_kuva(p[i].a_hylky_l, b);
        destroy_bitmap(b);
        b = kone(malli0, r, true, true);
        tallenna_kuva(p[i].a_hylky, b);
        destroy_bitmap(b);
        b = kone(malli1, r, false, false);
        tallenna_suunnat(p[i].b, p[i].b_vasen, b);
        destroy_bitmap(b);
        b = kone(malli1, r, true, false);
        tallenna_kuva(p[i].b_hylky, b);
        destroy_bitmap(b);
        b = kone(muoto1, r, false, false);
        tallenna_kuva(p[i].erikois, b);
        destroy_bitmap(b);
    }
    // The shared forms are silver and olive, unlike any player.
    BITMAP* b = kone(muoto2, vari::harmaa, false, false);
    tallenna_suunnat(MUOTO2, MUOTO2_VASEN, b);
    destroy_bitmap(b);
    b = kone(muoto2, vari::harmaa, false, true);
    tallenna_kuva(MUOTO2_TYHJA, b);
    destroy_bitmap(b);
    b = kone(muoto3, vari::kuusi - 2, false, false);
    tallenna_suunnat(MUOTO3, MUOTO3_VASEN, b);
    destroy_bitmap(b);
    // Menu cursors in pale blue: the left one points right at the item, the
    // right one is its true mirror image and points back at it.
    b = kone(malli1, vari::valikko + 1, false, false);
    tallenna_kuva(OSOITIN_VASEN, b);
    BITMAP* m = create_bitmap_ex(8, LEV, KOR);
    clear(m);
    draw_sprite_h_flip(m, b, 0, 0);
    tallenna_kuva(OSOITIN_OIKEA, m);
    destroy_bitmap(m);
    destroy_bitmap(b);
}

}  // namespace gen
