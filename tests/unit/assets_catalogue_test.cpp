// The built sk.dat against the catalogue: every object at its index with its
// type, the sizes and palette roles the game's drawing code relies on, and the
// loading picture with a palette of its own.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "state/catalogue.h"

using namespace kaarto;

namespace {

// Starts Allegro once per process: the static lambda runs on the first call and its result is
// kept, so later calls only check it again and a failed start fails each test that asks. The
// function returns void because ASSERT_TRUE can only be used in a function without a return value.
void allegro_kaynnissa() {
    static bool kaynnissa = [] {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
        // Has to come before any picture is loaded: at 8 bits getpixel returns palette indices,
        // which the picture tests compare with 0 and 255 or look up in the palette.
        set_color_depth(8);
        return true;
    }();
    ASSERT_TRUE(kaynnissa) << allegro_error;
}

// Loads sk.dat on the first call and hands the same copy to later callers, so tests must only read
// it. A failed load is remembered as null, which callers check before they index it.
DATAFILE* data() {
    static DATAFILE* d = [] {
        allegro_kaynnissa();
        return load_datafile(KAARTO_RUN_DIR "/sk.dat");
    }();
    return d;
}

// A fatal failure in SetUp keeps the test body from running, so the helpers below can index d
// without testing it for null. They cast without checking, so the index passed must hold an object
// of the type the helper reads.
class Datafile : public ::testing::Test {
protected:
    void SetUp() override {
        allegro_kaynnissa();
        d = data();
        ASSERT_NE(d, nullptr) << "cannot load " KAARTO_RUN_DIR "/sk.dat";
    }
    BITMAP* bitmap(int i) { return static_cast<BITMAP*>(d[i].dat); }
    RLE_SPRITE* rle(int i) { return static_cast<RLE_SPRITE*>(d[i].dat); }
    // Bitmaps and RLE sprites keep their size in different structs, so the type picks the cast.
    // Whatever is not a bitmap is read as an RLE sprite, so only picture indices may be passed
    // here and to korkeus.
    int leveys(int i) { return d[i].type == DAT_BITMAP ? bitmap(i)->w : rle(i)->w; }
    int korkeus(int i) { return d[i].type == DAT_BITMAP ? bitmap(i)->h : rle(i)->h; }
    RGB* paletti() { return static_cast<RGB*>(d[PALETTI].dat); }
    // A picture object drawn on colour 0, as the game draws it.
    BITMAP* kuvana(int i) {
        // A new bitmap holds undefined pixels and both drawing calls skip transparent ones, so it
        // is cleared to 0 before drawing; a pixel that is 0 afterwards was left transparent. The
        // caller owns the result and must destroy it.
        BITMAP* b = create_bitmap_ex(8, leveys(i), korkeus(i));
        clear(b);
        if (d[i].type == DAT_BITMAP) draw_sprite(b, bitmap(i), 0, 0);
        else draw_rle_sprite(b, rle(i), 0, 0);
        return b;
    }
    DATAFILE* d = nullptr;
};

// The type every index must hold, written out here rather than taken from the
// table the asset generator builds the datafile from; the five unused slots
// hold a small binary placeholder.
constexpr int S = DAT_SAMPLE, R = DAT_RLE_SPRITE, B = DAT_BITMAP, M = DAT_MIDI, P = DAT_PALETTE, D = DAT_DATA;
const int tyypit[] = {
        S, S, S, S, R, R, B, B, B, B,  //   0..9
        R, B, S, S, B, B, B, B, B, B,  //  10..19
        B, B, B, D, B, B, B, B, R, R,  //  20..29
        R, R, S, S, S, B, R, B, B, B,  //  30..39
        S, B, B, D, R, R, S, B, B, R,  //  40..49
        S, S, M, B, B, B, R, R, R, R,  //  50..59
        R, R, R, R, R, R, R, R, P, B,  //  60..69
        B, B, R, R, R, R, B, B, D, B,  //  70..79
        B, B, R, S, S, S, B, B, B, B,  //  80..89
        B, B, B, B, B, B, D, B, B, B,  //  90..99
        R, R, R, B, B, B, B, B, B, R,  // 100..109
        B, B, B, B, B, B, D, B, B, B,  // 110..119
        B, B, R, B, B, B, B,  // 120..126
};
// The array takes its length from the list, so one entry dropped or doubled would shift the
// expected type of every later object. This stops the build instead.
static_assert(sizeof tyypit / sizeof tyypit[0] == 127);

TEST_F(Datafile, HoldsEveryObjectAtItsIndexWithItsType) {
    int n = 0;
    while (d[n].type != DAT_END) n++;
    // The count is asserted before the loop, because with fewer objects the indices up to 126
    // would run past the DAT_END terminator.
    ASSERT_EQ(n, 127);
    for (int i = 0; i < 127; i++) {
        EXPECT_EQ(d[i].type, tyypit[i]) << "object " << i;
        EXPECT_NE(d[i].dat, nullptr) << "object " << i;
    }
}

TEST_F(Datafile, PicturesDrawnAtFixedPlacesHaveTheirExactSizes) {
    struct Koko { int i, w, h; };
    const Koko koot[] = {
        {ASETUSTAUSTA, 640, 480}, {PELIASETUSTAUSTA, 640, 480}, {ALKUVALIKKO, 640, 480},
        {LOPPUTEKSTIT, 640, 2160}, {MAA640, 640, 49}, {MAA800, 800, 32}, {TAUSTA1024, 1024, 768},
    };
    for (const Koko& k : koot) {
        EXPECT_EQ(leveys(k.i), k.w) << "object " << k.i;
        EXPECT_EQ(korkeus(k.i), k.h) << "object " << k.i;
    }
}

// Every plane sprite: the player's two models, the wrecks, the bonus forms.
const int koneet[] = {
    KONE1A, KONE1A_VASEN, KONE1A_HYLKY, KONE1A_HYLKY_LENTAJA, KONE1B, KONE1B_VASEN, KONE1B_HYLKY,
    KONE2A, KONE2A_VASEN, KONE2A_HYLKY, KONE2A_HYLKY_LENTAJA, KONE2B, KONE2B_VASEN, KONE2B_HYLKY,
    KONE3A, KONE3A_VASEN, KONE3A_HYLKY, KONE3A_HYLKY_LENTAJA, KONE3B, KONE3B_VASEN, KONE3B_HYLKY,
    KONE4A, KONE4A_VASEN, KONE4A_HYLKY, KONE4A_HYLKY_LENTAJA, KONE4B, KONE4B_VASEN, KONE4B_HYLKY,
    ERIKOIS1, ERIKOIS2, ERIKOIS3, ERIKOIS4, MUOTO2, MUOTO2_VASEN, MUOTO2_TYHJA, MUOTO3, MUOTO3_VASEN,
    OSOITIN_OIKEA, OSOITIN_VASEN};

TEST_F(Datafile, PlanesFitTheHitBoxAndCarryTheGunInside) {
    for (int i : koneet) {
        EXPECT_GE(leveys(i), 20) << "object " << i;
        EXPECT_LE(leveys(i), 24) << "object " << i;
        EXPECT_GE(korkeus(i), 8) << "object " << i;
        EXPECT_LE(korkeus(i), 11) << "object " << i;
        // The shot starts at (10, 5): that must be on the plane's body, not in the air.
        BITMAP* b = kuvana(i);
        // Any of the three rows 4 to 6 in column 10 is enough, so a plane whose body passes one
        // pixel above or below the gun still counts.
        bool runko = false;
        for (int y = 4; y <= 6; y++) runko |= getpixel(b, 10, y) != 0;
        EXPECT_TRUE(runko) << "object " << i << " has no body at the gun";
        destroy_bitmap(b);
    }
}

TEST_F(Datafile, LeftwardPlanesAreTheRightwardOnesMirroredTopToBottom) {
    const int parit[][2] = {{KONE1A, KONE1A_VASEN}, {KONE1B, KONE1B_VASEN}, {KONE2A, KONE2A_VASEN},
                            {KONE2B, KONE2B_VASEN}, {KONE3A, KONE3A_VASEN}, {KONE3B, KONE3B_VASEN},
                            {KONE4A, KONE4A_VASEN}, {KONE4B, KONE4B_VASEN}, {MUOTO2, MUOTO2_VASEN},
                            {MUOTO3, MUOTO3_VASEN}};
    // Row y is compared with row h - 1 - y: at a height of 9, row 0 meets row 8 and row 4 meets
    // itself. Sizes are asserted first, so that every mirrored coordinate lies inside the second
    // picture.
    for (auto& p : parit) {
        BITMAP *o = bitmap(p[0]), *v = bitmap(p[1]);
        ASSERT_EQ(o->w, v->w);
        ASSERT_EQ(o->h, v->h);
        int erot = 0;
        for (int y = 0; y < o->h; y++)
            for (int x = 0; x < o->w; x++) erot += getpixel(o, x, y) != getpixel(v, x, o->h - 1 - y);
        EXPECT_EQ(erot, 0) << "objects " << p[0] << " and " << p[1];
    }
}

// Mean colour of the clearly coloured pixels of a picture (greys and outline aside).
struct Keski { double r, g, b; };
// Averages the palette colours of the pixels, not their indices, since neighbouring indices need
// not be similar colours. The means stay on the palette's scale of 0 to 63.
Keski varikas(BITMAP* b, const RGB* pal) {
    Keski k = {0, 0, 0};
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const RGB& c = pal[getpixel(b, x, y)];
            // A spread below 16 between the strongest and weakest channel counts as grey: (40, 30,
            // 28) has a spread of 12 and is skipped, (50, 20, 10) has 40 and is counted. Black,
            // and with it the transparent background, drops out here too.
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 16) continue;
            k.r += c.r, k.g += c.g, k.b += c.b, n++;
        }
    // With no coloured pixel at all the division is skipped and the mean stays at zero.
    if (n) k = {k.r / n, k.g / n, k.b / n};
    return k;
}
// Difference of hue in degrees: brightness aside, so a pale label matches its plane.
double savy(Keski k) { return std::atan2(std::sqrt(3.0) * (k.g - k.b), 2 * k.r - k.g - k.b) * 180 / M_PI; }
// Hues lie on a circle, so the shorter way round is taken: 170 and -170 degrees differ by 340 when
// subtracted, but the result is 20.
double ero(Keski a, Keski b) {
    double d = std::fmod(std::abs(savy(a) - savy(b)), 360.0);
    return std::min(d, 360 - d);
}

// The first plane in each row is the reference for the other four pictures. These go through
// kuvana because they may be bitmaps or RLE sprites.
TEST_F(Datafile, EachPlayerHasAColourOfHisOwnOnPlanesLabelAndBanner) {
    const int kuvat[4][5] = {{KONE1A, KONE1B, ERIKOIS1, NIMI1, VOITTAJA1}, {KONE2A, KONE2B, ERIKOIS2, NIMI2, VOITTAJA2},
                             {KONE3A, KONE3B, ERIKOIS3, NIMI3, VOITTAJA3}, {KONE4A, KONE4B, ERIKOIS4, NIMI4, VOITTAJA4}};
    Keski vari[4];
    for (int p = 0; p < 4; p++) {
        vari[p] = varikas(bitmap(kuvat[p][0]), paletti());
        for (int k = 1; k < 5; k++) {
            BITMAP* b = kuvana(kuvat[p][k]);
            EXPECT_LT(ero(vari[p], varikas(b, paletti())), 15) << "player " << p + 1 << ", object " << kuvat[p][k];
            destroy_bitmap(b);
        }
    }
    // With each picture less than 15 degrees from its own reference and the references more than
    // 35 apart, pictures of two different players still differ by more than 5 degrees.
    for (int p = 0; p < 4; p++)
        for (int q = p + 1; q < 4; q++) EXPECT_GT(ero(vari[p], vari[q]), 35) << "players " << p + 1 << " and " << q + 1;
}

TEST_F(Datafile, ScoreLineAndBannerPiecesFitBetweenTheirNeighbours) {
    // Digits are drawn 7 pixels apart from y = 3, labels at (X, 1) with the
    // first digit at X + 37 and the energy bar from y = 17.
    for (int i = PISTE_0; i <= PISTE_9; i++) {
        // The limits follow from the positions above: a digit of height 14 drawn from y = 3 ends
        // on row 16, just above the energy bar, and one wider than 7 would run into the next
        // digit.
        EXPECT_LE(leveys(i), 7) << "object " << i;
        EXPECT_LE(korkeus(i), 14) << "object " << i;
        EXPECT_GE(korkeus(i), 8) << "object " << i;
    }
    // A label 36 wide leaves one free column before the first digit at X + 37, and a height of 16
    // from y = 1 also ends on row 16.
    for (int i = NIMI1; i <= NIMI4; i++) {
        EXPECT_LE(leveys(i), 36) << "object " << i;
        EXPECT_LE(korkeus(i), 16) << "object " << i;
    }
    // Winner label from W/2 - 150 up to VOITTO at W/2 + 10.
    for (int i = VOITTAJA1; i <= VOITTAJA4; i++) EXPECT_LE(leveys(i), 160) << "object " << i;
    // Menu values at x = 400, the units digit at 417, before the right-hand cursor.
    for (int n = 0; n < 10; n++) EXPECT_LE(leveys(numerokuva[n]), 17) << "number " << n;
    for (int n = 10; n < 20; n++) EXPECT_LE(leveys(numerokuva[n]), 55) << "number " << n;
    for (int n = 0; n < 20; n++) {
        EXPECT_GE(korkeus(numerokuva[n]), 12) << "number " << n;
        EXPECT_LE(korkeus(numerokuva[n]), 20) << "number " << n;
    }
    EXPECT_LE(leveys(POIS), 55);
    EXPECT_LE(leveys(PAALLA), 55);
    for (int i : {TILA640, TILA800, TILA1024}) EXPECT_LE(leveys(i), 150) << "object " << i;
    // Parachutes: the open canopy with its pilot stays in the 21x31 hit box.
    for (int i : {VARJO_AUKI, VARJO_RIKKI}) {
        EXPECT_LE(leveys(i), 21) << "object " << i;
        EXPECT_LE(korkeus(i), 20) << "object " << i;
    }
    // The pilot hangs at offset (6, 20) from the canopy, so he may be at most 15 wide and 11 high.
    // The canopy limit of 20 rows above keeps it from reaching his first row.
    for (int i : {LENTAJA, LENTAJA_KUOLLUT}) {
        EXPECT_LE(6 + leveys(i), 21) << "object " << i;
        EXPECT_LE(20 + korkeus(i), 31) << "object " << i;
    }
}

TEST_F(Datafile, PaletteColoursWithAFixedRoleSuitTheirUse) {
    RGB* p = paletti();
    // Allegro palette channels run from 0 to 63, so this sum is at most 189 and the single channel
    // limit of 56 used below is close to full.
    auto kirkkaus = [&](int i) { return p[i].r + p[i].g + p[i].b; };
    EXPECT_EQ(kirkkaus(0), 0);
    EXPECT_LT(kirkkaus(1), 60);                      // bar background: dark
    for (int i : {2, 215}) EXPECT_GE(std::min({p[i].r, p[i].g, p[i].b}), 56) << i;  // near-white
    EXPECT_GT(p[125].b, p[125].r);                   // sky: blue
    EXPECT_GT(p[125].b, 40);
    EXPECT_GE(std::max(p[212].g, p[212].r), 52);     // energy fill: bright
    EXPECT_LT(p[212].b, 40);
    EXPECT_GE(p[214].r, 56);                         // flash: orange or yellow
    EXPECT_LT(p[214].b, 30);
    EXPECT_GE(kirkkaus(255), 140);                   // help line: readable on dark
}

TEST_F(Datafile, TranslucentCloudsOverTheSkyFindCloseInBetweenColours) {
    COLOR_MAP taulu;
    RGB* p = paletti();
    int eri = 0, edellinen = -1;
    for (int w = 132; w <= 240; w += 12) {
        create_trans_table(&taulu, p, w, w, w, nullptr);
        // The first index is the colour being drawn and the second the one beneath it: cloud
        // colour 215 over sky colour 125.
        int c = taulu.data[215][125];
        // Weight 0 would give pure sky and 255 pure cloud; at 132 the cloud has a share of about
        // 0.52. The table can only answer with an existing palette entry, so the exact mixture is
        // compared with the entry chosen, allowing less than 4 steps summed over the channels.
        double t = w / 255.0;
        double r = p[125].r + (p[215].r - p[125].r) * t, g = p[125].g + (p[215].g - p[125].g) * t,
               b = p[125].b + (p[215].b - p[125].b) * t;
        EXPECT_LT(std::abs(p[c].r - r) + std::abs(p[c].g - g) + std::abs(p[c].b - b), 4.0) << "weight " << w;
        // Counts changes from one weight to the next; the start value -1 makes the first weight
        // count as a change. Ten weights are tried, so at most two may repeat the colour before
        // them.
        eri += c != edellinen;
        edellinen = c;
    }
    EXPECT_GE(eri, 8);  // each setting of the solidity looks different
}

TEST_F(Datafile, MenusKeepTheHelpLineColourOutOfTheirTopRows) {
    for (int i : {ASETUSTAUSTA, PELIASETUSTAUSTA, ALKUVALIKKO}) {
        BITMAP* b = kuvana(i);
        int n = 0;
        for (int y = 0; y <= 10; y++)
            for (int x = 0; x < b->w; x++) n += getpixel(b, x, y) == 255;
        EXPECT_EQ(n, 0) << "object " << i;
        destroy_bitmap(b);
    }
}

TEST_F(Datafile, OpaquePicturesLeaveNoTransparentGap) {
    // At 1024x768 nothing else paints the sky; the menus and the credits cover the screen.
    for (int i : {TAUSTA1024, ALKUVALIKKO, ASETUSTAUSTA, PELIASETUSTAUSTA}) {
        BITMAP* b = kuvana(i);
        int n = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) n += getpixel(b, x, y) == 0;
        EXPECT_EQ(n, 0) << "object " << i;
        destroy_bitmap(b);
    }
}

TEST_F(Datafile, SamplesAreShortAudibleMonoAndTheDronesLoopSeamlessly) {
    for (int i = 0; i < OBJEKTEJA; i++) {
        // The catalogue's own type table picks the samples, so a sample added there is checked
        // here without a list to maintain.
        if (objektityyppi[i] != DAT_SAMPLE) continue;
        SAMPLE* s = static_cast<SAMPLE*>(d[i].dat);
        EXPECT_FALSE(s->stereo) << "object " << i;
        EXPECT_LE(s->freq, 22050) << "object " << i;
        EXPECT_GT(s->len, 100u) << "object " << i;
        EXPECT_LE(s->len, 5u * s->freq) << "object " << i;
        ASSERT_TRUE(s->bits == 8 || s->bits == 16) << "object " << i;
        // Allegro keeps samples unsigned: silence is the middle value.
        auto v = [&](unsigned k) {
            // Both formats are brought to the signed 16-bit scale so that one set of limits serves
            // them: the 8-bit value 160 becomes (160 - 128) * 256 = 8192.
            return s->bits == 16 ? int(static_cast<uint16_t*>(s->data)[k]) - 32768
                                 : (int(static_cast<uint8_t*>(s->data)[k]) - 128) * 256;
        };
        int huippu = 0, askel = 0;
        for (unsigned k = 0; k < s->len; k++) {
            huippu = std::max(huippu, std::abs(v(k)));
            if (k) askel = std::max(askel, std::abs(v(k) - v(k - 1)));
        }
        EXPECT_GT(huippu, 8000) << "object " << i << " is nearly silent";
        // A loop may jump from its last value to its first by no more than its largest step
        // between neighbours. The other samples must instead begin and end near silence.
        if (i == TAUSTAAANI1 || i == TAUSTAAANI2)
            EXPECT_LE(std::abs(v(0) - v(s->len - 1)), askel) << "object " << i << " clicks at the loop";
        else
            EXPECT_LT(std::abs(v(0)) + std::abs(v(s->len - 1)), 1000) << "object " << i << " starts or ends with a click";
    }
}

// The programs a tune selects and the drum notes it plays (channel 10).
struct Soittimet { std::vector<int> ohjelmat, rummut; int nuotteja = 0; };
// Walks the raw events of each track. A track without data has a null pointer and is passed over.
// Programs are collected from all channels and repeats are kept, which is enough for the
// membership checks that use them.
Soittimet soittimet(const MIDI* m) {
    Soittimet s;
    for (auto& t : m->track) {
        const unsigned char* p = t.data;
        const unsigned char* loppu = p ? p + t.len : p;
        int tila = 0;
        while (p && p < loppu) {
            while (p < loppu && (*p & 0x80)) p++;  // delta time
            p++;
            if (p >= loppu) break;
            // A byte without the top bit is already data: the event then reuses the previous
            // status, so tila has to survive from one event to the next.
            if (*p & 0x80) tila = *p++;
            if (tila == 0xff) {  // meta event
                p++;
                p += 1 + *p;
                continue;
            }
            int tyyppi = tila & 0xf0;
            // Program change and channel pressure carry one data byte, other channel messages two.
            // A wrong step here would make all later bytes of the track be misread.
            if (tyyppi == 0xc0 || tyyppi == 0xd0) {
                if (tyyppi == 0xc0) s.ohjelmat.push_back(p[0]);
                p += 1;
                continue;
            }
            // A note-on with velocity 0 means note-off in MIDI, so it is not counted as a note.
            // Channels are numbered from 0 in the status byte, which makes channel 10 the value 9.
            if (tyyppi == 0x90 && p[1] > 0) {
                s.nuotteja++;
                if ((tila & 0x0f) == 9) s.rummut.push_back(p[0]);
            }
            p += 2;
        }
    }
    return s;
}

TEST_F(Datafile, MenuMusicIsAMidiTuneOfFreepatsInstruments) {
    Soittimet s = soittimet(static_cast<MIDI*>(d[MUSIIKKI].dat));
    EXPECT_GT(s.nuotteja, 50);
    EXPECT_FALSE(s.ohjelmat.empty());
    // The programs the freepats set has, so the software synth can play every part.
    const int freepats[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 19, 21, 23, 24, 25, 26, 27,
                            28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 40, 42, 44, 45, 46, 47, 48, 53,
                            56, 57, 58, 59, 60, 61, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75,
                            76, 79, 80, 84, 88, 94, 95, 98, 101, 102, 104, 114, 115, 120, 122, 125};
    for (int o : s.ohjelmat)
        EXPECT_NE(std::find(std::begin(freepats), std::end(freepats), o), std::end(freepats)) << "program " << o;
}

TEST(Latauskuva, IsA640x480PictureWithAPaletteOfItsOwn) {
    allegro_kaynnissa();
    PALETTE oma;
    BITMAP* b = load_pcx(KAARTO_RUN_DIR "/l.pcx", oma);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 640);
    EXPECT_EQ(b->h, 480);
    DATAFILE* d = data();
    ASSERT_NE(d, nullptr);
    RGB* p = static_cast<RGB*>(d[PALETTI].dat);
    int eri = 0;
    // An entry counts once if any of its channels differs. More than half of the 256 entries must
    // differ from the game palette.
    for (int i = 0; i < 256; i++) eri += oma[i].r != p[i].r || oma[i].g != p[i].g || oma[i].b != p[i].b;
    EXPECT_GT(eri, 128);
    destroy_bitmap(b);
}

TEST(Soitinnaytteet, PatchesHoldEveryInstrumentOfTheTune) {
    allegro_kaynnissa();
    DATAFILE* d = data();
    ASSERT_NE(d, nullptr);
    Soittimet s = soittimet(static_cast<MIDI*>(d[MUSIIKKI].dat));
    DATAFILE* p = load_datafile(KAARTO_RUN_DIR "/patches.dat");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> nimet;
    for (int i = 0; p[i].type != DAT_END; i++) nimet.push_back(get_datafile_property(&p[i], DAT_ID('N', 'A', 'M', 'E')));
    auto loytyy = [&](const char* kansio, int n) {
        char alku[32];
        // The number is padded to three digits and closed with an underscore: drum note 35 gives
        // the prefix "Drum_000/035_". rfind with position 0 only matches at the start of a name.
        std::snprintf(alku, sizeof alku, "%s/%03d_", kansio, n);
        return std::any_of(nimet.begin(), nimet.end(), [&](const std::string& x) { return x.rfind(alku, 0) == 0; });
    };
    for (int o : s.ohjelmat) EXPECT_TRUE(loytyy("Tone_000", o)) << "program " << o;
    for (int r : s.rummut) EXPECT_TRUE(loytyy("Drum_000", r)) << "drum note " << r;
    // Unlike sk.dat, this datafile is loaded for this test alone and is released here; the names
    // were copied into strings before.
    unload_datafile(p);
}

}  // namespace
