// Headless matches between computer pilots, for the pilots' strength figures.
//
//   kaarto_lentajat play DATADIR WxH PAIRING FIRST COUNT
//     plays COUNT matches with the seeds FIRST, FIRST+1, ... at the default
//     settings and planes (end score 9), drawing into the match buffer but
//     never to a screen, and prints one line per match.
//     PAIRING names who flies players 1..n: a digit 1..4 is a computer pilot
//     of that level (4 the adaptive one), a letter one of the developers'
//     scripted players (see KAYTTO). With two players of different kinds,
//     odd seeds swap the seats.
//   kaarto_lentajat summary < lines
//     prints the figures over the lines of `play`, and each measured bar
//     with whether it holds.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdarg>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "koelentajat.h"
#include "state/arpa.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace {

using namespace kaarto;

// At 60 frames a second this is 20 minutes of play.
constexpr int RAJA = 72000;  // frames after which a match counts as unended

const char *const KAYTTO =
    "usage: kaarto_lentajat play DATADIR WxH PAIRING FIRST COUNT\n"
    "       kaarto_lentajat summary < lines\n"
    "PAIRING: one character per player (e.g. 33, 3u, 41, 2222):\n"
    "  1..3  a computer pilot of that level, 4 the adaptive one\n"
    "  n does nothing, s straight on with fire on, k one turn key with fire on,\n"
    "  r random keys held 2-8 frames, y hugs the top edge, u a newcomer,\n"
    "  h a newcomer with a person's reaction time and hands\n";

// One match as pelaa measured it. Seats are numbered from 0 here and from 1 in the printed line,
// so pelaa_sarja adds one when it prints them.
struct tulos {
    int ruutuja = 0;
    bool paattyi = false;
    int voittaja = -1;  // seat 0..3, -1 none or a tie
    int ensimmainen = 0;  // frame of the first plane brought down by a shot
    // The kind that really sat in each seat, after any swap, with '-' for a seat not in play.
    char lentaja[4] = {};
    int pudotuksia[4] = {}, tormayksia[4] = {}, pisteet[4] = {};
};

// Plays one match from a full reset until peli_ruutu says it is over or RAJA frames have gone by.
// It learns what happened by comparing each plane's lentaa and pistemaara with their values one
// frame earlier.
tulos pelaa(const std::string &pari, int w, int h, unsigned siemen) {
    tulos t;
    const int n = static_cast<int>(pari.size());
    std::string paikat = pari;
    // With pairing "21", seed 7 seats them as "12" and seed 8 leaves them as given. The printed
    // line keeps the pairing as typed, so the p1= and p2= fields are what tell who sat where.
    if (n == 2 && pari[0] != pari[1] && (siemen & 1)) std::swap(paikat[0], paikat[1]);

    vapauta_kaikki();
    alusta_tila();
    if (kaynnistys() != 0) std::exit(2);
    pelaajia = n;
    // pelaa_sarja lets through only widths 640, 800 and 1024, so the last case is 1024.
    gmoodi = w == 640 ? 1 : w == 800 ? 2 : 3;
    platform::aseta_tila(w, h);
    std::vector<koe::koelentaja> koelentajat;
    for (int i = 0; i < 4; i++) {
        t.lentaja[i] = i < n ? paikat[i] : '-';
        const bool kone_lentaa = i < n && paikat[i] >= '1' && paikat[i] <= '4';
        // A digit becomes its level, '3' giving 3. A seat with a letter is set to IHMINEN, and its
        // keys come from a koelentaja instead.
        lentajat::aseta(i, kone_lentaa ? paikat[i] - '0' : lentajat::IHMINEN);
        if (i < n && koe::on_laji(paikat[i])) koelentajat.emplace_back(paikat[i], i, siemen);
    }
    // The one seed feeds this generator, the computer pilots and, above, the scripted players,
    // whose own generators also mix in the seat, so two players of one kind do not draw the same
    // numbers.
    kylva(arpa, siemen);
    lentajat::aseta_siemen(siemen);
    laukaisu();
    peli_alku();

    int lentaa[4], pisteet[4];
    // The baseline for the first frame's comparison, so it has to be read after peli_alku and
    // before the first peli_ruutu.
    for (int i = 0; i < 4; i++) lentaa[i] = kone[i].lentaa, pisteet[i] = kone[i].pistemaara;
    for (int f = 1; f <= RAJA; f++) {
        // The order matters: all keys are released, the scripted players press theirs, and only
        // then does the frame run. Clearing any later would wipe out what ohjaa had just set.
        for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
        for (koe::koelentaja &kl : koelentajat) kl.ohjaa();
        bool loppu = peli_ruutu();
        // Nothing in this loop uses what collects here, so it is emptied every frame instead of
        // growing through a long match.
        platform::aanet_tallessa.clear();
        for (int i = 0; i < n; i++) {
            const pelaaja &k = kone[i];
            // A plane that went down uncredited flew into the ground or the top edge.
            bool tormasi = lentaa[i] == 1 && k.lentaa == 0 && k.pudotettu == 0;
            if (tormasi) t.tormayksia[i]++;
            // Planes brought down this frame, worked out from the score. The sum takes a crash to
            // cost one point when there was one to lose, and adds it back: 4 to 3 with a crash
            // gives 0, and 4 to 4 with a crash gives 1. From a score of 0 nothing is added back.
            const int saatu = k.pistemaara - pisteet[i] + (tormasi && pisteet[i] > 0 ? 1 : 0);
            t.pudotuksia[i] += saatu;
            // Frames count from 1, so 0 is free to mean that nobody has been shot down yet.
            if (saatu > 0 && t.ensimmainen == 0) t.ensimmainen = f;
            lentaa[i] = k.lentaa;
            pisteet[i] = k.pistemaara;
        }
        // The first seat to reach loppupist wins. If another reaches it in the same frame the
        // value turns to -2, a tie, which also stops the search in later frames because it is no
        // longer -1.
        if (t.voittaja == -1)
            for (int i = 0; i < n; i++)
                if (kone[i].pistemaara >= loppupist) t.voittaja = t.voittaja == -1 ? i : -2;
        t.ruutuja = f;
        if (loppu) {
            t.paattyi = true;
            break;
        }
    }
    // The tie mark is only for the loop above; callers get -1 both for a tie and for no winner.
    if (t.voittaja < 0) t.voittaja = -1;
    for (int i = 0; i < n; i++) t.pisteet[i] = kone[i].pistemaara;
    peli_loppu();
    palautus();
    return t;
}

// Checks all its arguments before it creates anything, then plays the seeds one by one. Bad
// arguments or a failed setup return 2.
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
    // Two to four characters, each a digit 1 to 4 or a letter from LAJIT. The upper limit matters,
    // since the per-seat arrays in tulos have four places.
    if (pari.size() < 2 || pari.size() > 4 || pari.find_first_not_of(std::string("1234") + koe::LAJIT) != std::string::npos) {
        std::fprintf(stderr, "bad pairing '%s'\n%s", pari.c_str(), KAYTTO);
        return 2;
    }
    const unsigned eka = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
    const int maara = std::atoi(argv[6]);

    // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char malli[] = "/tmp/kaarto-pilots-XXXXXX";
    if (!mkdtemp(malli)) return 2;
    // The matches run in a scratch directory that holds just links to these two files, so a new
    // file made under a relative name lands there and not in DATADIR.
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string lahde = kansio + "/" + nimi;
        // A relative link target is looked up from the link's own directory, so a relative DATADIR
        // is first joined to the current directory. This has to be done before the chdir below.
        if (lahde[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) lahde = std::string(cwd) + "/" + lahde;
        }
        if (symlink(lahde.c_str(), (std::string(malli) + "/" + nimi).c_str()) != 0) return 2;
    }
    if (chdir(malli) != 0) return 2;
    // SYSTEM_NONE is Allegro's stub driver, which needs no display.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
    platform::kayta_paatonta();

    for (int m = 0; m < maara; m++) {
        unsigned siemen = eka + m;
        tulos t = pelaa(pari, w, h, siemen);
        // yhteenveto parses this line, so the two formats must change together. A full line looks
        // like "640x480 21 7 frames=5400 ended=1 winner=2 first=310 p1=1,4,1,3 p2=2,10,1,9
        // wseat=2". The winner field is a kind and wseat a seat, 0 when nobody won.
        std::printf("%dx%d %s %u frames=%d ended=%d winner=%c first=%d", w, h, pari.c_str(), siemen, t.ruutuja,
                    t.paattyi ? 1 : 0, t.voittaja >= 0 ? t.lentaja[t.voittaja] : '-', t.ensimmainen);
        for (int i = 0; i < static_cast<int>(pari.size()); i++)
            std::printf(" p%d=%c,%d,%d,%d", i + 1, t.lentaja[i], t.pudotuksia[i], t.tormayksia[i], t.pisteet[i]);
        std::printf(" wseat=%d\n", t.voittaja + 1);
        // Each line goes out as its match ends, so a run stopped halfway keeps the finished ones.
        std::fflush(stdout);
    }
    vapauta_kaikki();
    std::string siivous = std::string("rm -rf '") + malli + "'";
    // The results are already printed, so a failed cleanup does not change the exit status.
    return std::system(siivous.c_str()) == 0 ? 0 : 0;
}

// The matches of one size and pairing added up. ensimmaiset is a set, so its size tells how many
// different frames saw a first downing: a measure of how much the matches vary.
struct kooste {
    int otteluja = 0, paattyi = 0;
    std::vector<int> pituudet, erot;
    std::set<int> ensimmaiset;
    std::map<char, int> voittoja;        // by pilot kind
    std::map<int, int> paikan_voittoja;  // by seat (1..4)
    std::map<char, long> pudotuksia, tormayksia;
};

// Takes a copy, so the caller's order stays. With an even count it picks the upper of the middle
// two: 3, 5, 8, 9 gives 8. An empty list gives 0.
int mediaani(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The pairing's two kinds in a fixed order ("21" and "12" both "12").
std::string laji_pari(const std::string &pari) {
    // Digits sort before letters, so "u1" is stored as "1u". Lookups have to pass through here
    // too, or they miss the group.
    std::string p = pari;
    std::sort(p.begin(), p.end());
    return p;
}

// The person-like newcomer is a probe of how a slow pair of hands fares, not
// one of the opponents the bars are set for: its figures are printed as notes.
constexpr char KOETIN = 'h';
bool koetin(const std::string &pari) { return pari.find(KOETIN) != std::string::npos; }

// The attribute has the compiler check the arguments against the format, as it does for printf.
void huomio(const char *muoto, ...) __attribute__((format(printf, 1, 2)));
void huomio(const char *muoto, ...) {
    std::printf("  [note] ");
    va_list a;
    va_start(a, muoto);
    std::vprintf(muoto, a);
    va_end(a);
    std::printf("\n");
}

// Counts over all screen sizes; rima adds to it and yhteenveto prints it last.
int hylatyt = 0;
void rima(bool pitaa, const char *muoto, ...) __attribute__((format(printf, 2, 3)));
void rima(bool pitaa, const char *muoto, ...) {
    std::printf("  [%s] ", pitaa ? " ok " : "FAIL");
    va_list a;
    va_start(a, muoto);
    std::vprintf(muoto, a);
    va_end(a);
    std::printf("\n");
    if (!pitaa) hylatyt++;
}

// Reads all the lines into groups first, prints each group's figures, then judges the bars size by
// size. It returns 0 even when bars fail; only the printed text tells.
int yhteenveto() {
    std::map<std::string, kooste> ryhmat;  // "size pairing"
    char rivi[1024];
    while (std::fgets(rivi, sizeof rivi, stdin)) {
        // The widths 15 and 7 in the sscanf below are these sizes less the closing zero.
        char koko[16], pari[8];
        unsigned siemen;
        int ruutuja, paattyi, ensimmainen;
        char voittaja;
        // A line without all seven fields is passed over, so other text among the results does no
        // harm.
        if (std::sscanf(rivi, "%15s %7s %u frames=%d ended=%d winner=%c first=%d", koko, pari, &siemen, &ruutuja,
                        &paattyi, &voittaja, &ensimmainen) != 7)
            continue;
        kooste &k = ryhmat[std::string(koko) + " " + laji_pari(pari)];
        k.otteluja++;
        k.paattyi += paattyi;
        k.pituudet.push_back(ruutuja);
        if (ensimmainen > 0) k.ensimmaiset.insert(ensimmainen);
        if (voittaja != '-') k.voittoja[voittaja]++;
        const char *p = rivi;
        int suurin = -1, pienin = 1 << 30;
        // Steps through the " p1=", " p2=" fields. The seat number is read but not stored, hence
        // four values, and moving on by two keeps strstr from finding the same field again.
        while ((p = std::strstr(p, " p")) != nullptr) {
            char laji;
            int pud, tor, pist;
            if (std::sscanf(p, " p%*d=%c,%d,%d,%d", &laji, &pud, &tor, &pist) == 4) {
                k.pudotuksia[laji] += pud;
                k.tormayksia[laji] += tor;
                suurin = std::max(suurin, pist);
                pienin = std::min(pienin, pist);
            }
            p += 2;
        }
        // The gap between best and worst seat: scores 9, 4 and 6 give 5. suurin is still -1 if no
        // seat field was read, and then nothing is recorded.
        if (suurin >= 0) k.erot.push_back(suurin - pienin);
        if (const char *q = std::strstr(rivi, "wseat=")) {
            int paikka = std::atoi(q + 6);
            if (paikka > 0) k.paikan_voittoja[paikka]++;
        }
    }

    std::set<std::string> koot;
    for (auto &[nimi, k] : ryhmat) {
        koot.insert(nimi.substr(0, nimi.find(' ')));
        const int m = mediaani(k.pituudet);
        // A group exists only because a line was read into it, so pituudet has at least one entry
        // and max_element can be dereferenced. 9000 frames print as 2.5 min.
        std::printf("%s: %d matches, %d ended, median %d frames (%.1f min at 60/s), longest %d, "
                    "median score difference %d, %zu different first downings\n",
                    nimi.c_str(), k.otteluja, k.paattyi, m, m / 3600.0,
                    *std::max_element(k.pituudet.begin(), k.pituudet.end()), mediaani(k.erot),
                    k.ensimmaiset.size());
        // Shares are of all matches, ties and unended ones included, so they can add up to less
        // than 100.
        for (auto &[laji, n] : k.voittoja)
            std::printf("    wins of %c: %d (%.1f %%)\n", laji, n, 100.0 * n / k.otteluja);
        for (auto &[paikka, n] : k.paikan_voittoja)
            std::printf("    wins of seat %d: %d (%.1f %%)\n", paikka, n, 100.0 * n / k.otteluja);
        for (auto &[laji, n] : k.pudotuksia)
            std::printf("    %c: brought down %ld, crashed %ld\n", laji, n, k.tormayksia[laji]);
    }

    // The bars, size by size.
    auto osuus = [](const kooste &k, char laji) {
        // A kind without a win has no entry in the map, which counts as 0 wins.
        auto v = k.voittoja.find(laji);
        return k.otteluja ? 100.0 * (v == k.voittoja.end() ? 0 : v->second) / k.otteluja : 0.0;
    };
    for (const std::string &koko : koot) {
        std::printf("\nbars at %s:\n", koko.c_str());
        auto ryhma = [&](const char *pari) -> const kooste * {
            // Gives nullptr when the pairing was not played at this size; the bars below that ask
            // for it are then left out.
            auto r = ryhmat.find(koko + " " + laji_pari(pari));
            return r == ryhmat.end() ? nullptr : &r->second;
        };
        int kaikki = 0, paattyneet = 0;
        std::string pitkat;
        for (auto &[nimi, k] : ryhmat) {
            // The space is part of the comparison, so only the whole size matches.
            if (nimi.compare(0, koko.size() + 1, koko + " ") != 0) continue;
            const std::string pari = nimi.substr(koko.size() + 1);
            // Skipped before the totals, so unended probe matches cannot fail the bar on ending.
            if (koetin(pari)) {
                huomio("%s (probe, no bar): %d of %d ended, median %d frames, median final score difference %d",
                       pari.c_str(), k.paattyi, k.otteluja, mediaani(k.pituudet), mediaani(k.erot));
                continue;
            }
            kaikki += k.otteluja;
            paattyneet += k.paattyi;
            // A pairing is named if even one match did not end, or if its median reaches five
            // minutes at 60 frames a second.
            if (k.paattyi < k.otteluja || mediaani(k.pituudet) >= 18000) pitkat += " " + nimi.substr(koko.size() + 1);
        }
        rima(paattyneet == kaikki && pitkat.empty(),
             "every match ends within %d frames (%d of %d), median under 18000 in every pairing%s%s", RAJA,
             paattyneet, kaikki, pitkat.empty() ? "" : "; not in:", pitkat.c_str());
        // raja is a percentage, a floor when vahintaan is set and a ceiling otherwise. 46 wins in
        // 50 are 92 %, which meets the 90 asked of '2' in "21".
        struct voittorima {
            const char *pari;
            char laji;
            bool vahintaan;
            double raja;
        };
        for (voittorima v : {voittorima{"21", '2', true, 90}, voittorima{"32", '3', true, 75},
                             voittorima{"u1", 'u', true, 40}, voittorima{"u3", 'u', false, 5}})
            if (const kooste *k = ryhma(v.pari))
                rima(v.vahintaan ? osuus(*k, v.laji) >= v.raja : osuus(*k, v.laji) <= v.raja,
                     "%c wins %.1f %% of %s (%s %.0f %%)", v.laji, osuus(*k, v.laji), v.pari,
                     v.vahintaan ? "at least" : "at most", v.raja);
        for (const char *pari : {"h1", "h3", "h4"})
            if (const kooste *k = ryhma(pari)) huomio("h wins %.1f %% of %s (probe, no bar)", osuus(*k, 'h'), pari);
        for (const char *pari : {"3n", "3s"})
            if (const kooste *k = ryhma(pari))
                rima(mediaani(k->pituudet) < 6000, "%s median %d frames (under 6000)", pari, mediaani(k->pituudet));
        // A match adds at most one frame to the set, so fewer than 50 matches cannot meet this
        // bar.
        if (const kooste *k = ryhma("33"))
            rima(k->ensimmaiset.size() >= 50, "33: %zu different frames of the first downing in %d matches (at least 50)",
                 k->ensimmaiset.size(), k->otteluja);
        // "44" is not among these pairings, and the probe's letter is skipped below.
        std::string muut = std::string("123") + koe::LAJIT;
        for (char c : muut) {
            const char pari[3] = {'4', c, 0};
            if (koetin(pari)) continue;
            if (const kooste *k = ryhma(pari))
                rima(mediaani(k->erot) <= 3, "4%c: median final score difference %d (at most 3)", c, mediaani(k->erot));
        }
        for (char laji : std::string("1234")) {
            long pud = 0, tor = 0;
            for (auto &[nimi, k] : ryhmat) {
                if (nimi.compare(0, koko.size() + 1, koko + " ") != 0) continue;
                auto a = k.pudotuksia.find(laji);
                // The reading loop fills both maps for the same kinds, so at() finds its entry.
                if (a != k.pudotuksia.end()) pud += a->second, tor += k.tormayksia.at(laji);
            }
            // Multiplied out to stay in whole numbers: 3 crashes need at least 15 planes brought
            // down. A level that did neither gets no bar.
            if (pud || tor)
                rima(tor * 5 <= pud, "level %c: %ld crashes for %ld planes brought down (at most one in five)", laji,
                     tor, pud);
        }
    }
    std::printf("\n%d bars not met\n", hylatyt);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // pelaa_sarja gets argv whole, so its count of 7 includes the program name and "play".
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) return pelaa_sarja(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "summary") == 0) return yhteenveto();
    std::fputs(KAYTTO, stderr);
    return 2;
}
