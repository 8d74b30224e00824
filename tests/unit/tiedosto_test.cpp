// The settings file vuoka.rsc: load, save, and damaged files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kiinnike.h"
#include "settings/settings.h"

namespace kaarto {
namespace {

const char *const OLETUKSET =
    "1\n2\n1\n1\n9\n0\n204\n3\n"
    "30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n30\n0\n6\n3\n10\n0\n";

class Asetustiedosto : public ::testing::Test {
   protected:
    void SetUp() override {
        testi::valmistele();
        std::remove("vuoka.rsc");
        std::remove("vuoka.rsc.uusi");
        alusta_tila();
    }
    void TearDown() override {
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
    ASSERT_TRUE(tallenna_asetukset());
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), OLETUKSET);
}

TEST_F(Asetustiedosto, RoundTripKeepsEveryValue) {
    gmoodi = 3; pelaajia = 4; bonusko = 0; aanet = 0; loppupist = 42; pilvlapi = 1; lapimaara = 144; pilvia = 6;
    for (int i = 0; i < 4; i++) {
        kone[i].energia = 5 * (i + 2);
        kone[i].konetyyppi = i % 2;
        kone[i].nopeusaset = 2 + i;
        kone[i].kaantyvyys = 7 - i;
        kone[i].kantomatka = 1 + 2 * i;
        kone[i].jakopisteet = i;
    }
    ASSERT_TRUE(tallenna_asetukset());
    alusta_tila();
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 3); EXPECT_EQ(pelaajia, 4); EXPECT_EQ(bonusko, 0); EXPECT_EQ(aanet, 0);
    EXPECT_EQ(loppupist, 42); EXPECT_EQ(pilvlapi, 1); EXPECT_EQ(lapimaara, 144); EXPECT_EQ(pilvia, 6);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kone[i].energia, 5 * (i + 2));
        EXPECT_EQ(kone[i].konetyyppi, i % 2);
        EXPECT_EQ(kone[i].nopeusaset, 2 + i);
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
    EXPECT_EQ(loppupist, 10);
}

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
        std::string n = info.param.nimi;
        for (char &ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(Asetustiedosto, TruncatedFileKeepsTheDefaultsOfWhatIsMissing) {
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
    testi::kirjoita_asetukset("99999999999999999999\n-99999999999999999999\n1\n1\n2147483647\n0\n204\n3\n"
                              "30\n0\n2147483647\n-2147483648\n2147483647\n0\n");
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 1000000);
    EXPECT_EQ(pelaajia, -1000000);
    EXPECT_EQ(loppupist, 1000000);
    EXPECT_EQ(a.nopeusaset, 1000000);
    EXPECT_EQ(a.kaantyvyys, -1000000);
    // A match adds 16 to the range and bonuses to speed: no overflow is possible.
    EXPECT_LT(a.kantomatka, 2147483647 - 1000);
}

TEST_F(Asetustiedosto, EmptyFileKeepsEverything) {
    testi::kirjoita_asetukset("");
    lataa_asetukset();
    EXPECT_EQ(gmoodi, 1);
    EXPECT_EQ(a.kantomatka, 10);
}

TEST_F(Asetustiedosto, FailedSaveLeavesTheOldFileWhole) {
    testi::kirjoita_asetukset(OLETUKSET);
    // A directory where the new file would go makes the write fail, even for root.
    ASSERT_EQ(mkdir("vuoka.rsc.uusi", 0755), 0);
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
