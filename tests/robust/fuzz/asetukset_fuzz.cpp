// Fuzz target: arbitrary bytes as vuoka.rsc, then start-up with them, a short
// match with keys taken from the same bytes, the restore, one frame of each
// menu and a save. Any crash or sanitizer report is a find.
//
// Allegro is started once. Loading sk.dat is most of the cost of an input, so
// the first input and every TAYSI-th run the whole start-up (which releases
// and reloads everything); the others keep what start-up loaded and redo only
// what comes after the loads: defaults, the settings file, the mode.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "state/arpa.h"
#include "match/match.h"
#include "pelikansio.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "state/state.h"

using namespace kaarto;

namespace {

constexpr int RUUTUJA = 50;
constexpr int TAYSI = 50;
int syotteita = 0;

void lopeta(const char *miksi) {
    std::fprintf(stderr, "asetukset_fuzz: %s\n", miksi);
    std::abort();
}

std::string lue(const char *nimi) {
    std::ifstream f(nimi, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void napit_irti() {
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
}

// Every key the match reads: the players' four each, the end keys and the snapshot key.
int ottelunappi(int n) {
    static const int muut[] = {KEY_ESC, KEY_0, KEY_F1};
    if (n < 16) {
        const pelaajatiedot &t = pelaajat[n / 4];
        const int k[] = {t.kaanna_miinus, t.kaanna_plus, t.tuli_paalle, t.tuli_pois};
        return k[n % 4];
    }
    return muut[(n - 16) % 3];
}

// Keys of one frame from the input: mostly steering and fire, rarely an end
// key or the snapshot, so that most matches run their frames.
void ottelun_napit(const uint8_t *d, size_t n, int ruutu) {
    napit_irti();
    if (n == 0) return;
    for (int j = 0; j < 16; j++) {
        uint8_t b = d[(ruutu * 3 + j / 8) % n];
        if (b & (1u << (j % 8))) key[ottelunappi(j)] = 1;
    }
    uint8_t harvinainen = d[(ruutu * 7 + 5) % n];
    if (harvinainen == 0xFF) key[KEY_ESC] = 1;
    if (harvinainen == 0xFE) key[KEY_F1] = 1;
}

// Menu keys. The main menu's confirm would start a modal match and is left out;
// the settings menus' confirm is safe on the rows one frame can reach.
void valikon_napit(uint8_t b, bool vahvistus) {
    napit_irti();
    if (b & 1) key[KEY_UP] = 1;
    if (b & 2) key[KEY_DOWN] = 1;
    if (b & 4) key[KEY_LEFT] = 1;
    if (b & 8) key[KEY_RIGHT] = 1;
    if (vahvistus && (b & 16)) key[KEY_ENTER] = 1;
    if (vahvistus && (b & 32)) key[KEY_SPACE] = 1;
}

// Start-up after its loads, as kaynnistys() does it, with the match buffer
// back at its start-up size.
void kevyt_kaynnistys() {
    destroy_bitmap(buffer2);
    buffer2 = create_bitmap(640, 480);
    if (!buffer2) lopeta("out of memory");
    if (platform::aseta_tila(640, 480) != 0) lopeta("cannot set 640x480");
    alkuasetukset();
    if (!aseta_gmoodi()) lopeta("cannot set the mode of gmoodi");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    kaarto::fuzz::pelikansioon("fuzz", {"vuoka.rsc", "vuoka.rsc.uusi", "snapshot.pcx"}, lopeta);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
    {
        std::ofstream f("vuoka.rsc", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(d), static_cast<std::streamsize>(n));
    }
    std::remove("vuoka.rsc.uusi");

    alusta_tila();
    tekstit_alusta();
    valikko_alusta();
    napit_irti();
    color_map = nullptr;
    platform::aanet_tallessa.clear();
    platform::paaton_estetyt_tilat({});
    if (syotteita++ % TAYSI == 0 || !data) {
        vapauta_kaikki();
        if (kaynnistys() != 0) lopeta("start-up failed with sk.dat and l.pcx in place");
    } else {
        kevyt_kaynnistys();
    }
    kylva(arpa, 1);

    // The match as the main menu runs it.
    laukaisu();
    peli_alku();
    for (int r = 0; r < RUUTUJA; r++) {
        ottelun_napit(d, n, r);
        platform::aanet_tallessa.clear();
        if (peli_ruutu()) break;
    }
    napit_irti();
    peli_loppu();
    palautus();

    // One frame of each menu, with the values the file brought.
    uint8_t b = n ? d[n - 1] : 0;
    valikon_napit(b, false);
    valikkoruutu();
    valikon_napit(b >> 2, true);
    asetukset_alku();
    asetukset_ruutu();
    valikon_napit(b >> 1, true);
    peliaset_alku();
    peliaset_ruutu();
    peliaset_johda();
    napit_irti();

    // Leaving the settings menu saves; what was saved loads back into the same file.
    if (!tallenna_asetukset()) lopeta("cannot save vuoka.rsc");
    std::string eka = lue("vuoka.rsc");
    lataa_asetukset();
    if (!tallenna_asetukset()) lopeta("cannot save vuoka.rsc again");
    if (lue("vuoka.rsc") != eka) lopeta("a saved settings file does not load back into the same settings");

    color_map = nullptr;
    return 0;
}
