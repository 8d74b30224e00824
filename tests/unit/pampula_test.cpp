// The bonus bomb: spawning from the random sequence, drift, bounce and spin,
// pick-ups, the ten effects at the three screen sizes, and their expiry.
#include <cstdlib>

#include "state/arpa.h"
#include "kuvat.h"

namespace kaarto::testi {
namespace {

using platform::aanitapahtuma;

// The spawn draws its type with % 10, so types run from 0 to 9. The effects table below is sized
// with this constant and has one row per type, in order.
constexpr int TYYPIT = 10;

// The bomb lives in the global array o and the planes in kone, so a test writes both by hand, runs
// a frame with ruutuja and reads them back. Call valmista first: the helpers below read speeds and
// base values that the match start has set.
class Pampula : public Maisema {
   protected:
    // Starts a match at the given size. The plane heights come out as 100, 150, 200 and 250, which
    // leaves a bomb placed at y 300 out of reach of them all.
    void valmista(int w = 640, int h = 480) {
        aloita_ottelu(w, h);
        pilvia = 0;
        // Planes at their own heights, all flying right, well clear of the
        // ground band and the top edge.
        for (int i = 0; i < 4; i++) lentoon(i, 20.0, 100.0 + 50 * i);
    }
    // A bomb on screen.
    static void pommi(int x, int y, int tyyppi, int ika = 400, int dx = 1, int dy = 1) {
        // Slots 1 and 2 are the corner, 3 the type, 4 the frames left, 5 the flag for a bomb on
        // screen, 6 and 7 the drift in pixels per frame. The default life of 400 keeps it from
        // running out in the frame under test.
        o[1] = x;
        o[2] = y;
        o[3] = tyyppi;
        o[4] = ika;
        o[5] = 1;
        o[6] = dx;
        o[7] = dy;
    }
    // Puts player i where its move of this frame brings it onto the bomb's corner.
    static void bomille(int i) { lentoon(i, o[1] - kone[i].nopeus / 2.0, o[2]); }
    // Base values of a match, as the expiry gives them back.
    static void perusarvoihin(pelaaja &k) {
        // Speed is restored first because the bullet speed below is worked out from it: 6.0 + 3.0
        // gives 9. The base fields must hold the values of the running match, so this is no use
        // before the match start.
        k.nopeus = k.perusnopeus;
        k.kaantyvyys = k.peruskaantyvyys;
        // The base field holds the range without the 16 that a match adds, so a base of 10 gives
        // 26 here.
        k.kantomatka = k.peruskantomatka + 16;
        k.ammusnopeus = static_cast<int>(k.nopeus + 3.0);
        k.muoto = 0;
        k.hajonta = 0;
        k.bonusaika = 0;
        k.energia = k.perusenergia;
        k.lentaa = 1;
    }
};

// Seed whose first rand() % 550 is 1 and whose spawn lies clear of the trees.
unsigned syntysiemen(int w, int h) {
    // Replays the order of a spawn: the first draw decides whether there is one, the second gives
    // x, the third y. The loop has no upper limit and ends at the first seed that fits. It leaves
    // arpa part-way through the sequence, so callers seed again.
    for (unsigned s = 1;; s++) {
        kylva(arpa, s);
        if (arvo(arpa) % 550 != 1) continue;
        arvo(arpa);
        // At height 480 the spawn y runs from 30 to 409, and values from 380 down to the ground
        // are refused.
        if (30 + arvo(arpa) % (h - 100) < 380) return s;
    }
}

// Predicts the spawn by reading the same seed in the same order as the game, then seeds again and
// lets one frame do it.
TEST_F(Pampula, SyntyyArvonnoistaJaPiirretaanHeti) {
    valmista();
    const unsigned siemen = syntysiemen(640, 480);
    kylva(arpa, siemen);
    arvo(arpa);
    // The declarators are evaluated from left to right, so the draws go to x, y and type in that
    // order. Reordering them would change all three expected values. At this size x runs from 30
    // to 609, just short of the turning edge at 610.
    const int nx = 30 + arvo(arpa) % 580, ny = 30 + arvo(arpa) % 380, tyyppi = arvo(arpa) % 10;
    // A plane right on the spawn point does not take the bomb in its first frame.
    lentoon(0, nx - 3.0, ny);
    o[5] = 0;
    bonussuunta = 37;
    // Seeding again right before the frame puts the game at the draw the prediction started from.
    kylva(arpa, siemen);
    ruutuja(1);
    EXPECT_EQ(o[5], 1);
    EXPECT_EQ(o[1], nx);
    EXPECT_EQ(o[2], ny);
    EXPECT_EQ(o[3], tyyppi);
    // The full 500 shows that the spawn frame does not count towards the life, while the spin has
    // already gone from 37 to 38.
    EXPECT_EQ(o[4], 500);
    EXPECT_EQ(bonussuunta, 38);
    kuva_ptr odotettu = uusi_kuva(640, 480, 0);
    // The expected picture uses 37, the angle before the step, since drawing comes before the spin
    // is advanced.
    rotate_sprite(odotettu.get(), kuva(PAMPULA), nx, ny, itofix(37));
    vertailu v = vertaa_kuvio(odotettu.get(), 0, 0);
    // Without this check a comparison that covered no pixels at all would pass with zero
    // differences.
    EXPECT_GT(v.verrattu, 0);
    EXPECT_EQ(v.eri, 0);

    // In the next frame it moves and the plane, still in the box, takes it.
    ruutuja(1);
    EXPECT_EQ(o[5], 0);
    EXPECT_EQ(o[4], 499);
    // The type was drawn, so the exact timer is not fixed here. By the effects table a pick-up
    // leaves either 479 or -1, and neither is zero.
    EXPECT_NE(kone[0].bonusaika, 0);
}

// Finds how many draws a frame takes by looking at the one after it: skip the expected number by
// hand, remember the next value, then run the frame from the same seed and draw once more.
TEST_F(Pampula, KolmeArvontaaJokaRuudussaVainKunPaalla) {
    valmista();
    unsigned siemen = 1;
    // A spawn frame reads position and type as well, which would upset the count, so a seed with
    // no spawn is looked for.
    for (;; siemen++) {  // no spawn in this frame
        kylva(arpa, siemen);
        if (arvo(arpa) % 550 != 1) break;
    }
    struct rivi {
        int bonusko, arvontoja;
    };
    for (const rivi r : {rivi{0, 0}, rivi{1, 3}}) {
        SCOPED_TRACE(r.bonusko);
        kylva(arpa, siemen);
        for (int i = 0; i < r.arvontoja; i++) arvo(arpa);
        const int seuraava = arvo(arpa);
        bonusko = r.bonusko;
        o[5] = 0;
        kylva(arpa, siemen);
        ruutuja(1);
        // A frame that took two or four draws would leave the sequence at another place, and this
        // value would normally differ.
        EXPECT_EQ(arvo(arpa), seuraava);
        EXPECT_EQ(o[5], 0);
    }
}

// Both planes are inside the box in the same frame and both get the effect, so the first pick-up
// must not remove the bomb before the second plane has been looked at.
TEST_F(Pampula, KaksiKonettaSamassaRuudussa) {
    valmista();
    // Player 3's record sits at (0, 200) from the launch, inside the box,
    // but player 3 is not in a two-player match.
    ASSERT_EQ(pelaajia, 2);
    lentoon(2, 0.0, 200.0);
    pommi(10, 195, 1);
    bomille(0);
    // Plane 1 starts at 19 and moves 3, ending at (22, 180), which is 12 right of and 15 above the
    // bomb at (10, 195).
    lentoon(1, o[1] - 3.0 + 12.0, o[2] - 15.0);  // the far corners of the box
    ruutuja(1);
    EXPECT_EQ(o[5], 0);
    EXPECT_EQ(kone[0].muoto, 1);
    EXPECT_EQ(kone[1].muoto, 1);
    EXPECT_DOUBLE_EQ(kone[0].nopeus, 10.0);
    EXPECT_DOUBLE_EQ(kone[1].nopeus, 10.0);
    EXPECT_EQ(kone[2].muoto, 0);
    EXPECT_EQ(kone[2].bonusaika, 0);
    EXPECT_DOUBLE_EQ(kone[2].nopeus, 6.0);
}

// The box reaches 15 pixels either way, edges included, and is measured from the bomb's place
// before its drift in this frame. The fraction counts: 15.25 is already outside, so the distance
// is not cut to a whole number first.
TEST_F(Pampula, PoimintalaatikonRajat) {
    valmista();
    struct rivi {
        double dx, dy;  // plane's place after its move, from the bomb's corner
        bool poimii;
    };
    const rivi rivit[] = {
        {-15.0, -15.0, true}, {15.0, 15.0, true},  {15.0, -15.0, true}, {0.0, 0.0, true},
        {15.5, 0.0, false},   {-15.5, 0.0, false}, {0.0, 15.25, false}, {0.0, -16.0, false},
    };
    for (const rivi &r : rivit) {
        SCOPED_TRACE(testing::Message() << r.dx << "," << r.dy);
        // The previous row may have raised the speed to 10. The 3.0 taken off the start place
        // below is half of the base speed 6, so the speed has to be back at base for the plane to
        // land where the row says.
        perusarvoihin(kone[0]);
        pommi(300, 250, 1);
        lentoon(0, 300 + r.dx - 3.0, 250 + r.dy);
        ruutuja(1);
        EXPECT_EQ(kone[0].muoto, r.poimii ? 1 : 0);
        EXPECT_EQ(o[5], r.poimii ? 0 : 1);
    }
}

// The pick-up is tested before the life runs out. In the first two rows the bomb is gone
// afterwards either way, and it is muoto that tells the two apart.
TEST_F(Pampula, PoimintaEnnenElinajanLoppua) {
    valmista();
    struct rivi {
        int ika;
        bool laatikossa;
        int muoto, pommi, ika_jalkeen;
    };
    const rivi rivit[] = {
        {1, true, 2, 0, 0},   // picked up in its last frame
        {1, false, 0, 0, 0},  // runs out
        {2, false, 0, 1, 1},
    };
    for (const rivi &r : rivit) {
        SCOPED_TRACE(testing::Message() << r.ika << " " << r.laatikossa);
        perusarvoihin(kone[0]);
        pommi(300, 250, 2, r.ika);
        // Parks the plane far from the bomb; the next line moves it onto the bomb for the rows
        // that want a pick-up.
        lentoon(0, 20.0, 100.0);
        if (r.laatikossa) bomille(0);
        ruutuja(1);
        EXPECT_EQ(kone[0].muoto, r.muoto);
        EXPECT_EQ(o[5], r.pommi);
        EXPECT_EQ(o[4], r.ika_jalkeen);
    }
}

// The bomb moves first and is then checked against the edges, so it is seen on the edge with its
// drift already turned. The right and bottom edges lie 30 inside the screen: 640 gives 610 and 480
// gives 450. Left and top turn at 0.
TEST_F(Pampula, KimpoaaReunoista) {
    struct rivi {
        int w, h;
        int x, y, dx, dy;
        int x2, y2, dx2, dy2;
        // The spin follows the horizontal drift after the turn. Reaching 610 flips dx to -1 and
        // gives 99, while a turn at the top or bottom alone leaves it at 101.
        int kierto;  // bonussuunta after the frame, from 100
    };
    const rivi rivit[] = {
        {640, 480, 608, 300, 1, 1, 609, 301, 1, 1, 101},
        {640, 480, 609, 300, 1, 1, 610, 301, -1, 1, 99},  // W - 30 reached: turns and spins back
        {640, 480, 2, 300, -1, 1, 1, 301, -1, 1, 99},
        {640, 480, 1, 300, -1, 1, 0, 301, 1, 1, 101},
        {640, 480, 300, 448, 1, 1, 301, 449, 1, 1, 101},
        {640, 480, 300, 449, 1, 1, 301, 450, 1, -1, 101},
        {640, 480, 300, 1, 1, -1, 301, 0, 1, 1, 101},
        {640, 480, 609, 449, 1, 1, 610, 450, -1, -1, 99},
        {1024, 768, 993, 737, 1, 1, 994, 738, -1, -1, 99},
        {800, 600, 768, 300, 1, 1, 769, 301, 1, 1, 101},
    };
    for (const rivi &r : rivit) {
        SCOPED_TRACE(testing::Message() << r.w << ": " << r.x << "," << r.y);
        valmista(r.w, r.h);
        pommi(r.x, r.y, 7, 400, r.dx, r.dy);
        bonussuunta = 100;
        ruutuja(1);
        EXPECT_EQ(o[1], r.x2);
        EXPECT_EQ(o[2], r.y2);
        EXPECT_EQ(o[6], r.dx2);
        EXPECT_EQ(o[7], r.dy2);
        EXPECT_EQ(o[4], 399);
        EXPECT_EQ(bonussuunta, r.kierto);
        // Each row starts a match of its own size, and ending it takes the resolution bonus off
        // again before the next start.
        lopeta_ottelu();
    }
}

// The angle moves one step with the sign of dx and stays within 0 to 255: 255 goes on to 0, and 0
// goes back to 255.
TEST_F(Pampula, PyoriiKulkusuuntaansa) {
    valmista();
    struct rivi {
        int dx, ennen, jalkeen;
    };
    for (const rivi r : {rivi{1, 10, 11}, rivi{-1, 10, 9}, rivi{1, 255, 0}, rivi{-1, 0, 255}}) {
        SCOPED_TRACE(testing::Message() << r.dx << " " << r.ennen);
        pommi(300, 300, 7, 400, r.dx, 1);
        bonussuunta = r.ennen;
        ruutuja(1);
        EXPECT_EQ(bonussuunta, r.jalkeen);
        // Drawn at its new place with the angle it had.
        kuva_ptr odotettu = uusi_kuva(640, 480, 0);
        rotate_sprite(odotettu.get(), kuva(PAMPULA), 300 + r.dx, 301, itofix(r.ennen));
        vertailu v = vertaa_kuvio(odotettu.get(), 0, 0);
        EXPECT_GT(v.verrattu, 0);
        EXPECT_EQ(v.eri, 0);
    }
}

// What player 1 has after picking up each type, at 640, 800 and 1024 wide.
TEST_F(Pampula, VaikutuksetKolmellaLeveydella) {
    struct rivi {
        int tyyppi;
        // Indexed by screen width in the order of leveydet. A type adds the same amount at all
        // three widths: type 1 gives +4 speed, so 6, 8 and 10 become 10, 12 and 14, and type 3
        // takes 2 off.
        double nopeus[3];
        int kaantyvyys[3];
        // An effect with a timer shows 479, as the pick-up frame already counts one off 480. The
        // types without one show -1, because a timer of zero is counted down once more when the
        // base values are put back.
        int kantomatka, muoto, hajonta, bonusaika;
        int aani, voimakkuus;  // sample started, -1 for none
    };
    // Base values of a match: speed 6 / 8 / 10, turn rate 3 / 4 / 6, range 10 + 16.
    const rivi rivit[TYYPIT] = {
        {0, {7, 9, 11}, {4, 5, 7}, 28, 0, 0, 479, -1, 0},
        {1, {10, 12, 14}, {7, 8, 10}, 35, 1, 0, 479, -1, 0},
        {2, {7, 9, 11}, {10, 11, 13}, 45, 2, 0, 479, BONUSAANI2, 128},
        {3, {4, 6, 8}, {7, 8, 10}, 40, 3, 0, 479, BONUSAANI3, 128},
        {4, {6, 8, 10}, {3, 4, 6}, 26, 0, 0, -1, RAJAHDYSAANI1, 255},
        {5, {6, 8, 10}, {3, 4, 6}, 26, 0, 0, -1, -1, 0},
        {6, {6, 8, 10}, {3, 4, 6}, 26, 0, 1, 479, -1, 0},
        {7, {6, 8, 10}, {3, 4, 6}, 26, 0, 0, -1, -1, 0},
        {8, {6, 8, 10}, {3, 4, 6}, 26, 0, 0, -1, -1, 0},
        {9, {6, 8, 10}, {3, 4, 6}, 26, 0, 0, -1, -1, 0},
    };
    const int leveydet[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (int l = 0; l < 3; l++) {
        valmista(leveydet[l][0], leveydet[l][1]);
        // Raised after the launch so that type 4 has two opponents to act on, while player 4 stays
        // outside the match and must keep its 30.
        pelaajia = 3;
        for (const rivi &r : rivit) {
            SCOPED_TRACE(testing::Message() << leveydet[l][0] << " type " << r.tyyppi);
            // All four records are reset, not just the taker's, because type 4 changes the
            // endurance of the others as well.
            for (pelaaja &k : kone) perusarvoihin(k);
            for (int i = 0; i < 4; i++) lentoon(i, 20.0, 100.0 + 50 * i);
            // An endurance of 20 separates the cases: type 5 fills it to 30, and type 4 leaves the
            // plane that took the bomb as it was.
            kone[0].energia = 20;
            // Player 3 already shot down: type 4 still leaves it on 1.
            kone[2].energia = 0;
            kone[2].lentaa = 0;
            soit[2] = 1;
            pommi(300, 220, r.tyyppi);
            bomille(0);
            // Emptied right before the frame, so that sounds from the launch and from earlier rows
            // are not counted.
            platform::aanet_tallessa.clear();
            ruutuja(1);

            const pelaaja &k = kone[0];
            EXPECT_EQ(o[5], 0);
            EXPECT_DOUBLE_EQ(k.nopeus, r.nopeus[l]);
            EXPECT_EQ(k.ammusnopeus, static_cast<int>(r.nopeus[l]) + 3);
            EXPECT_EQ(k.kaantyvyys, r.kaantyvyys[l]);
            EXPECT_EQ(k.kantomatka, r.kantomatka);
            EXPECT_EQ(k.muoto, r.muoto);
            EXPECT_EQ(k.hajonta, r.hajonta);
            EXPECT_EQ(k.bonusaika, r.bonusaika);
            EXPECT_EQ(k.energia, r.tyyppi == 5 ? 30 : 20);
            EXPECT_EQ(kone[1].energia, r.tyyppi == 4 ? 1 : 30);
            EXPECT_EQ(kone[2].energia, r.tyyppi == 4 ? 1 : 0);
            EXPECT_EQ(kone[3].energia, 30);  // not in this match

            int nayttteita = 0;
            for (const aanitapahtuma &t : platform::aanet_tallessa) {
                // Other kinds of sound events are passed over; the checks concern started samples.
                if (t.tyyppi != aanitapahtuma::NAYTE) continue;
                nayttteita++;
                EXPECT_EQ(t.mika, r.aani >= 0 ? static_cast<const void *>(aani(r.aani)) : nullptr);
                EXPECT_EQ(t.vol, r.voimakkuus);
                EXPECT_EQ(t.pan, 128);
                EXPECT_EQ(t.freq, 1000);
                EXPECT_EQ(t.loop, 0);
            }
            EXPECT_EQ(nayttteita, r.aani >= 0 ? 1 : 0);
        }
        lopeta_ottelu();
    }
}

// Types 2, 3 and 4 are the ones that start a sample in the table above, so with sound off these
// must leave the log empty.
TEST_F(Pampula, AanetonnaEiNaytteita) {
    valmista();
    aanet = 0;
    for (int t : {2, 3, 4}) {
        SCOPED_TRACE(t);
        for (pelaaja &k : kone) perusarvoihin(k);
        pommi(300, 220, t);
        bomille(0);
        platform::aanet_tallessa.clear();
        ruutuja(1);
        EXPECT_EQ(o[5], 0);
        EXPECT_TRUE(platform::aanet_tallessa.empty());
    }
}

TEST_F(Pampula, PelaajanYksiKesto480MuidenKesto600) {
    valmista();
    pelaajia = 4;
    pommi(300, 220, 1);
    // All four planes are put on the same spot, so they take one bomb together and their timers
    // start in the same frame.
    for (int i = 0; i < 4; i++) bomille(i);
    ruutuja(1);
    // Counted once already in the frame of the pick-up.
    EXPECT_EQ(kone[0].bonusaika, 479);
    for (int i = 1; i < 4; i++) EXPECT_EQ(kone[i].bonusaika, 599);

    // Player 1 goes from 479 to 1 here and is still changed; the next frame brings the timer to 0
    // and ends the effect. The others then stand at 120, so 119 more frames leave them on 1.
    ruutuja_ilman_pampulaa(478);
    EXPECT_EQ(kone[0].muoto, 1);
    ruutuja_ilman_pampulaa(1);
    EXPECT_EQ(kone[0].muoto, 0);
    EXPECT_DOUBLE_EQ(kone[0].nopeus, 6.0);
    for (int i = 1; i < 4; i++) EXPECT_EQ(kone[i].muoto, 1);
    ruutuja_ilman_pampulaa(119);
    for (int i = 1; i < 4; i++) EXPECT_EQ(kone[i].muoto, 1);
    ruutuja_ilman_pampulaa(1);
    for (int i = 1; i < 4; i++) {
        EXPECT_EQ(kone[i].muoto, 0);
        EXPECT_DOUBLE_EQ(kone[i].nopeus, 6.0);
        EXPECT_EQ(kone[i].kantomatka, 26);
    }
}

// Types 5, 7, 8 and 9 cancel a running effect. Type 1 has set the timer to 479 just before, so the
// -1 at the end shows that it was cleared and not merely counted down.
TEST_F(Pampula, TyhjaTaiTaydennysPaattaaMuodonmuutoksen) {
    valmista();
    for (int t : {5, 7, 8, 9}) {
        SCOPED_TRACE(t);
        perusarvoihin(kone[0]);
        pommi(300, 220, 1);
        bomille(0);
        ruutuja(1);
        ASSERT_EQ(kone[0].muoto, 1);
        // A value that is neither full nor zero shows that type 5 fills the endurance up and that
        // the other three leave it alone.
        kone[0].energia = 12;
        pommi(300, 220, t);
        // The start place depends on the current speed. With the speed still at 10 from type 1 the
        // plane begins at 295 and moves 5 onto the corner.
        bomille(0);
        ruutuja(1);
        const pelaaja &k = kone[0];
        EXPECT_EQ(k.muoto, 0);
        EXPECT_DOUBLE_EQ(k.nopeus, 6.0);
        EXPECT_EQ(k.ammusnopeus, 9);
        EXPECT_EQ(k.kaantyvyys, 3);
        EXPECT_EQ(k.kantomatka, 26);
        EXPECT_EQ(k.bonusaika, -1);
        EXPECT_EQ(k.energia, t == 5 ? 30 : 12);
    }
}

// Type 6 drops the form but keeps the speed, turn rate and range that type 2 gave. Taken alone it
// changes none of these, so 7, 10 and 45 can only be left over from before.
TEST_F(Pampula, HajontaKesken2MuodonPitaaLentoarvot) {
    valmista();
    pommi(300, 220, 2);
    bomille(0);
    ruutuja(1);
    ASSERT_EQ(kone[0].muoto, 2);
    // Brings the timer down to 469, so that 479 after the second pick-up proves a fresh start.
    ruutuja_ilman_pampulaa(10);
    pommi(300, 220, 6);
    bomille(0);
    ruutuja(1);
    const pelaaja &k = kone[0];
    EXPECT_EQ(k.muoto, 0);
    EXPECT_EQ(k.hajonta, 1);
    EXPECT_DOUBLE_EQ(k.nopeus, 7.0);
    EXPECT_EQ(k.ammusnopeus, 10);
    EXPECT_EQ(k.kaantyvyys, 10);
    EXPECT_EQ(k.kantomatka, 45);
    EXPECT_EQ(k.bonusaika, 479);  // the timer starts again

    // Shortens the wait to a single frame. The reference k still points at kone[0], so the checks
    // below read the new values.
    kone[0].bonusaika = 1;
    ruutuja_ilman_pampulaa(1);
    EXPECT_EQ(k.hajonta, 0);
    EXPECT_DOUBLE_EQ(k.nopeus, 6.0);
    EXPECT_EQ(k.kaantyvyys, 3);
    EXPECT_EQ(k.kantomatka, 26);
}

TEST_F(Pampula, PaattyminenPalauttaaPerusarvotKaikille) {
    struct rivi {
        int w, h;
        double nopeus;
        int ammusnopeus, kaantyvyys;
    };
    for (const rivi r : {rivi{640, 480, 6.0, 9, 3}, rivi{800, 600, 8.0, 11, 4}}) {
        SCOPED_TRACE(r.w);
        valmista(r.w, r.h);
        ASSERT_EQ(pelaajia, 2);  // players 3 and 4 expire too
        for (pelaaja &k : kone) {
            k.muoto = 2;
            k.nopeus = 7.0;
            k.ammusnopeus = 10;
            k.kaantyvyys = 10;
            k.kantomatka = 45;
            k.hajonta = 1;
            // The timer reaches 0 in the next frame and the base values come back there. It ends
            // on 0, unlike the -1 of a plane that had no timer running.
            k.bonusaika = 1;
        }
        o[5] = 0;
        kylva(arpa, 1);
        ruutuja(1);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const pelaaja &k = kone[i];
            EXPECT_EQ(k.muoto, 0);
            EXPECT_EQ(k.hajonta, 0);
            EXPECT_DOUBLE_EQ(k.nopeus, r.nopeus);
            EXPECT_EQ(k.ammusnopeus, r.ammusnopeus);
            EXPECT_EQ(k.kaantyvyys, r.kaantyvyys);
            EXPECT_EQ(k.kantomatka, 26);
            EXPECT_EQ(k.bonusaika, 0);
        }
        lopeta_ottelu();
    }
}

// A speed of 5.95 stands for a plane slowed by a hit. With the bomb on, a plane without a timer
// gets its base speed back at once; a running timer puts that off, and with the bomb off nothing
// is restored.
TEST_F(Pampula, OsumanHidastusPoistuuIlmanAjastinta) {
    struct rivi {
        int bonusko, bonusaika;
        double nopeus;
        int bonusaika_jalkeen;
    };
    const rivi rivit[] = {
        {1, 0, 6.0, -1},     // no timer: back to base at the end of the frame
        {1, 100, 5.95, 99},  // a timed effect keeps it until it runs out
        {0, 0, 5.95, 0},     // no bomb, no expiry
    };
    valmista();
    for (const rivi &r : rivit) {
        SCOPED_TRACE(testing::Message() << r.bonusko << " " << r.bonusaika);
        perusarvoihin(kone[0]);
        kone[0].nopeus = 5.95;
        kone[0].bonusaika = r.bonusaika;
        bonusko = r.bonusko;
        o[5] = 0;
        ruutuja(1);
        // These frames are not seeded, so a bomb may appear by chance. Removing it keeps it from
        // meeting the plane in the next row.
        if (o[5] == 1) o[5] = 0;
        EXPECT_DOUBLE_EQ(kone[0].nopeus, r.nopeus);
        EXPECT_EQ(kone[0].bonusaika, r.bonusaika_jalkeen);
    }
}

// The flash is drawn 15 left of and above the plane's place after its move, not the bomb's. For x
// 203.7 that is 188.7, cut to 188, and for y 220.5 it is 205.
TEST_F(Pampula, ValahdysKoneenKohdalla) {
    struct rivi {
        double x;  // plane x after its move
        int valahdys_x;
    };
    // (x - 15) truncated toward zero: 11.5 gives -3, not -4.
    for (const rivi r : {rivi{203.7, 188}, rivi{11.5, -3}}) {
        SCOPED_TRACE(r.x);
        valmista();
        // The bomb has whole coordinates, so the fraction is dropped here. The plane then lies 0.7
        // or 0.5 to its right, well inside the box.
        pommi(static_cast<int>(r.x), 220, 1);
        lentoon(0, r.x - 3.0, 220.5);
        ruutuja(1);
        ASSERT_EQ(o[5], 0);
        vertailu v = vertaa_kuvio(muutos, r.valahdys_x, 205);
        EXPECT_GT(v.verrattu, 0);
        EXPECT_EQ(v.eri, 0);
        lopeta_ottelu();
    }
}

// Draws the same frame twice from one seed, without and with the bomb, and uses the first as the
// background the flash must have been blended with.
TEST_F(Pampula, LapinakyvaValahdysSekoittuuTaulusta) {
    // Set before the match starts, since the blending table is expected to be in color_map once
    // valmista returns.
    pilvlapi = 1;
    lapimaara = 132;
    valmista();
    ASSERT_EQ(color_map, &lapinaky);
    unsigned siemen = 1;
    for (;; siemen++) {  // no spawn in the frame without a bomb
        kylva(arpa, siemen);
        if (arvo(arpa) % 550 != 1) break;
    }
    // The same frame without the bomb, then with it.
    o[5] = 0;
    lentoon(0, 200.0, 220.0);
    kylva(arpa, siemen);
    ruutuja(1);
    // A copy is needed because the second run draws over buffer2.
    kuva_ptr alla = kopio_buffer2();
    perusarvoihin(kone[0]);
    pommi(203, 220, 1);
    lentoon(0, 200.0, 220.0);
    kylva(arpa, siemen);
    ruutuja(1);
    ASSERT_EQ(o[5], 0);
    int verrattu = 0, eri = 0, sekoittui = 0;
    for (int j = 0; j < muutos->h; j++)
        for (int i = 0; i < muutos->w; i++) {
            int c = getpixel(muutos, i, j);
            // Colour 0 is the transparent colour of a sprite and leaves the background as it is.
            if (c == 0) continue;
            int x = 188 + i, y = 205 + j;
            verrattu++;
            int nyt = getpixel(buffer2, x, y);
            // The table is looked up with the flash colour first and the background colour second;
            // swapping them would read another entry.
            if (nyt != lapinaky.data[c][getpixel(alla.get(), x, y)]) eri++;
            if (nyt != c) sekoittui++;
        }
    EXPECT_GT(verrattu, 0);
    EXPECT_EQ(eri, 0);
    // At least one pixel must differ from the plain flash colour, otherwise an opaque drawing
    // could pass with a table that returns its first index.
    EXPECT_GT(sekoittui, 0);
}

}  // namespace
}  // namespace kaarto::testi
