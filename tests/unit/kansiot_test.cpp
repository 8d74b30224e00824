// Where the game looks for its data and keeps the player's files: the build's
// run folder, an installed copy, --kansio, and the user's folder from
// XDG_DATA_HOME or HOME; start-up reading the data from the chosen folder.
#include "lisat/kansiot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kiinnike.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

namespace fs = std::filesystem;

// A scratch tree:
//   asennettu/bin/kaarto, asennettu/share/kaarto/sk.dat   an installed game
//   rikki/bin/kaarto, rikki/share/kaarto/                 installed, its data gone
//   run/kaarto, run/sk.dat                                a build's run folder
//   tyhja/                                                a folder of no game
class Kansiot : public testi::Peli {
   protected:
    void SetUp() override {
        Peli::SetUp();
        char malli[] = "/tmp/kaarto-kansiot-XXXXXX";
        ASSERT_NE(mkdtemp(malli), nullptr);
        juuri = malli;
        for (const char *t : {"asennettu/bin/kaarto", "asennettu/share/kaarto/sk.dat", "rikki/bin/kaarto",
                              "run/kaarto", "run/sk.dat"})
            tee(t);
        fs::create_directories(juuri + "/rikki/share/kaarto");
        fs::create_directories(juuri + "/tyhja");
    }
    void TearDown() override {
        lisat::aseta_kansiot({});
        ASSERT_EQ(chdir(testi::tyokansio().c_str()), 0);
        fs::remove_all(juuri);
        Peli::TearDown();
    }
    void tee(const std::string &polku) {
        fs::create_directories(fs::path(juuri + "/" + polku).parent_path());
        std::ofstream(juuri + "/" + polku) << "x";
    }
    std::string p(const std::string &s) const { return s.empty() ? "" : juuri + "/" + s; }
    std::string juuri;
};

TEST_F(Kansiot, TheFolderHoldingSkDatWinsElseTheInstalledDataAndTheUsersFolder) {
    struct tapaus {
        const char *nimi;
        const char *tassa;    // the current folder, under the scratch tree
        const char *ohjelma;  // the binary, under the scratch tree
        bool kansio_annettu;
        const char *xdg, *koti;  // null: unset; "@..." under the scratch tree
        const char *data, *oma;  // expected, under the scratch tree; "" for none
    };
    const tapaus tapaukset[] = {
        {"make run: all in the run folder", "run", "run/kaarto", false, "@xdg", "@koti", "", ""},
        {"installed, started in a run folder: that folder", "run", "asennettu/bin/kaarto", false, "@xdg",
         "@koti", "", ""},
        {"installed, from elsewhere: XDG_DATA_HOME", "tyhja", "asennettu/bin/kaarto", false, "@xdg", "@koti",
         "asennettu/share/kaarto", "xdg/kaarto"},
        {"installed, no XDG_DATA_HOME: HOME", "tyhja", "asennettu/bin/kaarto", false, nullptr, "@koti",
         "asennettu/share/kaarto", "koti/.local/share/kaarto"},
        {"installed, empty XDG_DATA_HOME: HOME", "tyhja", "asennettu/bin/kaarto", false, "", "@koti",
         "asennettu/share/kaarto", "koti/.local/share/kaarto"},
        {"installed, relative XDG_DATA_HOME is ignored", "tyhja", "asennettu/bin/kaarto", false, "suht/data",
         "@koti", "asennettu/share/kaarto", "koti/.local/share/kaarto"},
        {"installed, no home at all: no user folder", "tyhja", "asennettu/bin/kaarto", false, nullptr, nullptr,
         "asennettu/share/kaarto", ""},
        {"installed with --kansio: play there, data installed", "tyhja", "asennettu/bin/kaarto", true, "@xdg",
         "@koti", "asennettu/share/kaarto", ""},
        {"installed, started in its own data folder: the user's folder", "asennettu/share/kaarto",
         "asennettu/bin/kaarto", false, "@xdg", "@koti", "asennettu/share/kaarto", "xdg/kaarto"},
        {"--kansio to a folder holding sk.dat: all there", "run", "asennettu/bin/kaarto", true, "@xdg", "@koti",
         "", ""},
        {"build binary from elsewhere: plays in its run folder", "tyhja", "run/kaarto", false, "@xdg", "@koti",
         "run", "run"},
        {"build binary with --kansio to a folder of no game: data beside the binary, play there", "tyhja",
         "run/kaarto", true, "@xdg", "@koti", "run", ""},
        {"installed but its data gone: as always", "tyhja", "rikki/bin/kaarto", false, "@xdg", "@koti", "", ""},
        {"binary's place unknown, no data here: as always", "tyhja", "", false, "@xdg", "@koti", "", ""},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        ASSERT_EQ(chdir(p(t.tassa).c_str()), 0);
        auto ymparisto = [&](const char *s) -> std::string {
            if (!s) return "";
            return s[0] == '@' ? p(s + 1) : s;
        };
        std::string xdg = ymparisto(t.xdg), koti = ymparisto(t.koti);
        lisat::kansiot k = lisat::valitse_kansiot(p(t.ohjelma), t.kansio_annettu, t.xdg ? xdg.c_str() : nullptr,
                                                  t.koti ? koti.c_str() : nullptr);
        EXPECT_EQ(k.data, p(t.data));
        EXPECT_EQ(k.oma, p(t.oma));
    }
}

// What a missing sk.dat is reported with: every folder looked in, in order.
TEST_F(Kansiot, TheFoldersLookedInAreListedInOrderUpToTheOneUsed) {
    struct tapaus {
        const char *tassa, *ohjelma;
        std::vector<std::string> etsitty;
    };
    const tapaus tapaukset[] = {
        {"tyhja", "rikki/bin/kaarto", {"tyhja", "rikki/bin", "rikki/share/kaarto"}},
        {"tyhja", "asennettu/bin/kaarto", {"tyhja", "asennettu/bin", "asennettu/share/kaarto"}},
        {"tyhja", "run/kaarto", {"tyhja", "run"}},
        {"run", "asennettu/bin/kaarto", {"run"}},
        {"tyhja", "", {"tyhja"}},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(std::string(t.tassa) + " " + t.ohjelma);
        ASSERT_EQ(chdir(p(t.tassa).c_str()), 0);
        std::vector<std::string> odotettu;
        for (const std::string &e : t.etsitty) odotettu.push_back(p(e));
        EXPECT_EQ(lisat::valitse_kansiot(p(t.ohjelma), false, nullptr, p("koti").c_str()).etsitty, odotettu);
    }
}

TEST_F(Kansiot, TheDataFolderIsFoundThroughLinksAndDotsAsItsRealPath) {
    // The binary reached through "..": the folder is given as its real path.
    EXPECT_EQ(lisat::asennettu_datakansio(p("asennettu/bin/../bin/kaarto")), p("asennettu/share/kaarto"));
    fs::create_directory_symlink(p("asennettu/share"), p("linkki"));
    fs::create_directories(p("l/bin"));
    fs::create_directory_symlink(p("linkki"), p("l/share"));
    EXPECT_EQ(lisat::asennettu_datakansio(p("l/bin/kaarto")), p("asennettu/share/kaarto"));
}

TEST_F(Kansiot, TheUsersFolderIsMadeWithItsParentsAndAFileInTheWayIsReported) {
    EXPECT_EQ(lisat::tee_kansio(p("koti/.local/share/kaarto")), "");
    EXPECT_TRUE(fs::is_directory(p("koti/.local/share/kaarto")));
    EXPECT_EQ(lisat::tee_kansio(p("koti/.local/share/kaarto")), "") << "an existing folder is fine";
    EXPECT_EQ(lisat::tee_kansio(p("koti/.local/share/kaarto/")), "") << "a trailing slash is fine";

    tee("tiedosto");
    std::string syy = lisat::tee_kansio(p("tiedosto/kaarto"));
    EXPECT_NE(syy.find(p("tiedosto")), std::string::npos) << syy;
    EXPECT_FALSE(fs::exists(p("tiedosto/kaarto")));

    // A name with control bytes is quoted escaped.
    tee("\033]0;x\a");
    syy = lisat::tee_kansio(p("\033]0;x\a/kaarto"));
    EXPECT_NE(syy.find("\\x1b]0;x\\x07\" ei ole kansio"), std::string::npos) << syy;
    EXPECT_EQ(syy.find('\033'), std::string::npos);
}

// Start-up in an empty folder, its data taken from the installed data folder.
TEST_F(Kansiot, StartUpReadsItsFilesFromTheDataFolder) {
    vapauta_kaikki();
    ASSERT_EQ(chdir(p("tyhja").c_str()), 0);
    lisat::aseta_kansiot({KAARTO_RUN_DIR, p("tyhja"), {}});
    testing::internal::CaptureStderr();
    int tila = kaynnistys();
    std::string viesti = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tila, 0) << viesti;
    vapauta_kaikki();

    // A data folder without the files: stopped, and the message gives the path looked at.
    lisat::aseta_kansiot({p("rikki/share/kaarto"), p("tyhja"), {}});
    testing::internal::CaptureStderr();
    tila = kaynnistys();
    viesti = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tila, 1);
    EXPECT_NE(viesti.find("\"" + p("rikki/share/kaarto") + "/l.pcx\""), std::string::npos) << viesti;
    vapauta_kaikki();

    // Found nowhere: the message lists where the data was looked for.
    lisat::kansiot ei_missaan;
    ei_missaan.etsitty = {p("tyhja"), p("rikki/bin"), p("rikki/share/kaarto")};
    lisat::aseta_kansiot(ei_missaan);
    testing::internal::CaptureStderr();
    tila = kaynnistys();
    viesti = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tila, 1);
    EXPECT_NE(viesti.find("etsittiin kansioista \"" + p("tyhja") + "\", \"" + p("rikki/bin") + "\", \"" +
                          p("rikki/share/kaarto") + "\"\n"),
              std::string::npos)
        << viesti;
    vapauta_kaikki();
}

}  // namespace
}  // namespace kaarto
