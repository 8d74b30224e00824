// The command line: each option, bad ones, --help and --version, and that a
// bad option stops the game before anything starts.
#include <cstdio>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

struct tulos {
    int tila;
    std::string ulos, virheet;
};

std::string lue_kaikki(std::FILE *f) {
    std::string s;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

tulos aja(std::vector<std::string> argumentit) {
    argumentit.insert(argumentit.begin(), "kaarto");
    std::vector<char *> argv;
    for (std::string &a : argumentit) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE *ulos = std::tmpfile(), *virheet = std::tmpfile();
    int tila = lisat::lue_komentorivi(static_cast<int>(argumentit.size()), argv.data(), ulos, virheet);
    return {tila, lue_kaikki(ulos), lue_kaikki(virheet)};
}

bool sisaltaa(const std::string &s, const std::string &osa) { return s.find(osa) != std::string::npos; }

class Komentorivi : public ::testing::Test {
   protected:
    void SetUp() override {
        testi::valmistele();
        lisat::unohda();
    }
    void TearDown() override {
        lisat::kayta_valintoja(nullptr);
        lisat::kayta_taulua(nullptr);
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
    for (const char *pyynto : {"--help", "-h", "--he"}) {
        tulos t = aja({pyynto});
        EXPECT_EQ(t.tila, 0) << pyynto;
        EXPECT_EQ(t.virheet, "");
        EXPECT_TRUE(sisaltaa(t.ulos, "Käyttö: kaarto [VALINNAT]")) << t.ulos;
        for (const lisat::valinta &v : lisat::valinnat()) {
            EXPECT_TRUE(sisaltaa(t.ulos, std::string("--") + v.nimi)) << v.nimi;
            EXPECT_TRUE(sisaltaa(t.ulos, v.ohje)) << v.nimi;
        }
        EXPECT_TRUE(sisaltaa(t.ulos, "--kansio=KANSIO"));
    }
}

TEST_F(Komentorivi, VersionIsPrinted) {
    for (const char *pyynto : {"--version", "-V"}) {
        tulos t = aja({pyynto});
        EXPECT_EQ(t.tila, 0);
        EXPECT_EQ(t.ulos, std::string("kaarto ") + lisat::VERSIO + "\n");
        EXPECT_NE(std::string(lisat::VERSIO), "");
    }
}

TEST_F(Komentorivi, FolderMustExist) {
    const std::string kansio = testi::tyokansio();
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
        EXPECT_EQ(r.ulos, "") << t.viesti;
        EXPECT_TRUE(sisaltaa(r.virheet, std::string("kaarto: ") + t.viesti + "\n")) << r.virheet;
        EXPECT_TRUE(sisaltaa(r.virheet, "kaarto --help")) << r.virheet;
    }
}

// Options that set an extra for this run go through the extras file's checks.
TEST_F(Komentorivi, OptionsSetExtrasForThisRunOnly) {
    static const std::vector<lisat::nimi> nimet = {
        {"naytto", "tapa", lisat::yksi_naista({"vaihto", "ikkuna"})},
        {"naytto", "skaala", lisat::kokonaisluku(1, 8)},
    };
    static const std::vector<lisat::valinta> valinnat = {
        {"ikkuna", 'i', nullptr, "ikkunassa", "naytto", "tapa", "ikkuna", nullptr},
        {"skaala", 0, "N", "suurennus", "naytto", "skaala", nullptr, nullptr},
    };
    lisat::kayta_taulua(&nimet);
    lisat::kayta_valintoja(&valinnat);

    tulos t = aja({"-i", "--skaala=3"});
    ASSERT_EQ(t.tila, -1) << t.virheet;
    EXPECT_EQ(lisat::teksti("naytto", "tapa", ""), "ikkuna");
    EXPECT_EQ(lisat::luku("naytto", "skaala", 0), 3);

    t = aja({"--skaala", "9"});
    EXPECT_EQ(t.tila, 2);
    EXPECT_TRUE(sisaltaa(t.virheet, "--skaala: [naytto] skaala: arvo \"9\" ei kelpaa")) << t.virheet;
}

TEST_F(Komentorivi, BadOptionStopsTheProgramBeforeAnythingStarts) {
    vapauta_kaikki();
    platform::tilasto = {};
    std::string ohjelmanimi = "kaarto", huono = "--lennä";
    char *argv[] = {ohjelmanimi.data(), huono.data(), nullptr};
    EXPECT_EQ(ohjelma(2, argv), 2);
    EXPECT_TRUE(platform::paaton());  // the real drivers were never chosen
    EXPECT_EQ(platform::tilasto.tilanvaihtoja, 0);
    EXPECT_EQ(data, nullptr);  // nothing was loaded
}

}  // namespace
}  // namespace kaarto
