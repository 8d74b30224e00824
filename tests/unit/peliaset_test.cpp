// The player settings menu, frame by frame: player choice, plane model,
// endurance, the point trade, value pictures and the derived fields.
#include <string>
#include <vector>

#include "kiinnike.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "state/pelaajat.h"
#include "valikkoapu.h"

namespace kaarto::testi {
namespace {

// The menu keeps its chosen player and row between frames, and peliaset_alku starts a new visit.
// Tests drive it one frame at a time and check the records in kone or the pixels in buffer.
class Pelaajavalikko : public Peli {
   protected:
    void SetUp() override {
        Peli::SetUp();
        peliaset_alku();
    }

    // Runs one menu frame with the given keys down and returns its result, which is true when the
    // menu is to be left.
    static bool ruutu(std::initializer_list<int> napit = {}) { return napein(napit, peliaset_ruutu); }

    // A fresh visit with player n selected and the cursor on row r.
    static void valitse(int n, int r) {
        // The player has to be chosen first, while the cursor is on row 1. On the rows below, the
        // same right key would change a value instead of the player.
        peliaset_alku();
        for (int i = 1; i < n; i++) ruutu({KEY_RIGHT});
        for (int i = 1; i < r; i++) ruutu({KEY_DOWN});
    }
};

// What the trade and the endurance row touch.
struct arvot {
    // The tables fill this struct by position: turn rate, speed, range, free points, endurance.
    // Changing the field order would silently give the rows another meaning.
    int kaantyvyys, nopeusaset, kantomatka, jakopisteet, energia;
    bool operator==(const arvot &o) const {
        return kaantyvyys == o.kaantyvyys && nopeusaset == o.nopeusaset && kantomatka == o.kantomatka &&
               jakopisteet == o.jakopisteet && energia == o.energia;
    }
};

// Lets a failed comparison print the values by name.
std::ostream &operator<<(std::ostream &os, const arvot &v) {
    return os << "turn " << v.kaantyvyys << " speed " << v.nopeusaset << " range " << v.kantomatka << " free "
              << v.jakopisteet << " endurance " << v.energia;
}

arvot lue(const pelaaja &k) { return {k.kaantyvyys, k.nopeusaset, k.kantomatka, k.jakopisteet, k.energia}; }

// Writes just the five traded fields. The derived ones, such as perusnopeus, are left for the
// menu's own frames to fill in.
void aseta(pelaaja &k, const arvot &v) {
    k.kaantyvyys = v.kaantyvyys;
    k.nopeusaset = v.nopeusaset;
    k.kantomatka = v.kantomatka;
    k.jakopisteet = v.jakopisteet;
    k.energia = v.energia;
}

TEST_F(Pelaajavalikko, PointTradeAndEndurance) {
    struct askel {
        // One step is a fresh visit to the given row with the key held for this many frames.
        int rivi, nappi, frames;
    };
    struct tapaus {
        const char *nimi;
        arvot alku;
        std::vector<askel> askeleet;
        arvot loppu;
    };
    const arvot oletus = {3, 6, 10, 0, 30};
    // Lowering a value gives a free point and raising it costs one. Held left for 8 frames, speed
    // goes from 6 to 1 and yields 5 points, and the last three frames do nothing. Speed stops
    // selling at 19 free points, the other two at 20. A value outside 1 to 10 is pulled to the
    // limit without a point changing hands: 15 drops to 10, 0 rises to 1. Endurance moves by 5
    // between 5 and 50 and costs nothing.
    const tapaus tapaukset[] = {
        {"defaults: nothing to buy with", oletus, {{3, KEY_RIGHT, 1}, {4, KEY_RIGHT, 1}, {5, KEY_RIGHT, 1}}, oletus},
        {"sell range, buy turn rate", oletus, {{5, KEY_LEFT, 1}}, {3, 6, 9, 1, 30}},
        {"sell range, buy turn rate", oletus, {{5, KEY_LEFT, 1}, {3, KEY_RIGHT, 1}}, {4, 6, 9, 0, 30}},
        {"buying into 10 keeps the point", {3, 6, 10, 2, 30}, {{5, KEY_RIGHT, 1}}, {3, 6, 10, 2, 30}},
        {"selling 1 keeps the value", {1, 6, 10, 2, 30}, {{3, KEY_LEFT, 1}}, {1, 6, 10, 2, 30}},
        {"held left sells speed down to 1", oletus, {{4, KEY_LEFT, 8}}, {3, 1, 10, 5, 30}},
        {"speed stops at 19 free points", {3, 5, 10, 19, 30}, {{4, KEY_LEFT, 1}}, {3, 5, 10, 19, 30}},
        {"speed sells below 19", {3, 5, 10, 18, 30}, {{4, KEY_LEFT, 1}}, {3, 4, 10, 19, 30}},
        {"turn rate and range sell up to 20", {3, 5, 10, 19, 30}, {{3, KEY_LEFT, 1}}, {2, 5, 10, 20, 30}},
        {"turn rate and range sell up to 20", {3, 5, 10, 19, 30}, {{5, KEY_LEFT, 2}}, {3, 5, 9, 20, 30}},
        {"a bought value above 10 from a file drops to 10", {15, 6, 10, 3, 30}, {{3, KEY_RIGHT, 1}}, {10, 6, 10, 3, 30}},
        {"a value above 10 sells a point", {3, 6, 12, 0, 30}, {{5, KEY_LEFT, 1}}, {3, 6, 11, 1, 30}},
        {"a value below 1 sells to 1 and nothing more", {3, 6, 0, 0, 30}, {{5, KEY_LEFT, 1}}, {3, 6, 1, 0, 30}},
        {"endurance up", oletus, {{2, KEY_RIGHT, 1}}, {3, 6, 10, 0, 35}},
        {"endurance clamps at 50", oletus, {{2, KEY_RIGHT, 6}}, {3, 6, 10, 0, 50}},
        {"endurance clamps at 5", oletus, {{2, KEY_LEFT, 9}}, {3, 6, 10, 0, 5}},
        {"endurance off the grid steps by 5", {3, 6, 10, 0, 47}, {{2, KEY_LEFT, 1}}, {3, 6, 10, 0, 42}},
        {"endurance off the grid clamps at 50", {3, 6, 10, 0, 47}, {{2, KEY_RIGHT, 1}}, {3, 6, 10, 0, 50}},
        {"endurance off the grid clamps at 5", {3, 6, 10, 0, 3}, {{2, KEY_LEFT, 1}}, {3, 6, 10, 0, 5}},
        {"endurance off the grid steps up", {3, 6, 10, 0, 3}, {{2, KEY_RIGHT, 1}}, {3, 6, 10, 0, 8}},
    };
    // Players 1 and 3 are tried, and the other three records must still hold the defaults
    // afterwards.
    for (int pelaaja = 1; pelaaja <= 4; pelaaja += 2) {  // rows act on the selected player only
        for (const tapaus &t : tapaukset) {
            SCOPED_TRACE(std::string(t.nimi) + ", player " + std::to_string(pelaaja));
            // Resets all four records, since the case before has changed one of them.
            oletusarvot();
            aseta(kone[pelaaja - 1], t.alku);
            for (const askel &s : t.askeleet) {
                valitse(pelaaja, s.rivi);
                for (int i = 0; i < s.frames; i++) ruutu({s.nappi});
            }
            EXPECT_EQ(lue(kone[pelaaja - 1]), t.loppu);
            for (int muu = 0; muu < 4; muu++) {
                if (muu == pelaaja - 1) continue;
                EXPECT_EQ(lue(kone[muu]), oletus) << "player " << muu + 1;
            }
        }
    }
}

// Moving right from player 4 gives player 1, and moving left from player 1 gives player 4. The
// choice is not read directly but shown by its effect on a record.
TEST_F(Pelaajavalikko, PlayerSelectionWraps) {
    struct tapaus {
        int nappi, frames, pelaaja;
    };
    const tapaus tapaukset[] = {
        {KEY_RIGHT, 0, 1}, {KEY_RIGHT, 1, 2}, {KEY_RIGHT, 3, 4}, {KEY_RIGHT, 4, 1},
        {KEY_LEFT, 1, 4},  {KEY_LEFT, 2, 3},  {KEY_LEFT, 4, 1},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(std::to_string(t.frames) + (t.nappi == KEY_RIGHT ? " right" : " left"));
        oletusarvot();
        peliaset_alku();
        for (int i = 0; i < t.frames; i++) ruutu({t.nappi});
        // Leaves row 1 so that the next right key raises endurance from 30 to 35 for the chosen
        // player instead of choosing another.
        ruutu({KEY_DOWN});
        ruutu({KEY_RIGHT});  // endurance +5 shows who is selected
        for (int i = 0; i < 4; i++) EXPECT_EQ(kone[i].energia, i == t.pelaaja - 1 ? 35 : 30) << "player " << i + 1;
    }
}

TEST_F(Pelaajavalikko, ConfirmTogglesThePlaneModelOnRowOneAndLeavesOnRowSix) {
    // Held from the start: toggles every frame.
    EXPECT_FALSE(ruutu({KEY_ENTER}));
    EXPECT_EQ(a.konetyyppi, 1);
    EXPECT_FALSE(ruutu({KEY_SPACE}));
    EXPECT_EQ(a.konetyyppi, 0);
    // Only 0 and 1 are swapped with each other; any other model number is left as it is.
    a.konetyyppi = 2;  // from an edited file: stays
    ruutu({KEY_ENTER});
    EXPECT_EQ(a.konetyyppi, 2);

    // The walk to player 3 passes player 2, whose model must stay 0.
    valitse(3, 1);
    ruutu({KEY_ENTER});
    EXPECT_EQ(c.konetyyppi, 1);
    EXPECT_EQ(b.konetyyppi, 0);

    // Confirm has no effect on the value rows: the menu goes on and none of the five values moves.
    for (int rivi = 2; rivi <= 5; rivi++) {
        valitse(1, rivi);
        arvot ennen = lue(a);
        EXPECT_FALSE(ruutu({KEY_ENTER})) << "row " << rivi;
        EXPECT_EQ(lue(a), ennen);
    }
    valitse(1, 6);
    // On the last row a sideways key does not leave the menu; it takes a confirm.
    EXPECT_FALSE(ruutu({KEY_RIGHT}));
    EXPECT_TRUE(ruutu({KEY_SPACE}));
}

TEST_F(Pelaajavalikko, ValuePictures) {
    struct tapaus {
        const char *nimi;
        int pelaaja;
        // Endurance is shown as a fifth of its value, so 30 appears as 6 and 50 as 10. A value
        // with no matching picture draws nothing: 47 is not a multiple of 5, 20 free points is one
        // too many and speed 11 is out of range. The lists below leave those pictures out.
        int konetyyppi, energia, jakopisteet, nopeusaset, kaantyvyys, kantomatka;
        std::vector<kuvapaikka> kuvat;
    };
    const tapaus tapaukset[] = {
        {"player 1 defaults", 1, 0, 30, 0, 6, 3, 10,
         {{NUMERO_1, 400, 135}, {KONE1A, 415, 135}, {NUMERO_6, 400, 167}, {NUMERO_0, 400, 302},
          {NUMERO_6, 400, 232}, {NUMERO_3, 400, 200}, {NUMERO_10, 400, 268}}},
        {"player 2, model 1, ends of the ranges", 2, 1, 50, 19, 1, 10, 1,
         {{NUMERO_2, 400, 135}, {KONE2B, 415, 135}, {NUMERO_10, 400, 167}, {NUMERO_19, 400, 302},
          {NUMERO_1, 400, 232}, {NUMERO_10, 400, 200}, {NUMERO_1, 400, 268}}},
        {"player 3, model 0, lowest endurance", 3, 0, 5, 16, 2, 1, 1,
         {{NUMERO_3, 400, 135}, {KONE3A, 415, 135}, {NUMERO_1, 400, 167}, {NUMERO_16, 400, 302},
          {NUMERO_2, 400, 232}, {NUMERO_1, 400, 200}, {NUMERO_1, 400, 268}}},
        {"player 4, model 1", 4, 1, 25, 5, 9, 4, 7,
         {{NUMERO_4, 400, 135}, {KONE4B, 415, 135}, {NUMERO_5, 400, 167}, {NUMERO_5, 400, 302},
          {NUMERO_9, 400, 232}, {NUMERO_4, 400, 200}, {NUMERO_7, 400, 268}}},
        {"values outside the ranges, 20 free points", 4, 2, 47, 20, 11, 0, 12, {{NUMERO_4, 400, 135}}},
        {"more values outside the ranges", 1, -1, 55, -1, 0, 11, -2, {{NUMERO_1, 400, 135}}},
        {"endurance 0 and a large trade value", 2, 0, 0, 0, 19, 3, 10,
         {{NUMERO_2, 400, 135}, {KONE2A, 415, 135}, {NUMERO_0, 400, 302}, {NUMERO_3, 400, 200},
          {NUMERO_10, 400, 268}}},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        valitse(t.pelaaja, 6);  // the cursor planes are then below every value
        // The values are written after the walk through the menu, so that no key press on the way
        // can alter them.
        pelaaja &k = kone[t.pelaaja - 1];
        k.konetyyppi = t.konetyyppi;
        k.energia = t.energia;
        k.jakopisteet = t.jakopisteet;
        k.nopeusaset = t.nopeusaset;
        k.kaantyvyys = t.kaantyvyys;
        k.kantomatka = t.kantomatka;
        // A frame without keys draws the values and changes none of them.
        ruutu();
        BITMAP *odotettu = odotettu_kuva(PELIASETUSTAUSTA, t.kuvat);
        // The area covers x 380 to 639 and y 125 to 324, which holds all the value pictures and
        // stays above the cursor row at 335.
        EXPECT_EQ(eroja(buffer, 380, 125, odotettu, 380, 125, 260, 200), 0);
        BITMAP *tausta = odotettu_kuva(PELIASETUSTAUSTA, {});
        // Makes sure the expected picture differs from the bare background, as the comparison
        // above would otherwise prove nothing.
        EXPECT_GT(eroja(tausta, 380, 125, odotettu, 380, 125, 260, 200), 0) << "the pictures show";
        destroy_bitmap(tausta);
        destroy_bitmap(odotettu);
    }
}

TEST_F(Pelaajavalikko, HelpLineAndLeftCursorOfEachRow) {
    struct tapaus {
        int y, vasen_x;
        const char *ohje;
        // Shift of the help text from td, which differs from line to line.
        int siirto;
    };
    const tapaus tapaukset[6] = {
        {133, 130, "Tasta voit muuttaa muokattavaa pelaajaa.", -55},
        {165, 130, "Pelaajan Kesto (1-10). EI OLE RIIPPUVAINEN PISTEISTA!!!", -110},
        {200, 130, "Pelaajan Kaantyvyys (1-10).", -10},
        {233, 130, "Pelaajan nopeus (1-10).", 20},
        {268, 130, "Pelaajan aseen Kantomatka (1-10).", -5},
        {335, 240, "PALAA TAKAISIN ASETUKSET-VALIKKOON", -10},
    };
    BITMAP *osoitin = kuva(OSOITIN_VASEN);
    // With 5 added per frame the angle goes 255, 260 and so on up to 280 on row 6, so the test
    // passes the point where a full turn of 256 is complete.
    lsuunta = 250;  // this menu does not wrap the angle
    for (int rivi = 1; rivi <= 6; rivi++) {
        const tapaus &t = tapaukset[rivi - 1];
        SCOPED_TRACE("row " + std::to_string(rivi));
        // Worked out before the frame, because the frame itself advances lsuunta and then draws
        // with the new angle.
        int kulma = lsuunta + 5;
        if (rivi > 1) ruutu({KEY_DOWN});
        else ruutu();
        EXPECT_EQ(lsuunta, kulma);
        BITMAP *odotettu = odotettu_kuva(PELIASETUSTAUSTA, {});
        textout_ex(odotettu, font, t.ohje, td + t.siirto, 2, 255, 0);
        // The library counts 256 steps to a turn, so 260 and 4 are the same angle.
        rotate_sprite(odotettu, osoitin, t.vasen_x, t.y, itofix(kulma % 256));
        EXPECT_EQ(eroja(buffer, 0, 0, odotettu, 0, 0, 640, 11), 0) << "help line";
        // A turned picture reaches past its own rectangle, so the compared area is widened by one
        // picture width on every side.
        int m = osoitin->w;  // margin for the rotated corners
        EXPECT_EQ(eroja(buffer, t.vasen_x - m, t.y - m, odotettu, t.vasen_x - m, t.y - m, 3 * m, osoitin->h + 2 * m), 0)
            << "left cursor plane";
        destroy_bitmap(odotettu);
    }
}

// Fills the derived fields with values the menu would not produce from these settings, so that a
// field it fails to write is noticed.
void sotke_johdetut() {
    for (pelaaja &k : kone) {
        k.nopeus = 99.5;
        k.perusnopeus = -1;
        k.peruskaantyvyys = -1;
        k.peruskantomatka = -1;
        k.ammusnopeus = -1;
    }
}

// Speed is the source of three fields: a setting of 9 gives 9.0 for nopeus, 9 for the base and 12
// for the bullets. The base turn rate and base range are plain copies of their settings.
void odota_johdetut(const char *milloin) {
    for (int i = 0; i < 4; i++) {
        const pelaaja &k = kone[i];
        SCOPED_TRACE(std::string(milloin) + ", player " + std::to_string(i + 1));
        EXPECT_EQ(k.nopeus, static_cast<double>(k.nopeusaset));
        EXPECT_EQ(k.perusnopeus, k.nopeusaset);
        EXPECT_EQ(k.peruskaantyvyys, k.kaantyvyys);
        EXPECT_EQ(k.peruskantomatka, k.kantomatka);
        EXPECT_EQ(k.ammusnopeus, k.nopeusaset + 3);
    }
}

TEST_F(Pelaajavalikko, DerivedFieldsOfAllFourRecords) {
    // The four records all differ, with speeds 2 to 5, turn rates 7 to 4 and ranges 1, 4, 7 and
    // 10, so a value copied from the wrong player shows up.
    for (int i = 0; i < 4; i++) {
        kone[i].nopeusaset = 2 + i;
        kone[i].kaantyvyys = 7 - i;
        kone[i].kantomatka = 1 + 3 * i;
    }
    sotke_johdetut();
    // One frame without keys must refresh all four records, not just the chosen player's.
    ruutu();
    odota_johdetut("after one frame");

    // The whole menu: down and confirm held walk to row 6 and leave.
    sotke_johdetut();
    d.nopeusaset = 9;
    // The counter's start value is kept, because the check below is on how much it grows during
    // this one call.
    int paluita = platform::tilasto.paluita;
    // The keys are set directly and stay down, since peliaset runs its own loop and returns only
    // when confirm is seen on the last row.
    key[KEY_DOWN] = key[KEY_ENTER] = 1;
    peliaset();
    // Releases the keys again so that they do not carry over into later frames.
    irrota_napit();
    EXPECT_EQ(platform::tilasto.paluita - paluita, 2 + 5 * 4);
    odota_johdetut("after leaving");
    EXPECT_EQ(d.nopeus, 9.0);
    EXPECT_EQ(d.ammusnopeus, 12);
}

}  // namespace
}  // namespace kaarto::testi
