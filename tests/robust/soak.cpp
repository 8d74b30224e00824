// Soak: a long four-player match under AddressSanitizer and
// UndefinedBehaviorSanitizer, with random held keys from a fixed seed, bonus
// bomb on and translucent clouds, checking the records after every frame.
// A finished match is relaunched.
//
// Usage: kaarto_soak WIDTH [FRAMES] [--tietokone] [VUOKA.RSC...]
// With settings files, each is loaded at start-up as the game loads it
// (hand-edited values and all, only the graphics mode is WIDTH's) and flown
// for FRAMES frames. --tietokone gives players 2, 3 and 4 to the computer
// pilots at levels 1, 2 and 3.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <algorithm>
#include <vector>

#include "state/arpa.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "state/state.h"

using namespace kaarto;

namespace {

long ruutu = 0;
int virheita = 0;

void virhe(int i, const char *mika, double arvo) {
    if (virheita++ < 20) std::fprintf(stderr, "soak: frame %ld, player %d: %s (%g)\n", ruutu, i + 1, mika, arvo);
}

// Most damage one frame can do to a plane: every shot of the others in flight
// at its start, plus one new shot each, hitting with the largest bonus form.
int suurin_vahinko(int uhri) {
    int n = 0;
    for (int j = 0; j < PELAAJIA_MAX; j++) {
        if (j == uhri || !mukana(j, pelaajia)) continue;
        n += 1;
        for (const ammus &r : ammukset[j]) n += r.kaytossa == 1;
    }
    return n * 4;
}

struct alkutila {
    int vahinko[PELAAJIA_MAX];
};

alkutila ennen() {
    alkutila t;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        t.vahinko[i] = suurin_vahinko(i);
    }
    return t;
}

void tarkista(const alkutila &t) {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const pelaaja &k = kone[i];
        if (!std::isfinite(k.paikkax) || !std::isfinite(k.paikkay) || !std::isfinite(k.nopeus))
            virhe(i, "position or speed not finite", k.paikkax);
        if (k.pistemaara < 0) virhe(i, "negative score", k.pistemaara);
        if (k.suunta < 0 || k.suunta > 255) virhe(i, "heading outside 0..255", k.suunta);
        // A hand-edited match energy may be below 0; the frame's start clamps to 0.
        if (k.energia > std::max(k.perusenergia, 0)) virhe(i, "energy above the match energy", k.energia);
        // The frame starts by clamping energies to 0 (the ground and the top edge
        // also set 0; a new plane or a bonus sets the match energy), so only this
        // frame's hits can take it below.
        if (k.energia < std::min(k.perusenergia, 0) - t.vahinko[i])
            virhe(i, "energy below what this frame's shots can do", k.energia);
        if (!mukana(i, pelaajia)) continue;
        // A plane whose energy is below 1 is shot down in the same frame (with
        // fewer than two players nothing is shot down, nor flies).
        if (pelaajia > 1 && k.energia < 1 && k.lentaa != 0) virhe(i, "below 1 energy and still flying", k.energia);
        if (k.lentaa != 0 && k.lentaa != 1) virhe(i, "flight state neither 0 nor 1", k.lentaa);
    }
}

// Plays `ruutuja` frames of relaunched matches with the settings in place.
int soak(long ruutuja, int leveys, const char *nimi) {
    ruutu = 0;
    // Every key a player uses in a match; the end keys and the snapshot stay up.
    int napit[16];
    for (int i = 0; i < 4; i++) {
        const pelaajatiedot &t = pelaajat[i];
        napit[4 * i] = t.kaanna_miinus;
        napit[4 * i + 1] = t.kaanna_plus;
        napit[4 * i + 2] = t.tuli_paalle;
        napit[4 * i + 3] = t.tuli_pois;
    }
    std::mt19937 sattuma(20240601u);  // the held keys; the rules draw from their own

    laukaisu();
    peli_alku();
    int otteluita = 1, voittoja = 0, vaihto = 0, paras = 0;
    long pudotuksia = 0;
    int lensi[PELAAJIA_MAX] = {1, 1, 1, 1};
    for (ruutu = 0; ruutu < ruutuja && virheita == 0; ruutu++) {
        if (--vaihto <= 0) {
            vaihto = 2 + static_cast<int>(sattuma() % 7);
            for (int j = 0; j < 16; j++) {
                // Fire on is held more often than fire off, so that planes shoot.
                const unsigned kynnys = j % 4 == 2 ? 60 : j % 4 == 3 ? 25 : 45;
                key[napit[j]] = sattuma() % 100 < kynnys;
            }
        }
        const alkutila t = ennen();
        const bool loppu = peli_ruutu();
        platform::aanet_tallessa.clear();
        tarkista(t);
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            if (lensi[i] == 1 && kone[i].lentaa == 0) pudotuksia++;
            lensi[i] = kone[i].lentaa;
            if (kone[i].pistemaara > paras) paras = kone[i].pistemaara;
        }
        if (loppu) {
            voittoja++;  // the end keys are never held: a match ends only by a win
            peli_loppu();
            palautus();
            laukaisu();
            peli_alku();
            otteluita++;
        }
    }
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
    peli_loppu();
    palautus();
    color_map = nullptr;
    std::printf("\nsoak %d %s: %ld frames, %d matches, %d wins, %ld downings, best score %d, %d faults\n", leveys,
                nimi, ruutu, otteluita, voittoja, pudotuksia, paras, virheita);
    return virheita;
}

bool kopioi(const char *mista, const char *minne) {
    std::error_code virhe;
    return std::filesystem::copy_file(mista, minne, std::filesystem::copy_options::overwrite_existing, virhe);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WIDTH(640|800|1024) [FRAMES] [--tietokone] [VUOKA.RSC...]\n", argv[0]);
        return 2;
    }
    const int leveys = std::atoi(argv[1]);
    const long ruutuja = argc > 2 ? std::atol(argv[2]) : 100000;
    const int moodi = leveys == 800 ? 2 : leveys == 1024 ? 3 : 1;
    bool tietokone = false;
    std::vector<std::string> tiedostot;
    for (int n = 3; n < argc; n++) {
        if (std::string(argv[n]) == "--tietokone")
            tietokone = true;
        else
            tiedostot.push_back(std::filesystem::absolute(argv[n]).string());
    }

    const char *ajo = std::getenv("KAARTO_RUN_DIR");
    if (!ajo) ajo = KAARTO_RUN_DIR;
    char malli[] = "/tmp/kaarto-soak-XXXXXX";
    if (!mkdtemp(malli)) return 2;
    static const std::string kansio = malli;
    std::atexit([] {
        std::error_code virhe;
        std::filesystem::remove_all(kansio, virhe);
    });
    for (const char *nimi : {"sk.dat", "l.pcx"})
        if (symlink((std::string(ajo) + "/" + nimi).c_str(), (kansio + "/" + nimi).c_str()) != 0) return 2;
    if (chdir(kansio.c_str()) != 0) return 2;

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    platform::kayta_paatonta();

    // No file: the built-in run, four players and every effect on. Each file:
    // its own values as start-up loads them.
    const bool omat = tiedostot.empty();
    if (omat) tiedostot.push_back("");
    for (const std::string &tiedosto : tiedostot) {
        std::remove("vuoka.rsc");
        if (!omat && !kopioi(tiedosto.c_str(), "vuoka.rsc")) {
            std::fprintf(stderr, "soak: cannot read %s\n", tiedosto.c_str());
            return 2;
        }
        alusta_tila();
        if (kaynnistys() != 0) return 2;
        kylva(arpa, 12345);
        lentajat::aseta_siemen(1);
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, tietokone && i > 0 ? i : lentajat::IHMINEN);

        if (omat) {
            pelaajia = 4;
            bonusko = 1;
            pilvia = 6;
            pilvlapi = 1;
            aanet = 1;
            // Random flying seldom shoots anyone down (a score of 1 in 100 000 frames is
            // typical), so the lowest end score is what lets a few matches be won.
            loppupist = 1;
        }
        gmoodi = moodi;
        if (!aseta_gmoodi() || platform::leveys() != leveys) {
            std::fprintf(stderr, "soak: cannot set %d wide\n", leveys);
            return 2;
        }
        const std::string nimi = omat ? "" : std::filesystem::path(tiedosto).filename().string();
        const int viat = soak(ruutuja, leveys, (nimi + (tietokone ? " (tietokone)" : "")).c_str());
        sammutus();
        if (viat) return 1;
    }
    return 0;
}
