// Start-up: what it makes, the screen mode it chooses, and the files it needs.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kiinnike.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/tarkistus.h"

namespace kaarto {
namespace {

using testi::Peli;

// SetUp() has already run kaynnistys() through kaynnista_tyhjana(), so the body only looks at the
// globals that start-up left behind.
TEST_F(Peli, StartUpMakesTheBuffersAndTheExplosionDisc) {
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->w, 640);
    EXPECT_EQ(buffer->h, 480);
    EXPECT_EQ(buffer2->w, 640);
    EXPECT_EQ(muutos->w, 40);
    EXPECT_EQ(muutos->h, 40);
    ASSERT_NE(posahdus2, nullptr);
    EXPECT_EQ(posahdus2->w, 21);
    EXPECT_EQ(posahdus2->h, 21);
    // An RLE sprite is drawn to be read back. Its transparent pixels leave the cleared bitmap at
    // 0, so the corners prove the shape is round: in 21x21 the centre is (10,10) and the edge at
    // (10,0) is still colour 214.
    BITMAP *kiekko = create_bitmap(21, 21);
    clear_bitmap(kiekko);
    draw_rle_sprite(kiekko, posahdus2, 0, 0);
    EXPECT_EQ(getpixel(kiekko, 10, 10), 214);
    EXPECT_EQ(getpixel(kiekko, 10, 0), 214);
    EXPECT_EQ(getpixel(kiekko, 0, 0), 0);
    EXPECT_EQ(getpixel(kiekko, 20, 20), 0);
    destroy_bitmap(kiekko);
    // The bomb stretched to 40x40: something of it is in the picture.
    int maalattu = 0;
    for (int yy = 0; yy < 40; yy++)
        for (int xx = 0; xx < 40; xx++) maalattu += getpixel(muutos, xx, yy) != 0;
    EXPECT_GT(maalattu, 100);
    EXPECT_EQ(o[6], 1);
    EXPECT_EQ(o[7], 1);
}

// One settings case: the text of the file's first line, the screen size it must give, and the
// value gmoodi must hold after start-up.
struct tila {
    const char *gmoodi;
    int w, h, gmoodi_jalkeen;
};

class Naytttotila : public Peli, public ::testing::WithParamInterface<tila> {};

TEST_P(Naytttotila, SettingsChooseTheScreenMode) {
    // The file must exist before the restart, because start-up is what reads it. SetUp() has
    // already started the game once without one.
    testi::kirjoita_asetukset(std::string(GetParam().gmoodi) + "\n");
    testi::kaynnista_tyhjana();
    EXPECT_EQ(platform::leveys(), GetParam().w);
    EXPECT_EQ(platform::korkeus(), GetParam().h);
    EXPECT_EQ(gmoodi, GetParam().gmoodi_jalkeen);
}

INSTANTIATE_TEST_SUITE_P(Tilat, Naytttotila,
                         ::testing::Values(tila{"1", 640, 480, 1}, tila{"2", 800, 600, 2}, tila{"3", 1024, 768, 3},
                                           // a damaged value gives 640x480 and stays as it was
                                           tila{"0", 640, 480, 0}, tila{"4", 640, 480, 4}));

TEST_F(Peli, ModeThatCannotBeSetFallsBackTo640x480) {
    testi::kirjoita_asetukset("3\n");
    // Blocks the mode by its width. kaynnistys() is called directly below, since
    // kaynnista_tyhjana() would empty this list first. Unlike an out-of-range setting, which stays
    // as written, the refused 3 becomes 1.
    platform::paaton_estetyt_tilat({1024});
    ASSERT_EQ(kaynnistys(), 0);
    platform::paaton_estetyt_tilat({});
    EXPECT_EQ(platform::leveys(), 640);
    EXPECT_EQ(gmoodi, 1);
}

TEST_F(Peli, NoScreenModeAtAllStopsWithStatusOne) {
    vapauta_kaikki();
    platform::paaton_estetyt_tilat({640, 800, 1024});
    testing::internal::CaptureStdout();
    EXPECT_EQ(kaynnistys(), 1);
    // \x8E and \x99 are the single bytes for Ä and Ö in the DOS code page, not UTF-8. Each escape
    // ends where it should because the next letter, Y or M, is no hex digit.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nVIRHE N\x8EYTT\x99MOODIA ASETETTAESSA!!!\n");
    platform::paaton_estetyt_tilat({});
}

// Start-up in a folder of its own that holds only what a case gives it.
class Tiedostot : public Peli {
   protected:
    // The base set-up goes first, while the shared scratch folder is still current. Its game is
    // then released so that each case starts from nothing loaded.
    void SetUp() override {
        Peli::SetUp();
        vapauta_kaikki();
        char malli[] = "/tmp/kaarto-tiedostot-XXXXXX";
        ASSERT_NE(mkdtemp(malli), nullptr);
        kansio = malli;
        ASSERT_EQ(chdir(kansio.c_str()), 0);
    }
    // Goes back before deleting the folder. valmistele() changes folder only on its first call, so
    // without this the next test would run in a folder that is gone.
    void TearDown() override {
        ASSERT_EQ(chdir(testi::tyokansio().c_str()), 0);
        std::string komento = "rm -rf " + kansio;
        ASSERT_EQ(std::system(komento.c_str()), 0);
        Peli::TearDown();
    }
    // Copies a built file into the current folder, cut to pituus bytes: -1 keeps it whole and 0
    // leaves an empty file. The output stream is a temporary, so the file is closed before
    // start-up opens it.
    static void kopioi(const char *nimi, long pituus = -1) {
        std::ifstream sisaan(std::string(KAARTO_RUN_DIR) + "/" + nimi, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(sisaan)), std::istreambuf_iterator<char>());
        if (pituus >= 0) s.resize(pituus);
        std::ofstream(nimi, std::ios::binary) << s;
    }
    // Opening at the end makes the read position the size in bytes.
    static long koko(const char *nimi) {
        std::ifstream f(std::string(KAARTO_RUN_DIR) + "/" + nimi, std::ios::binary | std::ios::ate);
        return static_cast<long>(f.tellg());
    }
    // Runs start-up and returns its status and what it said on stderr.
    static std::pair<int, std::string> kaynnista() {
        testing::internal::CaptureStderr();
        int tila = kaynnistys();
        return {tila, testing::internal::GetCapturedStderr()};
    }
    std::string kansio;
};

TEST_F(Tiedostot, MissingOrDamagedFilesStopWithAMessageNamingThem) {
    struct tapaus {
        const char *nimi;
        long pcx, dat;  // bytes to copy, -1 all, -2 none
        const char *tiedosto;
    };
    // The cuts are worked out from the real sizes, so they follow the built files. If sk.dat had
    // 1000 bytes, its cut cases would copy 0, 500, 990 and 12.
    const long dat = koko("sk.dat"), pcx = koko("l.pcx");
    const tapaus tapaukset[] = {
        {"no sk.dat", -1, -2, "sk.dat"},
        {"empty sk.dat", -1, 0, "sk.dat"},
        {"sk.dat cut in half", -1, dat / 2, "sk.dat"},
        {"sk.dat without its last bytes", -1, dat - 10, "sk.dat"},
        {"sk.dat header only", -1, 12, "sk.dat"},
        {"no l.pcx", -2, -1, "l.pcx"},
        {"empty l.pcx", 0, -1, "l.pcx"},
        {"l.pcx cut in half", pcx / 2, -1, "l.pcx"},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // A case marked -2 writes nothing, so a copy left by the previous case would hide the
        // missing file.
        std::remove("sk.dat");
        std::remove("l.pcx");
        if (t.pcx != -2) kopioi("l.pcx", t.pcx);
        if (t.dat != -2) kopioi("sk.dat", t.dat);
        auto [tila, viesti] = kaynnista();
        EXPECT_EQ(tila, 1);
        // The name is searched for with its quotes, and a message about the other file fails the
        // case.
        EXPECT_NE(viesti.find(std::string("\"") + t.tiedosto + "\""), std::string::npos) << viesti;
        // A start that failed may have loaded part of its data; it is released before the next
        // case.
        vapauta_kaikki();
    }
}

TEST_F(Tiedostot, DatafileWithObjectsOfTheWrongTypeIsRefused) {
    std::string syy;
    // The loading picture is no datafile at all.
    kopioi("l.pcx");
    EXPECT_FALSE(tarkista_datafile("l.pcx", syy));
    kopioi("sk.dat");
    EXPECT_TRUE(tarkista_datafile("sk.dat", syy)) << syy;
}

TEST_F(Tiedostot, WholeFilesStartTheGame) {
    // The counterpart of the damaged cases: the same folder and the same route with whole copies
    // give 0, so those failures come from the files and not from the folder.
    kopioi("l.pcx");
    kopioi("sk.dat");
    auto [tila, viesti] = kaynnista();
    EXPECT_EQ(tila, 0) << viesti;
}

}  // namespace
}  // namespace kaarto
