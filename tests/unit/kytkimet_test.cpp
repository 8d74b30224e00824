// The switch layer: keys of the player table, keys of the players' choice,
// gamepads, both together, and a pad that goes away mid-match.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "state/arpa.h"
#include "lento_apu.h"
#include "ohjainapu.h"
#include "lisat/lisat.h"
#include "ohjaimet/kytkimet.h"
#include "ohjaimet/lisarivit.h"
#include "state/pelaajat.h"

namespace kaarto::testi {
namespace {

using Kytkimet = Ohjaimin;

// The four switches of one player as bits: heading -, heading +, fire on, fire off.
int bitit(const kytkimet &k) { return k.miinus | k.plus << 1 | k.tuli_paalle << 2 | k.tuli_pois << 3; }

int tayta_ja_lue(int pelaaja) {
    tayta_kytkimet();
    return bitit(kytkin[pelaaja]);
}

TEST_F(Kytkimet, DefaultKeysAreExactlyTheKeysOfThePlayerTable) {
    // Each key alone turns on its own switch of its own player and nothing else.
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const pelaajatiedot &t = pelaajat[i];
        const int napit[KYTKIMIA] = {t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle, t.tuli_pois};
        for (int s = 0; s < KYTKIMIA; s++) {
            SCOPED_TRACE(::testing::Message() << "player " << i + 1 << " switch " << s);
            irrota_napit();
            pida(napit[s]);
            tayta_kytkimet();
            for (int j = 0; j < PELAAJIA_MAX; j++) EXPECT_EQ(bitit(kytkin[j]), j == i ? 1 << s : 0) << "player " << j + 1;
        }
    }
    // Every key of the table held at once, and then none.
    for (const pelaajatiedot &t : pelaajat)
        for (int k : {t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle, t.tuli_pois}) pida(k);
    tayta_kytkimet();
    for (int j = 0; j < PELAAJIA_MAX; j++) EXPECT_EQ(bitit(kytkin[j]), 15);
    irrota_napit();
    tayta_kytkimet();
    for (int j = 0; j < PELAAJIA_MAX; j++) EXPECT_EQ(bitit(kytkin[j]), 0);
}

TEST_F(Kytkimet, KeyNamesAreAllegrosWithOrWithoutThePrefixInAnyCase) {
    const struct {
        const char *nimi;
        int nappain;
    } tapaukset[] = {
        {"LEFT", KEY_LEFT},       {"key_left", KEY_LEFT}, {"Plus_Pad", KEY_PLUS_PAD}, {"RCONTROL", KEY_RCONTROL},
        {"1", KEY_1},             {"w", KEY_W},           {"LSHIFT", KEY_LSHIFT},     {"CAPSLOCK", KEY_CAPSLOCK},
        // the match's own keys: Esc and 0 end it, F1 saves a snapshot
        {"ESC", -1},              {"0", -1},              {"KEY_F1", -1},
        {"", -1},                 {"KEY_", -1},           {"VASEN", -1},              {"LEFT ", -1},
        {"MODIFIERS", -1},        {"MAX", -1},
    };
    for (const auto &t : tapaukset) EXPECT_EQ(nappain_nimesta(t.nimi), t.nappain) << '"' << t.nimi << '"';

    // Every key the keyboard can report, but the match's own, has a name that
    // reads back as that key.
    for (int k = 1; k < KEY_MAX; k++) {
        if (k >= KEY_UNKNOWN1 && k <= KEY_UNKNOWN8) continue;
        const std::string nimi = nappaimen_nimi(k);
        ASSERT_FALSE(nimi.empty()) << "key " << k;
        const bool oma = k == KEY_ESC || k == KEY_0 || k == KEY_F1;
        EXPECT_EQ(nappain_nimesta(nimi), oma ? -1 : k) << nimi;
    }
}

TEST_F(Kytkimet, RemappedKeysReplaceTheDefaultOnes) {
    ASSERT_TRUE(aseta_ohjain("pelaaja1_vastapaivaan", "W"));
    ASSERT_TRUE(aseta_ohjain("pelaaja1_tuli_pois", "LSHIFT"));
    ASSERT_TRUE(aseta_ohjain("pelaaja4_tuli_paalle", "ENTER_PAD"));

    const struct {
        int nappain, pelaaja, bitit;
    } tapaukset[] = {
        {KEY_W, 0, 1},          {KEY_LEFT, 0, 0},       // the old key does nothing
        {KEY_RIGHT, 0, 2},      {KEY_LSHIFT, 0, 8},     {KEY_RSHIFT, 0, 0},
        {KEY_ENTER_PAD, 3, 4},  {KEY_ENTER, 3, 0},      // Enter is free of player 4
        {KEY_A, 1, 1},          // the other players keep theirs
    };
    for (const auto &t : tapaukset) {
        irrota_napit();
        pida(t.nappain);
        EXPECT_EQ(tayta_ja_lue(t.pelaaja), t.bitit) << nappaimen_nimi(t.nappain);
    }

    // In a match the chosen key steers.
    aloita_ottelu();
    irrota_napit();
    a.suunta = 10;
    a.kaantyvyys = 2;
    pida(KEY_W);
    ruutuja(3);
    EXPECT_EQ(a.suunta, 4);
}

TEST_F(Kytkimet, BadNamesAndValuesChangeNothing) {
    const struct {
        const char *nimi, *arvo;
    } tapaukset[] = {
        {"pelaaja1_vastapaivaan", "EI_OLE"}, {"pelaaja1_vastapaivaan", "ESC"}, {"pelaaja5_tuli_paalle", "Q"},
        {"pelaaja1_kaasu", "Q"},             {"pelaaja2_peliohjain", "9"},     {"pelaaja2_peliohjain", "-1"},
        {"pelaaja2_peliohjain", "yksi"},     {"pelaaja3_nappi_paalle", "0"},   {"pelaaja3_nappi_pois", "33"},
        {"pelaaja3_nappi_pois", "2x"},       {"pelaaja3_nappi_pois", ""},      {"", "1"},
    };
    for (const auto &t : tapaukset) {
        EXPECT_FALSE(aseta_ohjain(t.nimi, t.arvo)) << t.nimi << " = " << t.arvo;
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            const pelaajatiedot &p = pelaajat[i];
            const ohjainvalinta &v = pelaajan_ohjaimet[i];
            EXPECT_EQ(v.nappain[MIINUS], p.kaanna_miinus);
            EXPECT_EQ(v.nappain[PLUS], p.kaanna_plus);
            EXPECT_EQ(v.nappain[TULI_PAALLE], p.tuli_paalle);
            EXPECT_EQ(v.nappain[TULI_POIS], p.tuli_pois);
            EXPECT_EQ(v.peliohjain, i + 1);
            EXPECT_EQ(v.nappi_paalle, 1);
            EXPECT_EQ(v.nappi_pois, 2);
        }
    }
}

TEST_F(Kytkimet, TheExtrasFileSetsTheControlsAndReportsBadLinesOnce) {
    std::ofstream("kaarto.cfg") << "# our own keys\n"
                                   "[ohjaimet]\n"
                                   "pelaaja1_vastapaivaan = W\n"
                                   "pelaaja1_myotapaivaan = e\n"
                                   "pelaaja2_tuli_paalle = EI_NAPPAIN\n"
                                   "pelaaja2_peliohjain = 0\n"
                                   "pelaaja3_nappi_pois = 99\n"
                                   "pelaaja3_nappi_paalle = 4\n"
                                   "pelaaja4_tuli_pois = ESC\n"
                                   "pelaaja4_kaasu = Q\n";
    lisat::unohda();
    lisat::lue();
    ota_ohjainvalinnat();
    std::remove("kaarto.cfg");

    EXPECT_EQ(pelaajan_ohjaimet[0].nappain[MIINUS], KEY_W);
    EXPECT_EQ(pelaajan_ohjaimet[0].nappain[PLUS], KEY_E);
    EXPECT_EQ(pelaajan_ohjaimet[1].nappain[TULI_PAALLE], KEY_Q) << "a bad key keeps the default";
    EXPECT_EQ(pelaajan_ohjaimet[1].peliohjain, 0);
    EXPECT_EQ(pelaajan_ohjaimet[2].nappi_pois, 2);
    EXPECT_EQ(pelaajan_ohjaimet[2].nappi_paalle, 4);
    EXPECT_EQ(pelaajan_ohjaimet[3].nappain[TULI_POIS], KEY_DEL);
    for (const char *nimi : {"pelaaja2_tuli_paalle", "pelaaja3_nappi_pois", "pelaaja4_tuli_pois", "pelaaja4_kaasu"}) {
        int n = 0;
        for (const std::string &v : lisat::ilmoitukset()) n += v.find(nimi) != std::string::npos;
        EXPECT_EQ(n, 1) << nimi;
    }
    EXPECT_EQ(lisat::ilmoitukset().size(), 4u);

    // For one run a value wins over the file; without either, the defaults.
    EXPECT_EQ(lisat::aseta_ajoksi("ohjaimet", "pelaaja1_vastapaivaan", "SPACE"), "");
    EXPECT_NE(lisat::aseta_ajoksi("ohjaimet", "pelaaja1_tuli_pois", "F1"), "");
    ota_ohjainvalinnat();
    EXPECT_EQ(pelaajan_ohjaimet[0].nappain[MIINUS], KEY_SPACE);
    EXPECT_EQ(pelaajan_ohjaimet[0].nappain[TULI_POIS], KEY_RSHIFT);
    lisat::unohda();
    lisat::lue();
    ota_ohjainvalinnat();
    EXPECT_EQ(pelaajan_ohjaimet[0].nappain[MIINUS], KEY_LEFT);
    EXPECT_EQ(pelaajan_ohjaimet[1].peliohjain, 2);
}

TEST_F(Kytkimet, StickDpadAndButtonsOfTheGamepad) {
    struct tapaus {
        const char *mita;
        int tikku, x;      // a stick pushed sideways (-1: none)
        int nappi;         // a button held (0: none)
        int bitit;         // player 1's switches
    };
    const tapaus tapaukset[] = {
        {"left stick left", 0, -128, 0, 1},
        {"left stick right", 0, 128, 0, 2},
        {"left stick half way", 0, -64, 0, 1},
        {"left stick short of half way", 0, 63, 0, 0},
        {"d-pad left", 2, -128, 0, 1},
        {"d-pad right", 2, 128, 0, 2},
        {"trigger resting low is no turn", 1, -128, 0, 0},
        {"button 1", -1, 0, 1, 4},
        {"button 2", -1, 0, 2, 8},
        {"button 3", -1, 0, 3, 0},
        {"stick and button", 0, 128, 1, 6},
    };
    for (const tapaus &t : tapaukset) {
        platform::peliohjain p = tavallinen_ohjain();
        if (t.tikku >= 0) p.x[t.tikku] = t.x;
        if (t.nappi > 0) p.nappi[t.nappi - 1] = true;
        p.y[0] = 128;  // up and down on a stick never turn
        aseta(0, p);
        EXPECT_EQ(tayta_ja_lue(0), t.bitit) << t.mita;
        EXPECT_EQ(bitit(kytkin[1]), 0) << t.mita << ": pad 1 is player 1's only";
    }

    // A pad with only one stick is its own d-pad.
    platform::peliohjain yksi = tavallinen_ohjain();
    yksi.tikkuja = 1;
    yksi.x[0] = -128;
    aseta(0, yksi);
    EXPECT_EQ(tayta_ja_lue(0), 1);
}

TEST_F(Kytkimet, TheExtrasChooseWhichPadAndWhichButtons) {
    platform::peliohjain p1 = tavallinen_ohjain(), p2 = tavallinen_ohjain();
    p1.x[0] = -128;      // pad 1: left
    p2.x[0] = 128;       // pad 2: right and button 4
    p2.nappi[3] = true;
    aseta(0, p1);
    aseta(1, p2);
    tayta_kytkimet();
    EXPECT_EQ(bitit(kytkin[0]), 1);
    EXPECT_EQ(bitit(kytkin[1]), 2);
    EXPECT_EQ(bitit(kytkin[2]), 0) << "no third pad";

    ASSERT_TRUE(aseta_ohjain("pelaaja1_peliohjain", "2"));
    ASSERT_TRUE(aseta_ohjain("pelaaja1_nappi_pois", "4"));
    ASSERT_TRUE(aseta_ohjain("pelaaja2_peliohjain", "0"));
    ASSERT_TRUE(aseta_ohjain("pelaaja3_peliohjain", "1"));
    ASSERT_TRUE(aseta_ohjain("pelaaja3_nappi_paalle", "4"));
    tayta_kytkimet();
    EXPECT_EQ(bitit(kytkin[0]), 2 | 8) << "pad 2, its button 4 switches fire off";
    EXPECT_EQ(bitit(kytkin[1]), 0) << "player 2 without a pad";
    EXPECT_EQ(bitit(kytkin[2]), 1) << "pad 1 went to player 3";
}

// The last pad and its last button, chosen in the extras file, are read.
TEST_F(Kytkimet, TheLastPadAndItsLastButtonAreRead) {
    platform::peliohjain p = tavallinen_ohjain();
    p.nappeja = platform::NAPPEJA_MAX;
    p.nappi[platform::NAPPEJA_MAX - 1] = true;
    aseta(platform::OHJAIMIA_MAX - 1, p);
    std::ofstream("kaarto.cfg") << "[ohjaimet]\npelaaja1_peliohjain = 8\npelaaja1_nappi_pois = 32\n";
    lisat::unohda();
    lisat::lue();
    ota_ohjainvalinnat();
    std::remove("kaarto.cfg");
    ASSERT_TRUE(lisat::ilmoitukset().empty()) << lisat::ilmoitukset()[0];
    EXPECT_EQ(tayta_ja_lue(0), 8) << "pad 8, button 32 switches fire off";
}

// Two players on one key: said once at start-up, for each such key.
TEST_F(Kytkimet, AKeyGivenToTwoPlayersIsReportedOnce) {
    std::ofstream("kaarto.cfg") << "[ohjaimet]\npelaaja1_vastapaivaan = Q\n"  // player 2's fire on
                                   "pelaaja3_tuli_pois = q\npelaaja4_myotapaivaan = RIGHT\n";
    lisat::unohda();
    lisat::lue();
    ota_ohjainvalinnat();
    std::remove("kaarto.cfg");
    const std::vector<std::string> v = yhteiset_nappaimet();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], "kaarto.cfg: [ohjaimet] näppäin Q on usealla pelaajalla: pelaaja1_vastapaivaan, "
                    "pelaaja2_tuli_paalle, pelaaja3_tuli_pois");
    EXPECT_EQ(v[1], "kaarto.cfg: [ohjaimet] näppäin RIGHT on usealla pelaajalla: pelaaja1_myotapaivaan, "
                    "pelaaja4_myotapaivaan");
    oletusohjaimet();
    EXPECT_TRUE(yhteiset_nappaimet().empty()) << "the defaults share no key";
}

TEST_F(Kytkimet, KeysAndGamepadTogether) {
    struct tapaus {
        int nappain;   // a key of player 1 held (0: none)
        int x;         // pad 1's stick
        int nappi;     // pad 1's button held (0: none)
        int bitit;
    };
    const tapaus tapaukset[] = {
        {KEY_LEFT, 0, 0, 1},      {0, -128, 0, 1},          {KEY_LEFT, -128, 0, 1},
        {KEY_LEFT, 128, 0, 3},    {KEY_RCONTROL, 0, 2, 12}, {KEY_RSHIFT, 0, 1, 12},
        {KEY_RCONTROL, 128, 0, 6},
    };
    for (const tapaus &t : tapaukset) {
        irrota_napit();
        if (t.nappain) pida(t.nappain);
        platform::peliohjain p = tavallinen_ohjain();
        p.x[0] = t.x;
        if (t.nappi) p.nappi[t.nappi - 1] = true;
        aseta(0, p);
        EXPECT_EQ(tayta_ja_lue(0), t.bitit) << "key " << nappaimen_nimi(t.nappain) << " stick " << t.x << " button "
                                            << t.nappi;
    }

    // In a match: both turn keys' worth held, the heading stands; the pad's
    // button latches the fire switch that the key then switches off.
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 200.0, 120.0, 100);
    sijoita(1, 200.0, 350.0);
    irrota_napit();
    a.kaantyvyys = 3;
    platform::peliohjain p = tavallinen_ohjain();
    p.x[0] = 128;
    aseta(0, p);
    pida(KEY_LEFT);
    ruutuja(4);
    EXPECT_EQ(a.suunta, 100);
    irrota_napit();
    p.x[0] = 0;
    p.nappi[0] = true;
    aseta(0, p);
    ruutuja(1);
    EXPECT_EQ(aampuu, 1);
    p.nappi[0] = false;
    aseta(0, p);
    ruutuja(2);
    EXPECT_EQ(aampuu, 1) << "the switch is a latch";
    pida(KEY_RSHIFT);
    ruutuja(1);
    EXPECT_EQ(aampuu, 0);
}

TEST_F(Kytkimet, APadGoneMidMatchLetsGoAndTheMatchGoesOn) {
    aloita_ottelu();
    hiljainen_taivas();
    sijoita(0, 200.0, 120.0);
    sijoita(1, 200.0, 350.0);
    irrota_napit();
    a.kaantyvyys = 2;
    platform::peliohjain p = tavallinen_ohjain();
    p.x[0] = 128;       // turning clockwise
    p.nappi[0] = true;  // and fire on
    aseta(0, p);
    EXPECT_FALSE(ruutuja(5));
    EXPECT_EQ(a.suunta, 10);
    EXPECT_EQ(aampuu, 1);

    // Unplugged with the stick and the button still held.
    p.kytketty = false;
    aseta(0, p);
    EXPECT_FALSE(ruutuja(30));
    EXPECT_EQ(a.suunta, 10) << "the turn must stop";
    EXPECT_EQ(bitit(kytkin[0]), 0);
    EXPECT_EQ(aampuu, 1) << "the fire switch stays as it was latched";

    // The keys still work.
    pida(KEY_RSHIFT);
    pida(KEY_LEFT);
    EXPECT_FALSE(ruutuja(1));
    EXPECT_EQ(aampuu, 0);
    EXPECT_EQ(a.suunta, 8);
}

TEST_F(Kytkimet, OnePollAFrameAndNoRandomDraw) {
    platform::peliohjain p = tavallinen_ohjain();
    p.x[0] = -128;
    p.nappi[0] = true;
    for (int n = 0; n < 4; n++) aseta(n, p);
    pida(KEY_LEFT);
    pida(KEY_Q);

    // The layer with keys and pads in use leaves the rules' random stream alone.
    kylva(arpa, 7);
    const int seuraava = arvo(arpa);
    kylva(arpa, 7);
    for (int i = 0; i < 50; i++) tayta_kytkimet();
    EXPECT_EQ(arvo(arpa), seuraava);

    aloita_ottelu();
    const int ennen = platform::paaton_kyselyja();
    ruutuja(12);
    EXPECT_EQ(platform::paaton_kyselyja() - ennen, 12);
}

}  // namespace
}  // namespace kaarto::testi
