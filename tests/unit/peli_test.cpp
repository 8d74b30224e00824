// The match loop: set-up, the resolution bonus and its restore, the end of a
// match, the winner countdown, looped sounds and the snapshot.
#include <cmath>
#include <cstdio>

#include "kiinnike.h"
#include "match/match.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

using testi::soittoja;
using Tapahtuma = platform::aanitapahtuma;

class Ottelu : public testi::Peli {
   protected:
    // The base set-up runs first so that the two settings here have the last word. The tests then
    // change the player records a, b, c and d and call aloita_ottelu themselves.
    void SetUp() override {
        testi::Peli::SetUp();
        bonusko = 0;  // no bomb: its draws and effects stay out of these tests
        pilvia = 0;   // and no clouds over the pixels looked at
    }
};

// One screen size with the values a default plane has there. The bullet speed is the speed plus 3,
// so 8.0 goes with 11.
struct resoluutio {
    int w, h;
    double nopeus;
    int kaantyvyys, ammusnopeus;
};

class Resoluutiobonus : public Ottelu, public ::testing::WithParamInterface<resoluutio> {};

// The bonus is added at the start and taken off at the end. Against the base 6 and 3, a width of
// 800 gives +2 speed and +1 turn rate, 1024 gives +4 and +3, and 640 gives nothing.
TEST_P(Resoluutiobonus, RaisesSpeedAndTurnRateForTheMatchAndTheRestoreTakesThemOff) {
    const resoluutio r = GetParam();
    // Player 1 gets a range of its own, so the 16 added for the match must go on top of each
    // plane's value: 4 becomes 20 while player 2 goes from 10 to 26. Both must come back to their
    // own number.
    a.kantomatka = a.peruskantomatka = 4;
    aloita_ottelu(r.w, r.h);
    EXPECT_EQ(buffer2->w, r.w);
    EXPECT_EQ(buffer2->h, r.h);
    for (const pelaaja &k : kone) {
        EXPECT_EQ(k.nopeus, r.nopeus);
        EXPECT_EQ(k.perusnopeus, static_cast<int>(r.nopeus));
        EXPECT_EQ(k.kaantyvyys, r.kaantyvyys);
        EXPECT_EQ(k.peruskaantyvyys, r.kaantyvyys);
        EXPECT_EQ(k.ammusnopeus, r.ammusnopeus);
        EXPECT_EQ(k.tulitauko, 0);
    }
    EXPECT_EQ(a.kantomatka, 20);
    EXPECT_EQ(b.kantomatka, 26);
    // A few frames are played before the end, so the restore is tried on a match that has really
    // run.
    ruutuja(3);
    lopeta_ottelu();
    for (const pelaaja &k : kone) {
        EXPECT_EQ(k.nopeus, 6.0);
        EXPECT_EQ(k.perusnopeus, 6);
        EXPECT_EQ(k.nopeusaset, 6);
        EXPECT_EQ(k.kaantyvyys, 3);
        EXPECT_EQ(k.peruskaantyvyys, 3);
        EXPECT_EQ(k.energia, 30);
    }
    EXPECT_EQ(a.kantomatka, 4);
    EXPECT_EQ(b.kantomatka, 10);
}

INSTANTIATE_TEST_SUITE_P(Leveydet, Resoluutiobonus,
                         ::testing::Values(resoluutio{640, 480, 6.0, 3, 9}, resoluutio{800, 600, 8.0, 4, 11},
                                           resoluutio{1024, 768, 10.0, 6, 13}));

TEST_F(Ottelu, FastestPlaneAt1024FliesSevenPixelsAFrame) {
    // All three speed fields are set by hand, because no menu frame runs here to derive one from
    // another.
    a.nopeusaset = a.perusnopeus = 10;
    a.nopeus = 10.0;
    aloita_ottelu(1024, 768);
    EXPECT_EQ(a.nopeus, 14.0);
    EXPECT_EQ(a.ammusnopeus, 17);
    ruutuja(1);
    // A plane moves half its speed per frame: 10 + 4 gives 14, and so 7 pixels.
    EXPECT_DOUBLE_EQ(a.paikkax, 7.0);
}

TEST_F(Ottelu, PlanesFlyAlongTheirHeadingsWithTheGameFactor) {
    aloita_ottelu();
    // The factor is 2 pi / 255, so 255 heading steps make a full turn. Step 40 is about 0.986
    // radians and moves player 2 about 1.66 right and 2.50 down. The comparison is exact, so the
    // expected value repeats the arithmetic in the same order.
    b.suunta = 40;
    ruutuja(1);
    EXPECT_DOUBLE_EQ(a.paikkax, 3.0);
    EXPECT_DOUBLE_EQ(a.paikkay, 100.0);
    EXPECT_EQ(b.paikkax, std::cos(40 * 0.02463994238109804) * 6.0 / 2.0);
    EXPECT_EQ(b.paikkay, 150.0 + std::sin(40 * 0.02463994238109804) * 6.0 / 2.0);
    // Players beyond pelaajia are not moved.
    EXPECT_EQ(c.paikkax, 0.0);
    EXPECT_EQ(d.paikkay, 250.0);
}

TEST_F(Ottelu, BackgroundOfEachWidth) {
    aloita_ottelu(640, 480);
    ruutuja(1);
    EXPECT_EQ(pikseli(600, 5 + 20), 125);  // sky
    // The expected ground is drawn off screen on plain sky colour. The strip has 49 rows, so its
    // row 48 is compared with screen row 479.
    BITMAP *maa = create_bitmap(640, 49);
    clear_to_color(maa, 125);
    draw_rle_sprite(maa, rle(MAA640), 0, 0);
    // The ground strip's bottom rows lie under nothing but trees at the left.
    for (int xx = 500; xx < 640; xx += 7) EXPECT_EQ(pikseli(xx, 479), getpixel(maa, xx, 48)) << xx;
    destroy_bitmap(maa);
}

// ruutuja returns true once the match is over. Each key gets a match of its own and is released
// before the next one starts.
TEST_F(Ottelu, EscOrZeroEndsTheMatchAfterThatFrame) {
    for (int nappi : {KEY_ESC, KEY_0}) {
        aloita_ottelu();
        EXPECT_FALSE(ruutuja(2));
        pida(nappi);
        EXPECT_TRUE(ruutuja(1));
        irti(nappi);
        lopeta_ottelu();
    }
}

TEST_F(Ottelu, OneWinnerEndsTheMatchAfter350Frames) {
    aloita_ottelu();
    a.pistemaara = loppupist;
    // The countdown starts at 350 and loses one per frame, so 349 frames leave exactly 1 and the
    // next frame ends the match.
    EXPECT_FALSE(ruutuja(349));
    EXPECT_EQ(kunpeliloppuu, 1);
    EXPECT_TRUE(ruutuja(1));
    // The score stays at the limit through all 350 frames, yet each of the two winning sounds may
    // start just once.
    EXPECT_EQ(soittoja(Tapahtuma::NAYTE, aani(VOITTOAANI1)), 1);
    EXPECT_EQ(soittoja(Tapahtuma::NAYTE, aani(VOITTOAANI2)), 1);
}

TEST_F(Ottelu, TwoWinnersInOneFrameCountDownTwiceAsFast) {
    pelaajia = 3;
    aloita_ottelu();
    b.pistemaara = loppupist;
    c.pistemaara = loppupist + 1;
    // Each winner takes one off per frame. With two of them 350 lasts 175 frames, hence 174 and
    // then one more.
    EXPECT_FALSE(ruutuja(174));
    EXPECT_TRUE(ruutuja(1));
    EXPECT_EQ(soittoja(Tapahtuma::NAYTE, aani(VOITTOAANI1)), 1);
}

// Once begun, the countdown no longer depends on the score: 20 frames leave 350 - 20 = 330
// although the score is back at zero for the second half.
TEST_F(Ottelu, WinnerKeepsTheBannerWhenTheScoreFallsBack) {
    aloita_ottelu();
    a.pistemaara = loppupist;
    ruutuja(10);
    a.pistemaara = 0;
    ruutuja(10);
    EXPECT_EQ(kunpeliloppuu, 330);
}

TEST_F(Ottelu, WinnerBannerIsDrawnAtTheCentre) {
    // Plane model 1 makes the banner use KONE2B for player 2.
    b.konetyyppi = 1;
    aloita_ottelu();
    b.pistemaara = loppupist;
    ruutuja(1);
    // The banner's pieces lie where the match expects them, over the sky.
    BITMAP *odotus = create_bitmap(640, 480);
    // The sky colour 125 marks where the banner has no pixel, and such places are left out of the
    // comparison.
    clear_to_color(odotus, 125);
    draw_sprite(odotus, kuva(KONE2B), 320 - 170, 240 + 5);
    draw_rle_sprite(odotus, rle(VOITTAJA2), 320 - 150, 240);
    draw_rle_sprite(odotus, rle(VOITTO), 320 + 10, 240);
    int erot = 0, osumia = 0;
    for (int yy = 230; yy < 280; yy++)
        for (int xx = 140; xx < 500; xx++)
            if (getpixel(odotus, xx, yy) != 125) {
                osumia++;
                erot += getpixel(odotus, xx, yy) != pikseli(xx, yy);
            }
    destroy_bitmap(odotus);
    // Guards against an expected picture that is nearly empty and would match anything.
    EXPECT_GT(osumia, 100);
    EXPECT_EQ(erot, 0);
}

// The first background loop runs with two players, and the second is started as well when there
// are three.
TEST_F(Ottelu, LoopedSoundsStartAndStopWithTheMatch) {
    aanet = 1;
    pelaajia = 2;
    aloita_ottelu();
    ASSERT_EQ(soittoja(Tapahtuma::NAYTE, aani(TAUSTAAANI1)), 1);
    EXPECT_EQ(soittoja(Tapahtuma::NAYTE, aani(TAUSTAAANI2)), 0);
    for (const auto &t : platform::aanet_tallessa)
        if (t.mika == aani(TAUSTAAANI1)) {
            EXPECT_EQ(t.vol, 150);
            EXPECT_EQ(t.pan, 128);
            EXPECT_EQ(t.freq, 1000);
            EXPECT_EQ(t.loop, 1);
        }
    ruutuja(2);
    // The end of the match stops all four sounds once each, including those that were not started
    // in this match.
    lopeta_ottelu();
    for (int n : {TAUSTAAANI1, TAUSTAAANI2, VOITTOAANI1, VOITTOAANI2})
        EXPECT_EQ(soittoja(Tapahtuma::NAYTE_SEIS, aani(n)), 1) << n;

    // Clears the events of the first match so that the count below belongs to the second.
    platform::aanet_tallessa.clear();
    pelaajia = 3;
    aloita_ottelu();
    EXPECT_EQ(soittoja(Tapahtuma::NAYTE, aani(TAUSTAAANI2)), 1);
    lopeta_ottelu();
}

// The log must stay empty through start, win and end, so even the stop calls seen in the test
// above are left out when sound is off.
TEST_F(Ottelu, NoSoundAtAllWithSoundOff) {
    aanet = 0;
    pelaajia = 4;
    aloita_ottelu();
    a.pistemaara = loppupist;
    ruutuja(20);
    lopeta_ottelu();
    EXPECT_TRUE(platform::aanet_tallessa.empty());
}

TEST_F(Ottelu, F1SavesTheFrameWithTheGamePalette) {
    aloita_ottelu();
    ruutuja(2);
    // The key is held for exactly one frame. No further frame runs before the comparison, so the
    // screen buffer still holds the picture that was saved.
    pida(KEY_F1);
    ruutuja(1);
    irti(KEY_F1);
    PALETTE pal;
    BITMAP *kuvaus = load_pcx("snapshot.pcx", pal);
    // An assertion, since the lines below read through the pointer.
    ASSERT_NE(kuvaus, nullptr);
    EXPECT_EQ(kuvaus->w, 640);
    EXPECT_EQ(kuvaus->h, 480);
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(pal[i].r, paletti()[i].r) << i;
        EXPECT_EQ(pal[i].g, paletti()[i].g) << i;
        EXPECT_EQ(pal[i].b, paletti()[i].b) << i;
    }
    int erot = 0;
    for (int yy = 0; yy < 480; yy++)
        for (int xx = 0; xx < 640; xx++) erot += getpixel(kuvaus, xx, yy) != pikseli(xx, yy);
    EXPECT_EQ(erot, 0);
    destroy_bitmap(kuvaus);
}

TEST_F(Ottelu, NoSnapshotWithoutF1) {
    aloita_ottelu();
    ruutuja(5);
    // Needs a working directory with no snapshot.pcx in it, as a file left there from elsewhere
    // would be found too.
    EXPECT_EQ(std::fopen("snapshot.pcx", "rb"), nullptr);
}

TEST_F(Ottelu, FallingPlaneStartsTheNextMatchFlyingWithItsPilot) {
    aloita_ottelu();
    // Leaves player 1 in the middle of a fall with the related flags set, then ends the match and
    // starts another. The test asks that these two calls together clear everything and put the
    // plane back at (0, 100).
    a.lentaa = 0;
    hypa = 1;
    soita = 1;
    a.pudotettu = 1;
    a.lentajaelossa = 0;
    lopeta_ottelu();
    aloita_ottelu();
    EXPECT_EQ(a.lentaa, 1);
    EXPECT_EQ(hypa, 0);
    EXPECT_EQ(soita, 0);
    EXPECT_EQ(a.pudotettu, 0);
    EXPECT_EQ(a.lentajaelossa, 1);
    EXPECT_EQ(a.paikkax, 0.0);
    EXPECT_EQ(a.paikkay, 100.0);
}

}  // namespace
}  // namespace kaarto
