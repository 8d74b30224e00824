// The network options and the [verkko] rows: what a run is to do, the port
// and address it takes from where, and refusals that never show the join word.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "verkko/lisarivit.h"

namespace kaarto {
namespace {

// What one command line gave: tila is -1 when the run may go on and 2 when an option was refused,
// and virheet is the text written to the error stream.
struct tulos {
    int tila;
    std::string virheet;
};

tulos aja(std::vector<std::string> argumentit) {
    // The program's own name goes first, as argv[0] does in main. The vector is taken by value, so
    // the caller's list is not changed.
    argumentit.insert(argumentit.begin(), "kaarto");
    std::vector<char *> argv;
    // These pointers lead into the strings of argumentit, so the vector must not grow or change
    // from here until the options have been read.
    for (std::string &a : argumentit) argv.push_back(a.data());
    // The closing null follows the convention of main and is not part of the count passed on.
    argv.push_back(nullptr);
    // Temporary files stand in for the two output streams. What goes to ulos is kept out of the
    // test's output and not looked at.
    std::FILE *ulos = std::tmpfile(), *virheet = std::tmpfile();
    int tila = lisat::lue_komentorivi(static_cast<int>(argumentit.size()), argv.data(), ulos, virheet);
    std::string s;
    // The stream has just been written, so it must be repositioned before it can be read from the
    // start.
    std::rewind(virheet);
    // c is an int so that EOF stays distinct from a byte of value 0xff.
    for (int c; (c = std::fgetc(virheet)) != EOF;) s += static_cast<char>(c);
    std::fclose(ulos);
    std::fclose(virheet);
    return {tila, s};
}

// The options and the file's rows are kept in global state, so both are forgotten before and after
// each test; otherwise one test's port or word would show up in the next.
class Verkkovalinnat : public ::testing::Test {
   protected:
    void SetUp() override {
        testi::valmistele();
        lisat::unohda();
        verkko::unohda_valinnat();
    }
    void TearDown() override {
        // The settings file some tests write is removed, so it cannot be read by a later test.
        // When there is none, the failed removal is ignored.
        std::remove(lisat::TIEDOSTO);
        lisat::unohda();
        verkko::unohda_valinnat();
    }
};

TEST_F(Verkkovalinnat, OptionsGiveTheRunsWayPortAndAddress) {
    struct tapaus {
        std::vector<std::string> argumentit;
        verkko::verkkotapa tapa;
        int portti;
        const char *osoite;
        int viive;
    };
    const tapaus tapaukset[] = {
        {{}, verkko::verkkotapa::EI, 27960, "", 2},
        {{"--isannoi"}, verkko::verkkotapa::ISANNOI, 27960, "", 2},
        {{"--isannoi=4000", "--viive=0"}, verkko::verkkotapa::ISANNOI, 4000, "", 0},
        {{"--liity=127.0.0.1"}, verkko::verkkotapa::LIITY, 27960, "127.0.0.1", 2},
        {{"--liity", "kone.lan:65535", "--viive", "6"}, verkko::verkkotapa::LIITY, 65535, "kone.lan", 6},
        {{"--liity=[10.0.0.2]:1"}, verkko::verkkotapa::LIITY, 1, "10.0.0.2", 2},
        {{"--katso=127.0.0.1:4001"}, verkko::verkkotapa::KATSO, 4001, "127.0.0.1", 2},
        {{"--katso", "kone.lan"}, verkko::verkkotapa::KATSO, 27960, "kone.lan", 2},
    };
    for (const tapaus &t : tapaukset) {
        // Each row starts from nothing, since an option left from the row before would clash with
        // this one or fill in its defaults.
        lisat::unohda();
        verkko::unohda_valinnat();
        tulos r = aja(t.argumentit);
        const std::string nimi = t.argumentit.empty() ? "(none)" : t.argumentit[0];
        ASSERT_EQ(r.tila, -1) << nimi << ": " << r.virheet;
        verkko::verkkovalinnat v = verkko::valinnat();
        EXPECT_EQ(v.tapa, t.tapa) << nimi;
        EXPECT_EQ(v.portti, t.portti) << nimi;
        EXPECT_EQ(v.osoite, t.osoite) << nimi;
        EXPECT_EQ(v.viive, t.viive) << nimi;
        EXPECT_EQ(v.nimi, "pelaaja") << nimi;
    }
}

// The file's port serves the host and the joiner alike unless an option
// names one; its word and name come through, the name cleaned.
TEST_F(Verkkovalinnat, TheFileGivesWhatTheOptionsLeaveOut) {
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before lue reads it. The spaces inside the word must stay, while those around the
    // name are trimmed.
    std::ofstream(lisat::TIEDOSTO) << "[verkko]\nportti = 5000\nviive = 4\nsana = kuu ja tähti\nnimi =   Ässä  \n";
    lisat::lue();
    ASSERT_TRUE(lisat::ilmoitukset().empty());
    ASSERT_EQ(aja({"--liity=10.1.2.3"}).tila, -1);
    verkko::verkkovalinnat v = verkko::valinnat();
    EXPECT_EQ(v.portti, 5000);
    EXPECT_EQ(v.viive, 4);
    EXPECT_EQ(v.sana, "kuu ja tähti");
    EXPECT_EQ(v.nimi, "Ässä");

    // The first run's --liity has to be forgotten, because it and --isannoi exclude each other.
    verkko::unohda_valinnat();
    ASSERT_EQ(aja({"--isannoi=6000", "--sana=toinen"}).tila, -1);
    v = verkko::valinnat();
    EXPECT_EQ(v.portti, 6000);
    EXPECT_EQ(v.sana, "toinen") << "the option wins over the file";
}

TEST_F(Verkkovalinnat, BadOptionsAreRefusedWithoutShowingTheWord) {
    struct tapaus {
        std::vector<std::string> argumentit;
        const char *viesti;
    };
    // Each message is looked for as a part of the output, so some rows give the whole line with
    // its newline and others just its beginning. When two ways to connect are given, the refusal
    // names the one that came second.
    const tapaus tapaukset[] = {
        {{"--isannoi=0"}, "kaarto: --isannoi: portti on luku 1..65535\n"},
        {{"--isannoi=65536"}, "kaarto: --isannoi: portti on luku 1..65535\n"},
        {{"--isannoi=12a"}, "kaarto: --isannoi: portti on luku 1..65535\n"},
        {{"--liity=127.0.0.1:0"}, "kaarto: --liity: Portti 0 ei kelpaa"},
        {{"--liity=127.0.0.1:"}, "kaarto: --liity: Osoitteen 127.0.0.1: perästä puuttuu portti."},
        {{"--liity="}, "kaarto: --liity: Osoite puuttuu."},
        {{"--liity=a\033[2Jb"}, "kaarto: --liity: Osoitteessa on merkkejä"},
        {{"--isannoi", "--liity=10.0.0.1"}, "kaarto: --liity: valinnoista --isannoi, --liity ja --katso käy vain yksi\n"},
        {{"--liity=10.0.0.1", "--isannoi"}, "kaarto: --isannoi: valinnoista --isannoi, --liity ja --katso käy vain yksi\n"},
        {{"--katso=10.0.0.1", "--liity=10.0.0.1"}, "kaarto: --liity: valinnoista --isannoi, --liity ja --katso käy vain yksi\n"},
        {{"--katso=10.0.0.1:99999"}, "kaarto: --katso: Portti"},
        {{"--viive=7"}, "kaarto: --viive: arvo \"7\" ei kelpaa (0..6)\n"},
        {{"--sana=salasana-joka-on-aivan-liian-pitka-33"}, "kaarto: --sana: arvo ei kelpaa ("},
        {{"--sana=sala\001sana"}, "kaarto: --sana: arvo ei kelpaa ("},
    };
    for (const tapaus &t : tapaukset) {
        lisat::unohda();
        verkko::unohda_valinnat();
        tulos r = aja(t.argumentit);
        EXPECT_EQ(r.tila, 2) << t.viesti;
        EXPECT_NE(r.virheet.find(t.viesti), std::string::npos) << r.virheet;
        // The message names the option --sana itself, so the search needs pieces found just in the
        // refused words: "sana-joka" from the 37-byte one and "sala" from both.
        EXPECT_EQ(r.virheet.find("sana-joka"), std::string::npos) << r.virheet;
        EXPECT_EQ(r.virheet.find("sala"), std::string::npos) << r.virheet;
        // The address with an escape byte in it must not reach the terminal raw, where it could
        // act as a control sequence.
        EXPECT_EQ(r.virheet.find('\033'), std::string::npos) << r.virheet;
    }
    // A word of exactly 32 bytes is a word.
    lisat::unohda();
    EXPECT_EQ(aja({"--sana=" + std::string(32, 'x')}).tila, -1);
}

// A bad word in the file is reported and dropped, never quoted.
TEST_F(Verkkovalinnat, ABadWordInTheFileIsNotShown) {
    // Both values hold a control byte, 0x1b in the word and 0x07 in the name, so each of the two
    // rows gives one notice, in the file's order.
    std::ofstream(lisat::TIEDOSTO) << "[verkko]\nsana = salainen\x1b" "sana\nnimi = a\x07\n";
    lisat::lue();
    ASSERT_EQ(lisat::ilmoitukset().size(), 2u);
    EXPECT_NE(lisat::ilmoitukset()[0].find("[verkko] sana: arvo ei kelpaa"), std::string::npos)
        << lisat::ilmoitukset()[0];
    EXPECT_EQ(lisat::ilmoitukset()[0].find("salainen"), std::string::npos) << lisat::ilmoitukset()[0];
    // The refused name is quoted with its control byte spelled out as the four characters \x07,
    // not as the byte itself.
    EXPECT_NE(lisat::ilmoitukset()[1].find("\\x07"), std::string::npos) << "a name is no secret";
    // Refused rows leave the defaults in force: an empty word and the name "pelaaja".
    EXPECT_EQ(verkko::valinnat().sana, "");
    EXPECT_EQ(verkko::valinnat().nimi, "pelaaja");
}

}  // namespace
}  // namespace kaarto
