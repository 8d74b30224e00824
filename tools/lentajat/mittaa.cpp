// Headless matches between computer pilots, for the pilots' strength figures.
//
//   kaarto_lentajat play DATADIR WxH PAIRING FIRST COUNT
//     plays COUNT matches with the seeds FIRST, FIRST+1, ... at the default
//     settings and planes (end score 9), drawing into the match buffer but
//     never to a screen, and prints one line per match.
//     PAIRING names the pilots of players 1..n: a digit is a computer pilot
//     of that level, 'r' a pilot that holds random keys, changing every 2 to 8
//     frames. With two pilots of different kinds, odd seeds swap the seats.
//   kaarto_lentajat summary < lines
//     prints the figures over the lines of `play`.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "state/arpa.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace {

using namespace kaarto;

constexpr int RAJA = 120000;  // frames after which a match counts as unended

const char *const KAYTTO =
    "usage: kaarto_lentajat play DATADIR WxH PAIRING FIRST COUNT\n"
    "       kaarto_lentajat summary < lines\n"
    "PAIRING: one character per player, 1..3 a computer pilot of that level,\n"
    "         r a pilot holding random keys (e.g. 33, 3r, 31, 2222)\n";

// The random key holder's own generator (xorshift32).
struct arpoja {
    std::uint32_t s;
    std::uint32_t seuraava() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

struct tulos {
    int ruutuja = 0;
    bool paattyi = false;
    int voittaja = -1;  // seat 0..3, -1 none or a tie
    char lentaja[4] = {};
    int pudotuksia[4] = {}, tormayksia[4] = {};
};

tulos pelaa(const std::string &pari, int w, int h, unsigned siemen) {
    tulos t;
    const int n = static_cast<int>(pari.size());
    std::string paikat = pari;
    if (n == 2 && pari[0] != pari[1] && (siemen & 1)) std::swap(paikat[0], paikat[1]);

    vapauta_kaikki();
    alusta_tila();
    if (kaynnistys() != 0) std::exit(2);
    pelaajia = n;
    gmoodi = w == 640 ? 1 : w == 800 ? 2 : 3;
    platform::aseta_tila(w, h);
    for (int i = 0; i < 4; i++) {
        t.lentaja[i] = i < n ? paikat[i] : '-';
        lentajat::aseta(i, i < n && paikat[i] >= '1' && paikat[i] <= '3' ? paikat[i] - '0' : lentajat::IHMINEN);
    }
    kylva(arpa, siemen);
    lentajat::aseta_siemen(siemen);
    laukaisu();
    peli_alku();

    arpoja arpa{siemen * 2654435761u + 1u};
    int vaihto = 0;
    bool pidetty[4] = {};
    int lentaa[4], pisteet[4];
    for (int i = 0; i < 4; i++) lentaa[i] = kone[i].lentaa, pisteet[i] = kone[i].pistemaara;
    for (int f = 1; f <= RAJA; f++) {
        for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
        if (--vaihto <= 0) {
            for (bool &p : pidetty) p = arpa.seuraava() & 1;
            vaihto = 2 + static_cast<int>(arpa.seuraava() % 7);
        }
        for (int i = 0; i < n; i++)
            if (paikat[i] == 'r') {
                const pelaajatiedot &pt = pelaajat[i];
                key[pt.kaanna_miinus] = pidetty[0];
                key[pt.kaanna_plus] = pidetty[1];
                key[pt.tuli_paalle] = pidetty[2];
                key[pt.tuli_pois] = pidetty[3];
            }
        bool loppu = peli_ruutu();
        platform::aanet_tallessa.clear();
        for (int i = 0; i < n; i++) {
            const pelaaja &k = kone[i];
            // A plane that went down uncredited flew into the ground or the top edge.
            bool tormasi = lentaa[i] == 1 && k.lentaa == 0 && k.pudotettu == 0;
            if (tormasi) t.tormayksia[i]++;
            t.pudotuksia[i] += k.pistemaara - pisteet[i] + (tormasi && pisteet[i] > 0 ? 1 : 0);
            lentaa[i] = k.lentaa;
            pisteet[i] = k.pistemaara;
        }
        if (t.voittaja == -1)
            for (int i = 0; i < n; i++)
                if (kone[i].pistemaara >= loppupist) t.voittaja = t.voittaja == -1 ? i : -2;
        t.ruutuja = f;
        if (loppu) {
            t.paattyi = true;
            break;
        }
    }
    if (t.voittaja < 0) t.voittaja = -1;
    peli_loppu();
    palautus();
    return t;
}

int pelaa_sarja(int argc, char **argv) {
    if (argc != 7) {
        std::fputs(KAYTTO, stderr);
        return 2;
    }
    const std::string kansio = argv[2];
    int w = 0, h = 0;
    if (std::sscanf(argv[3], "%dx%d", &w, &h) != 2 ||
        !((w == 640 && h == 480) || (w == 800 && h == 600) || (w == 1024 && h == 768))) {
        std::fprintf(stderr, "bad screen size '%s'\n", argv[3]);
        return 2;
    }
    const std::string pari = argv[4];
    if (pari.size() < 2 || pari.size() > 4 || pari.find_first_not_of("123r") != std::string::npos) {
        std::fprintf(stderr, "bad pairing '%s'\n%s", pari.c_str(), KAYTTO);
        return 2;
    }
    const unsigned eka = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
    const int maara = std::atoi(argv[6]);

    char malli[] = "/tmp/kaarto-pilots-XXXXXX";
    if (!mkdtemp(malli)) return 2;
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string lahde = kansio + "/" + nimi;
        if (lahde[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) lahde = std::string(cwd) + "/" + lahde;
        }
        if (symlink(lahde.c_str(), (std::string(malli) + "/" + nimi).c_str()) != 0) return 2;
    }
    if (chdir(malli) != 0) return 2;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    platform::kayta_paatonta();

    for (int m = 0; m < maara; m++) {
        unsigned siemen = eka + m;
        tulos t = pelaa(pari, w, h, siemen);
        std::printf("%dx%d %s %u frames=%d ended=%d winner=%c", w, h, pari.c_str(), siemen, t.ruutuja,
                    t.paattyi ? 1 : 0, t.voittaja >= 0 ? t.lentaja[t.voittaja] : '-');
        for (int i = 0; i < static_cast<int>(pari.size()); i++)
            std::printf(" p%d=%c,%d,%d", i + 1, t.lentaja[i], t.pudotuksia[i], t.tormayksia[i]);
        std::printf(" wseat=%d\n", t.voittaja + 1);
        std::fflush(stdout);
    }
    vapauta_kaikki();
    std::string siivous = std::string("rm -rf '") + malli + "'";
    return std::system(siivous.c_str()) == 0 ? 0 : 0;
}

struct kooste {
    int otteluja = 0, paattyi = 0;
    std::vector<int> pituudet;
    std::map<char, int> voittoja;        // by pilot kind
    std::map<int, int> paikan_voittoja;  // by seat (1..4)
    std::map<char, long> pudotuksia, tormayksia;
};

int yhteenveto() {
    std::map<std::string, kooste> ryhmat;  // "size pairing"
    char rivi[1024];
    while (std::fgets(rivi, sizeof rivi, stdin)) {
        char koko[16], pari[8];
        unsigned siemen;
        int ruutuja, paattyi, paikka = 0;
        char voittaja;
        if (std::sscanf(rivi, "%15s %7s %u frames=%d ended=%d winner=%c", koko, pari, &siemen, &ruutuja, &paattyi,
                        &voittaja) != 6)
            continue;
        kooste &k = ryhmat[std::string(koko) + " " + pari];
        k.otteluja++;
        k.paattyi += paattyi;
        k.pituudet.push_back(ruutuja);
        if (voittaja != '-') k.voittoja[voittaja]++;
        const char *p = rivi;
        while ((p = std::strstr(p, " p")) != nullptr) {
            char laji;
            int pud, tor;
            if (std::sscanf(p, " p%*d=%c,%d,%d", &laji, &pud, &tor) == 3) {
                k.pudotuksia[laji] += pud;
                k.tormayksia[laji] += tor;
            }
            p += 2;
        }
        if (const char *q = std::strstr(rivi, "wseat=")) paikka = std::atoi(q + 6);
        if (paikka > 0) k.paikan_voittoja[paikka]++;
    }
    for (auto &[nimi, k] : ryhmat) {
        std::sort(k.pituudet.begin(), k.pituudet.end());
        int mediaani = k.pituudet.empty() ? 0 : k.pituudet[k.pituudet.size() / 2];
        std::printf("%s: %d matches, %d ended, median %d frames (%.1f min at 60/s), longest %d\n", nimi.c_str(),
                    k.otteluja, k.paattyi, mediaani, mediaani / 3600.0, k.pituudet.empty() ? 0 : k.pituudet.back());
        for (auto &[laji, n] : k.voittoja)
            std::printf("    wins of %c: %d (%.1f %%)\n", laji, n, 100.0 * n / k.otteluja);
        for (auto &[paikka, n] : k.paikan_voittoja)
            std::printf("    wins of seat %d: %d (%.1f %%)\n", paikka, n, 100.0 * n / k.otteluja);
        for (auto &[laji, n] : k.pudotuksia) {
            long t = k.tormayksia[laji];
            if (t)
                std::printf("    pilots %c: brought down %ld, crashed %ld (one crash per %.1f downings)\n", laji, n,
                            t, static_cast<double>(n) / t);
            else
                std::printf("    pilots %c: brought down %ld, crashed 0\n", laji, n);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) return pelaa_sarja(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "summary") == 0) return yhteenveto();
    std::fputs(KAYTTO, stderr);
    return 2;
}
