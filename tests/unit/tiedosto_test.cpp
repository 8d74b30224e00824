// The settings file vuoka.rsc: load, save, and damaged files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "settings/settings.h"

namespace kaarto {
namespace {

// The settings file is text holding 32 whole numbers: eight for the game, then six for each of
// four planes. The tests either write such a text and compare the globals after loading, or set
// the globals, save, put the defaults back and load again. Loading lays values over what is
// already there, so a value that is missing or unreadable leaves its default, and one out of range
// is pulled to its bound. Two tables of cases run on the same fixture, which starts each test with
// no file and default settings.
const char *const OLETUKSET =
    "1\n2\n1\n1\n9\n0\n204\n3\n"
    "30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n";

class Asetustiedosto : public ::testing::Test {
   protected:
    // The files go first, since one left by an earlier run would be loaded by the test that
    // expects none. std::remove on a missing name just returns an error, which is ignored.
    // alusta_tila then supplies the defaults that loading leaves in place.
    void SetUp() override {
        testi::valmistele();
        std::remove("vuoka.rsc");
        std::remove("vuoka.rsc.uusi");
        alusta_tila();
    }
    void TearDown() override {
        // FailedSaveLeavesTheOldFileWhole makes a directory of this name. Removing it here too
        // covers a test that ends early; with no such directory the call fails without effect.
        rmdir("vuoka.rsc.uusi");
        std::remove("vuoka.rsc");
    }
};

TEST_F(Asetustiedosto, NoFileKeepsTheDefaults) {
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 1);
    EXPECT_EQ(pelaajia, 2);
    EXPECT_EQ(bonusko, 1);
    EXPECT_EQ(loppupist, 9);
    EXPECT_EQ(pilvlapi, 0);
    EXPECT_EQ(lapimaara, 204);
    EXPECT_EQ(pilvia, 3);
    for (const pelaaja &k : kone) {
        EXPECT_EQ(k.energia, 30);
        EXPECT_EQ(k.konetyyppi, 0);
        EXPECT_EQ(k.nopeusaset, 6);
        EXPECT_EQ(k.kaantyvyys, 3);
        EXPECT_EQ(k.kantomatka, 10);
        EXPECT_EQ(k.jakopisteet, 0);
    }
}

TEST_F(Asetustiedosto, DefaultsSaveAsThe32KnownLines) {
    // The comparison is of the exact text, so the order of the values, one number to a line and
    // the line break after the last are all fixed by it.
    ASSERT_TRUE(tallenna_asetukset());
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), OLETUKSET);
}

TEST_F(Asetustiedosto, RoundTripKeepsEveryValue) {
    gmoodi = 3; pelaajia = 4; bonusko = 0; aanet = 0; loppupist = 42; pilvlapi = 1; lapimaara = 144; pilvia = 6;
    for (int i = 0; i < 4; i++) {
        // Most values differ from plane to plane, so planes swapped on the way show up: energy
        // runs 10, 15, 20, 25 and the turn rate 7, 6, 5, 4.
        kone[i].energia = 5 * (i + 2);
        kone[i].konetyyppi = i % 2;
        kone[i].nopeusaset = 2 + i;
        kone[i].kaantyvyys = 7 - i;
        kone[i].kantomatka = 1 + 2 * i;
        kone[i].jakopisteet = i;
    }
    ASSERT_TRUE(tallenna_asetukset());
    // Puts the defaults back between saving and loading. Without it a load that did nothing would
    // still find the right values in memory.
    alusta_tila();
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 3); EXPECT_EQ(pelaajia, 4); EXPECT_EQ(bonusko, 0); EXPECT_EQ(aanet, 0);
    EXPECT_EQ(loppupist, 42); EXPECT_EQ(pilvlapi, 1); EXPECT_EQ(lapimaara, 144); EXPECT_EQ(pilvia, 6);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kone[i].energia, 5 * (i + 2));
        EXPECT_EQ(kone[i].konetyyppi, i % 2);
        EXPECT_EQ(kone[i].nopeusaset, 2 + i);
        // The file holds one speed per plane. Loading also has to copy it to the base speed and to
        // the current speed, which is a double; turn rate and range have base fields filled in the
        // same way.
        EXPECT_EQ(kone[i].perusnopeus, 2 + i);
        EXPECT_EQ(kone[i].nopeus, 2.0 + i);
        EXPECT_EQ(kone[i].kaantyvyys, 7 - i);
        EXPECT_EQ(kone[i].peruskaantyvyys, 7 - i);
        EXPECT_EQ(kone[i].kantomatka, 1 + 2 * i);
        EXPECT_EQ(kone[i].peruskantomatka, 1 + 2 * i);
        EXPECT_EQ(kone[i].jakopisteet, i);
    }
}

TEST_F(Asetustiedosto, PlayerOneBlockSetsTheDerivedFields) {
    // The file has fourteen numbers, the eight general ones and then 30, 1, 8, 5, 5, 1 for player
    // 1, so it stops cleanly between two players.
    testi::kirjoita_asetukset("1\n2\n1\n1\n9\n0\n204\n3\n30\n1\n8\n5\n5\n1\n");
    lataa_asetukset();
    EXPECT_EQ(a.konetyyppi, 1);
    EXPECT_EQ(a.nopeusaset, 8);
    EXPECT_EQ(a.perusnopeus, 8);
    EXPECT_EQ(a.nopeus, 8.0);
    EXPECT_EQ(a.kaantyvyys, 5);
    EXPECT_EQ(a.peruskaantyvyys, 5);
    EXPECT_EQ(a.kantomatka, 5);
    EXPECT_EQ(a.peruskantomatka, 5);
    EXPECT_EQ(a.jakopisteet, 1);
    // The file ended there: the other players keep their defaults.
    EXPECT_EQ(b.nopeusaset, 6);
    EXPECT_EQ(b.konetyyppi, 0);
}

TEST_F(Asetustiedosto, CrLfAndBlanksLoadAsLf) {
    std::string crlf;
    // Each line break becomes a carriage return and a line feed. The replace after it swaps the
    // first character, the 1 of gmoodi, for a blank, a tab and a 3.
    for (char ch : std::string(OLETUKSET)) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    crlf.replace(0, 1, " \t3");  // gmoodi 3 behind blanks
    testi::kirjoita_asetukset(crlf);
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 3);
    EXPECT_EQ(pelaajia, 2);
    EXPECT_EQ(d.kantomatka, 10);
    EXPECT_EQ(d.jakopisteet, 0);
}

TEST_F(Asetustiedosto, NumbersReadAsScanfIDoes) {
    // %i: hexadecimal after 0x, octal after a leading 0, a sign allowed.
    testi::kirjoita_asetukset("0x3\n04\n-0\n1\n012\n");
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 3);
    EXPECT_EQ(pelaajia, 4);
    EXPECT_EQ(bonusko, 0);
    // 012 is octal, 8 + 2 = 10; read as decimal it would give 12.
    EXPECT_EQ(loppupist, 10);
}

// A damaged file and the name its test case gets.
struct vahinko {
    const char *nimi;
    std::string sisalto;
};

class VahingoittunutTiedosto : public Asetustiedosto, public ::testing::WithParamInterface<vahinko> {};

TEST_P(VahingoittunutTiedosto, UnreadableValuesKeepTheirDefaultsAndTheRestIsRead) {
    testi::kirjoita_asetukset(GetParam().sisalto);
    lataa_asetukset();
    // Every case below damages line 2 (players) and line 5 (end score) only.
    EXPECT_EQ(pelaajia, 2);
    EXPECT_EQ(loppupist, 9);
    // These three are not the defaults, which are 1, 3 and 0. They show that reading went on in
    // step after each bad line, down to the last value of the file.
    EXPECT_EQ(gmoodi, 3);
    EXPECT_EQ(pilvia, 5);
    EXPECT_EQ(d.jakopisteet, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Tapaukset, VahingoittunutTiedosto,
    ::testing::Values(
        vahinko{"letters", "3\nneljä\n1\n1\nkymmenen\n0\n204\n5\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n"
                           "30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n7\n"},
        vahinko{"sign only", "3\n-\n1\n1\n+\n0\n204\n5\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n"
                             "30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n7\n"}),
    [](const auto &info) {
        // GoogleTest takes only letters, digits and underscores in the name of a parameterised
        // case, so "sign only" becomes "sign_only".
        std::string n = info.param.nimi;
        for (char &ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The 32 values in file order, as loading left them.
std::vector<int> ladatut() {
    // The order has to stay that of the file, because the tables compare this whole vector with
    // one built by line number.
    std::vector<int> v = {gmoodi, pelaajia, bonusko, aanet, loppupist, pilvlapi, lapimaara, pilvia};
    for (const pelaaja &k : kone)
        for (int x : {k.energia, k.konetyyppi, k.nopeusaset, k.kaantyvyys, k.kantomatka, k.jakopisteet})
            v.push_back(x);
    return v;
}

// A file of 32 distinct values, far from the defaults, so that a value read
// into the wrong place shows; rivit[n] is line n + 1.
std::vector<std::string> erilaiset_rivit() {
    // Line n holds 99 + n, so the lines run from 100 to 131 and a value that lands in the wrong
    // field can be traced back to its line.
    std::vector<std::string> r;
    for (int i = 0; i < 32; i++) r.push_back(std::to_string(100 + i));
    return r;
}

// The separator also follows the last line, as the line break does in a saved file.
std::string liitetty(const std::vector<std::string> &rivit, const std::string &erotin = "\n") {
    std::string s;
    for (const std::string &r : rivit) s += r + erotin;
    return s;
}

std::vector<int> erilaiset_arvot() {
    std::vector<int> v;
    for (int i = 0; i < 32; i++) v.push_back(100 + i);
    return v;
}

// The defaults, as OLETUKSET holds them.
std::vector<int> oletusarvot() {
    // Eight general values and four times six for the planes make 32, so index n - 1 is the
    // default of line n.
    std::vector<int> v = {1, 2, 1, 1, 9, 0, 204, 3};
    for (int k = 0; k < 4; k++) v.insert(v.end(), {30, 0, 6, 3, 10, 0});
    return v;
}

struct tiedostotapaus {
    const char *nimi;
    std::string sisalto;
    std::vector<int> odotettu;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// contents.
void PrintTo(const tiedostotapaus &t, std::ostream *os) { *os << t.nimi; }

// Line n (1-based) replaced by teksti; the loaded values expected, with line n
// becoming arvo (or its default when arvo is -1).
tiedostotapaus rivi(const char *nimi, int n, const std::string &teksti, int arvo) {
    std::vector<std::string> r = erilaiset_rivit();
    r[n - 1] = teksti;
    std::vector<int> v = erilaiset_arvot();
    v[n - 1] = arvo != -1 ? arvo : oletusarvot()[n - 1];
    return {nimi, liitetty(r), v};
}

class Tiedostotaulu : public Asetustiedosto, public ::testing::WithParamInterface<tiedostotapaus> {};

TEST_P(Tiedostotaulu, EveryValueLandsInItsOwnPlace) {
    testi::kirjoita_asetukset(GetParam().sisalto);
    lataa_asetukset();
    // Comparing all 32 at once also catches a bad line that shifts the values after it.
    EXPECT_EQ(ladatut(), GetParam().odotettu);
}

std::vector<tiedostotapaus> tiedostotapaukset() {
    std::vector<tiedostotapaus> t;
    t.push_back(rivi("decimal point", 6, "1.0", 1));
    t.push_back(rivi("remark after a value", 8, "3 # pilvet", 3));
    t.push_back(rivi("word", 10, "xyz", -1));
    t.push_back(rivi("letter after digits", 12, "7x", 7));
    t.push_back(rivi("hex prefix without digits", 9, "0xZ", 0));
    t.push_back(rivi("hex", 13, "0x1E", 30));
    t.push_back(rivi("octal", 14, "010", 8));
    t.push_back(rivi("plus", 15, "+5", 5));
    t.push_back(rivi("minus", 16, "-5", -5));
    t.push_back(rivi("sign alone", 17, "-", -1));
    t.push_back(rivi("blanks around", 18, " \t 42 \t", 42));
    t.push_back(rivi("hex capital prefix", 11, "0X1e", 30));
    t.push_back(rivi("huge", 8, "99999999999999999999", 1000000));
    t.push_back(rivi("huge negative", 7, "-99999999999999999999", -1000000));
    // 2^64 + 5: digits gathered without a bound would wrap to a small 5.
    t.push_back(rivi("huge that wraps to 5", 14, "18446744073709551621", 1000000));
    t.push_back(rivi("huge hex that wraps to 5", 20, "0x10000000000000005", 1000000));
    // Speed, turn rate and range: 0..10000 (lines 11, 12, 13 of player 1).
    t.push_back(rivi("speed above its bound", 11, "10001", 10000));
    // The bound itself is allowed: 10000 stays as it is, while 10001 in the case before is pulled
    // down to it.
    t.push_back(rivi("speed at its bound", 17, "10000", 10000));
    t.push_back(rivi("turn rate below 0", 12, "-1", 0));
    t.push_back(rivi("turn rate at 0", 18, "0", 0));
    t.push_back(rivi("range that wraps to 5", 13, "18446744073709551621", 10000));
    t.push_back(rivi("range below 0", 19, "-99999999999999999999", 0));
    // Blanks alone are enough to part the numbers; a line break between them is not required.
    t.push_back({"all on one line", liitetty(erilaiset_rivit(), " "), erilaiset_arvot()});
    t.push_back({"crlf", liitetty(erilaiset_rivit(), "\r\n"), erilaiset_arvot()});
    // Empty lines, and lines with only a blank, are passed over and do not use up a value.
    t.push_back({"blank lines between", "\n\n" + liitetty(erilaiset_rivit(), "\n \n\r\n"), erilaiset_arvot()});
    {
        std::vector<std::string> r = erilaiset_rivit();
        // Nine lines are the eight general values and the energy of player 1, so the file ends in
        // the middle of a player's block.
        r.resize(9);
        std::vector<int> v = oletusarvot();
        for (int i = 0; i < 9; i++) v[i] = 100 + i;
        t.push_back({"only the first 9", liitetty(r), v});
    }
    return t;
}

INSTANTIATE_TEST_SUITE_P(Tapaukset, Tiedostotaulu, ::testing::ValuesIn(tiedostotapaukset()),
                         [](const auto &info) {
                             std::string n = info.param.nimi;
                             for (char &ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(Asetustiedosto, EveryFileTheMenusCanWriteLoadsBack) {
    // The menus' extremes and the defaults, as the game writes them.
    for (int raja : {0, 1}) {
        SCOPED_TRACE(raja);
        gmoodi = raja ? 3 : 1; pelaajia = raja ? 4 : 2; bonusko = raja; aanet = raja; loppupist = raja ? 99 : 1;
        pilvlapi = raja; lapimaara = raja ? 240 : 132; pilvia = raja ? 6 : 0;
        for (pelaaja &k : kone) {
            k.energia = raja ? 50 : 5; k.konetyyppi = raja; k.nopeusaset = raja ? 10 : 1;
            // The turn rate runs against the others, 10 in the first round and 1 in the second, so
            // each round mixes high and low values.
            k.kaantyvyys = raja ? 1 : 10; k.kantomatka = raja ? 10 : 1; k.jakopisteet = raja ? 27 : 0;
        }
        std::vector<int> ennen = ladatut();
        ASSERT_TRUE(tallenna_asetukset());
        alusta_tila();
        lataa_asetukset();
        EXPECT_EQ(ladatut(), ennen);
    }
}

TEST_F(Asetustiedosto, TruncatedFileKeepsTheDefaultsOfWhatIsMissing) {
    // The last 1 has no line break after it and is still read: the end score becomes 1, not its
    // default 9.
    testi::kirjoita_asetukset("2\n4\n0\n1\n1");  // cut in the middle of line 5
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 2);
    EXPECT_EQ(pelaajia, 4);
    EXPECT_EQ(bonusko, 0);
    EXPECT_EQ(loppupist, 1);
    EXPECT_EQ(lapimaara, 204);
    EXPECT_EQ(a.energia, 30);
}

TEST_F(Asetustiedosto, HugeNumbersAreKeptInsideSafeBounds) {
    // 2147483647 fits an int, yet as the end score it is still pulled down to 1000000. The general
    // values are held between -1000000 and 1000000, the flight values between 0 and 10000, so a
    // speed of -2147483648 becomes 0.
    testi::kirjoita_asetukset("99999999999999999999\n-99999999999999999999\n1\n1\n2147483647\n0\n204\n3\n"
                              "30\n0\n2147483647\n-2147483648\n2147483647\n0\n"
                              "30\n0\n-2147483648\n2147483647\n-1\n0\n");
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 1000000);
    EXPECT_EQ(pelaajia, -1000000);
    EXPECT_EQ(loppupist, 1000000);
    // The flight values and the fields derived from them.
    EXPECT_EQ(a.nopeusaset, 10000);
    EXPECT_EQ(a.perusnopeus, 10000);
    // The derived fields get the bounded value, not the number that stood in the file.
    EXPECT_EQ(a.nopeus, 10000.0);
    EXPECT_EQ(a.kaantyvyys, 0);
    EXPECT_EQ(a.peruskaantyvyys, 0);
    EXPECT_EQ(a.kantomatka, 10000);
    EXPECT_EQ(a.peruskantomatka, 10000);
    EXPECT_EQ(b.nopeusaset, 0);
    EXPECT_EQ(b.nopeus, 0.0);
    EXPECT_EQ(b.kaantyvyys, 10000);
    EXPECT_EQ(b.kantomatka, 0);
}

TEST_F(Asetustiedosto, EmptyFileKeepsEverything) {
    // The file exists but holds no number, which has to end the same way as having no file at all.
    testi::kirjoita_asetukset("");
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 1);
    EXPECT_EQ(a.kantomatka, 10);
}

TEST_F(Asetustiedosto, FailedSaveLeavesTheOldFileWhole) {
    testi::kirjoita_asetukset(OLETUKSET);
    // A directory where the new file would go makes the write fail, even for root.
    ASSERT_EQ(mkdir("vuoka.rsc.uusi", 0755), 0);
    // Makes the settings differ from the file on disk, so a save that got through would show in
    // the comparison at the end.
    pelaajia = 4;
    EXPECT_FALSE(tallenna_asetukset());
    rmdir("vuoka.rsc.uusi");
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), OLETUKSET);
}

TEST_F(Asetustiedosto, SaveReplacesTheOldFileAndLeavesNoTemporary) {
    testi::kirjoita_asetukset("garbage that is longer than the new file would be, surely longer\n");
    ASSERT_TRUE(tallenna_asetukset());
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), OLETUKSET);
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc.uusi"), "");
}

}  // namespace
}  // namespace kaarto
