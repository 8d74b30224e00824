/*
 * Builds the headless surroundings that the tests share and restarts the game in them. The first
 * valmistele() makes the scratch folder, enters it and starts Allegro; later calls return at once.
 * kaynnista_tyhjana() relies on it, then releases the old game and starts a fresh one, so tests
 * share a process but not a game. Peli::SetUp() deletes leftover files before that restart,
 * because start-up reads the settings.
 */
#include "state/arpa.h"
#include "kiinnike.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "match/match.h"
#include "settings/settings.h"
#include "shell/lisarivit.h"
#include "shell/shell.h"

namespace kaarto::testi {

namespace {

// Empty until valmistele() has made the folder, which is also how later calls know the work is
// done.
std::string kansio;

// One scratch folder per test process: it goes when the process ends.
void siivoa() {
    std::error_code virhe;
    std::filesystem::remove_all(kansio, virhe);
}

}  // namespace

void valmistele() {
    if (!kansio.empty()) return;
    char malli[] = "/tmp/kaarto-testi-XXXXXX";
    ASSERT_NE(mkdtemp(malli), nullptr);
    kansio = malli;
    // Registered after kansio was constructed, so at exit it runs before that string is destroyed.
    std::atexit(siivoa);
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string kohde = std::string(KAARTO_RUN_DIR) + "/" + nimi;
        ASSERT_EQ(symlink(kohde.c_str(), (kansio + "/" + nimi).c_str()), 0) << kohde;
    }
    ASSERT_EQ(chdir(kansio.c_str()), 0);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    platform::kayta_paatonta();
    kokoa_lisat();  // the real rows and options, as start-up has them
}

const std::string &tyokansio() { return kansio; }

void irrota_napit() {
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
}

void kaynnista_tyhjana() {
    valmistele();
    vapauta_kaikki();
    alusta_tila();
    tekstit_alusta();
    irrota_napit();
    platform::aanet_tallessa.clear();
    platform::tilasto = {};
    platform::paaton_estetyt_tilat({});
    ASSERT_EQ(kaynnistys(), 0);
    valikko_alusta();
    // Reseeded last, so draws made during start-up do not shift the sequence a test sees.
    kylva(arpa, 1);
}

void kirjoita_asetukset(const std::string &sisalto) {
    valmistele();
    std::ofstream(kansio + "/vuoka.rsc", std::ios::binary) << sisalto;
}

std::string lue_tiedosto(const std::string &nimi) {
    std::ifstream f(kansio + "/" + nimi, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Finds where the next value stands in the reseeded sequence: after two draws it is the third
// value, found at n = 2. A value that repeats early in the sequence gives the smaller count.
int arvontoja(unsigned siemen) {
    const int seuraava = arvo(arpa);
    kylva(arpa, siemen);
    for (int n = 0; n < 200; n++)
        if (arvo(arpa) == seuraava) return n;
    return -1;
}

int soittoja(platform::aanitapahtuma::laji laji, const void *mika) {
    int n = 0;
    for (const auto &t : platform::aanet_tallessa)
        if (t.tyyppi == laji && t.mika == mika) n++;
    return n;
}

void Peli::SetUp() {
    valmistele();
    std::remove((kansio + "/vuoka.rsc").c_str());
    std::remove((kansio + "/snapshot.pcx").c_str());
    kaynnista_tyhjana();
}

void Peli::TearDown() {
    irrota_napit();
    color_map = nullptr;
}

void Peli::aloita_ottelu(int leveys, int korkeus) {
    gmoodi = leveys == 800 ? 2 : leveys == 1024 ? 3 : 1;
    ASSERT_EQ(platform::aseta_tila(leveys, korkeus), 0);
    laukaisu();
    peli_alku();
}

// Only the last frame's answer is kept; an end asked for earlier does not stop the loop.
bool Peli::ruutuja(int n) {
    bool loppu = false;
    for (int i = 0; i < n; i++) loppu = peli_ruutu();
    return loppu;
}

void Peli::lopeta_ottelu() {
    peli_loppu();
    palautus();
}

}  // namespace kaarto::testi
