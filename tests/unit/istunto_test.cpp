// The rollback session over the loopback twin with a toy game: every
// machine's confirmed frames equal one machine playing alone, late switches
// are played again rather than lost, a machine that parts is found and mended
// from the host, a hostile machine moves nothing but its own seats, and the
// session ends cleanly on Esc or a lost link.
#include <malloc.h>

#include <climits>

#include "istunto_apu.h"

namespace kaarto::verkko {
namespace {

using koe::koneet;

struct linkki {
    const char *nimi;
    int koneita;
    int viive;  // input delay
    linkin_ehdot e;
    std::uint64_t siemen;
    bool kelaa;  // the link is slow enough that guesses go wrong
};

TEST(Istunto, EveryMachineConfirmsTheFramesOfOneMachineAlone) {
    const linkki taulu[] = {
        {"kaksi, ei viivetta", 2, 2, {}, 11, false},
        {"kaksi, 40 ms, katoaa ja sekoittuu", 2, 2, {40, 10, 0.05, 0.02, 0.05}, 12, true},
        {"kaksi, syoteviive 0", 2, 0, {25, 5, 0.01, 0, 0}, 13, true},
        {"nelja, 30 ms, katoaa", 4, 2, {30, 10, 0.05, 0.02, 0.02}, 14, true},
        {"kolme, syoteviive 6, 20 ms", 3, 6, {20, 10, 0, 0, 0}, 15, false},
    };
    const int tikkeja = 900;
    for (const linkki &l : taulu) {
        SCOPED_TRACE(l.nimi);
        koneet k(l.koneita, l.siemen, l.e, l.viive);
        k.aja(tikkeja);
        auto totuus = koe::yksin(tikkeja, l.viive, k.siemen, l.koneita);
        for (int i = 0; i < l.koneita; i++) {
            SCOPED_TRACE(i);
            const istunto &s = *k.istunnot[static_cast<std::size_t>(i)];
            const auto &h = k.vahvistetut[static_cast<std::size_t>(i)];
            // Confirmed frames keep up with the match, a few frames behind.
            ASSERT_GT(static_cast<int>(h.size()), tikkeja - 120);
            EXPECT_EQ(static_cast<int>(h.size()), s.vahvistettu());
            for (const auto &[r, v] : h) ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
            // Each frame forward is drawn once; frames played again are not.
            const koe::lelupeli &p = k.peli[static_cast<std::size_t>(i)];
            EXPECT_EQ(static_cast<std::uint64_t>(p.piirtoja), s.tilastot().ruutuja);
            EXPECT_EQ(static_cast<std::uint64_t>(p.askelia), s.tilastot().ruutuja + s.tilastot().uudelleen);
            EXPECT_EQ(s.tilastot().epatahteja, 0u);
            EXPECT_EQ(s.tilastot().hylattyja, 0u);
            EXPECT_LE(s.tilastot().uudelleen_pahin(), ENNUSTE_MAX);
            if (l.kelaa) {
                EXPECT_GT(s.tilastot().kelauksia, 0u);
            } else {
                EXPECT_EQ(s.tilastot().kelauksia, 0u);
                EXPECT_EQ(s.tilastot().odotuksia, 0u);
            }
        }
    }
}

TEST(Istunto, GuessesReachNoFurtherThanEightFramesAndTheMachineWaitsForTheRest) {
    koneet k(2, 21, {20, 0, 0, 0, 0});
    k.aja(120);
    int kone0 = k.kone[0], kone1 = k.kone[1];
    k.verkko.katko(kone0, kone1, true);
    k.aja(60);
    for (auto &s : k.istunnot) {
        EXPECT_LE(s->nykyinen() - s->vahvistettu(), ENNUSTE_MAX);
        EXPECT_GT(s->tilastot().odotuksia, 40u);
        EXPECT_FALSE(s->loppu().loppui);
    }
    k.verkko.katko(kone0, kone1, false);
    k.aja(600);
    auto totuus = koe::yksin(800, 2, k.siemen, 2);
    for (std::size_t i = 0; i < 2; i++) {
        EXPECT_FALSE(k.istunnot[i]->loppu().loppui);
        EXPECT_GT(k.istunnot[i]->vahvistettu(), 500);
        for (const auto &[r, v] : k.vahvistetut[i]) ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
    }
}

TEST(Istunto, AMachineThatStartsLateIsWaitedForAndTheOtherSlowsIntoStep) {
    koneet k(2, 31, {30, 5, 0.01, 0, 0});
    k.alkaa[1] = 30;  // half a second behind
    k.aja(1800);
    const istunto &isanta = *k.istunnot[0], &asiakas = *k.istunnot[1];
    EXPECT_GT(isanta.tilastot().tahdistuksia + isanta.tilastot().odotuksia, 20u);
    EXPECT_LE(std::abs(isanta.nykyinen() - asiakas.nykyinen()), 3);
    // In step, neither waits any more.
    std::uint64_t odotti[2] = {isanta.tilastot().odotuksia, asiakas.tilastot().odotuksia};
    k.aja(600);
    EXPECT_EQ(isanta.tilastot().odotuksia, odotti[0]);
    EXPECT_EQ(asiakas.tilastot().odotuksia, odotti[1]);
}

TEST(Istunto, AOneBitFaultIsFoundOnBothSidesWithinSixtyFramesAndMendedFromTheHost) {
    const struct {
        int koneita, vikakone, vika;
        linkin_ehdot e;
        unsigned siemen;
    } taulu[] = {
        {2, 1, 300, {50, 10, 0.01, 0, 0}, 41},
        {4, 2, 413, {30, 10, 0.05, 0, 0.02}, 41},
        {3, 0, 250, {125, 10, 0.01, 0, 0}, 41},  // the host itself at 250 ms round trip
        {2, 1, 200, {0, 0, 0, 0, 0}, 41},        // no delay: the host has every switch of its newest frame
        // Switches from before the host's snapshot come after it is taken.
        {3, 2, 600, {50, 10, 0.05, 0, 0}, 7},
    };
    for (const auto &c : taulu) {
        SCOPED_TRACE(c.koneita);
        koneet k(c.koneita, c.siemen, c.e);
        k.siemen = c.siemen;
        for (std::size_t i = 1; i < k.alkaa.size(); i++) k.alkaa[i] = static_cast<int>(i % 2);
        k.peli[static_cast<std::size_t>(c.vikakone)].vika_ruutu = c.vika;
        k.aja(c.vika + 600);
        std::size_t v = static_cast<std::size_t>(c.vikakone);
        for (std::size_t i = 0; i < k.istunnot.size(); i++) {
            SCOPED_TRACE(i);
            // Every machine that held the parted state, and the host, finds it
            // once, at the first checkpoint after the fault.
            ASSERT_EQ(k.epatahdit[i].size(), 1u);
            EXPECT_GT(k.epatahtien_ruudut[i][0], c.vika);
            EXPECT_LE(k.epatahtien_ruudut[i][0], c.vika + 60);
            EXPECT_FALSE(k.istunnot[i]->loppu().loppui);
        }
        // The host's snapshot reached every other machine; from then on all
        // confirm the host's frames.
        int korjaus = 0;
        for (std::size_t i = 1; i < k.istunnot.size(); i++) {
            ASSERT_EQ(k.korjaukset[i].size(), 1u);
            korjaus = std::max(korjaus, k.korjaukset[i][0]);
        }
        ASSERT_LE(korjaus, c.vika + 60);
        const auto &isanta = k.vahvistetut[0];
        for (std::size_t i = 1; i < k.istunnot.size(); i++)
            for (const auto &[r, h] : k.vahvistetut[i]) {
                auto oikea = isanta.find(r);
                if (r < korjaus || oikea == isanta.end()) continue;
                ASSERT_EQ(h, oikea->second) << "kone " << i << " ruutu " << r;
            }
        // Before the fault the faulty machine agreed with everyone.
        EXPECT_EQ(k.vahvistetut[v].at(c.vika - 1), isanta.at(c.vika - 1));
    }
}

// A host's state that the joining machine's game refuses (out of range for
// its match): that machine ends the match at once, tells the host why, and
// the host ends it for the rest.
TEST(Istunto, AStateFromTheHostThatCannotBeTheMatchEndsItCleanlyEverywhere) {
    koneet k(3, 43, {50, 10, 0.01, 0, 0});
    k.peli[1].vika_ruutu = 300;  // a difference, so that the host sends its state
    k.peli[1].torju_tuodut = true;
    k.aja(300 + 120);
    ASSERT_EQ(k.korjaukset[1].size(), 0u);
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(k.istunnot[i]->loppu().loppui);
        EXPECT_EQ(k.istunnot[i]->loppu().syy, lopetuksen_syy::VIALLINEN_TILA);
    }
    EXPECT_EQ(k.istunnot[0]->loppu().kone, 1);
    // Ended means ended: nothing more is played anywhere.
    EXPECT_GE(k.istunnot[1]->tilastot().hylattyja, 1u);
    std::vector<int> ruudut;
    for (auto &i : k.istunnot) ruudut.push_back(i->nykyinen());
    k.aja(60);
    for (std::size_t i = 0; i < 3; i++) EXPECT_EQ(k.istunnot[i]->nykyinen(), ruudut[i]) << i;
    // The third machine took the same state and would have gone on.
    EXPECT_EQ(k.korjaukset[2].size(), 1u);
}

// The figures of the F2 line: from the first frame the link's round trip and
// nothing played again nor waited; the round trip is the links' of now, so it
// goes down when the link gets faster.
TEST(Istunto, TheLinksFiguresAreSoundFromTheFirstFrameAndFollowTheLink) {
    koneet k(3, 44, {60, 0, 0, 0, 0});
    k.aja(1);
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const istunnon_tilastot &t = k.istunnot[i]->tilastot();
        EXPECT_EQ(t.kiertoaika_ms, 120);
        EXPECT_EQ(t.uudelleen, 0u);
        EXPECT_EQ(t.odotuksia, 0u);
    }
    k.aja(200);
    // Machine 2's link gets slower, then both get fast.
    k.verkko.aseta(k.kone[2], k.kone[0], {150, 0, 0, 0, 0});
    k.verkko.aseta(k.kone[0], k.kone[2], {150, 0, 0, 0, 0});
    k.aja(60);
    EXPECT_EQ(k.istunnot[0]->tilastot().kiertoaika_ms, 300);
    EXPECT_EQ(k.istunnot[1]->tilastot().kiertoaika_ms, 120);
    for (int m : {1, 2}) {
        k.verkko.aseta(k.kone[static_cast<std::size_t>(m)], k.kone[0], {10, 0, 0, 0, 0});
        k.verkko.aseta(k.kone[0], k.kone[static_cast<std::size_t>(m)], {10, 0, 0, 0, 0});
    }
    k.aja(60);
    for (std::size_t i = 0; i < 3; i++) EXPECT_EQ(k.istunnot[i]->tilastot().kiertoaika_ms, 20) << i;
}

// Raw messages that machine 1 pushes at the host each tick, one after another.
std::vector<tavut> vihamieliset() {
    std::vector<tavut> v;
    auto syote = [](int kone, std::uint8_t maski, std::uint32_t ensimmainen, int ruutuja) {
        syotteet s;
        syotelohko b;
        b.kone = static_cast<std::uint8_t>(kone);
        b.maski = maski;
        b.ensimmainen = ensimmainen;
        b.kytkimet.assign(static_cast<std::size_t>(ruutuja * __builtin_popcount(maski)), 0x0f);
        s.lohkot.push_back(b);
        return koodaa(s);
    };
    v.push_back(syote(1, 0x01, 0, 64));        // the host's seat, as its own
    v.push_back(syote(2, 0x04, 0, 64));        // another machine's seat
    v.push_back(syote(1, 0x03, 0, 64));        // its own and one more
    v.push_back(syote(1, 0x02, 1u << 29, 64)); // its own, far ahead
    tilannekuva kuva;
    kuva.ruutu = 100;
    kuva.data.assign(sizeof(koe::lelu_tila), 0xff);
    v.push_back(koodaa(kuva));                 // a snapshot, as if it were the host
    v.push_back(koodaa(tiiviste{7, 1}));       // a hash off the checkpoints
    v.push_back({static_cast<std::uint8_t>(laji::SYOTTEET), 1, 2});  // cut short
    v.push_back({0xee, 0, 0, 0, 0, 0, 0, 0});  // no such kind
    tervehdys t;
    t.versio = "1.0";
    t.nimi = "x";
    v.push_back(koodaa(t));                    // the lobby's word, in a match
    return v;
}

TEST(Istunto, AHostileMachineMovesNoSeatButItsOwnAndStopsNothing) {
    paikkataulu t;
    t.koneita = 3;
    t.paikat[0] = {paikan_laji::IHMINEN, 0};
    t.paikat[1] = {paikan_laji::IHMINEN, 1};
    t.paikat[2] = {paikan_laji::IHMINEN, 2};
    t.paikat[3] = {paikan_laji::TIETOKONE, 2};  // a pilot run by the host
    koneet k(3, 51, {20, 5, 0.01, 0, 0}, 2, &t);
    std::vector<tavut> pahat = vihamieliset();
    kuljetus &paha = k.verkko.paate(k.kone[1]);
    const int isanta_pahalla = k.isannan_vertainen[1];
    for (int r = 0; r < 600; r++) {
        const tavut &p = pahat[static_cast<std::size_t>(r) % pahat.size()];
        paha.laheta(isanta_pahalla, p.data(), p.size(), r % 2 == 0);
        k.aja(1);
    }
    auto totuus = koe::yksin(600, 2, k.siemen, 4);
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(k.istunnot[i]->loppu().loppui);
        ASSERT_GT(k.vahvistetut[i].size(), 500u);
        for (const auto &[r, v] : k.vahvistetut[i]) ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
        EXPECT_EQ(k.istunnot[i]->tilastot().epatahteja, 0u);
    }
    EXPECT_GT(k.istunnot[0]->tilastot().hylattyja, 500u);
}

TEST(Istunto, EscOnAnyMachineEndsItForAllAndALinkGoneFiveSecondsEndsItCleanly) {
    {
        koneet k(3, 61, {40, 5, 0.05, 0, 0});
        k.aja(200);
        k.istunnot[2]->lopeta();
        k.aja(60);
        for (std::size_t i = 0; i < 3; i++) {
            EXPECT_TRUE(k.istunnot[i]->loppu().loppui);
            EXPECT_EQ(k.istunnot[i]->loppu().syy, lopetuksen_syy::PELAAJA_LOPETTI);
        }
        EXPECT_EQ(k.istunnot[0]->loppu().kone, 2);
    }
    {
        // The host's link gone five seconds: the other machine ends; the host
        // goes on with the computer pilot in its seat.
        koneet k(2, 62, {40, 5, 0, 0, 0});
        k.aja(200);
        k.verkko.katko(k.kone[0], k.kone[1], true);
        k.aja(60 * 4);
        EXPECT_FALSE(k.istunnot[1]->loppu().loppui);
        EXPECT_TRUE(k.istunnot[1]->yhteys_poissa());
        k.aja(60 * 2);
        EXPECT_TRUE(k.istunnot[1]->loppu().loppui);
        EXPECT_EQ(k.istunnot[1]->loppu().syy, lopetuksen_syy::YHTEYS_KATKESI);
        // Waiting, it played nothing forward past its guesses.
        EXPECT_LE(k.istunnot[1]->nykyinen() - k.istunnot[1]->vahvistettu(), ENNUSTE_MAX);
        EXPECT_FALSE(k.istunnot[0]->loppu().loppui);
        EXPECT_EQ(k.istunnot[0]->lentajan_paikat(), 0b10);
        EXPECT_GT(k.istunnot[0]->vahvistettu(), 200 + 60 * 5);
    }
}

// However a match ends, every machine plays and confirms the same frames,
// exactly up to one agreed end, so that every machine's recording is the same.
TEST(Istunto, EveryMachineConfirmsExactlyUpToOneAgreedLastFrame) {
    const struct {
        const char *nimi;
        int koneita;
        linkin_ehdot e;
        std::vector<int> esc;  // machines that press Esc at tick 300
        int viimeinen;         // the rules end it after this frame (-1: no)
        lopetuksen_syy syy;
        bool hiljaa = false;   // nothing from the host reaches the others for a while after Esc
    } taulu[] = {
        {"esc toisella, katoaa", 3, {40, 10, 0.05, 0.02, 0.05}, {2}, -1, lopetuksen_syy::PELAAJA_LOPETTI},
        {"esc isannalla", 2, {60, 10, 0.05, 0, 0}, {0}, -1, lopetuksen_syy::PELAAJA_LOPETTI},
        // The host has every frame first, and goes on sending until the others have them too.
        {"esc isannalla, isanta ei kuulu", 3, {30, 5, 0, 0, 0}, {0}, -1, lopetuksen_syy::PELAAJA_LOPETTI, true},
        {"esc toisella, kolmannes katoaa", 3, {30, 5, 0.35, 0, 0}, {1}, -1, lopetuksen_syy::PELAAJA_LOPETTI},
        {"esc kahdella yhta aikaa", 4, {70, 10, 0.05, 0.02, 0.02}, {1, 3}, -1, lopetuksen_syy::PELAAJA_LOPETTI},
        {"saannot paattavat", 4, {50, 10, 0.05, 0, 0.02}, {}, 250, lopetuksen_syy::OTTELU_PAATTYI},
        // Esc offers two frames past where it is; the rules end it one frame after it.
        {"esc ja saannot ristiin", 3, {50, 10, 0.01, 0, 0}, {1}, 300, lopetuksen_syy::OTTELU_PAATTYI},
    };
    for (const auto &l : taulu) {
        SCOPED_TRACE(l.nimi);
        koneet k(l.koneita, 70, l.e);
        for (auto &p : k.peli) p.viimeinen = l.viimeinen;
        k.aja(300);
        // What each machine had sent of its own seat when it pressed Esc.
        int raja = INT_MAX;
        for (int m : l.esc) {
            raja = std::min(raja, k.istunnot[static_cast<std::size_t>(m)]->nykyinen() + 2);
            k.istunnot[static_cast<std::size_t>(m)]->lopeta();
        }
        if (l.hiljaa) {
            linkin_ehdot kaikki_katoaa = l.e;
            kaikki_katoaa.katoaa = 1;
            for (int i = 1; i < l.koneita; i++) k.verkko.aseta(k.kone[0], k.kone[static_cast<std::size_t>(i)], kaikki_katoaa);
            k.aja(30);
            for (int i = 1; i < l.koneita; i++) k.verkko.aseta(k.kone[0], k.kone[static_cast<std::size_t>(i)], l.e);
        }
        // Well inside the time a machine waits for the others at the end.
        k.aja(LOPETUS_MAX_RUUTUJA / 2);
        const int loppu = k.istunnot[0]->loppu().ruutu;
        const int odotettu = l.viimeinen >= 0 ? std::min(l.viimeinen + 1, raja) : raja;
        EXPECT_EQ(loppu, odotettu);
        auto totuus = koe::yksin(loppu, 2, k.siemen, l.koneita);
        for (int i = 0; i < l.koneita; i++) {
            SCOPED_TRACE(i);
            const istunto &s = *k.istunnot[static_cast<std::size_t>(i)];
            EXPECT_TRUE(s.loppu().loppui);
            EXPECT_EQ(s.loppu().syy, l.syy);
            EXPECT_EQ(s.loppu().ruutu, loppu);
            // Every frame before the end once, none after it, each as one machine alone plays it.
            const auto &h = k.vahvistetut[static_cast<std::size_t>(i)];
            ASSERT_EQ(static_cast<int>(h.size()), loppu);
            EXPECT_EQ(h.rbegin()->first, loppu - 1);
            for (const auto &[r, v] : h) ASSERT_EQ(v, totuus.at(r)) << "ruutu " << r;
            EXPECT_EQ(s.tilastot().epatahteja, 0u);
        }
        EXPECT_EQ(k.vahvistetut[0], k.vahvistetut[static_cast<std::size_t>(l.koneita - 1)]);
    }
}

// The delay asked for is the least; a slow path between two players'
// machines (one link to the host, or two through it) gets what keeps guesses
// inside eight frames, up to the most there is.
TEST(Istunto, TheInputDelayGrowsWithTheSlowestPathBetweenTwoPlayers) {
    const struct {
        int vahimmainen;
        std::vector<int> kierrot;
        int viive;
    } taulu[] = {
        {2, {}, 2},
        {0, {0, 0, 0}, 0},
        {2, {100}, 2},          // 50 ms one way
        {2, {230}, 2},          // 115 ms: 7 frames, inside the guesses with the margin
        {2, {250}, 3},          // 125 ms: 8 frames
        {2, {150, 150}, 5},     // 150 ms through the host, two links' margin
        {1, {280, 40, 40}, 6},  // the slowest two: 160 ms
        {2, {100, 100, 40}, 2}, // the slowest two: 100 ms
        {2, {500, 500}, VIIVE_MAX},
        {5, {20, 20}, 5},
    };
    for (const auto &t : taulu) {
        SCOPED_TRACE(t.kierrot.size());
        EXPECT_EQ(sopiva_viive(t.vahimmainen, t.kierrot), t.viive);
    }
}

TEST(Istunto, ADroppedMachineIsFlownByThePilotAfterOneSecondAndTakesItsSeatBackOnReturn) {
    const struct {
        const char *nimi;
        int koneita;
        linkin_ehdot e;
        int katko_tikkeja;
    } taulu[] = {
        {"kolme, 30 ms, katoaa", 3, {30, 5, 0.02, 0, 0.01}, 120},
        {"nelja, 75 ms, katoaa 2 %, kahden sekunnin katko", 4, {75, 5, 0.02, 0, 0.01}, 120},
        {"kaksi, 20 ms, lyhyt katko ilman lentajaa", 2, {20, 0, 0, 0, 0}, 40},
    };
    for (const auto &l : taulu) {
        SCOPED_TRACE(l.nimi);
        koneet k(l.koneita, 81, l.e);
        const int pudonnut = l.koneita - 1;
        k.lentaja = [](int s, int r) { return koe::kaavan_kytkimet(s, r, 777); };
        std::map<int, ruudun_kytkimet> isannan;
        k.vahvistettu = [&](int kone, int r, const ruudun_kytkimet &kk, std::uint64_t) {
            if (kone == 0) isannan[r] = kk;
        };
        k.aja(300);
        const std::int64_t katki = k.verkko.nyt_ms();
        const int ennen = k.istunnot[0]->nykyinen();
        k.verkko.katko(k.kone[0], k.kone[static_cast<std::size_t>(pudonnut)], true);
        k.aja(l.katko_tikkeja);
        const bool lentaja = l.katko_tikkeja * 1000 / 60 > LENTAJAAN_MS + 100;
        if (lentaja) {
            ASSERT_FALSE(k.vaihdot.empty());
            EXPECT_EQ(k.vaihdot[0].paikka, pudonnut);
            EXPECT_TRUE(k.vaihdot[0].tietokone);
            EXPECT_GE(k.vaihdot[0].ms - katki, LENTAJAAN_MS);
            EXPECT_LE(k.vaihdot[0].ms - katki, LENTAJAAN_MS + 100);
            EXPECT_EQ(k.istunnot[0]->lentajan_paikat(), 1u << pudonnut);
            // The rest froze for the second only, then went on.
            EXPECT_GT(k.istunnot[0]->nykyinen() - ennen, (l.katko_tikkeja - 60) * 3 / 4);
            EXPECT_TRUE(k.istunnot[static_cast<std::size_t>(pudonnut)]->yhteys_poissa());
        } else {
            EXPECT_TRUE(k.vaihdot.empty());
        }
        k.verkko.katko(k.kone[0], k.kone[static_cast<std::size_t>(pudonnut)], false);
        const std::int64_t palasi = k.verkko.nyt_ms();
        k.aja(400);
        for (const auto &s : k.istunnot) EXPECT_FALSE(s->loppu().loppui);
        EXPECT_EQ(k.istunnot[0]->lentajan_paikat(), 0);
        if (lentaja) {
            ASSERT_EQ(k.vaihdot.size(), 2u);
            EXPECT_FALSE(k.vaihdot[1].tietokone);
            EXPECT_LE(k.vaihdot[1].ms - palasi, 3000) << "takaisin " << k.vaihdot[1].ms - palasi << " ms";
            EXPECT_EQ(k.istunnot[0]->tilastot().paluita, 1u);
            EXPECT_EQ(k.istunnot[static_cast<std::size_t>(pudonnut)]->tilastot().paluita, 1u);
            // The pilot's switches were played, and the machine's own again after it.
            int lentajan = 0, omia = 0;
            for (const auto &[r, kk] : isannan) {
                std::uint8_t v = kk[static_cast<std::size_t>(pudonnut)];
                if (r >= k.vaihdot[0].ruutu + 2 * ENNUSTE_MAX && r < k.vaihdot[1].ruutu - ENNUSTE_MAX)
                    lentajan += v == koe::kaavan_kytkimet(pudonnut, r, 777);
                if (r >= k.vaihdot[1].ruutu + 2)
                    omia += v == koe::kaavan_kytkimet(pudonnut, r - 2, k.siemen);
            }
            EXPECT_GT(lentajan, 30);
            EXPECT_GT(omia, 300);
            // The host told every machine of both changes, the one that was gone too.
            for (int i = 0; i < l.koneita; i++)
                EXPECT_EQ(k.kuullut[static_cast<std::size_t>(i)], k.kuullut[0]) << "machine " << i;
            ASSERT_EQ(k.kuullut[0].size(), 2u);
            EXPECT_EQ(k.kuullut[0][0].ruutu, k.vaihdot[0].ruutu);
        }
        // Every machine confirmed the same frames with the same hashes,
        // before the cut and after the return alike.
        const istunto &p = *k.istunnot[static_cast<std::size_t>(pudonnut)];
        EXPECT_GT(p.vahvistettu(), k.istunnot[0]->vahvistettu() - 20);
        EXPECT_GT(p.tilastot().ruutuja, 600u);
        for (int i = 0; i < l.koneita; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(k.istunnot[static_cast<std::size_t>(i)]->tilastot().epatahteja, 0u);
            int yhteisia = 0;
            for (const auto &[r, v] : k.vahvistetut[static_cast<std::size_t>(i)]) {
                if (r >= k.istunnot[0]->vahvistettu()) break;  // the host's confirmation is on its way
                auto h = k.vahvistetut[0].find(r);
                ASSERT_NE(h, k.vahvistetut[0].end()) << r;
                ASSERT_EQ(v, h->second) << "ruutu " << r;
                yhteisia += r > ennen + l.katko_tikkeja;
            }
            EXPECT_GT(yhteisia, 250);
            // Every frame from the first, the ones missed while gone too (its recording has no gap).
            const auto &omat = k.vahvistetut[static_cast<std::size_t>(i)];
            ASSERT_FALSE(omat.empty());
            EXPECT_EQ(omat.begin()->first, 0);
            EXPECT_EQ(omat.rbegin()->first + 1, static_cast<int>(omat.size()));
        }
    }
}

TEST(Istunto, ALongMatchHoldsItsMemory) {
    koneet k(4, 71, {60, 10, 0.05, 0.05, 0.05});
    k.kirjaa = false;
    k.aja(600);
    std::size_t ennen = mallinfo2().uordblks;
    k.aja(6000);
    std::size_t jalkeen = mallinfo2().uordblks;
    EXPECT_LT(jalkeen, ennen + 64 * 1024) << ennen << " -> " << jalkeen;
    EXPECT_GT(k.istunnot[3]->vahvistettu(), 6000);
}

}  // namespace
}  // namespace kaarto::verkko

namespace kaarto::verkko {
namespace {

// A machine whose link is gone comes back from another address (a link of
// its own to the host) with its name and the join word: it gets its seats
// back as over its old link, with every frame it missed. Strangers from new
// addresses asking for seats (another name, or the name with a wrong word)
// are turned away and the computer pilot keeps the seat.
TEST(Istunto, AMachineBackFromAnotherAddressGetsItsSeatsBackAndAStrangerDoesNot) {
    paikkataulu t;
    t.koneita = 3;
    t.nimi[0] = "isanta", t.nimi[1] = "aino", t.nimi[2] = "ville";
    for (int s = 0; s < 3; s++) t.paikat[s] = {paikan_laji::IHMINEN, static_cast<std::uint8_t>(s)};
    const linkin_ehdot e{30, 5, 0.01, 0, 0};
    koneet k(3, 91, e, 2, &t);
    k.lentaja = [](int s, int r) { return koe::kaavan_kytkimet(s, r, 555); };
    k.aja(300);
    k.verkko.katko(k.kone[0], k.kone[2], true);
    k.aja(90);
    ASSERT_EQ(k.istunnot[0]->lentajan_paikat(), 0b100);

    // A new address joined to the host.
    auto uusi_osoite = [&](int &vertainen) {
        const int x = k.verkko.kone();
        k.verkko.aseta(x, k.kone[0], e);
        k.verkko.aseta(k.kone[0], x, e);
        vertainen = k.verkko.yhdista(x, k.kone[0]);
        return x;
    };
    const struct {
        const char *nimi;
        kone_tiedot tiedot;
        torjunnan_syy syy;
    } vieraat[] = {
        {"another name", {"koe", 1, "vieras", "sana"}, torjunnan_syy::JO_ALKANUT},
        {"the name, a wrong word", {"koe", 1, "ville", "arvaus"}, torjunnan_syy::VAARA_SANA},
    };
    for (const auto &v : vieraat) {
        SCOPED_TRACE(v.nimi);
        int pv = -1;
        kuljetus &kv = k.verkko.paate(uusi_osoite(pv));
        k.aja(10);
        tervehdys h;
        h.versio = v.tiedot.versio, h.sormenjalki = v.tiedot.sormenjalki, h.nimi = v.tiedot.nimi, h.sana = v.tiedot.sana;
        h.paikkoja = 1;
        tavut m = koodaa(h);
        ASSERT_TRUE(kv.laheta(pv, m.data(), m.size(), true));
        k.aja(30);
        bool torjuttu = false, katkesi = false;
        for (tapahtuma ta; kv.kysele(ta);) {
            torjunta q;
            if (ta.laji == tapahtuma::VIESTI && pura(ta.data.data(), ta.data.size(), q)) torjuttu = q.syy == v.syy;
            katkesi = katkesi || ta.laji == tapahtuma::KATKESI;
        }
        EXPECT_TRUE(torjuttu);
        EXPECT_TRUE(katkesi);
        EXPECT_EQ(k.istunnot[0]->lentajan_paikat(), 0b100) << "the seat stays the pilot's";
    }

    int pv = -1;
    const int x = uusi_osoite(pv);
    const std::int64_t alkoi = k.verkko.nyt_ms();
    k.istunnot[2]->uusi_yhteys(k.verkko.paate(x), pv, kone_tiedot{"koe", 1, "ville", "sana"});
    k.aja(300);
    for (const auto &s : k.istunnot) EXPECT_FALSE(s->loppu().loppui);
    EXPECT_EQ(k.istunnot[0]->lentajan_paikat(), 0);
    ASSERT_EQ(k.vaihdot.size(), 2u);
    EXPECT_LE(k.vaihdot[1].ms - alkoi, 3000) << "back in " << k.vaihdot[1].ms - alkoi << " ms";
    EXPECT_EQ(k.istunnot[2]->tilastot().paluita, 1u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(k.kuullut[static_cast<std::size_t>(i)], k.kuullut[0]) << "machine " << i;
    // Its own switches again after the agreed frame, and every frame the
    // host confirmed, the missed ones too, with the host's hashes.
    const auto &omat = k.vahvistetut[2];
    ASSERT_FALSE(omat.empty());
    EXPECT_EQ(omat.rbegin()->first + 1, static_cast<int>(omat.size()));
    EXPECT_GT(static_cast<int>(omat.size()), k.vaihdot[1].ruutu + 100);
    for (const auto &[r, h] : omat) {
        if (r >= k.istunnot[0]->vahvistettu()) break;
        ASSERT_EQ(h, k.vahvistetut[0].at(r)) << "ruutu " << r;
    }
    EXPECT_EQ(k.istunnot[2]->tilastot().epatahteja, 0u);
}

}  // namespace
}  // namespace kaarto::verkko
