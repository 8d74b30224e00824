// Computer pilots: the same seed gives the same match, they draw nothing from
// rand(), they change nothing but their switches, they pull out of dives and
// climbs at every speed, they chase, fire and fetch the bomb; how they are
// chosen (kaarto.cfg, --tietokone, the player settings menu).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "state/arpa.h"
#include "kiinnike.h"
#include "koelentajat.h"
#include "lentajat/lentajat.h"
#include "lento_apu.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "match/match.h"
#include "ohjaimet/kytkimet.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "valikkoapu.h"

namespace kaarto::testi {
namespace {

// FNV-1a over what a frame leaves behind: every record field, the companions,
// the shots, the bomb and the picture.
struct tiiviste {
    std::uint64_t h = 1469598103934665603ull;
    void lisaa(const void *p, std::size_t n) {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; i++) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <typename T>
    void arvo(const T &v) {
        lisaa(&v, sizeof v);
    }
};

std::uint64_t tila() {
    tiiviste t;
    for (const pelaaja &k : kone) {
        for (double v : {k.nopeus, k.paikkax, k.paikkay}) t.arvo(v);
        for (int v : {k.nopeusaset, k.energia, k.perusenergia, k.kaantyvyys, k.peruskaantyvyys, k.muoto,
                      k.konetyyppi, k.kantomatka, k.peruskantomatka, k.hajonta, k.jakopisteet, k.suunta,
                      k.ammusnopeus, k.ammuspaikka, k.lentaa, k.perusnopeus, k.hyppyx, k.hyppyy, k.lentajaelossa,
                      k.tulitauko, k.bonusaika, k.pistemaara, k.pudotettu})
            t.arvo(v);
    }
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        for (int v : {hyp[i], hv[i], hs[i], soit[i], ampuu[i]}) t.arvo(v);
        for (const ammus &m : ammukset[i])
            for (double v : {m.paikkax, m.paikkay, static_cast<double>(m.suunta), static_cast<double>(m.kaytossa),
                             static_cast<double>(m.ika)})
                t.arvo(v);
        for (const savupala &p : savu[i])
            for (double v : {p.x, p.y, static_cast<double>(p.elinaika)}) t.arvo(v);
    }
    t.lisaa(o, sizeof o);
    t.arvo(bonussuunta);
    t.arvo(kunpeliloppuu);
    for (int y = 0; y < buffer2->h; y++) t.lisaa(buffer2->line[y], buffer2->w);
    return t.h;
}

// The C library generator's state: glibc keeps it in the buffer given to
// initstate(), so that it can be compared without drawing from it.
char arvontapuskuri[128];
std::uint64_t arvontatila() {
    tiiviste t;
    t.lisaa(arvontapuskuri, sizeof arvontapuskuri);
    return t.h;
}

struct kytkinrivi {
    kytkimet k[PELAAJIA_MAX];
};

class Lentajat : public Peli {
   protected:
    char *entinen_arvonta = nullptr;
    void SetUp() override {
        entinen_arvonta = initstate(1, arvontapuskuri, sizeof arvontapuskuri);
        Peli::SetUp();
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
    }
    void TearDown() override {
        setstate(entinen_arvonta);
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        std::remove((tyokansio() + "/kaarto.cfg").c_str());
        lisat::unohda();
        Peli::TearDown();
    }

    // A match of `pelaajat` players with these levels, the C library and the
    // pilots seeded with `siemen`.
    void ottelu(const std::vector<int> &tasot, unsigned siemen, int w = 640, int h = 480) {
        pelaajia = static_cast<int>(tasot.size());
        for (int i = 0; i < static_cast<int>(tasot.size()); i++) lentajat::aseta(i, tasot[i]);
        lentajat::aseta_siemen(siemen);
        kylva(arpa, siemen);
        aloita_ottelu(w, h);
    }
};

// Frames of a match between two pilots and player 3 on keys: the state after
// each frame, and each frame's switches.
struct ajo {
    std::vector<std::uint64_t> tilat;
    std::vector<kytkinrivi> kytkimet;
};

ajo aja(int ruutuja, const std::vector<int> &pitoon = {}) {
    ajo a;
    for (int n = 1; n <= ruutuja; n++) {
        irrota_napit();
        if (n % 200 < 40)
            for (int k : pitoon) key[k] = 1;
        peli_ruutu();
        a.tilat.push_back(tila());
        kytkinrivi r;
        for (int i = 0; i < PELAAJIA_MAX; i++) r.k[i] = kytkin[i];
        a.kytkimet.push_back(r);
    }
    return a;
}

TEST_F(Lentajat, TheSameSeedGivesTheSameMatchAndAnotherSeedAnother) {
    const std::vector<int> tasot = {3, 1, 0};
    const std::vector<int> pelaaja3 = {KEY_J, KEY_B};
    ottelu(tasot, 11, 800, 600);
    ajo eka = aja(1500, pelaaja3);
    lopeta_ottelu();

    kaynnista_tyhjana();
    ottelu(tasot, 11, 800, 600);
    ajo toka = aja(1500, pelaaja3);
    lopeta_ottelu();
    EXPECT_EQ(eka.tilat, toka.tilat);

    // The pilots' own seed alone (the C library's kept) changes their flight.
    kaynnista_tyhjana();
    ottelu(tasot, 11, 800, 600);
    lentajat::alusta(12);
    ajo kolmas = aja(1500, pelaaja3);
    EXPECT_NE(eka.tilat, kolmas.tilat);
}

// The pilots' match, then the same match with their switches held as keys:
// frame by frame the same state, and the C library's generator in the same
// state (the pilots never call rand()).
void vertaa_nappeihin(const std::vector<int> &tasot, unsigned siemen, int ruutuja,
                      const std::function<void(const std::vector<int> &, unsigned)> &ottelu,
                      const std::function<void()> &uudestaan) {
    ottelu(tasot, siemen);
    std::vector<std::uint64_t> tilat, arvonnat;
    std::vector<kytkinrivi> kirjatut;
    int kaannoksia = 0, tulia = 0;
    for (int n = 0; n < ruutuja; n++) {
        peli_ruutu();
        tilat.push_back(tila());
        arvonnat.push_back(arvontatila());
        kytkinrivi r;
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            r.k[i] = kytkin[i];
            kaannoksia += r.k[i].miinus + r.k[i].plus;
            tulia += r.k[i].tuli_paalle;
        }
        kirjatut.push_back(r);
    }
    int pisteita = 0;
    for (const pelaaja &k : kone) pisteita += k.pistemaara;
    ASSERT_GT(pisteita, 0) << "the pilots should have fought";
    ASSERT_GT(kaannoksia, 100);
    ASSERT_GT(tulia, 10);

    uudestaan();
    ottelu(std::vector<int>(tasot.size(), lentajat::IHMINEN), siemen);
    for (int n = 0; n < ruutuja; n++) {
        irrota_napit();
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            const kytkimet &k = kirjatut[n].k[i];
            key[pelaajat[i].kaanna_miinus] |= k.miinus;
            key[pelaajat[i].kaanna_plus] |= k.plus;
            key[pelaajat[i].tuli_paalle] |= k.tuli_paalle;
            key[pelaajat[i].tuli_pois] |= k.tuli_pois;
        }
        peli_ruutu();
        ASSERT_EQ(arvontatila(), arvonnat[n]) << "the C library's generator, frame " << n + 1;
        ASSERT_EQ(tila(), tilat[n]) << "frame " << n + 1;
    }
}

TEST_F(Lentajat, ChangeNothingButTheirSwitchesAndNeverCallRand) {
    auto ottelu = [this](const std::vector<int> &t, unsigned s) { this->ottelu(t, s); };
    auto uudestaan = [this] {
        lopeta_ottelu();
        kaynnista_tyhjana();
    };
    {
        SCOPED_TRACE("levels 3 and 2");
        vertaa_nappeihin({3, 2}, 31, 4000, ottelu, uudestaan);
    }
    uudestaan();
    {
        SCOPED_TRACE("four pilots of levels 1, 2, 3, 3");
        vertaa_nappeihin({1, 2, 3, 3}, 32, 3000, ottelu, uudestaan);
    }
}

// A steep dive toward a target flying just above the ground band, or a steep
// climb toward one just under the top edge: at every speed, turn rate and
// screen size, and at every level, the pilot never touches either, and keeps
// a few pixels of margin when it comes closest. A case ends a second after
// the pilot has pulled out close to the edge.
TEST_F(Lentajat, PullOutOfSteepDivesAndClimbsAtEverySpeed) {
    struct koko {
        int w, h;
    };
    struct lento {
        int nopeus, kaantyvyys;
    };
    std::vector<lento> lennot;
    for (int v = 1; v <= 10; v++) lennot.push_back({v, 3});
    lennot.push_back({10, 1});  // the widest turn the trade allows
    lennot.push_back({1, 10});
    // One start-up for all the cases (it costs more than a case): each match
    // ends by putting the settings back, so the next case starts from them.
    kaynnista_tyhjana();
    for (koko kk : {koko{640, 480}, koko{800, 600}, koko{1024, 768}})
        for (int taso = 1; taso <= 3; taso++)
            for (lento l : lennot)
                for (bool alas : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << kk.w << "x" << kk.h << " level " << taso << " speed "
                                                      << l.nopeus << " turn " << l.kaantyvyys
                                                      << (alas ? " diving" : " climbing"));
                    a.nopeusaset = l.nopeus;
                    a.kaantyvyys = l.kaantyvyys;
                    peliaset_johda();
                    ottelu({taso, 0}, 41, kk.w, kk.h);
                    hiljainen_taivas();
                    const int H = kk.h;
                    // Straight down from near the top, or straight up from near the ground.
                    sijoita(0, 200, alas ? 30.0 : H - 60.0, alas ? 64 : 192);
                    sijoita(1, 200, alas ? H - 40.0 : 12.0, 0);
                    b.kaantyvyys = 0;  // the target holds its line
                    double pienin = 1e9;
                    bool lahestyi = true;
                    int kaannoksia = 0;
                    int jalkeen = 0;  // frames since the pull-out
                    for (int n = 0; n < 600 && jalkeen < 60; n++) {
                        peli_ruutu();
                        b.paikkay = alas ? H - 40.0 : 12.0;  // and its height
                        ASSERT_EQ(a.lentaa, 1) << "frame " << n;
                        ASSERT_GT(a.energia, 0) << "frame " << n << " y " << a.paikkay;
                        pienin = std::min(pienin, alas ? (H - 20) - a.paikkay : a.paikkay);
                        const double nousu = std::sin(a.suunta * SUUNTAKERROIN);
                        const bool lahestyy = alas ? nousu > 0 : nousu < 0;
                        const double reuna = alas ? (H - 20) - a.paikkay : a.paikkay;
                        kaannoksia += lahestyi && !lahestyy && reuna < 60.0;
                        lahestyi = lahestyy;
                        jalkeen += kaannoksia > 0;
                    }
                    EXPECT_GE(pienin, 4.0) << "closest to the edge";
                    lopeta_ottelu();
                }
}

TEST_F(Lentajat, TurnTowardATargetAndFireOnlyWhenAShotWouldMeetIt) {
    ottelu({3, 0}, 51);
    hiljainen_taivas();
    // Target ahead on the same line: fire.
    sijoita(0, 100, 200, 0);
    sijoita(1, 160, 201, 0);  // its box's middle on the shot's line
    b.nopeus = 1.0;
    b.kaantyvyys = 0;
    peli_ruutu();
    EXPECT_EQ(aampuu, 1);
    EXPECT_EQ(elavia(0), 1);

    // Target behind: no fire, and the pilot turns round toward it.
    lopeta_ottelu();
    kaynnista_tyhjana();
    ottelu({3, 0}, 51);
    hiljainen_taivas();
    sijoita(0, 300, 200, 0);
    sijoita(1, 150, 200, 0);
    b.nopeus = 1.0;
    int tulta = 0;
    for (int n = 0; n < 10; n++) {
        peli_ruutu();
        tulta += aampuu;
    }
    EXPECT_EQ(tulta, 0);
    EXPECT_NE(a.suunta, 0);
    // Given time, it comes round and brings the target down.
    for (int n = 0; n < 1500 && a.pistemaara == 0; n++) {
        peli_ruutu();
        b.paikkay = 200;
        b.suunta = 0;
    }
    EXPECT_EQ(a.pistemaara, 1);
}

// Every bomb looks alike: the pilot fetches one when no plane is near to
// fight, and leaves it when one is.
TEST_F(Lentajat, FetchTheBombWhenNothingIsNearAndLeaveItWhenAPlaneIs) {
    struct tapaus {
        double x, y;
        int suunta;
        bool haetaan;
    };
    for (tapaus t : {tapaus{500, 60, 128, true}, tapaus{160, 302, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << "other plane at " << t.x << ", " << t.y);
        kaynnista_tyhjana();
        ottelu({3, 0}, 61);
        hiljainen_taivas();
        bonusko = 1;
        sijoita(0, 100, 300, 0);
        sijoita(1, t.x, t.y, t.suunta);
        b.kaantyvyys = 0;
        b.nopeus = 1.0;
        b.energia = 10000;  // stays a target however often it is hit
        o[1] = 300, o[2] = 150, o[3] = 8, o[4] = 500, o[5] = 1, o[6] = 1, o[7] = 1;
        int lahin = 1 << 30;
        // Fetching, it has the bomb within 400 frames; leaving it, it turns
        // to the fight and has not reached it in the first 100 (fetching, it would).
        for (int n = 0; n < (t.haetaan ? 400 : 100) && o[5] == 1; n++) {
            peli_ruutu();
            b.paikkay = t.y;
            int dx = static_cast<int>(a.paikkax) - o[1], dy = static_cast<int>(a.paikkay) - o[2];
            lahin = std::min(lahin, dx * dx + dy * dy);
        }
        if (t.haetaan) {
            EXPECT_EQ(o[5], 0) << "the bomb should have been picked up";
            EXPECT_LE(lahin, 2 * 15 * 15);
        } else {
            EXPECT_GT(lahin, 60 * 60) << "no detour while a plane is near";
        }
        lopeta_ottelu();
    }
}

TEST_F(Lentajat, ChoiceOfPilotsReadFromTextTable) {
    struct tapaus {
        const char *teksti;
        bool kelpaa;
        int tasot[4];
        const char *huono;  // the part the message names
    };
    const tapaus tapaukset[] = {
        {"2", true, {-1, 2, -1, -1}, ""},  {"2:3,4:1", true, {-1, 3, -1, 1}, ""}, {"1:0", true, {0, -1, -1, -1}, ""},
        {"3,1:3", true, {3, -1, 2, -1}, ""}, {"", false, {}, ""},                 {"5", false, {}, "5"},
        {"2:4", true, {-1, 4, -1, -1}, ""}, {"2:5", false, {}, "2:5"},            {"2,", false, {}, ""},
        {"1,x", false, {}, "x"},
        {"2:3:1", false, {}, "2:3:1"},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        int tasot[4] = {-1, -1, -1, -1};
        std::string virhe;
        ASSERT_EQ(lentajat::lue_valinta(t.teksti, tasot, virhe), t.kelpaa);
        if (t.kelpaa) {
            for (int i = 0; i < 4; i++) EXPECT_EQ(tasot[i], t.tasot[i]) << i;
        } else {
            EXPECT_NE(virhe.find(std::string("\"") + t.huono + "\""), std::string::npos) << virhe;
            for (int v : tasot) EXPECT_EQ(v, -1);  // nothing half-set
        }
    }
}

TEST_F(Lentajat, ChosenInTheExtrasFileAndForOneRunOnTheCommandLine) {
    std::FILE *f = std::fopen((tyokansio() + "/kaarto.cfg").c_str(), "w");
    std::fputs("# mine\n[tietokone]\npelaaja2 = 3\npelaaja3 = 7\n", f);
    std::fclose(f);
    kaynnista_tyhjana();
    EXPECT_EQ(lentajat::taso(0), 0);
    EXPECT_EQ(lentajat::taso(1), 3);
    EXPECT_EQ(lentajat::taso(2), 0) << "a bad level is ignored";

    char ohjelma[] = "kaarto", valinta[] = "--tietokone", arvo[] = "2:1,4";
    char *argv[] = {ohjelma, valinta, arvo, nullptr};
    ASSERT_EQ(lisat::lue_komentorivi(3, argv), -1);
    kaynnista_tyhjana();
    EXPECT_EQ(lentajat::taso(1), 1);
    EXPECT_EQ(lentajat::taso(3), lentajat::OLETUSTASO);
    EXPECT_EQ(lue_tiedosto("kaarto.cfg"), "# mine\n[tietokone]\npelaaja2 = 3\npelaaja3 = 7\n") << "never saved";

    char huono[] = "--tietokone=9";
    char *argv2[] = {ohjelma, huono, nullptr};
    std::FILE *virheet = std::tmpfile();
    EXPECT_EQ(lisat::lue_komentorivi(2, argv2, stdout, virheet), 2);
    std::fclose(virheet);
}

// The player settings menu through a set course of frames: every row of every
// player, values changed both ways, the plane model toggled.
const std::vector<std::vector<int>> &kulku() {
    static const std::vector<std::vector<int>> k = {
        {},          {KEY_ENTER}, {KEY_DOWN}, {KEY_LEFT},  {KEY_DOWN},  {KEY_LEFT},  {KEY_DOWN},
        {KEY_LEFT},  {KEY_DOWN},  {KEY_LEFT}, {KEY_RIGHT}, {KEY_DOWN},  {KEY_DOWN},  {KEY_UP},
        {KEY_UP},    {KEY_UP},    {KEY_UP},   {KEY_UP},    {KEY_UP},    {KEY_RIGHT}, {KEY_SPACE},
        {KEY_DOWN},  {KEY_RIGHT}, {KEY_UP},   {KEY_RIGHT}, {KEY_DOWN},  {KEY_DOWN},  {KEY_RIGHT},
        {KEY_UP},    {KEY_UP},    {KEY_RIGHT}, {},         {KEY_LEFT},  {KEY_LEFT},  {KEY_LEFT},
    };
    return k;
}

std::uint32_t crc32(BITMAP *bmp) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (int yy = 0; yy < bmp->h; yy++)
        for (int xx = 0; xx < bmp->w; xx++) {
            c ^= bmp->line[yy][xx];
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    return c ^ 0xFFFFFFFFu;
}

TEST_F(Lentajat, PlayerSettingsPictureWithNoComputerPilotIsAsItWas) {
    // CRC-32 of the menu picture after each frame of the course, as the menu
    // drew it before computer pilots existed.
    const std::vector<std::uint32_t> ennen = {
#include "lentajat_valikko.inc"
    };
    ASSERT_EQ(ennen.size(), kulku().size());
    peliaset_alku();
    for (std::size_t n = 0; n < kulku().size(); n++) {
        irrota_napit();
        for (int k : kulku()[n]) key[k] = 1;
        peliaset_ruutu();
        EXPECT_EQ(crc32(buffer), ennen[n]) << "frame " << n;
    }
}

// The course of the menu, once as it is and once with KEY_T pressed in the
// frames given: the pictures of each frame, and the levels of player 1.
struct valikkoajo {
    std::vector<BITMAP *> kuvat;
    std::vector<int> tasot;
    ~valikkoajo() {
        for (BITMAP *b : kuvat) destroy_bitmap(b);
    }
};

void aja_valikko(valikkoajo &v, const std::vector<bool> &t_alas) {
    kaynnista_tyhjana();
    peliaset_alku();
    for (std::size_t n = 0; n < t_alas.size(); n++) {
        irrota_napit();
        key[KEY_T] = t_alas[n];
        peliaset_ruutu();
        BITMAP *kuva = create_bitmap(640, 480);
        blit(buffer, kuva, 0, 0, 0, 0, 640, 480);
        v.kuvat.push_back(kuva);
        v.tasot.push_back(lentajat::taso(0));
    }
    irrota_napit();
}

TEST_F(Lentajat, MenuKeyTogglesThePilotShowsItAndWritesTheExtrasFileOnly) {
    // T pressed in frames 1, 3, 5, 7, 9 and 11, and held through 11..13 (one toggle).
    const std::vector<bool> t_alas = {false, true, false, true, false, true, false, true,
                                      false, true, false, true, true, true, false};
    const std::vector<int> tasot = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 1, 1, 1, 1};
    valikkoajo ilman, kanssa;
    aja_valikko(ilman, std::vector<bool>(t_alas.size(), false));
    aja_valikko(kanssa, t_alas);
    EXPECT_EQ(kanssa.tasot, tasot);
    for (std::size_t n = 0; n < t_alas.size(); n++) {
        SCOPED_TRACE(::testing::Message() << "frame " << n << " level " << tasot[n]);
        BITMAP *x = kanssa.kuvat[n], *y = ilman.kuvat[n];
        if (tasot[n] == 0) {
            EXPECT_EQ(eroja(x, 0, 0, y, 0, 0, 640, 480), 0);
        } else {
            // Shown below the panel, and nowhere else.
            EXPECT_GT(eroja(x, 0, 368, y, 0, 368, 640, 16), 100);
            EXPECT_EQ(eroja(x, 0, 0, y, 0, 0, 640, 368), 0);
            EXPECT_EQ(eroja(x, 0, 384, y, 0, 384, 640, 96), 0);
        }
    }
    // Each change went to kaarto.cfg, the last one standing; vuoka.rsc is not written.
    EXPECT_NE(lue_tiedosto("kaarto.cfg").find("pelaaja1 = 1"), std::string::npos) << lue_tiedosto("kaarto.cfg");
    EXPECT_EQ(lue_tiedosto("vuoka.rsc"), "");
    kaynnista_tyhjana();
    EXPECT_EQ(lentajat::taso(0), 1) << "the choice is there at the next start";
    EXPECT_EQ(lentajat::taso(1), 0);

    // The levels of two players are apart.
    peliaset_alku();
    napein({KEY_RIGHT}, peliaset_ruutu);
    napein({KEY_T}, peliaset_ruutu);
    EXPECT_EQ(lentajat::taso(1), 1);
    EXPECT_EQ(lentajat::taso(0), 1);
}

// Each pilot's stream is its own: no draw of one pilot's first thousands
// appears among another's (a stream that is another shifted would show).
TEST_F(Lentajat, EachPilotDrawsFromAStreamOfItsOwn) {
    for (std::uint64_t siemen : {0ull, 1ull, 2ull, 0xFFFFFFFFFFFFFFFFull}) {
        SCOPED_TRACE(siemen);
        lentajat::alusta(siemen);
        std::vector<std::vector<std::uint64_t>> virrat(PELAAJIA_MAX);
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            std::uint64_t t = lentajat::virran_tila(i);
            for (int n = 0; n < 5000; n++) virrat[i].push_back(lentajat::virrasta(t));
            std::sort(virrat[i].begin(), virrat[i].end());
        }
        for (int i = 0; i < PELAAJIA_MAX; i++)
            for (int j = i + 1; j < PELAAJIA_MAX; j++) {
                std::vector<std::uint64_t> yhteiset;
                std::set_intersection(virrat[i].begin(), virrat[i].end(), virrat[j].begin(), virrat[j].end(),
                                      std::back_inserter(yhteiset));
                EXPECT_TRUE(yhteiset.empty()) << "pilots " << i + 1 << " and " << j + 1;
            }
        // Another seed, other streams.
        lentajat::alusta(siemen + 1);
        std::uint64_t t = lentajat::virran_tila(0);
        EXPECT_FALSE(std::binary_search(virrat[0].begin(), virrat[0].end(), lentajat::virrasta(t)));
    }
}

// A stand-in (a person's player flown by the host while its machine is
// gone) leaves the match, the gather's switches and every other pilot's
// stream as they are without it; it flies from its player's own stream, the
// same way each time for the same seed, and really flies.
TEST_F(Lentajat, AStandInTouchesNothingButItsOwnSwitchesAndStream) {
    struct tapaus {
        const char *nimi;
        std::vector<int> tasot;  // player 1 (a person) gets the stand-in
    };
    for (const tapaus &t : {tapaus{"with two pilots", {0, 2, 3}}, tapaus{"with no other pilot", {0, 0}}}) {
        SCOPED_TRACE(t.nimi);
        constexpr int RUUTUJA = 900, ALKAA = 300;
        struct kulku {
            ajo a;
            std::vector<std::uint64_t> virrat;   // every other player's stream after each frame
            std::vector<kytkimet> sijaisen;
            std::uint64_t oma_virta = 0;
        };
        auto aja_sijaisella = [&](bool sijainen) {
            kaynnista_tyhjana();
            ottelu(t.tasot, 31);
            kulku k;
            for (int n = 0; n < RUUTUJA; n++) {
                if (n == ALKAA) lentajat::aseta_sijainen(0, sijainen);
                ajo yksi = aja(1, {KEY_A});
                k.a.tilat.push_back(yksi.tilat[0]);
                k.a.kytkimet.push_back(yksi.kytkimet[0]);
                for (int i = 1; i < PELAAJIA_MAX; i++) k.virrat.push_back(lentajat::virran_tila(i));
                k.sijaisen.push_back(lentajat::sijaisen_kytkimet(0));
            }
            k.oma_virta = lentajat::virran_tila(0);
            lopeta_ottelu();
            return k;
        };
        const kulku ilman = aja_sijaisella(false), kanssa = aja_sijaisella(true), taas = aja_sijaisella(true);
        EXPECT_EQ(kanssa.a.tilat, ilman.a.tilat);
        EXPECT_EQ(kanssa.virrat, ilman.virrat);
        for (int n = 0; n < RUUTUJA; n++) {
            ASSERT_EQ(std::memcmp(&kanssa.a.kytkimet[n], &ilman.a.kytkimet[n], sizeof(kytkinrivi)), 0) << "frame " << n;
            ASSERT_EQ(std::memcmp(&kanssa.sijaisen[n], &taas.sijaisen[n], sizeof(kytkimet)), 0) << "frame " << n;
        }
        int kaannoksia = 0, ennen = 0;
        for (int n = 0; n < RUUTUJA; n++) {
            const int k = kanssa.sijaisen[n].miinus + kanssa.sijaisen[n].plus;
            (n < ALKAA ? ennen : kaannoksia) += k;
        }
        EXPECT_EQ(ennen, 0) << "no stand-in before it is set";
        EXPECT_GT(kaannoksia, 50) << "it flies";
        EXPECT_NE(kanssa.oma_virta, ilman.oma_virta) << "from player 1's own stream";
        // The next launch ends it.
        kaynnista_tyhjana();
        ottelu(t.tasot, 31);
        EXPECT_FALSE(lentajat::sijainen(0));
        lopeta_ottelu();
    }
}

// The adaptive level: the same match twice is the same, and within it the
// pilot sharpens while behind and eases while ahead.
TEST_F(Lentajat, AdaptiveLevelReplaysAndFollowsTheScore) {
    ottelu({lentajat::SOPEUTUVA, 1}, 21);
    ajo eka = aja(2000);
    lopeta_ottelu();
    kaynnista_tyhjana();
    ottelu({lentajat::SOPEUTUVA, 1}, 21);
    ajo toka = aja(2000);
    EXPECT_EQ(eka.tilat, toka.tilat);
    lopeta_ottelu();

    // Where it stands after a while with the score held: 0 is its floor
    // below level 1. With end score 99 its time lasts the whole run; with 4
    // a player who scored once is no longer waited for after a few thousand
    // frames; with 2 its time is over and it sharpens though ahead.
    struct tapaus {
        int oma, toinen, loppu, ruutuja;
        double alin, ylin;
    };
    for (tapaus t : {tapaus{0, 3, 99, 1300, 2.95, 3.0}, tapaus{2, 2, 99, 1300, 1.95, 2.05},
                     tapaus{3, 1, 99, 1300, 0.0, 0.05}, tapaus{3, 0, 99, 1300, 1.0, 1.05},
                     tapaus{3, 1, 4, 4400, 1.0, 1.05}, tapaus{1, 0, 2, 4900, 1.4, 1.6}}) {
        SCOPED_TRACE(::testing::Message() << t.oma << "-" << t.toinen << " to " << t.loppu);
        kaynnista_tyhjana();
        loppupist = t.loppu;
        ottelu({lentajat::SOPEUTUVA, 0}, 22);
        EXPECT_DOUBLE_EQ(lentajat::sopeutuvan_taito(0), 2.0) << "starts at level 2";
        for (int n = 0; n < t.ruutuja; n++) {
            a.pistemaara = t.oma;
            b.pistemaara = t.toinen;
            a.energia = b.energia = 30;  // nobody is brought down: the score stays
            peli_ruutu();
        }
        EXPECT_GE(lentajat::sopeutuvan_taito(0), t.alin);
        EXPECT_LE(lentajat::sopeutuvan_taito(0), t.ylin);
        lopeta_ottelu();
    }
}

// Right behind a plane flying straight, the adaptive level fires unless it
// is three ahead of a player who scores, or has already won.
TEST_F(Lentajat, AdaptiveLevelHoldsItsFireWhenFarAheadOfAPlayerWhoScores) {
    struct tapaus {
        int oma, toinen;
        bool ampuu;
    };
    for (tapaus t : {tapaus{5, 2, false}, tapaus{9, 7, false}, tapaus{4, 2, true}, tapaus{5, 0, true},
                     tapaus{2, 5, true}}) {
        SCOPED_TRACE(::testing::Message() << t.oma << "-" << t.toinen);
        kaynnista_tyhjana();
        ottelu({lentajat::SOPEUTUVA, 0}, 23);
        hiljainen_taivas();
        sijoita(0, 100, 200, 0);
        sijoita(1, 160, 200, 0);
        b.kaantyvyys = 0;
        int ampui = 0;
        for (int n = 0; n < 200; n++) {
            a.pistemaara = t.oma;
            b.pistemaara = t.toinen;
            b.energia = 30;
            peli_ruutu();
            ampui += kytkin[0].tuli_paalle || ampuu[0] == 1;
        }
        if (t.ampuu) {
            EXPECT_GT(ampui, 20);
        } else {
            EXPECT_EQ(ampui, 0);
        }
        lopeta_ottelu();
    }
}

// The bomb's type and its remaining life are not drawn: changing them in
// every frame where the rules cannot tell (nobody near enough to pick it up,
// life left either way) changes no pilot's switches.
TEST_F(Lentajat, NeverReadTheBombsEffectOrLife) {
    auto aja_pampulan_kanssa = [&](bool sekoita, int &sekoitettuja) {
        kaynnista_tyhjana();
        ottelu({3, 2}, 71);
        hiljainen_taivas();
        bonusko = 1;
        sijoita(0, 100, 300, 0);
        sijoita(1, 500, 80, 128);
        o[1] = 300, o[2] = 200, o[3] = 8, o[4] = 500, o[5] = 1, o[6] = 1, o[7] = -1;
        std::vector<kytkinrivi> rivit;
        sekoitettuja = 0;
        for (int n = 0; n < 1500; n++) {
            if (o[5] == 0) {  // a new bomb at once, somewhere else each time
                o[1] = 100 + (n * 53) % 400, o[2] = 80 + (n * 29) % 250, o[3] = n % 11, o[4] = 500, o[5] = 1;
                o[6] = n % 2 ? 1 : -1, o[7] = n % 3 ? 1 : -1;
            }
            const int tyyppi = o[3], ika = o[4];
            bool lahella = false;
            for (int i = 0; i < 2; i++)
                lahella |= std::abs(kone[i].paikkax - o[1]) < 60 && std::abs(kone[i].paikkay - o[2]) < 60;
            const bool vaihda = sekoita && o[5] == 1 && ika >= 2 && !lahella;
            if (vaihda) {
                o[3] = (tyyppi + 1 + n) % 11;
                o[4] = 2 + (n * 37) % 700;
                sekoitettuja++;
            }
            peli_ruutu();
            if (vaihda) o[3] = tyyppi, o[4] = ika - 1;
            kytkinrivi r;
            for (int i = 0; i < PELAAJIA_MAX; i++) r.k[i] = kytkin[i];
            rivit.push_back(r);
        }
        lopeta_ottelu();
        return rivit;
    };
    int ei = 0, kylla = 0;
    const std::vector<kytkinrivi> oikeat = aja_pampulan_kanssa(false, ei);
    const std::vector<kytkinrivi> sekoitetut = aja_pampulan_kanssa(true, kylla);
    ASSERT_GT(kylla, 300) << "the bomb should have been in play";
    for (std::size_t n = 0; n < oikeat.size(); n++)
        for (int i = 0; i < 2; i++) {
            const kytkimet &x = oikeat[n].k[i], &y = sekoitetut[n].k[i];
            ASSERT_TRUE(x.miinus == y.miinus && x.plus == y.plus && x.tuli_paalle == y.tuli_paalle &&
                        x.tuli_pois == y.tuli_pois)
                << "pilot " << i + 1 << ", frame " << n + 1;
        }
}

// Player 2 flies into the middle of a big opaque cloud and turns there, one
// way in one match and the other way in the other: while it is hidden the
// pilot's switches are the same. Through a translucent cloud they are not.
TEST_F(Lentajat, NeverSeeAPlaneHiddenInAnOpaqueCloud) {
    auto aja_pilveen = [&](int nappi, int lapi) {
        kaynnista_tyhjana();
        pilvlapi = lapi;
        ottelu({3, 0}, 81);
        hiljainen_taivas();
        // The biggest cloud first, alone, drawn as chosen.
        int suurin = 0;
        for (int i = 1; i < PILVIA_MAX; i++)
            if (pilv[i].ry > pilv[suurin].ry) suurin = i;
        std::swap(pilv[0], pilv[suurin]);
        std::swap(pilvkuva[0], pilvkuva[suurin]);
        std::swap(pilvkuva2[0], pilvkuva2[suurin]);
        EXPECT_GE(pilv[0].ry, 30) << "a cloud big enough to hide a plane turning";
        pilvia = 1;
        pilvlapi = lapi;
        pilv[0].x = 300 - pilv[0].rx;
        pilv[0].y = 200 - pilv[0].ry;
        sijoita(0, 80, 250, 0);
        sijoita(1, 288, 195, 0);  // its middle at the cloud's
        b.nopeus = 1.0;
        std::vector<kytkinrivi> rivit;
        for (int n = 0; n < 40; n++) {
            irrota_napit();
            if (n >= 5 && n < 25) key[nappi] = 1;
            peli_ruutu();
            b.nopeus = 1.0;
            kytkinrivi r;
            for (int i = 0; i < PELAAJIA_MAX; i++) r.k[i] = kytkin[i];
            rivit.push_back(r);
        }
        lopeta_ottelu();
        return rivit;
    };
    auto samat = [](const std::vector<kytkinrivi> &x, const std::vector<kytkinrivi> &y) {
        for (std::size_t n = 0; n < x.size(); n++) {
            const kytkimet &p = x[n].k[0], &q = y[n].k[0];
            if (p.miinus != q.miinus || p.plus != q.plus || p.tuli_paalle != q.tuli_paalle ||
                p.tuli_pois != q.tuli_pois)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(samat(aja_pilveen(pelaajat[1].kaanna_miinus, 0), aja_pilveen(pelaajat[1].kaanna_plus, 0)));
    EXPECT_FALSE(samat(aja_pilveen(pelaajat[1].kaanna_miinus, 1), aja_pilveen(pelaajat[1].kaanna_plus, 1)))
        << "seen through a translucent cloud, the turn should change the pilot's course";
}

// A plane shot down right in front of the pilot, the live one behind: the
// pilot neither fires at the wreck nor follows it, but turns to the live one.
TEST_F(Lentajat, NeverChaseOrShootAWreck) {
    pelaajia = 3;
    ottelu({3, 0, 0}, 91);
    hiljainen_taivas();
    sijoita(0, 300, 200, 0);
    sijoita(1, 360, 201, 0);  // on the shot's line
    sijoita(2, 120, 210, 0);  // behind
    b.kaantyvyys = c.kaantyvyys = 0;
    b.energia = 0;  // shot down: falls from the next frame
    int tulta = 0;
    for (int n = 0; n < 12; n++) {
        peli_ruutu();
        tulta += aampuu;
    }
    EXPECT_EQ(b.lentaa, 0) << "a wreck";
    EXPECT_EQ(tulta, 0);
    EXPECT_NE(a.suunta, 0) << "turning toward the live plane";
}

// Nothing left to fight but a parachutist coming down: at every level the
// pilot goes for him and shoots him, so that his plane comes back sooner.
// With a live plane about it leaves him be (the wreck test above).
TEST_F(Lentajat, ShootTheParachutistWhenNoPlaneIsLeftToFight) {
    for (int taso : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "level " << taso);
        kaynnista_tyhjana();
        ottelu({taso, 0}, 71);
        hiljainen_taivas();
        sijoita(0, 100, 300, 0);
        sijoita(1, 420, 150, 0);
        b.energia = 0;  // shot down: its pilot bails out in the next frame
        int n = 0;
        for (; n < 600 && b.lentajaelossa == 1; n++) peli_ruutu();
        EXPECT_EQ(hyp[1], 1) << "still coming down";
        EXPECT_EQ(b.lentajaelossa, 0) << "the parachutist should have been shot, " << n << " frames";
        lopeta_ottelu();
    }
}

// Beside a plane that holds one turn key for ever the pilot does not circle
// with it for good: within a few circles it flies straight for a while, and
// it never turns one way for much more than one full circle.
TEST_F(Lentajat, FlyOutOfACircleBesideAPlaneThatCirclesForEver) {
    for (int taso : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << "level " << taso);
        kaynnista_tyhjana();
        ottelu({taso, 0}, 73, 800, 600);
        hiljainen_taivas();
        sijoita(0, 400, 300, 64);
        sijoita(1, 440, 300, 64);
        b.energia = 100000;  // stays in the air however often it is hit
        a.energia = 100000;
        koe::koelentaja kiertaja('k', 1, 73);
        int pisin = 0, samaan = 0, suunta = 0, suoraan = 0, pisin_suora = 0;
        for (int n = 0; n < 1200; n++) {
            irrota_napit();
            kiertaja.ohjaa();
            peli_ruutu();
            const int nyt = kytkin[0].plus == kytkin[0].miinus ? 0 : kytkin[0].plus ? 1 : -1;
            samaan = nyt != 0 && nyt == suunta ? samaan + 1 : 1;
            suoraan = nyt == 0 ? suoraan + 1 : 0;
            suunta = nyt;
            if (nyt != 0) pisin = std::max(pisin, samaan);
            pisin_suora = std::max(pisin_suora, suoraan);
        }
        const int kierros = 255 / a.kaantyvyys;
        EXPECT_LE(pisin, kierros + 12) << "frames turning one way without a break";
        EXPECT_GE(pisin_suora, 30) << "a straight stretch out of the circle";
        lopeta_ottelu();
    }
}

// A plane flying straight on with its fire on, beside the pilot at the start
// (above it or below it): the hardest level comes in behind it, out of the
// stream ahead of its nose and far enough back that the other's fresh shots
// miss, and brings it down taking few hits. Level 2, flying at it, trades.
TEST_F(Lentajat, HardestComesInBehindAStraightFlierOutOfItsFire) {
    struct tapaus {
        int taso;
        double korkeus;  // the pilot's start height; the other flies at 300
        bool varoo;      // takes few hits
    };
    for (tapaus t : {tapaus{3, 250, true}, tapaus{3, 350, true}, tapaus{2, 250, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << t.taso << " from " << t.korkeus);
        kaynnista_tyhjana();
        ottelu({t.taso, 0}, 37, 800, 600);
        hiljainen_taivas();
        sijoita(0, 0, t.korkeus, 0);
        sijoita(1, 0, 300, 0);
        koe::koelentaja suora('s', 1, 37);
        int n = 0;
        for (; n < 900 && b.lentaa == 1; n++) {
            irrota_napit();
            suora.ohjaa();
            peli_ruutu();
        }
        EXPECT_EQ(b.lentaa, 0) << "the straight flier is down within " << n << " frames";
        if (t.varoo)
            EXPECT_GE(a.energia, a.perusenergia - 4) << "hits taken";
        else
            EXPECT_LT(a.energia, a.perusenergia - 4) << "level 2 trades hits: the case shows the difference";
        lopeta_ottelu();
    }
}

// In the wake of a plane hugging the top edge, its shots hardly faster than
// the planes, the hardest level's steady aim can pass a pixel over the plane
// for good. After a long while without a point it draws its aim errors wider
// and comes off that line: the plane is down within a few thousand frames.
TEST_F(Lentajat, HardestComesOffALineOfShotsThatNeverHits) {
    kaynnista_tyhjana();
    ottelu({0, 3}, 193, 1024, 768);
    hiljainen_taivas();
    koe::koelentaja reuna('y', 0, 193);
    // In the wake: 35 px behind, 5 px above, both flying level.
    sijoita(0, 410, 37.4, 0);
    sijoita(1, 375, 31.6, 0);
    int n = 0, jaljessa = 0;
    for (; n < 9000 && b.pistemaara == 0; n++) {
        irrota_napit();
        reuna.ohjaa();
        peli_ruutu();
        jaljessa += n < 2900 && std::fabs(a.paikkay - b.paikkay - 5.8) < 1.0;
    }
    EXPECT_GE(jaljessa, 2800) << "the case holds it in the wake until the drought";
    EXPECT_GE(b.pistemaara, 1) << "no point in " << n << " frames";
    lopeta_ottelu();
}

// After a stand-off (its target in sight, out of its shots' reach, for more
// than a hundred frames) the hardest level steers the usual way for a while,
// so a shot coming at it nose on is flown into. Not in a close fight: with the
// target a few plane lengths ahead and a hit just taken it still looks ahead
// and turns out of the shot's way. Close but with no hit either way since the
// stand-off began, it is still a stand-off.
TEST_F(Lentajat, HardestKeepsLookingAheadInACloseFightAfterAStandOff) {
    struct tapaus {
        double matka;  // how far ahead its target flies
        bool osuma;    // a hit taken as the stand-off ends
        bool vaistaa;  // turns out of the shot's way (else it is hit)
    };
    for (tapaus t : {tapaus{70, true, true}, tapaus{150, true, false}, tapaus{70, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "target " << t.matka << " px ahead, hit " << t.osuma);
        kaynnista_tyhjana();
        ottelu({3, 0}, 29);
        hiljainen_taivas();
        // The stand-off: the target far ahead and above. The first turn toward
        // it ends the pilot's opening; the stand-off counts from there.
        auto kaukana = [] {
            sijoita(0, 100, 300, 0);
            sijoita(1, 350, 240, 0);
            peli_ruutu();
            return kytkin[0].miinus != kytkin[0].plus;
        };
        int avaus = 0;
        while (avaus < 200 && !kaukana()) avaus++;
        ASSERT_LT(avaus, 200) << "the opening ends";
        for (int n = 0; n < 130; n++) kaukana();
        ASSERT_EQ(b.energia, b.perusenergia) << "no hit in the stand-off";
        if (t.osuma) {
            a.energia--;
            kaukana();
        }
        const int ennen = a.energia;
        sijoita(0, 100, 200, 0);
        sijoita(1, 100 + t.matka, 200, 0);
        laukaus(1, 0, 190, 204, 128);  // on its line, coming at it
        for (int n = 0; n < 14; n++) peli_ruutu();
        EXPECT_EQ(a.energia == ennen, t.vaistaa) << "energy " << a.energia << " of " << ennen;
        lopeta_ottelu();
    }
}

// Hand-edited settings: a negative or zero turn rate, a range of a million
// frames. The pilot still turns the way it means to and still judges its
// shots (over a bounded part of the range).
TEST_F(Lentajat, FlyAtSettingsNoMenuGives) {
    struct tapaus {
        int kaantyvyys, kantomatka;
        bool kaantyy, ampuu;
    };
    for (tapaus t : {tapaus{-3, 40, true, true}, tapaus{0, 40, false, true}, tapaus{3, 1000000, true, true},
                     tapaus{-1000000, -1000000, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "turn " << t.kaantyvyys << " range " << t.kantomatka);
        kaynnista_tyhjana();
        ottelu({3, 0}, 95);
        hiljainen_taivas();
        a.kaantyvyys = t.kaantyvyys;
        a.kantomatka = t.kantomatka;
        // Target ahead on the line: fire; then a target above: turn up toward it.
        sijoita(0, 100, 300, 0);
        sijoita(1, 160, 301, 0);
        b.nopeus = 1.0;
        b.kaantyvyys = 0;
        peli_ruutu();
        EXPECT_EQ(aampuu, t.ampuu ? 1 : 0);
        sijoita(0, 100, 300, 0);
        sijoita(1, 140, 160, 0);
        int ylos = 0;
        for (int n = 0; n < 3; n++) {
            peli_ruutu();
            ylos += kytkin[0].miinus != kytkin[0].plus;
        }
        if (t.kaantyy) {
            EXPECT_GT(ylos, 0);
            EXPECT_LT(std::sin(a.suunta * SUUNTAKERROIN), 0.0) << "heading " << a.suunta << " should climb";
        }
        lopeta_ottelu();
    }
}

// Frames of six in which player 1 fires at player 2 held 60 px ahead of it,
// its box's middle on the shot's line, flying slowly with heading `suunta`.
int tulta_edessa(int suunta) {
    int tulta = 0;
    for (int n = 0; n < 6; n++) {
        sijoita(0, 100, 200, 0);
        sijoita(1, 160, 201, suunta);
        b.nopeus = 1.0;
        peli_ruutu();
        tulta += aampuu;
    }
    return tulta;
}

// The easy level is shy of a plane that comes at it nose on: it holds its fire
// then, where level 2 fires; at the same plane flying away it fires.
TEST_F(Lentajat, LevelOneHoldsFireAtAPlaneComingAtItNoseOn) {
    struct tapaus {
        int taso, suunta;
        bool ampuu;
    };
    for (tapaus t : {tapaus{1, 0, true}, tapaus{1, 128, false}, tapaus{1, 120, false}, tapaus{2, 128, true}}) {
        SCOPED_TRACE(::testing::Message() << "level " << t.taso << ", target heading " << t.suunta);
        kaynnista_tyhjana();
        ottelu({t.taso, 0}, 51);
        hiljainen_taivas();
        const int tulta = tulta_edessa(t.suunta);
        EXPECT_EQ(tulta > 0, t.ampuu) << tulta << " frames of fire";
        lopeta_ottelu();
    }
}

// Once an enemy shot has come at it, the easy level is shy of a plane whose
// nose is even roughly its way (here 50 units off, which it otherwise fires
// at); a shot near it going away does not make it shy, and level 2 never is.
TEST_F(Lentajat, LevelOneShotAtHoldsFireAtAPlaneRoughlyItsWay) {
    struct tapaus {
        int taso;
        int ammus;  // -1 no shot, else the heading of an enemy shot 45 px ahead of it
        bool ampuu;
    };
    for (tapaus t : {tapaus{1, -1, true}, tapaus{1, 128, false}, tapaus{1, 0, true}, tapaus{2, 128, true}}) {
        SCOPED_TRACE(::testing::Message() << "level " << t.taso << ", shot heading " << t.ammus);
        kaynnista_tyhjana();
        ottelu({t.taso, 0}, 51);
        hiljainen_taivas();
        if (t.ammus >= 0) laukaus(1, 0, 150, 204, t.ammus);
        const int tulta = tulta_edessa(78);  // nose 50 units off
        EXPECT_EQ(tulta > 0, t.ampuu) << tulta << " frames of fire";
        lopeta_ottelu();
    }
}

// The easy level is slow to turn for a plane on its tail that comes at it,
// but turns at once for one still far behind it.
TEST_F(Lentajat, LevelOneIsSlowToTurnOnlyForAPlaneNearOnItsTail) {
    struct tapaus {
        double matka;
        int vahintaan, enintaan;  // frames of 20 with a turn key held
    };
    for (tapaus t : {tapaus{50, 0, 8}, tapaus{250, 18, 20}}) {
        SCOPED_TRACE(::testing::Message() << t.matka << " px behind");
        kaynnista_tyhjana();
        ottelu({1, 0}, 51);
        hiljainen_taivas();
        int kaantyi = 0;
        for (int n = 0; n < 20; n++) {
            sijoita(0, 320, 200, 0);
            sijoita(1, 320 - t.matka, 200, 0);  // nose on its tail
            b.nopeus = 1.0;
            peli_ruutu();
            kaantyi += kytkin[0].miinus != kytkin[0].plus;
        }
        EXPECT_GE(kaantyi, t.vahintaan);
        EXPECT_LE(kaantyi, t.enintaan);
        lopeta_ottelu();
    }
}

// A short ladder: a few matches of level 1 against a plane that holds one turn
// key with fire on, and against level 2, from fixed seeds: each ends.
TEST_F(Lentajat, LevelOneEndsItsMatches) {
    struct tapaus {
        char toinen;
        unsigned siemen;
    };
    for (tapaus t : {tapaus{'k', 1}, tapaus{'k', 2}, tapaus{'k', 3}, tapaus{'2', 4}}) {
        SCOPED_TRACE(::testing::Message() << "against " << t.toinen << ", seed " << t.siemen);
        kaynnista_tyhjana();
        const bool kone2 = t.toinen >= '1' && t.toinen <= '4';
        ottelu({1, kone2 ? t.toinen - '0' : 0}, t.siemen);
        koe::koelentaja toinen(t.toinen, 1, t.siemen);
        bool loppui = false;
        int n = 0;
        for (; n < 36000 && !loppui; n++) {
            irrota_napit();
            if (!kone2) toinen.ohjaa();
            loppui = peli_ruutu();
        }
        EXPECT_TRUE(loppui) << "a: " << a.pistemaara << ", b: " << b.pistemaara;
        lopeta_ottelu();
    }
}

// A file the player wrote in another encoding: T in the player settings menu
// still saves the choice where the next start finds it, and keeps the rest.
TEST_F(Lentajat, MenuKeySavesBesideALatin1File) {
    const std::string vanha = "# Pelaajat ja ty\366\n[tietokone]\npelaaja2 = 3\n";
    std::FILE *f = std::fopen((tyokansio() + "/kaarto.cfg").c_str(), "wb");
    std::fputs(vanha.c_str(), f);
    std::fclose(f);
    kaynnista_tyhjana();
    ASSERT_EQ(lentajat::taso(1), 3) << "the line after the Latin-1 letter is read";
    peliaset_alku();
    irrota_napit();
    peliaset_ruutu();
    napein({KEY_T}, peliaset_ruutu);
    ASSERT_EQ(lentajat::taso(0), 1);
    EXPECT_EQ(lue_tiedosto("kaarto.cfg").compare(0, vanha.size(), vanha), 0) << lue_tiedosto("kaarto.cfg");
    kaynnista_tyhjana();
    EXPECT_EQ(lentajat::taso(0), 1) << "the choice is there at the next start";
    EXPECT_EQ(lentajat::taso(1), 3);
}

}  // namespace
}  // namespace kaarto::testi
