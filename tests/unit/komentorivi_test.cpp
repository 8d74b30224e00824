// The command line: each option, bad ones, --help and --version, and that a
// bad option stops the game before anything starts.
#include <cstdio>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "match/sormenjalki.h"
#include "shell/lisarivit.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

// The outcome of one parse. In these tests tila is -1 when the game may go on, 0 when help or the
// version was printed, and 2 for a bad command line.
struct tulos {
    int tila;
    std::string ulos, virheet;
};

// Rewinds first, since writing left the position at the end. It also closes the file, which
// deletes a tmpfile(), so f must not be used afterwards.
std::string lue_kaikki(std::FILE *f) {
    std::string s;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

// Runs the parser on a command line built as main() would get it: the program name first and a
// null pointer last, which the count leaves out. aja({"--skaala", "99"}) passes a count of 3 and
// an array of 4 pointers.
tulos aja(std::vector<std::string> argumentit) {
    argumentit.insert(argumentit.begin(), "kaarto");
    std::vector<char *> argv;
    // Taken by reference, so the pointers lead into the vector's own strings. The vector must not
    // change after this.
    for (std::string &a : argumentit) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE *ulos = std::tmpfile(), *virheet = std::tmpfile();
    int tila = lisat::lue_komentorivi(static_cast<int>(argumentit.size()), argv.data(), ulos, virheet);
    return {tila, lue_kaikki(ulos), lue_kaikki(virheet)};
}

bool sisaltaa(const std::string &s, const std::string &osa) { return s.find(osa) != std::string::npos; }

class Komentorivi : public ::testing::Test {
   protected:
    // valmistele() gathers the real options the parser needs, but no game is started here. Option
    // values outlive a parse, so unohda() clears what earlier tests set.
    void SetUp() override {
        testi::valmistele();
        lisat::unohda();
    }
    void TearDown() override {
        // Keeps these values from reaching later tests in the same process.
        lisat::unohda();
    }
};

TEST_F(Komentorivi, NoOptionsStartsTheGame) {
    tulos t = aja({});
    EXPECT_EQ(t.tila, -1);
    EXPECT_EQ(t.ulos + t.virheet, "");
    EXPECT_EQ(lisat::kansio(), "");
}

TEST_F(Komentorivi, HelpListsEveryOptionInFinnish) {
    // "--he" shows that a shortened name is accepted for the long one.
    for (const char *pyynto : {"--help", "-h", "--he"}) {
        tulos t = aja({pyynto});
        EXPECT_EQ(t.tila, 0) << pyynto;
        EXPECT_EQ(t.virheet, "");
        EXPECT_TRUE(sisaltaa(t.ulos, "Käyttö: kaarto [VALINNAT]")) << t.ulos;
        // Goes through the registered options themselves, so a new option is checked here without
        // touching the test.
        for (const lisat::valitsin &v : lisat::valitsimet())
            EXPECT_TRUE(sisaltaa(t.ulos, "--" + v.nimi)) << v.nimi;
        EXPECT_TRUE(sisaltaa(t.ulos, "--kansio=KANSIO"));
    }
}

TEST_F(Komentorivi, VersionIsPrinted) {
    for (const char *pyynto : {"--version", "-V"}) {
        tulos t = aja({pyynto});
        EXPECT_EQ(t.tila, 0);
        // Then the determinism fingerprint, registered at start-up.
        char jalki[40];
        // The number is padded with zeros to 16 hex digits. With the 13 bytes of the word and its
        // space, the newline and the final null that makes 31 bytes, within the 40.
        std::snprintf(jalki, sizeof jalki, "sormenjälki %016llx\n", static_cast<unsigned long long>(sormenjalki()));
        EXPECT_EQ(t.ulos, std::string("kaarto ") + lisat::VERSIO + "\n" + jalki);
        // An empty version would pass the comparison above, which uses the same constant.
        EXPECT_NE(std::string(lisat::VERSIO), "");
    }
}

TEST_F(Komentorivi, FolderMustExist) {
    const std::string kansio = testi::tyokansio();
    // The value is given as an argument of its own here and after "=" below; both forms must work.
    tulos t = aja({"--kansio", kansio});
    EXPECT_EQ(t.tila, -1);
    EXPECT_EQ(lisat::kansio(), kansio);
    t = aja({"--kansio=" + kansio + "/sk.dat"});  // a file, not a folder
    EXPECT_EQ(t.tila, 2);
    EXPECT_TRUE(sisaltaa(t.virheet, "sk.dat\" ei ole")) << t.virheet;
}

TEST_F(Komentorivi, BadOptionsExitWithStatus2AndAClearMessage) {
    struct tapaus {
        std::vector<std::string> argumentit;
        const char *viesti;
    };
    const tapaus tapaukset[] = {
        {{"--lennä"}, "tuntematon valinta \"--lennä\""},
        {{"-x"}, "tuntematon valinta \"-x\""},
        {{"--kansio"}, "valinta \"--kansio\" tarvitsee arvon"},
        {{"--help=kyllä"}, "valinta \"--help\" ei ota arvoa"},
        {{"--kansio=/ei/ole/tätä"}, "--kansio: kansiota \"/ei/ole/tätä\" ei ole"},
        {{"peli"}, "ylimääräinen argumentti \"peli\""},
        {{"--help", "--lennä"}, "tuntematon valinta \"--lennä\""},
    };
    for (const tapaus &t : tapaukset) {
        tulos r = aja(t.argumentit);
        EXPECT_EQ(r.tila, 2) << t.viesti;
        // This matters most for "--help" followed by a bad option: the help must not be printed
        // before the whole line has been accepted.
        EXPECT_EQ(r.ulos, "") << t.viesti;
        EXPECT_TRUE(sisaltaa(r.virheet, std::string("kaarto: ") + t.viesti + "\n")) << r.virheet;
        EXPECT_TRUE(sisaltaa(r.virheet, "kaarto --help")) << r.virheet;
    }
}

// The real options that set an extra for this run: what each sets, and the
// display mapping the game then uses.
TEST_F(Komentorivi, OptionsSetExtrasForThisRunOnly) {
    // Mixes the two ways of giving a value with an option that takes none, which is stored as 1.
    // 16 is the highest scale allowed.
    tulos t = aja({"--naytto=ikkuna", "--skaala", "16", "--kuvasuhde"});
    ASSERT_EQ(t.tila, -1) << t.virheet;
    EXPECT_EQ(lisat::teksti("naytto", "tapa", ""), "ikkuna");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 16);
    EXPECT_EQ(lisat::luku("naytto", "kuvasuhde", 0), 1);

    t = aja({"--skaala", "99"});
    EXPECT_EQ(t.tila, 2);
    EXPECT_TRUE(sisaltaa(t.virheet, "kaarto: --skaala: arvo \"99\" ei kelpaa (0..16)\n")) << t.virheet;
}

// What the display takes from the real options: each way by its name, and
// with nothing given the window's scale is the largest that fits.
TEST_F(Komentorivi, TheDisplayTakesWhatTheOptionsSet) {
    // SetUp() has cleared every option, so these are the values used when nothing is given.
    platform::nayttoasetus a = nayttoasetus();
    EXPECT_EQ(a.tapa, platform::nayttotapa::valitsematta);
    EXPECT_EQ(a.skaala, 0) << "0: the largest scale that fits";
    EXPECT_FALSE(a.kuvasuhde);

    struct tapaus {
        const char *nimi;
        platform::nayttotapa tapa;
    };
    // The name in capitals checks that case does not matter.
    const tapaus tavat[] = {{"vaihto", platform::nayttotapa::vaihto},
                            {"IKKUNA", platform::nayttotapa::ikkuna},
                            {"tyopoyta", platform::nayttotapa::tyopoyta}};
    for (const tapaus &t : tavat) {
        // Without this the way chosen by the previous case would still be set, and could hide an
        // option that had no effect.
        lisat::unohda();
        ASSERT_EQ(aja({std::string("--naytto=") + t.nimi, "--skaala=3", "--kuvasuhde"}).tila, -1) << t.nimi;
        a = nayttoasetus();
        EXPECT_EQ(a.tapa, t.tapa) << t.nimi;
        EXPECT_EQ(a.skaala, 3);
        EXPECT_TRUE(a.kuvasuhde);
    }
}

// --help fits a terminal of 80 columns, every line of it.
TEST_F(Komentorivi, HelpFitsEightyColumns) {
    const std::string ohje = aja({"--help"}).ulos;
    size_t alku = 0;
    while (alku < ohje.size()) {
        size_t loppu = ohje.find('\n', alku);
        const std::string rivi = ohje.substr(alku, loppu - alku);
        size_t sarakkeita = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
        // skipped. "ä" is C3 A4; C3 masks to C0 and counts, A4 masks to 80 and does not, so it
        // takes one column.
        for (char c : rivi) sarakkeita += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(sarakkeita, 80u) << rivi;
        alku = loppu + 1;
    }
}

// A bad value names the option and what it allows, not the file's row; a bad
// list names the list; raw bytes of an option never reach the terminal.
TEST_F(Komentorivi, BadValuesSayWhatIsAllowed) {
    struct tapaus {
        std::vector<std::string> argumentit;
        const char *viesti;
    };
    // The last two cases carry control bytes. Escape, octal 033, must come out as the text \x1b,
    // and the bell \a as \x07.
    const tapaus tapaukset[] = {
        {{"--skaala", "99"}, "kaarto: --skaala: arvo \"99\" ei kelpaa (0..16)\n"},
        {{"--naytto=kuu"}, "kaarto: --naytto: arvo \"kuu\" ei kelpaa (vaihto, ikkuna tai tyopoyta)\n"},
        {{"--tietokone", ",,"}, "kaarto: --tietokone: lista \",,\" ei kelpaa: \"\" ei ole pelaaja"},
        {{"--tietokone=2:9"}, "kaarto: --tietokone: lista \"2:9\" ei kelpaa: \"2:9\" ei ole pelaaja"},
        {{"--kansio=\033]0;x\a"}, "kaarto: --kansio: kansiota \"\\x1b]0;x\\x07\" ei ole\n"},
        {{"--\033[2J"}, "kaarto: tuntematon valinta \"--\\x1b[2J\"\n"},
    };
    for (const tapaus &t : tapaukset) {
        tulos r = aja(t.argumentit);
        EXPECT_EQ(r.tila, 2) << t.viesti;
        EXPECT_TRUE(sisaltaa(r.virheet, t.viesti)) << r.virheet;
        // The section name belongs to the settings file, and would mean nothing to someone who
        // typed an option.
        EXPECT_FALSE(sisaltaa(r.virheet, "[naytto]")) << r.virheet;
        // Looks for the raw escape byte itself, which the readable \x1b in the message does not
        // contain.
        EXPECT_FALSE(sisaltaa(r.virheet, "\033")) << r.virheet;
    }
    // The accepted edges.
    EXPECT_EQ(aja({"--skaala=16", "--tietokone=1:3,4:0"}).tila, -1);
}

TEST_F(Komentorivi, BadOptionStopsTheProgramBeforeAnythingStarts) {
    // Releases whatever an earlier test left loaded and zeroes the counters. Only then do a null
    // data and a count of 0 at the end show that ohjelma() itself did nothing.
    vapauta_kaikki();
    platform::tilasto = {};
    // argv needs writable characters, so the arguments are held in strings that live until the
    // call is over.
    std::string ohjelmanimi = "kaarto", huono = "--lennä";
    char *argv[] = {ohjelmanimi.data(), huono.data(), nullptr};
    EXPECT_EQ(ohjelma(2, argv), 2);
    EXPECT_TRUE(platform::paaton());  // the real drivers were never chosen
    EXPECT_EQ(platform::tilasto.tilanvaihtoja, 0);
    EXPECT_EQ(data, nullptr);  // nothing was loaded
}

}  // namespace
}  // namespace kaarto
