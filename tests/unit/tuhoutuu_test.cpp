// The fall of a shot-down plane and its return, through real match frames.
#include <cmath>

#include "state/arpa.h"
#include "vaurio_apu.h"

namespace kaarto::testi {
namespace {

using Tuhoutuu = Vaurio;

// Player 1 as a wreck in mid-air at heading h; its pilot bails out in the
// first frame, so it cannot come back during the test.
void hylyksi(int h, double y = 100) {
    a.energia = 0;
    a.lentaa = 0;
    kone[0].paikkax = 300;
    kone[0].paikkay = y;
    a.suunta = h;
    a.nopeus = 6.0;
}

TEST_F(Tuhoutuu, NoseTurnsOneUnitPerFrameTowardStraightDown) {
    struct {
        int alku, toinen, ruutuja;
    } tapaukset[] = {
        {0, 1, 64},      // clockwise
        {192, 191, 128}, // from straight up past pointing left
        {193, 194, 127}, // past pointing right
        {250, 251, 70},  // through 255 and 0
        {100, 99, 36},
        {64, 64, 0},
    };
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.alku);
        kaynnista_tyhjana();
        ottelu();
        hylyksi(t.alku);
        int n = 0;
        while (a.suunta != 64 && n < 300) {
            ruutuja(1);
            if (++n == 1) {
                EXPECT_EQ(a.suunta, t.toinen);
            }
        }
        EXPECT_EQ(n, t.ruutuja);
        ruutuja(20);
        EXPECT_EQ(a.suunta, 64) << "stays pointing down";
        EXPECT_EQ(a.lentaa, 0);
        lopeta_ottelu();
    }
}

TEST_F(Tuhoutuu, WreckMovesAtItsSpeedAndGains02PerFrame) {
    ottelu();
    hylyksi(64, 100);
    double x = 300, y = 100, v = 6.0;
    for (int k = 1; k <= 10; k++) {
        SCOPED_TRACE(k);
        ruutuja(1);
        // the move uses the speed of before this frame's gain
        x += std::cos(64 * 0.02463994238109804) * v / 2.0;
        y += std::sin(64 * 0.02463994238109804) * v / 2.0;
        v += 0.2;
        EXPECT_DOUBLE_EQ(a.paikkax, x);
        EXPECT_DOUBLE_EQ(a.paikkay, y);
        EXPECT_DOUBLE_EQ(a.nopeus, v);
    }
    EXPECT_NEAR(a.nopeus, 8.0, 1e-9);
}

TEST_F(Tuhoutuu, PlaneDownedInTheGroundBandComesBackAtOnceWithoutAParachute) {
    ottelu();
    a.pistemaara = 3;
    paikalle(0, 300, H() - 25, 0, 6.0);  // above the ground test, inside the respawn band
    a.energia = 0;                       // shot down here
    ruutuja(1);
    ASSERT_EQ(a.lentaa, 0);
    EXPECT_EQ(a.pistemaara, 3) << "shot down, not crashed";

    kylva(arpa, 41);
    ruutuja(1);
    EXPECT_EQ(a.lentaa, 1);
    EXPECT_EQ(hypa, 0) << "no pilot bailed out";
    kylva(arpa, 41);
    EXPECT_EQ(a.paikkay, 30 + arvo(arpa) % 250);
    ruutuja(20);
    EXPECT_EQ(hypa, 0);
    EXPECT_EQ(a.lentaa, 1);
}

TEST_F(Tuhoutuu, CrashIntoTheGroundCostsOnePointAndRespawnsAtOnce) {
    ottelu();
    a.pistemaara = 3;
    paikalle(0, 300, H() - 20, 0, 6.0);
    ruutuja(1);
    EXPECT_EQ(a.pistemaara, 2);
    EXPECT_EQ(a.lentaa, 0);
    ruutuja(1);
    EXPECT_EQ(a.lentaa, 1);
    EXPECT_EQ(hypa, 0);
    ruutuja(10);
    EXPECT_EQ(a.pistemaara, 2);
}

TEST_F(Tuhoutuu, RespawnRestoresAFreshPlaneAndKeepsTheForm) {
    ottelu();
    a.perusenergia = 15;
    a.energia = 0;
    a.perusnopeus = 7;
    a.nopeus = 23.4;
    a.lentaa = 0;
    a.muoto = 2;
    a.suunta = 40;
    soita = 1;
    a.pudotettu = 1;
    a.pistemaara = 4;
    a.konetyyppi = 1;
    a.lentajaelossa = 1;
    kone[0].paikkax = 512.3;
    kone[0].paikkay = H() - 30;  // on the edge of the bottom band
    kylva(arpa, 2024);
    ruutuja(1);
    kylva(arpa, 2024);
    const int y = 30 + arvo(arpa) % 250;
    EXPECT_EQ(a.lentaa, 1);
    EXPECT_EQ(a.energia, 15);
    EXPECT_EQ(a.paikkax, 0.0);
    EXPECT_EQ(a.paikkay, static_cast<double>(y));
    EXPECT_EQ(a.suunta, 0);
    EXPECT_EQ(a.nopeus, 7.0);
    EXPECT_EQ(soita, 0);
    EXPECT_EQ(a.pudotettu, 0);
    EXPECT_EQ(a.muoto, 2);
    EXPECT_EQ(a.pistemaara, 4);
    EXPECT_EQ(a.konetyyppi, 1);
    EXPECT_EQ(hypa, 0);
}

TEST_F(Tuhoutuu, BottomBandStartsAtHMinus30) {
    struct {
        double dy;  // wreck y relative to H - 30, standing still
        bool palaa;
    } tapaukset[] = {{0.0, true}, {-0.5, false}, {5.0, true}};
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.dy);
        kaynnista_tyhjana();
        ottelu();
        a.energia = 0;
        a.lentaa = 0;
        soita = 1;
        paikalle(0, 300, H() - 30 + t.dy, 64, 0.0);
        ruutuja(1);
        EXPECT_EQ(a.lentaa, t.palaa ? 1 : 0);
        EXPECT_EQ(hypa, t.palaa ? 0 : 1);
        lopeta_ottelu();
    }
}

TEST_F(Tuhoutuu, RespawnHeightsStayIn30To279) {
    ottelu(1024, 768);
    for (unsigned siemen = 1; siemen <= 40; siemen++) {
        a.energia = 0;
        a.lentaa = 0;
        paikalle(0, 300, H() - 10, 64, 6.0);
        kylva(arpa, siemen);
        ruutuja(1);
        ASSERT_EQ(a.lentaa, 1);
        EXPECT_GE(a.paikkay, 30.0);
        EXPECT_LE(a.paikkay, 279.0);
        EXPECT_EQ(a.paikkay, std::floor(a.paikkay));
    }
}

TEST_F(Tuhoutuu, WreckWithItsPilotOutWaitsBelowTheScreen) {
    ottelu();
    a.energia = 0;
    a.lentaa = 0;
    hypa = 1;
    hsa = 10;
    hva = 1;
    a.hyppyy = 200;  // the parachutist is still on screen
    paikalle(0, 300, H() - 40, 64, 6.0);
    ruutuja(60);
    EXPECT_EQ(a.lentaa, 0);
    EXPECT_GT(a.paikkay, H());
    EXPECT_EQ(hypa, 1);
}

TEST_F(Tuhoutuu, OtherPlayerNumbersDoNothing) {
    ottelu();
    for (int i = 0; i < 4; i++) {
        kone[i].lentaa = 0;
        kone[i].suunta = 10;
        kone[i].paikkay = H() - 5.0;
    }
    const pelaaja ennen = a;
    for (int n : {0, 5, -1}) tuhoutuu(n);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(kone[i].suunta, 10);
        EXPECT_EQ(kone[i].lentaa, 0);
        EXPECT_EQ(kone[i].paikkay, H() - 5.0);
    }
    EXPECT_EQ(a.nopeus, ennen.nopeus);
}

// One downing from the hit to the return, frame by frame.
TEST_F(Tuhoutuu, FullDowningCycle) {
    ottelu();
    paikalle(1, 0, 400, 0, 6.0);  // player 2 flies its own row, out of the way
    paikalle(0, 200, 150, 0, 6.0);
    a.pistemaara = 2;
    savupaikat(0, 600, 60, 10);  // the first puffs away from the pilot
    platform::aanet_tallessa.clear();

    a.energia = 0;  // the hit
    ruutuja(1);     // frame N: shot down, explosion
    EXPECT_EQ(a.lentaa, 0);
    EXPECT_EQ(soita, 1);
    EXPECT_EQ(hypa, 0);
    EXPECT_EQ(rajahdyksia(), 1);
    EXPECT_DOUBLE_EQ(a.paikkax, 203.0);

    ruutuja(1);  // bail-out frame: the wreck moves first, the pilot jumps from there
    EXPECT_EQ(a.suunta, 1);
    EXPECT_EQ(hypa, 1);
    const int px = static_cast<int>(a.paikkax), py0 = static_cast<int>(a.paikkay);
    EXPECT_EQ(px, static_cast<int>(203.0 + std::cos(SUUNTAKERROIN) * 6.0 / 2.0));
    EXPECT_EQ(py0, 150);
    EXPECT_EQ(a.hyppyx, px);
    EXPECT_EQ(a.hyppyy, py0 + 9);

    // The living pilot passes below the screen in frame H - py0 - 22 counted
    // from the bail-out frame; the bail-out ends there and the plane returns next.
    const int loppu = H() - py0 - 22;
    for (int k = 2; k < loppu; k++) {
        ruutuja(1);
        ASSERT_EQ(hypa, 1) << "frame " << k;
        ASSERT_EQ(a.lentaa, 0) << "frame " << k;
        ASSERT_EQ(a.hyppyx, px);
        ASSERT_LE(a.hyppyy, H());
        if (k >= 8) {
            ASSERT_EQ(a.hyppyy, py0 + 31 + (k - 8)) << "frame " << k;
        }
        // by then the wreck and its puffs are far below the pilot
        if (k == 60) {
            EXPECT_TRUE(piirretty({{kuva(VARJO_AUKI), 0, 0}, {kuva(LENTAJA), 6, 20}}, px, a.hyppyy - 1));
        }
    }
    EXPECT_EQ(a.suunta, 64);
    EXPECT_GT(a.paikkay, H());
    EXPECT_EQ(rajahdyksia(), 1);

    ruutuja(1);  // frame `loppu`: pilot and wreck below the screen
    EXPECT_EQ(a.hyppyy, H() + 1);
    EXPECT_EQ(hypa, 0);
    EXPECT_EQ(a.lentaa, 0);
    EXPECT_EQ(rajahdyksia(), 1) << "the replay below the screen is silent";

    kylva(arpa, 8);
    ruutuja(1);  // the return
    kylva(arpa, 8);
    EXPECT_EQ(a.lentaa, 1);
    EXPECT_EQ(a.energia, 30);
    EXPECT_EQ(a.paikkax, 0.0);
    EXPECT_EQ(a.paikkay, 30 + arvo(arpa) % 250);
    EXPECT_EQ(a.suunta, 0);
    EXPECT_EQ(a.nopeus, 6.0);
    EXPECT_EQ(soita, 0);
    EXPECT_EQ(a.pistemaara, 2) << "the pilot was out when the wreck hit the ground";
    EXPECT_EQ(a.lentajaelossa, 1);

    ruutuja(1);  // flying again
    EXPECT_DOUBLE_EQ(a.paikkax, 3.0);
    EXPECT_EQ(hypa, 0);
    EXPECT_EQ(rajahdyksia(), 1);
}

}  // namespace
}  // namespace kaarto::testi
