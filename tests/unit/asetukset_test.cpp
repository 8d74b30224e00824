// The settings menu, frame by frame: row actions, confirm step, mode change,
// value pictures, and the save on leaving.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "valikkoapu.h"

namespace kaarto::testi {
namespace {

using laji = platform::aanitapahtuma::laji;

class Asetusvalikko : public Peli {
   protected:
    void SetUp() override {
        Peli::SetUp();
        asetukset_alku();
        platform::aanet_tallessa.clear();
    }

    static bool ruutu(std::initializer_list<int> napit = {}) { return napein(napit, asetukset_ruutu); }

    // From row 1 down to row n.
    static void riville(int n) {
        for (int i = 1; i < n; i++) ruutu({KEY_DOWN});
    }

    static std::vector<int> asetusarvot() {
        return {pelaajia, aanet, gmoodi, pilvia, pilvlapi, lapimaara, loppupist, bonusko};
    }
};

// The setting each row 1..8 changes, in the order of asetusarvot().
int *rivin_asetus(int rivi) {
    int *t[] = {&pelaajia, &aanet, &gmoodi, &pilvia, &pilvlapi, &lapimaara, &loppupist, &bonusko};
    return t[rivi - 1];
}

TEST_F(Asetusvalikko, RowActionsWrapToggleAndLeaveTheOtherSettingsAlone) {
    struct tapaus {
        int rivi, alku, nappi, odotettu;
        int leveys_vahvistettua;  // screen width after a confirm on that row: a pending mode change shows here
    };
    // Row 3 always leaves a change pending; its confirm sets a mode only for gmoodi 1..3.
    auto tilanvaihtoja = [](const tapaus &t) { return t.rivi == 3 && t.odotettu >= 1 && t.odotettu <= 3 ? 1 : 0; };
    const tapaus tapaukset[] = {
        {1, 2, KEY_RIGHT, 3, 640},     {1, 4, KEY_RIGHT, 2, 640},     {1, 2, KEY_LEFT, 4, 640},
        {1, 3, KEY_LEFT, 2, 640},      {2, 1, KEY_RIGHT, 0, 640},     {2, 0, KEY_LEFT, 1, 640},
        {3, 1, KEY_RIGHT, 2, 800},     {3, 3, KEY_RIGHT, 1, 640},     {3, 1, KEY_LEFT, 3, 1024},
        {3, 2, KEY_LEFT, 1, 640},      {3, 7, KEY_LEFT, 6, 640},      {4, 3, KEY_RIGHT, 4, 640},
        {4, 6, KEY_RIGHT, 0, 640},     {4, 0, KEY_LEFT, 6, 640},      {5, 0, KEY_RIGHT, 1, 640},
        {5, 1, KEY_LEFT, 0, 640},      {5, 2, KEY_RIGHT, 2, 640},     {6, 204, KEY_RIGHT, 216, 640},
        {6, 240, KEY_RIGHT, 132, 640}, {6, 132, KEY_LEFT, 240, 640},  {6, 200, KEY_RIGHT, 212, 640},
        {7, 9, KEY_RIGHT, 10, 640},    {7, 99, KEY_RIGHT, 1, 640},    {7, 1, KEY_LEFT, 99, 640},
        {8, 1, KEY_RIGHT, 0, 640},     {8, 0, KEY_LEFT, 1, 640},      {8, 5, KEY_LEFT, 5, 640},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE("row " + std::to_string(t.rivi) + " from " + std::to_string(t.alku) +
                     (t.nappi == KEY_RIGHT ? " right" : " left"));
        ASSERT_EQ(platform::aseta_tila(640, 480), 0);
        asetukset_alku();
        riville(t.rivi);
        *rivin_asetus(t.rivi) = t.alku;
        std::vector<int> odotetut = asetusarvot();
        odotetut[t.rivi - 1] = t.odotettu;

        ruutu({t.nappi});
        EXPECT_EQ(asetusarvot(), odotetut);
        EXPECT_EQ(platform::leveys(), 640) << "the mode changes only on confirm";

        int vaihtoja = platform::tilasto.tilanvaihtoja;
        ruutu({KEY_ENTER});
        EXPECT_EQ(platform::leveys(), t.leveys_vahvistettua);
        EXPECT_EQ(platform::tilasto.tilanvaihtoja - vaihtoja, tilanvaihtoja(t));
    }
}

TEST_F(Asetusvalikko, ActionRowsIgnoreRightAndLeft) {
    for (int rivi : {9, 10}) {
        asetukset_alku();
        riville(rivi);
        std::vector<int> ennen = asetusarvot();
        EXPECT_FALSE(ruutu({KEY_RIGHT}));
        EXPECT_FALSE(ruutu({KEY_LEFT}));
        EXPECT_EQ(asetusarvot(), ennen) << "row " << rivi;
    }
}

TEST_F(Asetusvalikko, BothArrowsHeld) {
    // A toggle row is switched twice: unchanged.
    riville(5);
    pilvlapi = 0;
    ruutu({KEY_RIGHT, KEY_LEFT});
    EXPECT_EQ(pilvlapi, 0);

    // On a numeric row the right action comes first: from values an edited
    // file can hold, the two orders end apart.
    asetukset_alku();
    riville(3);
    gmoodi = 7;  // right: 8 wraps to 1, then left: 0 wraps to 3 (left first would give 1)
    ruutu({KEY_RIGHT, KEY_LEFT});
    EXPECT_EQ(gmoodi, 3);

    asetukset_alku();
    riville(7);
    loppupist = 150;  // right: 151 wraps to 1, then left: 0 wraps to 99
    ruutu({KEY_RIGHT, KEY_LEFT});
    EXPECT_EQ(loppupist, 99);
}

TEST_F(Asetusvalikko, CursorClampsAtBothEnds) {
    ruutu({KEY_UP});
    ruutu({KEY_UP, KEY_RIGHT});  // still on row 1: the number of players changes
    EXPECT_EQ(pelaajia, 3);
    for (int i = 0; i < 12; i++) ruutu({KEY_DOWN});
    int paluita = platform::tilasto.paluita;
    EXPECT_TRUE(ruutu({KEY_ENTER})) << "row 10 leaves";
    EXPECT_EQ(platform::tilasto.paluita - paluita, 4 + 3);
}

TEST_F(Asetusvalikko, SoundRowNeedsSoundHardware) {
    onkoaanet = 0;
    riville(2);
    for (int alku : {1, 0}) {
        aanet = alku;
        soiko = 1;
        ruutu({KEY_RIGHT});
        ruutu({KEY_LEFT});
        EXPECT_EQ(aanet, alku);
        EXPECT_EQ(soiko, 1);
    }
}

TEST_F(Asetusvalikko, SoundOffClearsSoikoAndTheConfirmStopsTheMusic) {
    riville(2);
    aanet = 1;
    soiko = 1;
    ruutu({KEY_RIGHT});
    EXPECT_EQ(aanet, 0);
    EXPECT_EQ(soiko, 0);
    EXPECT_TRUE(platform::aanet_tallessa.empty()) << "the toggle itself neither starts nor stops music";

    ruutu({KEY_SPACE});
    EXPECT_EQ(soittoja(laji::MIDI_SEIS, nullptr), 1);
    EXPECT_EQ(soittoja(laji::MIDI_SOI, musiikki(MUSIIKKI)), 0);

    // Off and on again before confirming: the confirm starts the tune anew.
    platform::aanet_tallessa.clear();
    aanet = 1;
    soiko = 1;
    ruutu({KEY_RIGHT});
    ruutu({KEY_LEFT});
    EXPECT_EQ(aanet, 1);
    EXPECT_EQ(soiko, 0);
    ruutu({KEY_ENTER});
    ASSERT_EQ(platform::aanet_tallessa.size(), 1u);
    EXPECT_EQ(platform::aanet_tallessa[0].tyyppi, laji::MIDI_SOI);
    EXPECT_EQ(platform::aanet_tallessa[0].mika, musiikki(MUSIIKKI));
    EXPECT_EQ(platform::aanet_tallessa[0].loop, 1);
    EXPECT_EQ(soiko, 1);
}

TEST_F(Asetusvalikko, ConfirmAppliesTheMusicState) {
    struct tapaus {
        int aanet, soiko;
        int alkaa, loppuu, soiko_jalkeen;
    };
    const tapaus tapaukset[] = {
        {0, 1, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 1, 0, 1}, {1, 1, 0, 0, 1},
        {2, 0, 0, 0, 0},  // a sound value from an edited file neither starts nor stops
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE("aanet " + std::to_string(t.aanet) + " soiko " + std::to_string(t.soiko));
        platform::aanet_tallessa.clear();
        aanet = t.aanet;
        soiko = t.soiko;
        ruutu({KEY_ENTER});  // on row 1
        EXPECT_EQ(soittoja(laji::MIDI_SOI, musiikki(MUSIIKKI)), t.alkaa);
        EXPECT_EQ(soittoja(laji::MIDI_SEIS, nullptr), t.loppuu);
        EXPECT_EQ(platform::aanet_tallessa.size(), static_cast<size_t>(t.alkaa + t.loppuu));
        EXPECT_EQ(soiko, t.soiko_jalkeen);
    }
}

// The palette Allegro has now, compared with object 68.
bool paletti_on_valikon() {
    PALETTE nyt;
    get_palette(nyt);
    for (int i = 0; i < PAL_SIZE; i++)
        if (nyt[i].r != paletti()[i].r || nyt[i].g != paletti()[i].g || nyt[i].b != paletti()[i].b) return false;
    return true;
}

void musta_paletti() {
    PALETTE musta;
    for (RGB &c : musta) c = {0, 0, 0, 0};
    set_palette(musta);
}

TEST_F(Asetusvalikko, ConfirmedModeChangeCentresTheMenu) {
    riville(3);
    ruutu({KEY_LEFT});  // 1 wraps to 3
    ASSERT_EQ(gmoodi, 3);
    ruutu({KEY_DOWN});  // the change waits for a confirm on any row
    EXPECT_EQ(platform::leveys(), 640);

    musta_paletti();
    ruutu({KEY_ENTER});
    EXPECT_EQ(platform::leveys(), 1024);
    EXPECT_EQ(platform::korkeus(), 768);
    EXPECT_TRUE(paletti_on_valikon());

    BITMAP *naytto = platform::paaton_naytto();
    EXPECT_EQ(eroja(naytto, 192, 144, buffer, 0, 0, 640, 480), 0) << "the whole menu at (192, 144)";
    // Rows 20..99 of the menu hold nothing but the background.
    BITMAP *tausta = create_bitmap(1024, 768);
    clear_bitmap(tausta);
    draw_rle_sprite(tausta, rle(ASETUSTAUSTA), 192, 144);
    EXPECT_EQ(eroja(naytto, 0, 164, tausta, 0, 164, 1024, 80), 0);
    EXPECT_EQ(eroja(naytto, 0, 0, tausta, 0, 0, 1024, 144), 0) << "above the menu stays clear";
    destroy_bitmap(tausta);

    // No second mode set without a new change.
    int vaihtoja = platform::tilasto.tilanvaihtoja;
    ruutu({KEY_ENTER});
    EXPECT_EQ(platform::tilasto.tilanvaihtoja, vaihtoja);
}

TEST_F(Asetusvalikko, RefusedModeFallsBackTo640) {
    platform::paaton_estetyt_tilat({1024});
    riville(3);
    ruutu({KEY_LEFT});
    ASSERT_EQ(gmoodi, 3);
    musta_paletti();
    ruutu({KEY_ENTER});
    EXPECT_EQ(platform::leveys(), 640);
    EXPECT_EQ(platform::korkeus(), 480);
    EXPECT_EQ(gmoodi, 1);
    EXPECT_TRUE(paletti_on_valikon());
    EXPECT_EQ(eroja(platform::paaton_naytto(), 0, 0, buffer, 0, 0, 640, 480), 0);
}

TEST_F(Asetusvalikko, RowNineOpensThePlayerSettingsAndComesBack) {
    riville(8);
    a.nopeus = 99.0;  // the player settings derive it again
    int paluita = platform::tilasto.paluita;
    // Down and confirm held: row 9 opens the player settings, whose cursor then
    // walks down to its row 6 and leaves in its fifth frame.
    EXPECT_FALSE(ruutu({KEY_DOWN, KEY_ENTER}));
    EXPECT_EQ(platform::tilasto.paluita - paluita, 4 + 2 + 5 * 4);
    EXPECT_EQ(a.nopeus, 6.0);
    EXPECT_TRUE(ruutu({KEY_DOWN, KEY_ENTER})) << "then row 10 leaves";
}

std::vector<std::string> rivit(const std::string &teksti) {
    std::vector<std::string> r;
    std::istringstream in(teksti);
    for (std::string s; std::getline(in, s);) r.push_back(s);
    return r;
}

TEST_F(Asetusvalikko, LeavingSavesTheSettings) {
    int viivetta = platform::tilasto.viivetta_ms;
    key[KEY_DOWN] = key[KEY_ENTER] = 1;  // walks through every row, the player settings and out
    asetukset();
    irrota_napit();
    EXPECT_EQ(platform::tilasto.viivetta_ms - viivetta, 40);

    std::vector<std::string> odotetut = {"1", "2", "1", "1", "9", "0", "204", "3"};
    for (int i = 0; i < 4; i++)
        for (const char *v : {"30", "0", "6", "3", "10", "0"}) odotetut.push_back(v);
    EXPECT_EQ(rivit(lue_tiedosto("vuoka.rsc")), odotetut);

    // What is saved is what the globals and records hold when leaving.
    pelaajia = 4;
    lapimaara = 144;
    c.kantomatka = 7;
    c.jakopisteet = 3;
    key[KEY_DOWN] = key[KEY_ENTER] = 1;
    asetukset();
    irrota_napit();
    std::vector<std::string> r = rivit(lue_tiedosto("vuoka.rsc"));
    ASSERT_EQ(r.size(), 32u);
    EXPECT_EQ(r[1], "4");
    EXPECT_EQ(r[6], "144");
    EXPECT_EQ(r[8 + 12 + 4], "7");
    EXPECT_EQ(r[8 + 12 + 5], "3");
}

// Leaving when vuoka.rsc cannot be written (a read-only folder, a full disk):
// the old file stays whole and the console says so, once until a save works.
TEST_F(Asetusvalikko, AFailedSaveIsSaidOnceAndTheOldFileKept) {
    const auto poistu = [] {
        testing::internal::CaptureStderr();
        key[KEY_DOWN] = key[KEY_ENTER] = 1;
        asetukset();
        irrota_napit();
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(poistu(), "");
    const std::string vanha = lue_tiedosto("vuoka.rsc");
    pelaajia = 4;
    // A folder where the new file would go makes the write fail, even for root.
    ASSERT_EQ(mkdir("vuoka.rsc.uusi", 0755), 0);
    char kansio[PATH_MAX];
    ASSERT_NE(getcwd(kansio, sizeof kansio), nullptr);
    const std::string viesti = poistu();
    EXPECT_EQ(viesti, "kaarto: asetuksia ei voitu tallentaa tiedostoon \"" + std::string(kansio) +
                          "/vuoka.rsc\" (" + std::strerror(EISDIR) + "); ne ovat voimassa vain tämän pelin ajan\n");
    EXPECT_EQ(poistu(), "") << "said once";
    EXPECT_EQ(lue_tiedosto("vuoka.rsc"), vanha);
    EXPECT_EQ(pelaajia, 4) << "in effect all the same";

    rmdir("vuoka.rsc.uusi");
    EXPECT_EQ(poistu(), "");
    EXPECT_EQ(rivit(lue_tiedosto("vuoka.rsc"))[1], "4");
    ASSERT_EQ(mkdir("vuoka.rsc.uusi", 0755), 0);
    EXPECT_EQ(poistu(), viesti) << "said again after a save that worked";
    rmdir("vuoka.rsc.uusi");
}

TEST_F(Asetusvalikko, ValuePictures) {
    struct tapaus {
        const char *nimi;
        int gmoodi, aanet, pilvlapi, bonusko, pilvia, pelaajia, lapimaara, loppupist;
        std::vector<kuvapaikka> kuvat;
    };
    const tapaus tapaukset[] = {
        {"defaults", 1, 1, 0, 1, 3, 2, 204, 9,
         {{TILA640, 400, 180}, {PAALLA, 400, 145}, {POIS, 400, 240}, {PAALLA, 400, 345},
          {NUMERO_3, 400, 208}, {NUMERO_2, 400, 110}, {NUMERO_7, 400, 275}, {NUMERO_9, 417, 311}}},
        {"upper ends", 3, 0, 1, 0, 6, 4, 240, 99,
         {{TILA1024, 400, 180}, {POIS, 400, 145}, {PAALLA, 400, 240}, {POIS, 400, 345},
          {NUMERO_6, 400, 208}, {NUMERO_4, 400, 110}, {NUMERO_10, 400, 275}, {NUMERO_9, 400, 311},
          {NUMERO_9, 417, 311}}},
        {"lower ends", 2, 1, 1, 1, 0, 3, 132, 10,
         {{TILA800, 400, 180}, {PAALLA, 400, 145}, {PAALLA, 400, 240}, {PAALLA, 400, 345},
          {POIS, 400, 208}, {NUMERO_3, 400, 110}, {NUMERO_1, 400, 275}, {NUMERO_1, 400, 311},
          {NUMERO_0, 417, 311}}},
        {"end score 0 from a file shows its units digit", 1, 1, 0, 1, 1, 2, 144, 0,
         {{TILA640, 400, 180}, {PAALLA, 400, 145}, {POIS, 400, 240}, {PAALLA, 400, 345},
          {NUMERO_1, 400, 208}, {NUMERO_2, 400, 110}, {NUMERO_2, 400, 275}, {NUMERO_0, 417, 311}}},
        {"values outside the ranges show nothing", 0, 2, -1, 3, 7, 5, 200, 100, {}},
        {"more values outside", 4, -1, 2, -1, -1, 1, 252, -3, {}},
    };
    riville(10);  // the cursor planes are then below every value
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        gmoodi = t.gmoodi;
        aanet = t.aanet;
        pilvlapi = t.pilvlapi;
        bonusko = t.bonusko;
        pilvia = t.pilvia;
        pelaajia = t.pelaajia;
        lapimaara = t.lapimaara;
        loppupist = t.loppupist;
        ruutu();
        BITMAP *odotettu = odotettu_kuva(ASETUSTAUSTA, t.kuvat);
        EXPECT_EQ(eroja(buffer, 380, 100, odotettu, 380, 100, 260, 300), 0);
        if (!t.kuvat.empty()) {
            BITMAP *tausta = odotettu_kuva(ASETUSTAUSTA, {});
            EXPECT_GT(eroja(tausta, 380, 100, odotettu, 380, 100, 260, 300), 0) << "the pictures show";
            destroy_bitmap(tausta);
        }
        destroy_bitmap(odotettu);
    }
}

TEST_F(Asetusvalikko, HelpLineAndLeftCursorOfEachRow) {
    struct tapaus {
        int y, vasen_x;
        const char *ohje;
        int siirto;
    };
    const tapaus tapaukset[10] = {
        {110, 160, "Tasta voit muuttaa pelaajien lukumaaraa.", -50},
        {145, 160, "Aanet (ON-OFF).", 63},
        {180, 160, "Grafiikkatilat (640*480, 800*600, 1024*768).", -60},
        {208, 160, "Pilvien lukumaara (0-6).", 20},
        {240, 160, "Pilvien osittainen lapinakyvyys (ON-OFF).", -50},
        {275, 160, "Pilvien lapinakyvyyden maara (1-10).", -27},
        {311, 160, "Pelin loppumispistemaaran saato.", -7},
        {345, 160, "BONUS-PAMPULA (ON-OFF).", 25},
        {380, 160, "TASTA PAASEE PELIASETUKSET-VALIKKOON", -35},
        {410, 240, "PALAA TAKAISIN ALKUVALIKKOON", 10},
    };
    BITMAP *osoitin = kuva(OSOITIN_VASEN);
    for (int rivi = 1; rivi <= 10; rivi++) {
        const tapaus &t = tapaukset[rivi - 1];
        SCOPED_TRACE("row " + std::to_string(rivi));
        int kulma = lsuunta;
        if (rivi > 1) ruutu({KEY_DOWN});
        else ruutu();
        BITMAP *odotettu = odotettu_kuva(ASETUSTAUSTA, {});
        textout_ex(odotettu, font, t.ohje, td + t.siirto, 2, 255, 0);
        rotate_sprite(odotettu, osoitin, t.vasen_x, t.y, itofix(kulma));
        EXPECT_EQ(eroja(buffer, 0, 0, odotettu, 0, 0, 640, 11), 0) << "help line";
        int m = osoitin->w;  // margin for the rotated corners, above the wavy copy's rows
        int alle = std::min(t.y + osoitin->h + m, 431);
        EXPECT_EQ(eroja(buffer, t.vasen_x - m, t.y - m, odotettu, t.vasen_x - m, t.y - m, 3 * m, alle - (t.y - m)), 0)
            << "left cursor plane";
        EXPECT_EQ(lsuunta, kulma + 5 > 255 ? 0 : kulma + 5);
        destroy_bitmap(odotettu);
    }
}

}  // namespace
}  // namespace kaarto::testi
