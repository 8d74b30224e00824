// The extras file kaarto.cfg: reading, damaged files, changing one value.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <string>

#include "kiinnike.h"
#include "lentajat/lentajat.h"
#include "lisat/jasennin.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "lisat/nakyva.h"

namespace kaarto {
namespace {

using namespace std::string_literals;

class Lisatiedosto : public ::testing::Test {
   protected:
    void SetUp() override {
        testi::valmistele();
        poista();
        lisat::unohda();
    }
    void TearDown() override {
        poista();
        lisat::unohda();
    }
    static void poista() {
        for (const char *n : {"kaarto.cfg", "vuoka.rsc"}) std::remove(n);
        rmdir("kaarto.cfg.uusi");
        rmdir("kaarto.cfg");
        std::remove("kaarto.cfg.uusi");
    }
    static void tiedosto(const std::string &sisalto) { std::ofstream("kaarto.cfg", std::ios::binary) << sisalto; }
    static std::string sisalto() { return testi::lue_tiedosto("kaarto.cfg"); }
    // How many of the last read's messages mention the text.
    static int mainintoja(const std::string &teksti) {
        int n = 0;
        for (const std::string &v : lisat::ilmoitukset()) n += v.find(teksti) != std::string::npos;
        return n;
    }
};

TEST_F(Lisatiedosto, MissingFileMeansTheDefaultsAndIsNotMade) {
    lisat::lue();
    EXPECT_EQ(lisat::luku("naytto", "skaala", 7), 7);
    EXPECT_EQ(lisat::teksti("naytto", "tapa", "vaihto"), "vaihto");
    EXPECT_TRUE(lisat::ilmoitukset().empty());
    EXPECT_NE(access("kaarto.cfg", F_OK), 0);
}

TEST_F(Lisatiedosto, GoodFileIsReadWithCommentsCaseAndSpacing) {
    tiedosto("# my display\n[NAYTTO]\n  tapa=Ikkuna\nSkaala =   3\n\n[ohjaimet]\n# up key\npelaaja1_vastapaivaan = UP\n");
    lisat::lue();
    EXPECT_EQ(lisat::teksti("naytto", "tapa", ""), "Ikkuna");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 3);
    EXPECT_EQ(lisat::teksti("ohjaimet", "pelaaja1_vastapaivaan", ""), "UP");
    EXPECT_TRUE(lisat::ilmoitukset().empty());
}

TEST_F(Lisatiedosto, DamagedFileKeepsTheGoodValuesAndReportsEachFaultOnce) {
    tiedosto(
        "vapaa = 1\n"
        "[naytto]\n"
        "tapa = pyorea\n"
        "skaala = 99\n"
        "skaala = 2\n"  // a repeated name: the first is the one read, the other reported
        "tuntematon = 1\n"
        "tuntematon = 2\n"
        "roskaa ilman yhtasuuruutta\n"
        "[ohjaimet]\n"
        "pelaaja1_vastapaivaan = UP # a comment after a value is part of the value\n"
        "[vieras]\n"
        "x = y\n");
    lisat::lue();
    EXPECT_EQ(lisat::teksti("naytto", "tapa", "vaihto"), "vaihto");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 0);
    EXPECT_EQ(lisat::teksti("ohjaimet", "pelaaja1_vastapaivaan", "-"), "-");

    EXPECT_EQ(mainintoja("vapaa"), 1);
    EXPECT_EQ(mainintoja("\"pyorea\""), 1);
    EXPECT_EQ(mainintoja("rivi 4: [naytto] skaala: arvo \"99\" ei kelpaa (0..16)"), 1);
    EXPECT_EQ(mainintoja("rivi 5: [naytto] skaala toistuu, voimassa on rivin 4 arvo"), 1);
    EXPECT_EQ(mainintoja("rivi 6: tuntematon asetus [naytto] tuntematon"), 1);
    EXPECT_EQ(mainintoja("rivi 7: [naytto] tuntematon toistuu"), 1);
    EXPECT_EQ(mainintoja("roskaa"), 1);
    EXPECT_EQ(mainintoja("[ohjaimet] pelaaja1_vastapaivaan"), 1);
    EXPECT_EQ(mainintoja("[vieras] x"), 1);
    EXPECT_EQ(lisat::ilmoitukset().size(), 9u);
    for (const std::string &v : lisat::ilmoitukset()) EXPECT_EQ(v.rfind("kaarto.cfg: ", 0), 0u) << v;
}

TEST_F(Lisatiedosto, BadNumbersAreNotNumbers) {
    for (const char *arvo : {"", "abc", "3x", "0x3", "0X3", "99999999999999999999", "4294967299", "-1", "17"}) {
        lisat::unohda();
        tiedosto(std::string("[naytto]\nskaala = ") + arvo + "\n");
        lisat::lue();
        EXPECT_EQ(lisat::luku("naytto", "skaala", 4), 4) << arvo;
        EXPECT_EQ(mainintoja("skaala"), 1) << arvo;
    }
}

// Junk of every byte: nothing crashes and a write keeps every byte of it.
TEST_F(Lisatiedosto, BinaryJunkIsSurvivedAndKeptOnAWrite) {
    std::string roska;
    for (int i = 0; i < 200000; i++) roska += static_cast<char>((i * 7919 + i / 13) % 256);
    tiedosto(roska);
    lisat::lue();
    ASSERT_TRUE(lisat::kirjoita("naytto", "tapa", "ikkuna"));
    std::string jalkeen = sisalto();
    ASSERT_GT(jalkeen.size(), roska.size());
    EXPECT_EQ(jalkeen.compare(0, roska.size(), roska), 0);
    const std::string lisatty = "[naytto]\ntapa = ikkuna\n";
    EXPECT_EQ(jalkeen.substr(jalkeen.size() - lisatty.size()), lisatty);
}

// Text junk full of brackets, equals signs and comment marks: the good
// section after it is still read, and written to.
TEST_F(Lisatiedosto, TextJunkDoesNotHideTheGoodValuesAfterIt) {
    const char merkit[] = "ab[]=# \n\t;xyz";
    std::string roska;
    for (int i = 0; i < 100000; i++) roska += merkit[(i * 7919 + i / 7) % (sizeof merkit - 1)];
    tiedosto(roska + "\n[naytto]\nskaala = 5\n");
    lisat::lue();
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 5);
    EXPECT_FALSE(lisat::ilmoitukset().empty());
    ASSERT_TRUE(lisat::kirjoita("naytto", "tapa", "ikkuna"));
    EXPECT_EQ(sisalto().compare(0, roska.size(), roska), 0);
    lisat::lue();
    EXPECT_EQ(lisat::teksti("naytto", "tapa", ""), "ikkuna");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 5);
}

// Bytes that once hung the reader or made it lose a line: a byte taken for
// the start of a six-byte character (even in a comment), and a Latin-1
// letter at a line's end.
TEST_F(Lisatiedosto, NoByteHangsTheReaderOrSwallowsALine) {
    struct tapaus {
        const char *nimi;
        std::string sisalto;
    };
    const tapaus tapaukset[] = {
        {"0xFD and five continuation bytes in a comment", "# \375\200\200\200\200\200\n"},
        {"the same before a section", "# \375\200\200\200\200\200\n[tietokone]\npelaaja2 = 3\n"},
        {"Latin-1 letter at a comment's end", "# Pelaajat ja ty\366\n[tietokone]\npelaaja2 = 3\n"},
        {"Latin-1 letter at a value's end", "[naytto]\ntapa = ikkun\344\n[tietokone]\npelaaja2 = 3\n"},
        {"0xFF at a line's end", "\377\n[tietokone]\npelaaja2 = 3\n"},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        lisat::unohda();
        tiedosto(t.sisalto);
        lisat::lue();  // a hang here is a timeout of the test
        const bool osio = t.sisalto.find("[tietokone]") != std::string::npos;
        EXPECT_EQ(lisat::luku("tietokone", "pelaaja2", 0), osio ? 3 : 0);
        // The player changes player 3 (T in the player settings menu): it reads back.
        ASSERT_TRUE(lisat::kirjoita("tietokone", "pelaaja3", "1"));
        lisat::unohda();
        lisat::lue();
        EXPECT_EQ(lisat::luku("tietokone", "pelaaja3", 0), 1);
        EXPECT_EQ(lisat::luku("tietokone", "pelaaja2", 0), osio ? 3 : 0);
        EXPECT_EQ(sisalto().compare(0, t.sisalto.size(), t.sisalto), 0) << "the old bytes are kept";
    }
}

// Lines the reader and the writer must agree on: each file is read, one value
// written, and read again; the value is there and the good one beside it stays.
TEST_F(Lisatiedosto, ReadingAndWritingAgreeOnEveryKindOfLine) {
    struct tapaus {
        const char *nimi;
        std::string sisalto;
        int skaala;  // [naytto] skaala as read, before and after
    };
    const tapaus tapaukset[] = {
        {"text after ]: no section, its rows not read", "[naytto] x\nskaala = 2\n", 0},
        {"a comment after ] is fine", "[naytto]  # display\nskaala = 2\n", 2},
        {"missing ]", "[naytto\nskaala = 2\n", 0},
        {"a damaged section after a good one ends it", "[naytto]\nskaala = 2\n[naytto\nskaala = 3\n", 2},
        {"a lone CR is text, not a line end", "[naytto]\nskaala = 2\rtapa = ikkuna\n", 0},
        {"a CR before the file's end is a line end", "[naytto]\nskaala = 2\r", 2},
        {"CR LF", "[naytto]\r\nskaala = 2\r\n", 2},
        {"a NUL byte in a value", "[naytto]\nskaala = 2\0x\n"s, 0},
        {"a NUL byte in a name", "[naytto]\nska\0la = 2\nskaala = 3\n"s, 3},
        {"# inside a name", "[naytto]\nska#la = 2\nskaala = 3\n", 3},
        {"# after a value is part of it", "[naytto]\nskaala = 2 # two\n", 0},
        {"an empty section name", "[]\nskaala = 2\n[naytto]\nskaala = 4\n", 4},
        {"a section again later: the first row of a name counts",
         "[naytto]\nskaala = 2\n[ohjaimet]\n[NAYTTO]\nskaala = 5\ntapa = ikkuna\n", 2},
        {"no line end at all", "[naytto]\nskaala = 2", 2},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        lisat::unohda();
        tiedosto(t.sisalto);
        lisat::lue();
        EXPECT_EQ(lisat::luku("naytto", "skaala", 0), t.skaala);
        ASSERT_TRUE(lisat::kirjoita("naytto", "kuvasuhde", "1"));
        lisat::unohda();
        lisat::lue();
        EXPECT_EQ(lisat::luku("naytto", "kuvasuhde", 0), 1) << sisalto();
        EXPECT_EQ(lisat::luku("naytto", "skaala", 0), t.skaala) << sisalto();
        // And a value replaced where it stands reads back too.
        ASSERT_TRUE(lisat::kirjoita("naytto", "kuvasuhde", "0"));
        lisat::unohda();
        lisat::lue();
        EXPECT_EQ(lisat::luku("naytto", "kuvasuhde", 1), 0) << sisalto();
    }
}

// What the writer refuses: a value that would not read back as itself (a line
// end in it, spaces at its ends), and any control byte, which no row takes and
// which would reach the terminal when the value is echoed. What it takes reads back.
TEST(Lisamuoto, AValueFitToWriteReadsBackAsItself) {
    struct tapaus {
        std::string arvo;
        bool kelpaa;
    };
    const tapaus tapaukset[] = {
        {"ikkuna", true},   {"", true},          {"a = b # c", true}, {"[x]", true},  {"ty\303\266", true},
        {"a\nb", false},    {"a\r", false},      {" a", false},       {"a\t", false}, {"a\0b"s, false},
        {"\033[2J", false}, {"a\177", false},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(lisat::lainaus(t.arvo));
        EXPECT_EQ(lisat::arvo_kirjoitettavissa(t.arvo), t.kelpaa);
        if (!t.kelpaa) continue;
        std::vector<lisat::tiedostorivi> rivit = lisat::jasenna("# x\n[naytto]\ntapa = y\n");
        lisat::muuta(rivit, "naytto", "tapa", t.arvo);
        const std::vector<lisat::tiedostorivi> luettu = lisat::jasenna(lisat::kokoa(rivit));
        const long i = lisat::voimassa(luettu, "naytto", "tapa");
        ASSERT_GE(i, 0);
        EXPECT_EQ(luettu[static_cast<size_t>(i)].arvo, t.arvo);
    }
}

// Quoting for messages: printable UTF-8 kept, everything else escaped, cut
// after 60 characters.
TEST(Lisamuoto, QuotedTextIsEscapedAndCut) {
    struct tapaus {
        std::string teksti, lainattu;
    };
    const tapaus tapaukset[] = {
        {"työpöytä", "työpöytä"},
        {"\033[2J\a\x7f", "\\x1b[2J\\x07\\x7f"},
        {"ty\366", "ty\\xf6"},                       // Latin-1
        {"\375\200\200\200\200\200", "\\xfd\\x80\\x80\\x80\\x80\\x80"},
        {"\302\233x", "\\xc2\\x9bx"},                // C1 control as UTF-8
        {"\300\257", "\\xc0\\xaf"},                  // overlong '/'
        {"\355\240\200", "\\xed\\xa0\\x80"},         // a surrogate
        {"a\\b", "a\\\\b"},
        {"a\0b"s, "a\\x00b"},
        {std::string(60, 'x'), std::string(60, 'x')},
        {std::string(61, 'x'), std::string(60, 'x') + "..."},
        {std::string(100, '\001'), [] {
             std::string s;
             for (int i = 0; i < 60; i++) s += "\\x01";
             return s + "...";
         }()},
    };
    for (const tapaus &t : tapaukset) EXPECT_EQ(lisat::lainaus(t.teksti), t.lainattu);
}

// A value echoed in a message is cut short and shows no raw control byte.
TEST_F(Lisatiedosto, MessagesQuoteTheFileCutAndEscaped) {
    tiedosto("[naytto]\ntapa = \033[2J" + std::string(100000, 'x') + "\n\033]0;nimi\a = 1\n");
    lisat::lue();
    ASSERT_EQ(lisat::ilmoitukset().size(), 2u);
    for (const std::string &v : lisat::ilmoitukset()) {
        EXPECT_LT(v.size(), 200u) << v;
        for (char c : v) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << v;
    }
    EXPECT_EQ(mainintoja("arvo \"\\x1b[2Jxxxx"), 1);
    EXPECT_EQ(mainintoja("xxx...\" ei kelpaa"), 1);
    EXPECT_EQ(mainintoja("[naytto] \\x1b]0;nimi\\x07"), 1);
}

// A file of nothing but faults gives a bounded number of messages.
TEST_F(Lisatiedosto, EndlessFaultsGiveFewMessages) {
    std::string roska;
    for (int i = 0; i < 5000; i++) roska += "roskaa " + std::to_string(i) + "\n";
    tiedosto(roska + "[naytto]\nskaala = 3\n");
    lisat::lue();
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 3);
    ASSERT_LE(lisat::ilmoitukset().size(), 31u);
    EXPECT_NE(lisat::ilmoitukset().back().find("ja 4970 muuta"), std::string::npos) << lisat::ilmoitukset().back();
}

// Every name of kaarto.cfg, written out once by hand: a name the code builds
// wrongly, or one missing or added, fails here.
TEST(Lisarivit, EveryNameOfTheExtrasFile) {
    testi::valmistele();
    std::vector<std::string> odotetut = {
        "naytto tapa", "naytto skaala", "naytto kuvasuhde",
        "tietokone pelaaja1", "tietokone pelaaja2", "tietokone pelaaja3", "tietokone pelaaja4",
        "tallenne automaattinen",
        "verkko portti", "verkko viive", "verkko sana", "verkko nimi",
    };
    for (const char *p : {"1", "2", "3", "4"})
        for (const char *n : {"vastapaivaan", "myotapaivaan", "tuli_paalle", "tuli_pois", "peliohjain",
                              "nappi_paalle", "nappi_pois"})
            odotetut.push_back(std::string("ohjaimet pelaaja") + p + "_" + n);
    std::vector<std::string> rekisterissa;
    for (const lisat::rivi &r : lisat::rivit()) {
        rekisterissa.push_back(r.osio + " " + r.nimi);
        EXPECT_FALSE(r.kuvaus.empty()) << r.nimi;
    }
    std::sort(odotetut.begin(), odotetut.end());
    std::sort(rekisterissa.begin(), rekisterissa.end());
    EXPECT_EQ(rekisterissa, odotetut);
}

// A row or an option registered twice, or a name the file could not hold, is
// a fault of the program: it stops at start-up instead of one row hiding another.
TEST(LisariviKuolema, ARepeatedOrBadRegistrationStopsTheProgram) {
    testi::valmistele();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const lisat::tarkistus mika = lisat::kokonaisluku(0, 1);
    EXPECT_DEATH(lisat::lisaa_rivi({"naytto", "tapa", "toinen", mika}), "\\[naytto\\] tapa");
    EXPECT_DEATH(lisat::lisaa_rivi({"naytto", "ska#la", "", mika}), "rekisteriin");
    EXPECT_DEATH(lisat::lisaa_rivi({"", "x", "", mika}), "rekisteriin");
    EXPECT_DEATH(lisat::lisaa_valitsin({"skaala", 0, "N", "", nullptr}), "--skaala");
    EXPECT_DEATH(lisat::lisaa_valitsin({"uusi", 'h', "", "", nullptr}), "--uusi");
}

// The accepted and refused edges of each kind of value, through the real rows.
TEST(Lisarivit, RangesAcceptTheirEdgesAndRefuseBeyond) {
    testi::valmistele();
    // The pilots' levels end where the pilots say.
    const std::string TASO_MAX = std::to_string(lentajat::TASO_MAX), YLI_TASON = std::to_string(lentajat::TASO_MAX + 1);
    struct tapaus {
        const char *osio, *nimi, *arvo;
        bool kelpaa;
    };
    const tapaus tapaukset[] = {
        {"naytto", "skaala", "0", true},         {"naytto", "skaala", "16", true},
        {"naytto", "skaala", "17", false},       {"naytto", "skaala", "-1", false},
        {"naytto", "kuvasuhde", "1", true},      {"naytto", "kuvasuhde", "2", false},
        {"naytto", "tapa", "TYOPOYTA", true},    {"naytto", "tapa", "ikkunat", false},
        {"tietokone", "pelaaja4", "0", true},    {"tietokone", "pelaaja4", TASO_MAX.c_str(), true},
        {"tietokone", "pelaaja4", YLI_TASON.c_str(), false}, {"tietokone", "pelaaja1", "-1", false},
        {"ohjaimet", "pelaaja4_peliohjain", "0", true},   {"ohjaimet", "pelaaja4_peliohjain", "8", true},
        {"ohjaimet", "pelaaja4_peliohjain", "9", false},  {"ohjaimet", "pelaaja1_nappi_pois", "1", true},
        {"ohjaimet", "pelaaja1_nappi_pois", "32", true},  {"ohjaimet", "pelaaja1_nappi_pois", "33", false},
        {"ohjaimet", "pelaaja1_nappi_paalle", "0", false}, {"ohjaimet", "pelaaja2_tuli_pois", "F1", false},
    };
    for (const tapaus &t : tapaukset) {
        lisat::unohda();
        EXPECT_EQ(lisat::aseta_ajoksi(t.osio, t.nimi, t.arvo).empty(), t.kelpaa) << t.nimi << " = " << t.arvo;
    }
    lisat::unohda();
}

// A file beyond any the game writes is not read, and not written over.
TEST_F(Lisatiedosto, AHugeFileIsReportedAndKept) {
    const std::string valtava = "[naytto]\nskaala = 2\n# " + std::string(1 << 20, 'x') + "\n";
    tiedosto(valtava);
    lisat::lue();
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 0);
    ASSERT_EQ(lisat::ilmoitukset().size(), 1u);
    EXPECT_EQ(mainintoja("yli 1 Mt"), 1);
    EXPECT_FALSE(lisat::kirjoita("naytto", "skaala", "3"));
    EXPECT_EQ(sisalto(), valtava);
}

TEST_F(Lisatiedosto, UnreadableFileIsReportedAndNotReplaced) {
    ASSERT_EQ(mkdir("kaarto.cfg", 0755), 0);
    lisat::lue();
    EXPECT_EQ(mainintoja("kaarto.cfg"), 1);
    EXPECT_FALSE(lisat::kirjoita("naytto", "skaala", "2"));
    struct stat st;
    ASSERT_EQ(stat("kaarto.cfg", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// Changing one value: every other byte of the file stays, and Allegro's own
// reader then finds the new value.
TEST_F(Lisatiedosto, WriteChangesOneLineAndKeepsTheRest) {
    struct tapaus {
        const char *nimi, *ennen, *osio, *avain, *arvo, *jalkeen;
    };
    const tapaus tapaukset[] = {
        {"no file", nullptr, "naytto", "skaala", "2", "[naytto]\nskaala = 2\n"},
        {"replaced in place, CR LF and comments kept",
         "# mine\r\n[naytto]\r\n  # scale\r\nskaala=1   \r\ntapa=vaihto\r\n",
         "naytto", "skaala", "3",
         "# mine\r\n[naytto]\r\n  # scale\r\nskaala = 3\r\ntapa=vaihto\r\n"},
        {"names and sections of any case",
         "[NAYTTO]\nSkaala = 1\n", "naytto", "skaala", "4", "[NAYTTO]\nskaala = 4\n"},
        {"the first of a repeated name",
         "[naytto]\nskaala = 1\nskaala = 6\n", "naytto", "skaala", "2", "[naytto]\nskaala = 2\nskaala = 6\n"},
        {"added after the section's last line",
         "[naytto]\ntapa = ikkuna\n\n# controls\n[ohjaimet]\npelaaja1_vastapaivaan = UP\n", "naytto", "skaala", "2",
         "[naytto]\ntapa = ikkuna\nskaala = 2\n\n# controls\n[ohjaimet]\npelaaja1_vastapaivaan = UP\n"},
        {"a new section after an unterminated last line, unknown lines kept",
         "roskaa ilman\n;x\n[vieras]\nfoo=bar", "ohjaimet", "pelaaja1_vastapaivaan", "UP",
         "roskaa ilman\n;x\n[vieras]\nfoo=bar\n\n[ohjaimet]\npelaaja1_vastapaivaan = UP\n"},
        {"a name in a later section is not the section's",
         "[ohjaimet]\nskaala = 1\n[naytto]\n", "naytto", "skaala", "2",
         "[ohjaimet]\nskaala = 1\n[naytto]\nskaala = 2\n"},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        poista();
        if (t.ennen) tiedosto(t.ennen);
        ASSERT_TRUE(lisat::kirjoita(t.osio, t.avain, t.arvo));
        EXPECT_EQ(sisalto(), t.jalkeen);
        EXPECT_NE(access("kaarto.cfg.uusi", F_OK), 0);
        lisat::unohda();
        lisat::lue();
        EXPECT_EQ(lisat::teksti(t.osio, t.avain, ""), t.arvo);
    }
}

TEST_F(Lisatiedosto, RefusedWritesLeaveTheFileAsItWas) {
    const std::string ennen = "# keep me\n[naytto]\nskaala = 1\n";
    tiedosto(ennen);
    EXPECT_FALSE(lisat::kirjoita("naytto", "tuntematon", "1"));
    EXPECT_FALSE(lisat::kirjoita("naytto", "skaala", "99"));
    EXPECT_FALSE(lisat::kirjoita("naytto", "tapa", "ikkuna\n[naytto]"));
    // The new file cannot be made: the old one is not touched.
    ASSERT_EQ(mkdir("kaarto.cfg.uusi", 0755), 0);
    EXPECT_FALSE(lisat::kirjoita("naytto", "skaala", "2"));
    EXPECT_EQ(sisalto(), ennen);
    lisat::lue();
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 1);
}

TEST_F(Lisatiedosto, ValuesForThisRunWinAndAreNeverSaved) {
    tiedosto("[naytto]\ntapa = vaihto\nskaala = 1\n");
    EXPECT_EQ(lisat::aseta_ajoksi("naytto", "tapa", "ikkuna"), "");
    EXPECT_NE(lisat::aseta_ajoksi("naytto", "skaala", "x"), "");
    EXPECT_NE(lisat::aseta_ajoksi("naytto", "muu", "1"), "");
    lisat::lue();  // read after the command line, as at start-up
    EXPECT_EQ(lisat::teksti("naytto", "tapa", ""), "ikkuna");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 1);
    ASSERT_TRUE(lisat::kirjoita("naytto", "skaala", "2"));
    EXPECT_EQ(sisalto(), "[naytto]\ntapa = vaihto\nskaala = 2\n");
}

TEST_F(Lisatiedosto, AllegroConfigurationAndSettingsFileAreUntouched) {
    const std::string asetukset = "1\n2\n1\n1\n9\n0\n204\n3\n";
    testi::kirjoita_asetukset(asetukset);
    static const char oma[] = "[sound]\ndigi_card = 7\n";
    set_config_data(oma, sizeof oma - 1);
    tiedosto("[sound]\ndigi_card = 1\n[naytto]\nskaala = 2\n");
    lisat::lue();
    ASSERT_TRUE(lisat::kirjoita("naytto", "tapa", "ikkuna"));
    EXPECT_EQ(get_config_int("sound", "digi_card", 0), 7);
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), asetukset);
    EXPECT_EQ(mainintoja("[sound] digi_card"), 1);
}

}  // namespace
}  // namespace kaarto
