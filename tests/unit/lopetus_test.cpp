// The close request (the window's close button, SIGTERM, SIGINT): the game's
// own loops, driven frame by frame, end at once from every screen; inside the
// settings menus the settings are saved as leaving them saves.
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

const char *const HYVASTI = "PELASIT JUURI VOZIRUVAVURIZ! KIITOS PELAAMISESTA!";

class Lopetuspyynto : public testi::Peli {
   protected:
    void SetUp() override {
        testi::Peli::SetUp();
        platform::unohda_lopetuspyynto();
    }
    void TearDown() override {
        platform::paaton_ruudun_jalkeen(nullptr);
        platform::unohda_lopetuspyynto();
        testi::Peli::TearDown();
    }

    struct kulku {
        int ruutuja = 0;          // pictures shown in all
        int pyynnon_jalkeen = 0;  // pictures shown after the request
        int lopputeksteja = 0;    // frames of the credits (their work bitmap is 640x640)
        std::string tulostus;
    };

    // Runs the game after start-up with the keys of each frame in turn held,
    // then raises the request, and follows it to the end.
    kulku pelaa_kunnes_suljetaan(const std::vector<std::vector<int>> &napit) {
        kulku k;
        size_t seuraava = 0;
        platform::paaton_ruudun_jalkeen([&] {
            k.ruutuja++;
            if (buffer && buffer->h == 640) k.lopputeksteja++;
            if (platform::lopetuspyynto()) k.pyynnon_jalkeen++;
            testi::irrota_napit();
            if (seuraava < napit.size()) {
                for (int n : napit[seuraava]) key[n] = 1;
                seuraava++;
            } else {
                platform::pyyda_lopetusta();
            }
            // A loop that goes on after the request fails the test instead of hanging it.
            if (k.pyynnon_jalkeen > 100) throw std::runtime_error("the game goes on after the close request");
        });
        testing::internal::CaptureStdout();
        try {
            pelaa();
        } catch (const std::runtime_error &e) {
            ADD_FAILURE() << e.what();
        }
        k.tulostus = testing::internal::GetCapturedStdout();
        return k;
    }

    static std::vector<std::string> asetusrivit() {
        std::vector<std::string> r;
        std::string s = testi::lue_tiedosto("vuoka.rsc"), rivi;
        for (char c : s) {
            if (c == '\n') r.push_back(rivi), rivi.clear();
            else rivi += c;
        }
        return r;
    }
};

TEST_F(Lopetuspyynto, MainMenuEndsWithoutTheCreditsAndSavesNothing) {
    kulku k = pelaa_kunnes_suljetaan({{KEY_DOWN}, {}});
    EXPECT_EQ(k.pyynnon_jalkeen, 0);
    EXPECT_EQ(k.lopputeksteja, 0);
    EXPECT_EQ(k.tulostus, HYVASTI);
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), "");
}

// Without the request the same path shows the credits: the test above sees
// their absence, not a game that never shows them.
TEST_F(Lopetuspyynto, LeavingWithEscShowsTheCreditsAndTheRequestCutsThemShort) {
    kulku k = pelaa_kunnes_suljetaan({{KEY_ESC}, {}, {}, {}});
    EXPECT_EQ(k.lopputeksteja, 3);
    EXPECT_EQ(k.pyynnon_jalkeen, 0);
    EXPECT_EQ(k.tulostus, HYVASTI);
}

TEST_F(Lopetuspyynto, SettingsMenuSavesTheChangedSettings) {
    // Down and Enter into the settings, Right on the first row: three players.
    kulku k = pelaa_kunnes_suljetaan({{KEY_DOWN}, {KEY_ENTER}, {}, {KEY_RIGHT}, {}});
    EXPECT_EQ(pelaajia, 3);
    std::vector<std::string> r = asetusrivit();
    ASSERT_EQ(r.size(), 32u);
    EXPECT_EQ(r[1], "3");
    EXPECT_EQ(k.pyynnon_jalkeen, 1);  // the main menu's frame that was under way
    EXPECT_EQ(k.lopputeksteja, 0);
    EXPECT_EQ(k.tulostus, HYVASTI);
}

TEST_F(Lopetuspyynto, PlayerSettingsMenuSavesThePlayersValues) {
    std::vector<std::vector<int>> napit = {{KEY_DOWN}, {KEY_ENTER}, {}};
    for (int i = 0; i < 8; i++) napit.push_back({KEY_DOWN});  // to the player settings row
    // Enter opens the player settings; then the endurance row, one step up.
    for (auto n : std::vector<std::vector<int>>{{KEY_ENTER}, {}, {KEY_DOWN}, {KEY_RIGHT}, {}}) napit.push_back(n);
    kulku k = pelaa_kunnes_suljetaan(napit);
    EXPECT_EQ(kone[0].energia, 35);
    std::vector<std::string> r = asetusrivit();
    ASSERT_EQ(r.size(), 32u);
    EXPECT_EQ(r[8], "35");                                   // player 1's endurance
    EXPECT_EQ(r[9], std::to_string(kone[0].konetyyppi));     // and the rest as they are
    EXPECT_EQ(k.pyynnon_jalkeen, 2);  // the settings and main menus' frames under way
    EXPECT_EQ(k.lopputeksteja, 0);
}

TEST_F(Lopetuspyynto, MatchEndsAtOnceWithItsSoundsStopped) {
    const void *moottorit = aani(TAUSTAAANI1);  // shutdown unloads the datafile
    kulku k = pelaa_kunnes_suljetaan({{KEY_ENTER}, {}, {}, {}, {}});
    EXPECT_EQ(k.pyynnon_jalkeen, 1);  // the main menu's frame that was under way
    EXPECT_EQ(k.lopputeksteja, 0);
    EXPECT_EQ(testi::soittoja(platform::aanitapahtuma::NAYTE_SEIS, moottorit), 1);
    EXPECT_EQ(testi::lue_tiedosto("vuoka.rsc"), "");
    EXPECT_EQ(k.tulostus, HYVASTI);
}

TEST_F(Lopetuspyynto, SignalsRaiseItAndLeaveTheProcessRunning) {
    struct sigaction vanha_term, vanha_int;
    sigaction(SIGTERM, nullptr, &vanha_term);
    sigaction(SIGINT, nullptr, &vanha_int);
    platform::kuuntele_lopetusta();
    for (int s : {SIGTERM, SIGINT}) {
        platform::unohda_lopetuspyynto();
        EXPECT_FALSE(platform::lopetuspyynto());
        std::raise(s);
        EXPECT_TRUE(platform::lopetuspyynto()) << s;
    }
    sigaction(SIGTERM, &vanha_term, nullptr);
    sigaction(SIGINT, &vanha_int, nullptr);
}

}  // namespace
}  // namespace kaarto
