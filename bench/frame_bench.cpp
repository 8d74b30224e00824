// CPU cost of a match frame at each screen size against the floor of the same
// size (clearing, the background and the copy to the screen), start-up time to
// the first menu frame, and peak memory.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "state/arpa.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/tilannekuva.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "shell/shell.h"
#include "state/state.h"

namespace {

using namespace kaarto;

void valmistele() {
    static bool valmis = false;
    if (valmis) return;
    valmis = true;
    char malli[] = "/tmp/kaarto-bench-XXXXXX";
    if (!mkdtemp(malli)) std::abort();
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string lahde = std::string(KAARTO_RUN_DIR) + "/" + nimi;
        if (symlink(lahde.c_str(), (std::string(malli) + "/" + nimi).c_str()) != 0) std::abort();
    }
    if (chdir(malli) != 0) std::abort();
    install_allegro(SYSTEM_NONE, &errno, atexit);
    platform::kayta_paatonta();
}

}  // namespace

namespace kaarto::penkki {

// A fresh start of the game, headless (the recording bench uses it too).
void kaynnista() {
    valmistele();
    vapauta_kaikki();
    alusta_tila();
    if (kaynnistys() != 0) std::abort();
}

void tallenteen_koko();  // tallenne_bench.cpp

}  // namespace kaarto::penkki

namespace {

using penkki::kaynnista;

// A busy 4-player match: everyone firing, smoke, a parachute, six
// translucent clouds and the bomb on screen.
void kiirea(int w, int h) {
    pelaajia = 4;
    pilvia = 6;
    pilvlapi = 1;
    lapimaara = 204;
    bonusko = 1;
    aanet = 1;
    gmoodi = w == 640 ? 1 : w == 800 ? 2 : 3;
    platform::aseta_tila(w, h);
    kylva(arpa, 7);
    laukaisu();
    peli_alku();
    for (int i = 0; i < 4; i++) {
        ampuu[i] = 1;
        kone[i].paikkax = 100.0 + 120 * i;
        kone[i].suunta = 10 + 60 * i;
        kone[i].energia = 4 + 3 * i;  // smoke of every strength
    }
    c.energia = 0;  // shot down: its pilot bails out and drifts down
    o[1] = w / 2;
    o[2] = h / 3;
    o[3] = 7;
    o[4] = 1000000;
    o[5] = 1;
}

// One busy frame, the scene kept busy: nobody wins, the bomb stays,
// energies stay low.
void kiirea_ruutu(int h) {
    for (int i = 0; i < 4; i++) {
        kone[i].pistemaara = 0;
        if (kone[i].lentaa && kone[i].energia > 4 + 3 * i) kone[i].energia = 4 + 3 * i;
        if (kone[i].paikkay < 60 || kone[i].paikkay > h - 80) kone[i].paikkay = 150 + 30 * i;
    }
    o[4] = 1000000;
    o[5] = 1;
    peli_ruutu();
}

// The floor of a frame: clearing, the background and the copy to the
// screen, drawn with the library's routines.
void pohja(int w, int h) {
    if (w == 1024) {
        clear_to_color(buffer2, 0);
        draw_rle_sprite(buffer2, rle(TAUSTA1024), 0, 0);
    } else {
        clear_to_color(buffer2, 125);
        draw_rle_sprite(buffer2, rle(w == 640 ? MAA640 : MAA800), 0, w == 640 ? 431 : 568);
    }
    platform::nayta(buffer2, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
}

double cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Frame and floor measured in turn, in rounds of a few hundred frames each,
// so that a busy moment of the machine falls on both: each round's ratio,
// then their median and spread.
struct kierrokset {
    std::vector<double> ruutu, pohja, suhde;
};

kierrokset vuorotellen(int w, int h, int kierroksia, int ruutuja) {
    kaynnista();
    kiirea(w, h);
    for (int n = 0; n < 50; n++) kiirea_ruutu(h);  // the scene fills up
    kierrokset k;
    for (int r = 0; r < kierroksia; r++) {
        const double t0 = cpu_us();
        for (int n = 0; n < ruutuja; n++) pohja(w, h);
        const double t1 = cpu_us();
        for (int n = 0; n < ruutuja; n++) kiirea_ruutu(h);
        const double t2 = cpu_us();
        k.pohja.push_back((t1 - t0) / ruutuja);
        k.ruutu.push_back((t2 - t1) / ruutuja);
        k.suhde.push_back((t2 - t1) / (t1 - t0));
    }
    return k;
}

double mediaani(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void ruudut_pohjaa_vasten() {
    struct koko {
        int w, h;
        double tavoite;
    };
    std::printf("\nfull frame against its floor (CPU time, %d rounds of frame and floor in turn):\n", 15);
    for (const koko &k : {koko{640, 480, 2.0}, koko{800, 600, 2.0}, koko{1024, 768, 1.2}}) {
        const kierrokset m = vuorotellen(k.w, k.h, 15, 300);
        const auto [pienin, suurin] = std::minmax_element(m.suhde.begin(), m.suhde.end());
        std::printf("  %4dx%-4d frame %6.1f us  floor %6.1f us  ratio %.2f (rounds %.2f .. %.2f)  target at most %.1f\n",
                    k.w, k.h, mediaani(m.ruutu), mediaani(m.pohja), mediaani(m.suhde), *pienin, *suurin, k.tavoite);
    }
}

void BM_Kaynnistys(benchmark::State &tila) {
    valmistele();
    for (auto _ : tila) {
        vapauta_kaikki();
        alusta_tila();
        if (kaynnistys() != 0) std::abort();
        valikko_alusta();
        valikkoruutu();
    }
}

// What the computer pilots read, taken from frames of a real match.
struct pilottitila {
    pelaaja kone[PELAAJIA_MAX];
    int hyp[PELAAJIA_MAX], ampuu[PELAAJIA_MAX], o[8];
};

// Four level-3 pilots, each frame's state of a match between them put back in
// turn: one iteration is one frame of all four pilots. With `kantomatka` set,
// every plane has that range (a hand-edited settings file), to show that no
// setting makes a pilot's frame long.
void BM_Lentajat(benchmark::State &tila, int w, int h, int kantomatka = 0) {
    kaynnista();
    pelaajia = 4;
    gmoodi = w == 640 ? 1 : w == 800 ? 2 : 3;
    platform::aseta_tila(w, h);
    for (int i = 0; i < 4; i++) lentajat::aseta(i, 3);
    kylva(arpa, 7);
    lentajat::aseta_siemen(7);
    laukaisu();
    peli_alku();
    std::vector<pilottitila> tilat;
    for (int n = 0; n < 3000; n++) {
        peli_ruutu();
        pilottitila t;
        std::copy(std::begin(kone), std::end(kone), t.kone);
        std::copy(std::begin(hyp), std::end(hyp), t.hyp);
        std::copy(std::begin(ampuu), std::end(ampuu), t.ampuu);
        std::copy(std::begin(o), std::end(o), t.o);
        tilat.push_back(t);
    }
    std::size_t n = 0;
    for (auto _ : tila) {
        const pilottitila &t = tilat[n++ % tilat.size()];
        std::copy(std::begin(t.kone), std::end(t.kone), kone);
        std::copy(std::begin(t.hyp), std::end(t.hyp), hyp);
        std::copy(std::begin(t.ampuu), std::end(t.ampuu), ampuu);
        std::copy(std::begin(t.o), std::end(t.o), o);
        if (kantomatka)
            for (pelaaja &k : kone) k.kantomatka = kantomatka;
        lentajat::ohjaa_kaikki();
        benchmark::ClobberMemory();
    }
    tila.counters["per_pilot"] = benchmark::Counter(4, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    for (int i = 0; i < 4; i++) lentajat::aseta(i, lentajat::IHMINEN);
}

// A snapshot of the busy 1024x768 match after 200 frames.
void kiirea_kuvaan(tilannekuva &t) {
    kaynnista();
    kiirea(1024, 768);
    for (int n = 0; n < 200; n++) peli_ruutu();
    tallenna(t);
}

void BM_Tallenna(benchmark::State &tila) {
    tilannekuva t;
    kiirea_kuvaan(t);
    for (auto _ : tila) {
        tallenna(t);
        benchmark::DoNotOptimize(t);
        benchmark::ClobberMemory();
    }
}

void BM_Palauta(benchmark::State &tila) {
    tilannekuva t;
    kiirea_kuvaan(t);
    for (auto _ : tila) {
        palauta(t);
        benchmark::ClobberMemory();
    }
}

// Going back: the snapshot put back and 8 frames of the busy 1024x768 match
// played again without drawing, everyone turning and firing.
void BM_Kahdeksan_uudelleen(benchmark::State &tila) {
    tilannekuva t;
    kiirea_kuvaan(t);
    ruudun_syote syotteet[8] = {};
    for (int n = 0; n < 8; n++)
        for (kytkimet &k : syotteet[n].kytkin) {
            k.miinus = n % 3 == 0;
            k.plus = n % 3 == 1;
            k.tuli_paalle = true;
        }
    for (auto _ : tila) {
        palauta(t);
        for (const ruudun_syote &s : syotteet) askel(s, false);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Tallenna)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Palauta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kahdeksan_uudelleen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kaynnistys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lentajat, 640x480, 640, 480)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lentajat, 800x600, 800, 600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lentajat, 1024x768, 1024, 768)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Lentajat, 1024x768_range_1000000, 1024, 768, 1000000)->Unit(benchmark::kMicrosecond);

// After the runs: the frames against their floors, the pilots' cost per
// pilot and the peak memory.
class Raportti : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run> &ajot) override {
        ConsoleReporter::ReportRuns(ajot);
        for (const Run &r : ajot) {
            std::string nimi = r.benchmark_name();
            double t = r.GetAdjustedCPUTime();
            auto kohta = nimi.find('/');
            std::string koko = kohta == std::string::npos ? "" : nimi.substr(kohta + 1);
            if (nimi.rfind("BM_Lentajat", 0) == 0) lentajat[koko] = t / 4;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ruudut_pohjaa_vasten();
        constexpr double LENTAJAN_RAJA = 20.0;  // us per pilot per frame, at every size and range
        std::printf("computer pilots, cost per pilot per frame (CPU time, target at most %.0f us at every size):\n",
                    LENTAJAN_RAJA);
        bool kaikki = !lentajat.empty();
        for (const auto &[koko, t] : lentajat) {
            const bool pitaa = t <= LENTAJAN_RAJA;
            kaikki = kaikki && pitaa;
            std::printf("  %-24s %6.2f us  %s\n", koko.c_str(), t, pitaa ? "holds" : "OVER THE TARGET");
        }
        if (!lentajat.empty())
            std::printf("  %s\n", kaikki ? "every case holds" : "NOT every case holds");
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("peak memory (max RSS): %.1f MB\n", ru.ru_maxrss / 1024.0);
    }
    std::map<std::string, double> lentajat;
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    Raportti raportti;
    benchmark::RunSpecifiedBenchmarks(&raportti);
    benchmark::Shutdown();
    kaarto::penkki::tallenteen_koko();
    return 0;
}
