// The ground band, the top edge and the end of a bail-out, through real frames.
#include "state/arpa.h"
#include "vaurio_apu.h"

namespace kaarto::testi {
namespace {

using Tormays = Vaurio;

TEST_F(Tormays, CrashesCostEnergyAndAPointWhileThePilotIsAboard) {
    struct {
        const char *nimi;
        double dy;        // plane y; relative to H - 20 when ground is true
        bool maa;
        bool ulkona;      // the pilot has bailed out (the plane is a wreck)
        int pisteet;
        bool osuu;
        int pisteet_jalkeen;
    } tapaukset[] = {
        {"ground edge", 0, true, false, 3, true, 2},
        {"in the ground band", 15, true, false, 3, true, 2},
        {"just above the band", -0.5, true, false, 3, false, 3},
        {"ceiling edge", 0.0, false, false, 3, true, 2},
        {"above the top", -7.0, false, false, 3, true, 2},
        {"just below the top", 0.5, false, false, 3, false, 3},
        {"score 0 stays 0", 0, true, false, 0, true, 0},
        {"score 0 at the top", 0.0, false, false, 0, true, 0},
        {"pilot out, ground", 0, true, true, 3, true, 3},
        {"pilot out, top", 0.0, false, true, 3, true, 3},
    };
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        kaynnista_tyhjana();
        ottelu();
        const double y = t.maa ? H() - 20 + t.dy : t.dy;
        paikalle(0, 300, y);  // speed 0: the frame's move leaves y alone
        a.pistemaara = t.pisteet;
        if (t.ulkona) {
            a.energia = 0;
            a.lentaa = 0;
            soita = 1;
            hypa = 1;
            hsa = 10;
            a.hyppyy = 100;
        }
        ruutuja(1);
        EXPECT_EQ(a.paikkay, y);
        EXPECT_EQ(a.energia, t.osuu ? 0 : 30);
        EXPECT_EQ(a.pistemaara, t.pisteet_jalkeen);
        lopeta_ottelu();
    }
}

TEST_F(Tormays, ClimbingThroughTheTopCostsOnePointOnce) {
    ottelu();
    a.pistemaara = 5;
    paikalle(0, 300, 2.0, 192, 6.0);  // straight up, 3 px per frame
    ruutuja(1);
    EXPECT_EQ(a.pistemaara, 4);
    EXPECT_EQ(a.lentaa, 0);
    ruutuja(1);
    EXPECT_EQ(hypa, 1) << "the pilot is out before the top is tested again";
    EXPECT_LE(a.paikkay, 0.0);
    ruutuja(40);
    EXPECT_EQ(a.pistemaara, 4);
}

TEST_F(Tormays, OnlyPlayersInTheMatchAreTested) {
    for (int mukana_n : {2, 3, 4}) {
        SCOPED_TRACE(mukana_n);
        kaynnista_tyhjana();
        pelaajia = mukana_n;
        ottelu();
        for (int i = 0; i < 4; i++) {
            paikalle(i, 100 + 100 * i, i % 2 ? 0.0 : H() - 20);
            kone[i].pistemaara = 2;
        }
        ruutuja(1);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const bool mukana = i < mukana_n;
            EXPECT_EQ(kone[i].energia, mukana ? 0 : 30);
            EXPECT_EQ(kone[i].pistemaara, mukana ? 1 : 2);
            EXPECT_EQ(kone[i].lentaa, mukana ? 0 : 1);
        }
        lopeta_ottelu();
    }
}

TEST_F(Tormays, BailOutEndsOnlyWhenPilotAndWreckAreBothBelowTheScreen) {
    struct {
        int pilotti;   // pilot y before the frame, relative to H (he comes down 1 px)
        double hylky;  // wreck y, relative to H (standing still)
        bool loppuu;
    } tapaukset[] = {
        {-1, 100, false},  // the pilot reaches exactly H
        {0, 100, true},
        {50, 0.0, false},  // the wreck exactly at H
        {50, 0.5, true},
        {50, -20, false},
    };
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "pilot " << t.pilotti << " wreck " << t.hylky);
        kaynnista_tyhjana();
        ottelu();
        a.energia = 0;
        a.lentaa = 0;
        soita = 1;
        hypa = 1;
        hsa = 10;
        a.lentajaelossa = 1;
        a.hyppyy = H() + t.pilotti;
        paikalle(0, 300, H() + t.hylky, 64, 0.0);
        platform::aanet_tallessa.clear();
        kylva(arpa, 6);
        ruutuja(1);
        // the wreck's smoke, and the replayed explosion's sound number once the latch is cleared
        EXPECT_EQ(arvontoja(6), 2 * SAVUJA * 3 + (t.loppuu ? 1 : 0));
        EXPECT_EQ(hypa, t.loppuu ? 0 : 1);
        EXPECT_EQ(a.lentaa, 0);
        // a cleared latch is set again at once by the replay, silently
        EXPECT_EQ(soita, 1);
        EXPECT_EQ(rajahdyksia(), 0);
        ruutuja(1);
        EXPECT_EQ(a.lentaa, t.loppuu ? 1 : 0) << "the plane returns in the next frame";
        if (t.loppuu) {
            EXPECT_EQ(soita, 0);
        }
        lopeta_ottelu();
    }
}

}  // namespace
}  // namespace kaarto::testi
