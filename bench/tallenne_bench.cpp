// Size of a match recording: a busy four-player match at 1024x768 (four
// computer pilots at the hardest level, the bomb and clouds on, the end
// score out of reach) recorded for ten minutes as the game records it; and
// what recording costs a frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "lentajat/lentajat.h"
#include "match/match.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"

namespace kaarto::penkki {
void kaynnista();  // frame_bench.cpp
}

namespace {

using namespace kaarto;

constexpr int MINUUTTEJA = 10;
constexpr int RUUTUJA_MINUUTISSA = 60 * 60;

// Plays the busy match for up to `ruutuja` frames (fewer if it ends),
// recording every frame's switches and each checkpoint.
tallenne::tallenne kiireinen_ottelu(int ruutuja) {
    penkki::kaynnista();
    pelaajia = 4;
    pilvia = 6;
    pilvlapi = 1;
    bonusko = 1;
    loppupist = 99;
    gmoodi = 3;
    platform::aseta_tila(1024, 768);
    for (int i = 0; i < 4; i++) lentajat::aseta(i, lentajat::TASO_MAX);
    lentajat::aseta_siemen(11);
    kylva_ottelu(11);
    laukaisu();
    peli_alku();
    tallenne::tallenne t;
    t.o = tallenne::otsake_nyt();
    tallenne::pakkaaja p;
    for (int n = 0; n < ruutuja; n++) {
        ruudun_syote s;
        keraa(s);
        if (n > 0 && n % tallenne::TARKISTUSVALI == 0) t.tarkistukset.push_back(tallenne::tarkistus_nyt());
        p.lisaa(tallenne::ruuduksi(s));
        if (askel(s, false)) break;
    }
    t.ruutuja = p.ruutuja();
    t.ruudut = p.valmis();
    t.l = tallenne::loppu_nyt();
    for (int i = 0; i < 4; i++) lentajat::aseta(i, lentajat::IHMINEN);
    return t;
}

void BM_TallenneRuutu(benchmark::State &tila) {
    const tallenne::tallenne t = kiireinen_ottelu(RUUTUJA_MINUUTISSA);
    std::vector<std::uint32_t> ruudut;
    tallenne::purkaja pr(t.ruudut, t.ruutuja);
    for (std::uint32_t r; pr.seuraava(r);) ruudut.push_back(r);
    tallenne::pakkaaja q;
    std::size_t n = 0;
    for (auto _ : tila) {
        if (q.taynna()) q = {};
        q.lisaa(ruudut[n++ % ruudut.size()]);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_TallenneRuutu)->Unit(benchmark::kNanosecond);

}  // namespace

namespace kaarto::penkki {

void tallenteen_koko() {
    const tallenne::tallenne t = kiireinen_ottelu(MINUUTTEJA * RUUTUJA_MINUUTISSA);
    const std::size_t koko = tallenne::kirjoita(t).size();
    std::size_t muutoksia = 0;
    tallenne::purkaja pr(t.ruudut, t.ruutuja);
    std::uint32_t ennen = 0;
    for (std::uint32_t r; pr.seuraava(r); ennen = r) muutoksia += r != ennen;
    const double minuutteja = static_cast<double>(t.ruutuja) / RUUTUJA_MINUUTISSA;
    std::printf(
        "recording of a busy four-player match (four level-%d pilots, 1024x768), %.1f minutes:\n"
        "  %zu bytes, %.0f bytes per minute (switches %zu bytes for %zu changed frames, %zu checkpoints,\n"
        "  the start state %zu bytes before coding)\n",
        lentajat::TASO_MAX, minuutteja, koko, static_cast<double>(koko) / minuutteja, t.ruudut.size(), muutoksia,
        t.tarkistukset.size(), t.o.alkutila.size());
}

}  // namespace kaarto::penkki
