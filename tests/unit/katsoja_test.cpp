// Spectators of a network match over the loopback twin with the toy game:
// one that comes at the start and one that comes late both end with the
// players' state; what a spectator sends changes nothing and costs the host
// no memory that grows.
#include <malloc.h>

#include "istunto_apu.h"
#include "verkko/aula.h"
#include "verkko/katsoja.h"

namespace kaarto::verkko {
namespace {

using koe::koneet;

// A spectator on a machine of its own in the twin, joined to the host.
struct katsojakone {
    int kone = -1, isanta = -1;
    koe::lelupeli peli;
    std::unique_ptr<katsoja> k;
    katsojakone(koneet &m, const linkin_ehdot &e, const std::string &sana = "sana") {
        kone = m.verkko.kone();
        m.verkko.aseta(kone, m.kone[0], e);
        m.verkko.aseta(m.kone[0], kone, e);
        isanta = m.verkko.yhdista(kone, m.kone[0]);
        m.aja(10);  // connected
        tervehdys h;
        h.versio = "koe";
        h.sormenjalki = 1;
        h.nimi = "katsoja";
        h.sana = sana;
        k = std::make_unique<katsoja>(m.verkko.paate(kone), peli, isanta, h);
    }
};

TEST(Katsoja, SpectatorsFromTheFirstFrameAndFromFrameThousandEndWithThePlayersState) {
    const linkin_ehdot e{75, 5, 0.02, 0, 0.01};
    koneet m(3, 91, e);
    std::vector<std::unique_ptr<katsojakone>> katsojat;
    m.tikin_jalkeen = [&] {
        for (auto &k : katsojat) k->k->ruutu();
    };
    katsojat.push_back(std::make_unique<katsojakone>(m, e));
    const int alussa = m.istunnot[0]->nykyinen();
    EXPECT_LE(alussa, 12);
    m.aja(1000);
    // Seven more come late: eight watch in all; a ninth is let go.
    for (int i = 0; i < 7; i++) katsojat.push_back(std::make_unique<katsojakone>(m, e));
    auto yhdeksas = std::make_unique<katsojakone>(m, e);
    m.aja(600);
    yhdeksas->k->ruutu();
    EXPECT_EQ(yhdeksas->k->tila(), katsojan_tila::LOPPUI);
    EXPECT_EQ(m.istunnot[0]->katsojia(), 8);
    m.istunnot[1]->lopeta();
    m.aja(60);
    auto totuus = koe::yksin(m.istunnot[0]->vahvistettu(), 2, m.siemen, 3);
    const int loppu = m.istunnot[0]->vahvistettu();
    EXPECT_GT(loppu, 1500);
    for (std::size_t i = 0; i < katsojat.size(); i++) {
        SCOPED_TRACE(i);
        const katsojakone &k = *katsojat[i];
        EXPECT_EQ(k.k->tila(), katsojan_tila::LOPPUI);
        EXPECT_EQ(k.k->loppu().syy, lopetuksen_syy::PELAAJA_LOPETTI);
        ASSERT_EQ(k.k->nykyinen(), loppu);
        koe::lelupeli p = k.peli;
        EXPECT_EQ(p.tiiviste(), totuus.at(loppu - 1));
        EXPECT_EQ(p.tiiviste(), m.vahvistetut[0].at(loppu - 1));
        EXPECT_EQ(k.k->epatahteja(), 0u);
        EXPECT_EQ(k.k->hylattyja(), 0u);
        // The late ones started from a snapshot: they played far fewer frames.
        if (i > 0) {
            EXPECT_LT(k.peli.askelia, loppu - 900);
        }
        // A couple of bytes a frame, headers and all.
        liikenne l = m.verkko.paate(k.kone).liikennetta(k.isanta);
        const double sekunteja = (k.peli.askelia) / 60.0;
        if (i == 0) {
            EXPECT_LT(l.tavuja_sisaan / sekunteja, 1200.0) << l.tavuja_sisaan << " tavua";
        }
    }
    // The players played as if nobody watched.
    for (std::size_t i = 0; i < 3; i++)
        for (const auto &[r, v] : m.vahvistetut[i])
            if (r < loppu) {
                ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
            }
}

TEST(Katsoja, WhatASpectatorSendsChangesNothingAndCostsTheHostNoMemory) {
    const linkin_ehdot e{20, 0, 0, 0, 0};
    koneet m(2, 92, e);
    katsojakone paha(m, e);
    katsojakone vaara_sana(m, e, "toinen");
    m.tikin_jalkeen = [&] { paha.k->ruutu(); vaara_sana.k->ruutu(); };
    m.aja(120);
    ASSERT_EQ(paha.k->tila(), katsojan_tila::KATSOO);
    EXPECT_EQ(vaara_sana.k->tila(), katsojan_tila::TORJUTTU);
    EXPECT_EQ(vaara_sana.k->torjunnan_syy().syy, torjunnan_syy::VAARA_SANA);
    kuljetus &t = m.verkko.paate(paha.kone);
    // Inputs for the host's seat and the other machine's, a hash, a repair,
    // an end, garbage, and a flood of each.
    auto syotteet_paikalle = [](int kone, int ruutu) {
        syotteet s;
        s.kuittaus = 0;
        syotelohko b;
        b.kone = static_cast<std::uint8_t>(kone);
        b.maski = static_cast<std::uint8_t>(1u << kone);
        b.ensimmainen = static_cast<std::uint32_t>(ruutu);
        b.kytkimet.assign(SYOTE_RUUTUJA_MAX, 0x0f);
        s.lohkot.push_back(b);
        return koodaa(s);
    };
    std::size_t ennen = 0;
    for (int tikki = 0; tikki < 600; tikki++) {
        if (tikki == 60) ennen = mallinfo2().uordblks;
        int r = m.istunnot[0]->nykyinen();
        std::vector<tavut> roska = {syotteet_paikalle(0, r), syotteet_paikalle(1, r + 2), koodaa(tiiviste{16, 1}),
                                    koodaa(tilannekuva{static_cast<std::uint32_t>(r), {1, 2, 3}}),
                                    koodaa(lopetus{lopetuksen_syy::PELAAJA_LOPETTI, 1}), tavut{0xff, 0, 1},
                                    tavut(4000, 0x08)};
        for (int k = 0; k < 40; k++)
            for (const tavut &v : roska) t.laheta(paha.isanta, v.data(), v.size(), k % 2 == 0);
        t.vie();
        m.aja(1);
    }
    std::size_t jalkeen = mallinfo2().uordblks;
    EXPECT_LT(jalkeen, ennen + 256 * 1024) << ennen << " -> " << jalkeen;
    const int loppu = m.istunnot[0]->vahvistettu();
    EXPECT_GT(loppu, 650);
    auto totuus = koe::yksin(loppu, 2, m.siemen, 2);
    for (std::size_t i = 0; i < 2; i++) {
        EXPECT_FALSE(m.istunnot[i]->loppu().loppui);
        for (const auto &[r, v] : m.vahvistetut[i]) ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
    }
    EXPECT_GT(m.istunnot[0]->tilastot().hylattyja, 1000u);
    // The spectator itself still watches the true match.
    EXPECT_EQ(paha.k->epatahteja(), 0u);
    EXPECT_GT(paha.k->nykyinen(), 600);
}

// A spectator that comes to the lobby hears nothing until the start, then
// the session takes it from the lobby and it watches from the first frame;
// a ninth in the lobby is turned away, and one that leaves is forgotten.
TEST(Katsoja, ASpectatorInTheLobbyWatchesTheMatchFromItsFirstFrame) {
    const linkin_ehdot e{30, 5, 0.02, 0, 0.01};
    silmukka_verkko v(17);
    const int h = v.kone(), j = v.kone();
    auto linkki = [&](int a) {
        v.aseta(a, h, e);
        v.aseta(h, a, e);
    };
    linkki(j);
    const kone_tiedot isanta_tiedot{"koe", 1, "isanta", "sana"};
    asetukset as;
    as.arvot[0] = as.gmoodi;
    as.arvot[1] = 2;  // two players
    as.arvot[3] = as.aanet;
    as.siemen = 5;
    const paikka suunnitelma[PAIKKOJA] = {{paikan_laji::IHMINEN, 0}, {}, {}, {}};
    aula_isanta aula(v.paate(h), isanta_tiedot, suunnitelma, as);
    aula_liittyja liittyja(v.paate(j), kone_tiedot{"koe", 1, "liittyja", "sana"}, 1);
    v.yhdista(j, h);

    struct katsova {
        int kone, isanta;
        koe::lelupeli peli;
        std::unique_ptr<katsoja> k;
    };
    std::vector<std::unique_ptr<katsova>> katsojat;
    auto uusi_katsoja = [&] {
        auto k = std::make_unique<katsova>();
        k->kone = v.kone();
        linkki(k->kone);
        k->isanta = v.yhdista(k->kone, h);
        v.eteenpain(200);
        tervehdys t;
        t.versio = "koe";
        t.sormenjalki = 1;
        t.nimi = "katsoja";
        t.sana = "sana";
        k->k = std::make_unique<katsoja>(v.paate(k->kone), k->peli, k->isanta, t);
        katsojat.push_back(std::move(k));
    };
    auto aulat = [&](int ms) {
        for (int t = 0; t < ms; t += 10) {
            v.eteenpain(10);
            aula.paivita(v.nyt_ms());
            liittyja.paivita(v.nyt_ms());
            for (auto &k : katsojat) k->k->ruutu();
        }
    };
    for (int i = 0; i < KATSOJIA_MAX + 1; i++) uusi_katsoja();
    aulat(500);
    ASSERT_EQ(aula.katsojat().size(), static_cast<std::size_t>(KATSOJIA_MAX));
    EXPECT_EQ(katsojat.back()->k->tila(), katsojan_tila::TORJUTTU);
    EXPECT_EQ(katsojat.back()->k->torjunnan_syy().syy, torjunnan_syy::TAYNNA);
    katsojat.pop_back();
    // One leaves before the start.
    v.paate(katsojat.back()->kone).katkaise(katsojat.back()->isanta);
    katsojat.pop_back();
    aulat(500);
    ASSERT_EQ(aula.katsojat().size(), static_cast<std::size_t>(KATSOJIA_MAX - 1));
    EXPECT_EQ(aula.viestit().back(), "katsoja lakkasi katsomasta.");
    // Spectators take no seat: the one joiner filled the match.
    EXPECT_EQ(aula.paikat().koneita, 2);
    for (auto &k : katsojat) EXPECT_EQ(k->k->tila(), katsojan_tila::ODOTTAA);
    ASSERT_TRUE(aula.aloita(2));
    aulat(500);
    ASSERT_EQ(aula.tila(), aulan_tila::ALKANUT);
    ASSERT_EQ(liittyja.tila(), aulan_tila::ALKANUT);

    koe::lelupeli pelit[2];
    std::map<int, std::uint64_t> vahvistetut;
    istunnon_asetukset a0, a1;
    const ottelun_sopimus &s0 = aula.sopimus(), &s1 = liittyja.sopimus();
    a0.paikat = s0.paikat;
    a0.viive = s0.viive;
    for (int i = 0; i < KONEITA_MAX; i++) a0.vertainen[i] = s0.vertainen[i];
    a0.katsojille = &isanta_tiedot;
    a0.katsojan_alku = {koodaa(s0.paikat), koodaa(s0.asetukset)};
    a1.kone = s1.oma_kone;
    a1.paikat = s1.paikat;
    a1.viive = s1.viive;
    a1.vertainen[0] = s1.vertainen[0];
    istunto::koukut kk;
    kk.vahvistettu = [&](int r, const ruudun_kytkimet &, std::uint64_t t) { vahvistetut[r] = t; };
    istunto isanta(v.paate(h), pelit[0], a0, kk);
    istunto toinen(v.paate(j), pelit[1], a1);
    for (const aula_isanta::katsoja &k : aula.katsojat()) isanta.ota_katsoja(k.vertainen);
    EXPECT_EQ(isanta.katsojia(), KATSOJIA_MAX - 1);
    for (int tikki = 0; tikki < 900; tikki++) {
        v.eteenpain(tikki % 3 == 2 ? 16 : 17);
        if (tikki == 700) isanta.lopeta();
        isanta.ruutu({static_cast<std::uint8_t>(tikki / 20 % 16), 0, 0, 0});
        toinen.ruutu({0, static_cast<std::uint8_t>(tikki / 30 % 16), 0, 0});
        for (auto &k : katsojat) k->k->ruutu();
    }
    const int loppu = isanta.vahvistettu();
    EXPECT_GT(loppu, 600);
    for (auto &k : katsojat) {
        EXPECT_EQ(k->k->tila(), katsojan_tila::LOPPUI);
        ASSERT_EQ(k->k->nykyinen(), loppu);
        EXPECT_EQ(k->peli.askelia, loppu) << "every frame from the first, none from a snapshot";
        EXPECT_EQ(k->peli.tiiviste(), vahvistetut.at(loppu - 1));
        EXPECT_EQ(k->k->epatahteja(), 0u);
    }
}

}  // namespace
}  // namespace kaarto::verkko
