// The soak of network play on the transport's twin with the stand-in game:
// four machines and eight spectators at 150 ms round trip and 2 % loss each
// way, one machine cut off from the host for 2 s every minute (its seat goes
// to the host's computer pilot and comes back), for a number of minutes of
// game time on the simulated clock. Every confirmed hash of every machine and
// spectator is compared with the host's as it comes (a ring, so the check
// holds no growing memory); the bars: no difference, every return within 3 s,
// no machine ended, the heap no larger at the end than after the first minute
// (give or take 64 KiB).
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "koneisto.h"
#include "verkko/katsoja.h"

namespace kaarto::verkko::koe {

inline int kestoajo(int minuutteja, std::uint64_t siemen) {
    constexpr int KONEITA = 4, KATSOJIA = 8, RENKAAT = 4096;
    const linkin_ehdot e{75, 5, 0.02, 0, 0.01};
    lelukoneet lelut(KONEITA);
    koneisto m(KONEITA, siemen, e, 2, nullptr, lelut.pelit_());
    if (!m.yhdistetty) {
        std::fprintf(stderr, "kesto: the machines did not join\n");
        return 1;
    }
    m.kirjaa = false;
    m.lentaja = [](int s, int r) { return kaavan_kytkimet(s, r, 4242); };
    // Hashes by frame: the host's, and how many others were checked against it.
    struct rivi {
        int ruutu = -1;
        std::uint64_t isannan = 0;
        bool isannalla = false;
        std::uint64_t odottaa[KONEITA + KATSOJIA] = {};
        std::uint32_t odottavat = 0;  // bit i: i's hash waits for the host's
    };
    std::vector<rivi> rengas(RENKAAT);
    std::uint64_t verrattu = 0, eri = 0;
    auto kirjaa = [&](int kuka, int r, std::uint64_t h) {
        rivi &x = rengas[static_cast<std::size_t>(r % RENKAAT)];
        if (x.ruutu != r) x = rivi{}, x.ruutu = r;
        if (kuka == 0) {
            x.isannan = h;
            x.isannalla = true;
            for (int i = 1; i < KONEITA + KATSOJIA; i++)
                if (x.odottavat >> i & 1) verrattu++, eri += x.odottaa[i] != h;
            x.odottavat = 0;
        } else if (x.isannalla) {
            verrattu++;
            eri += h != x.isannan;
        } else {
            x.odottaa[kuka] = h;
            x.odottavat |= 1u << kuka;
        }
    };
    m.vahvistettu = [&](int kone, int r, const ruudun_kytkimet &, std::uint64_t h) { kirjaa(kone, r, h); };

    struct katsojakone {
        int kone, isanta;
        lelupeli peli;
        std::unique_ptr<katsoja> k;
    };
    std::vector<std::unique_ptr<katsojakone>> katsojat;
    auto liity = [&](int i) {
        auto k = std::make_unique<katsojakone>();
        k->kone = m.verkko.kone();
        m.verkko.aseta(k->kone, m.kone[0], e);
        m.verkko.aseta(m.kone[0], k->kone, e);
        k->isanta = m.verkko.yhdista(k->kone, m.kone[0]);
        m.aja(10);
        tervehdys h;
        h.versio = m.isannan_tiedot.versio;
        h.sormenjalki = m.isannan_tiedot.sormenjalki;
        h.nimi = "katsoja";
        h.sana = m.isannan_tiedot.sana;
        katsoja::koukut kk;
        kk.pelattu = [&kirjaa, i](int r, const ruudun_kytkimet &, std::uint64_t h) {
            if (h) kirjaa(KONEITA + i, r, h);
        };
        k->k = std::make_unique<katsoja>(m.verkko.paate(k->kone), k->peli, k->isanta, h, kk);
        katsojat.push_back(std::move(k));
    };
    m.tikin_jalkeen = [&] {
        for (auto &k : katsojat) k->k->ruutu();
    };
    // Half come at the start, half after half a minute (from a snapshot).
    for (int i = 0; i < KATSOJIA / 2; i++) liity(i);

    const int MINUUTTI = 60 * 60;
    std::size_t muisti_alussa = 0;
    std::vector<long> paluut;
    bool kesken = false;
    int katkaistu = -1;
    std::int64_t korjattu_ms = 0;
    std::size_t vaihtoja = 0;
    // Seat changes the host made, and how many each machine heard (and how
    // many of those differed from the host's).
    std::vector<koneisto::kuultu_vaihto> tehdyt;
    tehdyt.reserve(static_cast<std::size_t>(4 * minuutteja * (KONEITA - 1)));
    std::vector<std::size_t> kuultuja(m.kuullut.size(), 0);
    std::size_t vaarin = 0;
    for (int tikki = 0; tikki < minuutteja * MINUUTTI; tikki++) {
        if (tikki == MINUUTTI / 2)
            for (int i = KATSOJIA / 2; i < KATSOJIA; i++) liity(i);
        if (tikki == MINUUTTI) muisti_alussa = mallinfo2().uordblks;
        const int kohta = tikki % MINUUTTI;
        if (kohta == MINUUTTI / 2 + 600) {
            katkaistu = 1 + (tikki / MINUUTTI) % (KONEITA - 1);
            m.verkko.katko(m.kone[0], m.kone[static_cast<std::size_t>(katkaistu)], true);
        } else if (kohta == MINUUTTI / 2 + 720 && katkaistu > 0) {
            m.verkko.katko(m.kone[0], m.kone[static_cast<std::size_t>(katkaistu)], false);
            korjattu_ms = m.verkko.nyt_ms();
            kesken = true;
        }
        m.aja(1);
        // The host's record of who flies: each return's time since the link came back.
        for (; vaihtoja < m.vaihdot.size(); vaihtoja++)
            if (!m.vaihdot[vaihtoja].tietokone && kesken) {
                paluut.push_back(static_cast<long>(m.vaihdot[vaihtoja].ms - korjattu_ms));
                kesken = false;
            }
        // Keep the record of changes from growing: it is read as it comes.
        if (vaihtoja == m.vaihdot.size()) {
            m.vaihdot.clear();
            vaihtoja = 0;
        }
        // Each machine's changes heard, as the host made them: matched in
        // order as they come, and let go.
        for (std::size_t i = 1; i < m.kuullut.size(); i++) {
            auto &k = m.kuullut[i];
            for (std::size_t j = 0; j < k.size(); j++, kuultuja[i]++)
                if (kuultuja[i] >= tehdyt.size() || !(k[j] == tehdyt[kuultuja[i]])) vaarin++;
            k.clear();
        }
        tehdyt.insert(tehdyt.end(), m.kuullut[0].begin(), m.kuullut[0].end());
        m.kuullut[0].clear();
    }
    std::size_t muisti_lopussa = mallinfo2().uordblks;
    bool loppui = false;
    for (auto &s : m.istunnot) loppui = loppui || s->loppu().loppui;
    for (auto &k : katsojat) loppui = loppui || k->k->tila() != katsojan_tila::KATSOO;
    long pahin = paluut.empty() ? -1 : *std::max_element(paluut.begin(), paluut.end());
    double kaista = 0;
    for (auto &k : katsojat) {
        liikenne l = m.verkko.paate(k->kone).liikennetta(k->isanta);
        kaista = std::max(kaista, l.tavuja_sisaan / (k->peli.askelia / 60.0));
    }
    std::printf("kesto: %d min pelia, %d konetta, %d katsojaa, kierto 150 ms, katoaa 2 %%\n", minuutteja, KONEITA,
                static_cast<int>(katsojat.size()));
    std::printf("  vahvistettuja ruutuja isannalla %d; tiivisteita verrattu %llu, eri %llu\n",
                m.istunnot[0]->vahvistettu(), static_cast<unsigned long long>(verrattu),
                static_cast<unsigned long long>(eri));
    for (std::size_t i = 0; i < m.istunnot.size(); i++) {
        const istunnon_tilastot &t = m.istunnot[i]->tilastot();
        std::printf("  kone %zu: eteenpain %llu, odotti %llu, tahdisti %llu, kelasi %llu\n", i,
                    static_cast<unsigned long long>(t.ruutuja), static_cast<unsigned long long>(t.odotuksia),
                    static_cast<unsigned long long>(t.tahdistuksia), static_cast<unsigned long long>(t.kelauksia));
    }
    std::printf("  paluita %zu / %d, hitain %ld ms:", paluut.size(), minuutteja, pahin);
    for (long p : paluut) std::printf(" %ld", p);
    std::printf("\n  muisti minuutin kohdalla %zu, lopussa %zu tavua\n", muisti_alussa, muisti_lopussa);
    std::printf("  katsojan kaista enintaan %.0f tavua sekunnissa\n", kaista);
    std::printf("  paikanvaihtoja isannalla %zu, kuultu:", tehdyt.size());
    bool kaikki_kuulivat = vaarin == 0 && !tehdyt.empty();
    for (std::size_t i = 1; i < kuultuja.size(); i++) {
        std::printf(" %zu", kuultuja[i]);
        kaikki_kuulivat = kaikki_kuulivat && kuultuja[i] == tehdyt.size();
    }
    std::printf(", eri %zu\n", vaarin);
    bool ok = eri == 0 && verrattu > 0 && !loppui && pahin >= 0 && pahin <= 3000 &&
              static_cast<int>(paluut.size()) == minuutteja &&
              (minuutteja < 2 || muisti_lopussa <= muisti_alussa + 64 * 1024) && kaikki_kuulivat;
    for (std::size_t i = 0; i < m.istunnot.size(); i++)
        if (m.istunnot[i]->loppu().loppui)
            std::printf("  kone %zu loppui (%d) ruudulla %d\n", i, static_cast<int>(m.istunnot[i]->loppu().syy),
                        m.istunnot[i]->nykyinen());
    for (std::size_t i = 0; i < katsojat.size(); i++)
        if (katsojat[i]->k->tila() != katsojan_tila::KATSOO)
            std::printf("  katsoja %zu: tila %d, syy %d, ruutu %d\n", i, static_cast<int>(katsojat[i]->k->tila()), static_cast<int>(katsojat[i]->k->loppu().syy), katsojat[i]->k->nykyinen());
    std::printf("  %s\n", ok ? "kunnossa" : "EI KUNNOSSA");
    return ok ? 0 : 1;
}

}  // namespace kaarto::verkko::koe
