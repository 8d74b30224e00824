// Controls: turning with its wraps, the latched fire switch and new shots.
#include <cstdlib>
#include <string>
#include <vector>

#include "state/arpa.h"
#include "kiinnike.h"
#include "lento_apu.h"
#include "state/pelaajat.h"

namespace kaarto::testi {
namespace {

using Ohjaus = Peli;
constexpr auto NAYTE = platform::aanitapahtuma::NAYTE;

struct kaannos {
    int pelaaja;           // 0..3
    int alku, kaantyvyys;
    bool miinus, plus;     // which turn keys are held
    std::vector<int> odotettu;  // heading after each frame
};

TEST_F(Ohjaus, HeadingTurnsAndWrapsToExactly255And0) {
    const kaannos tapaukset[] = {
        {0, 0, 3, true, false, {255, 252, 249}},
        {0, 254, 3, false, true, {0, 3, 6}},
        {0, 1, 3, true, true, {0, 0, 0}},  // -2 -> 255, then 258 -> 0
        {0, 100, 3, true, true, {100, 100, 100}},
        {0, 2, 5, true, false, {255, 250, 245}},
        {1, 253, 4, false, true, {0, 4, 8}},
        // player 4: keypad + lowers the heading, keypad - raises it
        {3, 1, 3, true, false, {255, 252, 249}},
        {3, 254, 3, false, true, {0, 3, 6}},
    };
    pelaajia = 4;
    aloita_ottelu();
    for (const kaannos &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "player " << t.pelaaja + 1 << " from " << t.alku);
        hiljainen_taivas();
        for (int i = 0; i < 4; i++) sijoita(i, 200.0, 120.0 + 70 * i);
        pelaaja &k = kone[t.pelaaja];
        k.suunta = t.alku;
        k.kaantyvyys = t.kaantyvyys;
        irrota_napit();
        if (t.miinus) pida(pelaajat[t.pelaaja].kaanna_miinus);
        if (t.plus) pida(pelaajat[t.pelaaja].kaanna_plus);
        for (int odotettu : t.odotettu) {
            ruutuja(1);
            EXPECT_EQ(k.suunta, odotettu);
        }
        for (int i = 0; i < 4; i++)
            if (i != t.pelaaja) {
                EXPECT_EQ(kone[i].suunta, 0) << "player " << i + 1 << " turned";
            }
        irrota_napit();
        ruutuja(1);
        EXPECT_EQ(k.suunta, t.odotettu.back()) << "heading must hold once the keys are up";
    }
}

TEST_F(Ohjaus, KeysOfPlayers3And4DoNothingInATwoPlayerMatch) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 100.0, 120.0);
    sijoita(1, 100.0, 300.0);
    c.suunta = 10;
    d.suunta = 20;
    platform::aanet_tallessa.clear();
    for (int i : {2, 3}) {
        const pelaajatiedot &t = pelaajat[i];
        for (int k : {t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle}) pida(k);
    }
    ruutuja(6);
    EXPECT_EQ(c.suunta, 10);
    EXPECT_EQ(d.suunta, 20);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(ampuu[i], 0) << "switch of player " << i + 1;
        EXPECT_EQ(elavia(i), 0) << "shots of player " << i + 1;
    }
    EXPECT_EQ(a.suunta, 0);
    EXPECT_EQ(b.suunta, 0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(soittoja(NAYTE, aani(pelaajat[i].laukausaani)), 0);
}

// One tap of the fire-on key keeps the plane firing every third frame; the
// cursor steps every frame and a taken record is skipped without a sound or a
// cool-down, so the shot comes one frame later.
TEST_F(Ohjaus, LatchedSwitchFiresEveryThirdFrameAndSkipsATakenRecord) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 100.0, 150.0);
    sijoita(1, 100.0, 350.0);  // out of the line of fire
    a.kantomatka = 40;         // every shot outlives the test
    a.ammuspaikka = 0;
    platform::aanet_tallessa.clear();

    pida(KEY_RCONTROL);
    std::vector<int> laukaukset, kursori;
    for (int ruutu = 1; ruutu <= 14; ruutu++) {
        const double x0 = a.paikkax, y0 = a.paikkay;
        const size_t aania = platform::aanet_tallessa.size();
        const int ennen = elavia(0);
        ruutuja(1);
        irti(KEY_RCONTROL);
        kursori.push_back(a.ammuspaikka);
        if (elavia(0) > ennen) {
            laukaukset.push_back(ruutu);
            const ammus &r = ammukseta[a.ammuspaikka];
            EXPECT_EQ(r.ika, 1);
            EXPECT_EQ(r.suunta, a.suunta);
            // started at the plane as it stood before this frame's flight, then moved
            EXPECT_DOUBLE_EQ(r.paikkay, y0 + 5.0);
            EXPECT_DOUBLE_EQ(r.paikkax, x0 + 10.0 + a.ammusnopeus / 2.0);
            ASSERT_EQ(platform::aanet_tallessa.size(), aania + 1);
            const auto &s = platform::aanet_tallessa.back();
            EXPECT_EQ(s.mika, aani(LAUKAUS1));
            EXPECT_EQ(s.vol, 255);
            EXPECT_EQ(s.pan, 128);
            EXPECT_EQ(s.freq, 1000);
            EXPECT_EQ(s.loop, 0);
        } else {
            EXPECT_EQ(platform::aanet_tallessa.size(), aania) << "frame " << ruutu;
        }
    }
    EXPECT_EQ(kursori, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5}));
    // frame 10 finds record 1 still in flight; frame 11 fires into record 2
    // and frame 14 into record 5
    EXPECT_EQ(laukaukset, (std::vector<int>{1, 4, 7, 11, 14}));
    EXPECT_EQ(aampuu, 1);

    pida(KEY_RSHIFT);
    ruutuja(1);
    irti(KEY_RSHIFT);
    EXPECT_EQ(aampuu, 0);
    const int kohta = a.ammuspaikka;
    const int ennen = elavia(0);
    ruutuja(6);
    EXPECT_EQ(elavia(0), ennen);
    EXPECT_EQ(a.ammuspaikka, kohta) << "the cursor rests while the switch is off";
}

TEST_F(Ohjaus, BothSwitchKeysLeaveTheSwitchOff) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 100.0, 150.0);
    sijoita(1, 100.0, 350.0);
    pida(KEY_Q);
    pida(KEY_1);
    ruutuja(1);
    EXPECT_EQ(bampuu, 0);
    EXPECT_EQ(elavia(1), 0);
    irti(KEY_1);
    ruutuja(1);
    EXPECT_EQ(bampuu, 1);
    EXPECT_EQ(elavia(1), 1);
}

// A falling plane is not flown: it neither fires nor loses its switch, and
// fires again once it is back in the air.
TEST_F(Ohjaus, ShotDownPlaneKeepsItsSwitchButDoesNotFire) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 100.0, 150.0);
    sijoita(1, 100.0, 350.0);
    aampuu = 1;
    a.lentaa = 0;
    const int kohta = a.ammuspaikka;
    pida(KEY_RSHIFT);  // not read while the plane falls
    ruutuja(3);
    irti(KEY_RSHIFT);
    EXPECT_EQ(aampuu, 1);
    EXPECT_EQ(elavia(0), 0);
    EXPECT_EQ(a.ammuspaikka, kohta);
    EXPECT_EQ(soittoja(NAYTE, aani(LAUKAUS1)), 0);

    sijoita(0, 100.0, 150.0);
    a.lentaa = 1;
    ruutuja(1);
    EXPECT_EQ(elavia(0), 1);
}

// The scatter is one draw per shot, only with hajonta on: heading + sat(-3, 6),
// left unwrapped. Compared with the same frame without a shot from one seed.
TEST_F(Ohjaus, ScatterDrawsOnceAndOnlyWhenOn) {
    aloita_ottelu();
    for (int hajonta : {0, 1}) {
        for (unsigned siemen : {3u, 11u, 29u}) {
            SCOPED_TRACE(::testing::Message() << "hajonta " << hajonta << " seed " << siemen);
            int arvonnat[2];
            for (int ampuen : {0, 1}) {
                hiljainen_taivas();
                sijoita(0, 100.0, 150.0, 1);
                sijoita(1, 100.0, 350.0);
                a.hajonta = hajonta;
                a.tulitauko = 0;
                aampuu = ampuen;
                kylva(arpa, siemen);
                ruutuja(1);
                arvonnat[ampuen] = arvontoja(siemen);
                if (!ampuen) continue;
                kylva(arpa, siemen);
                const int odotettu = hajonta ? 1 + (-3 + arvo(arpa) % 6) : 1;
                EXPECT_EQ(ammukseta[a.ammuspaikka].suunta, odotettu);
            }
            // The shot's frame draws exactly one number more than the same frame without it.
            ASSERT_GE(arvonnat[0], 0);
            EXPECT_EQ(arvonnat[1], arvonnat[0] + hajonta);
        }
    }
}

// A hand-edited player count of 0 or 1 still lets players 1 and 2 steer, fire,
// move and draw their shots, pick up the bomb and show their score and bar;
// only their planes stay where the launch put them.
TEST_F(Ohjaus, PlayersOneAndTwoTakePartWhateverTheCount) {
    std::vector<int> ylarivit;  // score line and bars of a two-player match
    for (int n : {2, 1, 0, -7}) {
        SCOPED_TRACE(::testing::Message() << "pelaajia " << n);
        kirjoita_asetukset("1\n" + std::to_string(n) + "\n");
        kaynnista_tyhjana();  // seed 1
        ASSERT_EQ(pelaajia, n);
        aloita_ottelu(640, 480);
        hiljainen_taivas();
        pida(KEY_LEFT);
        pida(KEY_Q);
        platform::aanet_tallessa.clear();
        ruutuja(1);
        EXPECT_EQ(a.suunta, 255);
        EXPECT_EQ(elavia(1), 1);
        EXPECT_EQ(soittoja(NAYTE, aani(LAUKAUS2)), 1);

        std::vector<int> rivit;
        for (int y = 0; y <= 24; y++)
            for (int x = 0; x < 340; x++) rivit.push_back(pikseli(x, y));
        if (n == 2) ylarivit = rivit;
        else EXPECT_EQ(rivit, ylarivit) << "score blocks and bars of players 1 and 2";

        irrota_napit();
        int r = 0;
        while (r < AMMUKSIA - 1 && ammukset[1][r].kaytossa != 1) r++;
        const ammus ennen = ammukset[1][r];
        ASSERT_EQ(ennen.kaytossa, 1);
        ruutuja(1);
        EXPECT_NE(ammukset[1][r].paikkax, ennen.paikkax) << "the shot moves";

        // A bomb on player 2's plane, wherever that stands.
        bonusko = 1;
        o[1] = static_cast<int>(b.paikkax);
        o[2] = static_cast<int>(b.paikkay);
        o[3] = 1;
        o[4] = 400;
        o[5] = 1;
        o[6] = o[7] = 1;
        ruutuja(1);
        EXPECT_EQ(b.muoto, 1) << "player 2 picks the bomb up";
        if (n < 2) {
            EXPECT_EQ(a.paikkax, 0.0) << "the plane itself does not fly";
        }
        lopeta_ottelu();
    }
}

}  // namespace
}  // namespace kaarto::testi
