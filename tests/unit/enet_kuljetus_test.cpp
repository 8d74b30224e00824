// The real transport on 127.0.0.1: connecting, both channels, the byte
// counts, letting go, a full host; and reading addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "verkko/aula.h"
#include "verkko/kuljetus.h"

namespace kaarto::verkko {
namespace {

using kello = std::chrono::steady_clock;

// Polls both ends until `valmis` holds or 3 s pass; events go to the lists.
template <class F>
bool odota(std::vector<kuljetus *> paat, std::vector<std::vector<tapahtuma>> &tulleet, F valmis) {
    tulleet.resize(paat.size());
    const auto loppu = kello::now() + std::chrono::seconds(3);
    for (int kierros = 0; kierros < 3000 && kello::now() < loppu; kierros++) {
        for (std::size_t i = 0; i < paat.size(); i++) {
            tapahtuma t;
            while (paat[i]->kysele(t)) tulleet[i].push_back(std::move(t));
        }
        if (valmis()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The round trip and the silence follow the link as a match uses it
// (unreliable messages only), from its first frame: a machine that stops
// reading for a moment (a match's set-up right after a reliable start) does
// not leave that pause in the round trip, and a link busy every frame is
// never called silent.
TEST(EnetKuljetus, KiertoaikaJaHiljaisuusSeuraavatLinkkia) {
    std::string virhe;
    std::uint16_t portti = 0;
    std::unique_ptr<kuljetus> h = isannoi(0, 1, virhe, &portti);
    ASSERT_TRUE(h) << virhe;
    std::unique_ptr<kuljetus> a = liity("127.0.0.1", portti, virhe);
    ASSERT_TRUE(a) << virhe;
    std::vector<std::vector<tapahtuma>> e;
    ASSERT_TRUE(odota({h.get(), a.get()}, e, [&] { return e[0].size() == 1 && e[1].size() == 1; }));
    const int va = e[1][0].vertainen, vh = e[0][0].vertainen;
    // Ticks of a frame clock: each side reads, sends one unreliable message,
    // sends out; the longest silence either side heard meanwhile.
    int hiljaisin = 0;
    auto tikit = [&](int n, bool liittyja_mukana) {
        const std::uint8_t m[] = {8, 1, 2, 3};
        for (int i = 0; i < n; i++) {
            tapahtuma t;
            while (h->kysele(t)) {
            }
            h->laheta(vh, m, sizeof m, false);
            h->vie();
            if (liittyja_mukana) {
                while (a->kysele(t)) {
                }
                a->laheta(va, m, sizeof m, false);
                a->vie();
                hiljaisin = std::max({hiljaisin, h->hiljaisuus_ms(vh), a->hiljaisuus_ms(va)});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    tikit(70, true);  // the lobby
    const int ennen = h->kiertoaika_ms(vh);
    EXPECT_LT(ennen, 100);
    // The start, reliable, then the joiner's set-up: 1.5 s without reading.
    const std::uint8_t alku[] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    ASSERT_TRUE(h->laheta(vh, alku, sizeof alku, true));
    h->vie();
    tikit(90, false);
    // The match: from its first frames the figure is the link's, on both
    // sides (the pause itself was silence, heard as such at the first tick).
    tikit(2, true);
    EXPECT_GT(hiljaisin, 1000);
    hiljaisin = 0;
    tikit(8, true);
    EXPECT_LT(h->kiertoaika_ms(vh), 100);
    EXPECT_LT(a->kiertoaika_ms(va), 100);
    tikit(120, true);
    for (int v : {h->kiertoaika_ms(vh), a->kiertoaika_ms(va)}) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 100);
    }
    // Something came every tick or two: never a tenth of a second of silence.
    EXPECT_LT(hiljaisin, 100);
}

TEST(EnetKuljetus, YhdistaaLahettaaJaPaastaa) {
    std::string virhe;
    std::uint16_t portti = 0;
    std::unique_ptr<kuljetus> h = isannoi(0, 1, virhe, &portti);
    ASSERT_TRUE(h) << virhe;
    ASSERT_NE(portti, 0);
    std::unique_ptr<kuljetus> a = liity("127.0.0.1", portti, virhe);
    ASSERT_TRUE(a) << virhe;
    std::vector<std::vector<tapahtuma>> e;
    ASSERT_TRUE(odota({h.get(), a.get()}, e, [&] { return e[0].size() == 1 && e[1].size() == 1; }));
    ASSERT_EQ(e[0][0].laji, tapahtuma::YHDISTYI);
    ASSERT_EQ(e[1][0].laji, tapahtuma::YHDISTYI);
    const int va = e[1][0].vertainen, vh = e[0][0].vertainen;

    // A second machine finds the host full and hears so instead of hanging.
    std::unique_ptr<kuljetus> b = liity("localhost", portti, virhe);
    ASSERT_TRUE(b) << virhe;

    const std::uint8_t r[] = {1, 2, 3}, n[] = {4, 5};
    ASSERT_TRUE(a->laheta(va, r, sizeof r, true));
    ASSERT_TRUE(a->laheta(va, n, sizeof n, false));
    a->vie();
    ASSERT_TRUE(h->laheta(vh, n, sizeof n, true));
    e.clear();
    ASSERT_TRUE(odota({h.get(), a.get(), b.get()}, e, [&] { return e[0].size() >= 2 && e[1].size() >= 1 && !e[2].empty() && e[2].back().laji == tapahtuma::KATKESI; }));
    EXPECT_EQ(e[0][0].data, std::vector<std::uint8_t>(r, r + 3));
    EXPECT_EQ(e[0][1].data, std::vector<std::uint8_t>(n, n + 2));
    EXPECT_EQ(e[1][0].data, std::vector<std::uint8_t>(n, n + 2));

    // Each datagram carries at least the message and the UDP/IP header.
    liikenne lh = h->liikennetta(vh), la = a->liikennetta(va);
    EXPECT_GE(lh.paketteja_sisaan, 2u);
    EXPECT_GE(lh.tavuja_sisaan, lh.paketteja_sisaan * IP_UDP_OTSAKE + sizeof r + sizeof n);
    EXPECT_GE(la.paketteja_ulos, lh.paketteja_sisaan);
    EXPECT_GE(la.tavuja_ulos, lh.tavuja_sisaan);
    EXPECT_GE(h->kiertoaika_ms(vh), 0);
    EXPECT_GE(h->hiljaisuus_ms(vh), 0);
    EXPECT_EQ(h->hiljaisuus_ms(vh + 1), -1);

    // Let go: the host hears it, after the message sent before.
    ASSERT_TRUE(a->laheta(va, r, sizeof r, true));
    a->katkaise(va);
    EXPECT_FALSE(a->laheta(va, r, sizeof r, true));
    e.clear();
    ASSERT_TRUE(odota({h.get(), a.get()}, e, [&] { return e[0].size() >= 2; }));
    EXPECT_EQ(e[0][0].laji, tapahtuma::VIESTI);
    EXPECT_EQ(e[0][1].laji, tapahtuma::KATKESI);
    EXPECT_EQ(e[0][1].vertainen, vh);
    EXPECT_TRUE(e[1].empty());
}

TEST(EnetKuljetus, VarattuPorttiJaIpv6AnnetaanViestina) {
    std::string virhe;
    std::uint16_t portti = 0;
    std::unique_ptr<kuljetus> h = isannoi(0, 1, virhe, &portti);
    ASSERT_TRUE(h) << virhe;
    EXPECT_FALSE(isannoi(portti, 1, virhe));
    EXPECT_NE(virhe.find(std::to_string(portti)), std::string::npos);
    virhe.clear();
    EXPECT_FALSE(liity("::1", portti, virhe));
    EXPECT_NE(virhe.find("IPv6"), std::string::npos);
}

TEST(Osoite, LuetaanOsoiteJaPortti) {
    const struct {
        const char *teksti;
        bool ok;
        const char *osoite;
        std::uint16_t portti;
    } tapaukset[] = {
        {"192.168.1.5", true, "192.168.1.5", 27960},
        {"192.168.1.5:4000", true, "192.168.1.5", 4000},
        {"kone.example:65535", true, "kone.example", 65535},
        {"::1", true, "::1", 27960},
        {"[::1]:5000", true, "::1", 5000},
        {"[::1]", true, "::1", 27960},
        {"", false, "", 0},
        {":4000", false, "", 0},
        {"kone:", false, "", 0},
        {"kone:0", false, "", 0},
        {"kone:65536", false, "", 0},
        {"kone:12a", false, "", 0},
        {"kone:+80", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"[::1]:", false, "", 0},
        {"ko ne", false, "", 0},
        {"kone\x1b[2J", false, "", 0},
    };
    for (const auto &c : tapaukset) {
        std::string osoite = "ennallaan", virhe;
        std::uint16_t portti = 27960;
        EXPECT_EQ(lue_osoite(c.teksti, osoite, portti, virhe), c.ok) << c.teksti;
        if (c.ok) {
            EXPECT_EQ(osoite, c.osoite) << c.teksti;
            EXPECT_EQ(portti, c.portti) << c.teksti;
        } else {
            EXPECT_EQ(osoite, "ennallaan") << c.teksti;
            EXPECT_FALSE(virhe.empty()) << c.teksti;
            EXPECT_EQ(virhe.find('\x1b'), std::string::npos) << c.teksti;
        }
    }
}

}  // namespace
}  // namespace kaarto::verkko

namespace kaarto::verkko {
namespace {

// The lobby over the real transport: a refusal reaches the joiner before the
// link is let go, and a good joiner gets to the start.
TEST(EnetKuljetus, AulaTorjuuJaAloittaaOikeallaVerkolla) {
    std::string virhe;
    std::uint16_t portti = 0;
    std::unique_ptr<kuljetus> h = isannoi(0, VERTAISIA_MAX, virhe, &portti);
    ASSERT_TRUE(h) << virhe;
    const paikka suunnitelma[PAIKKOJA] = {{paikan_laji::IHMINEN, 0}, {}, {}, {paikan_laji::TIETOKONE, 2}};
    asetukset a;
    a.arvot[0] = a.gmoodi;
    a.arvot[1] = 4;  // four players: the joiner's two seats and the pilot's
    a.arvot[3] = a.aanet;
    a.siemen = 99;
    aula_isanta isanta(*h, kone_tiedot{"1.0", 77, "Isäntä", "sana"}, suunnitelma, a);
    std::unique_ptr<kuljetus> k1 = liity("127.0.0.1", portti, virhe), k2 = liity("127.0.0.1", portti, virhe);
    ASSERT_TRUE(k1 && k2) << virhe;
    aula_liittyja hyva(*k1, kone_tiedot{"1.0", 77, "Hyvä", "sana"}, 2);
    aula_liittyja vaara(*k2, kone_tiedot{"1.0", 77, "Väärä", "arvaus"}, 1);
    const auto alku = kello::now();
    bool aloitettu = false;
    for (int i = 0; i < 3000 && kello::now() - alku < std::chrono::seconds(5); i++) {
        const std::int64_t nyt = std::chrono::duration_cast<std::chrono::milliseconds>(kello::now() - alku).count();
        isanta.paivita(nyt);
        hyva.paivita(nyt);
        vaara.paivita(nyt);
        if (!aloitettu && isanta.paikat().koneita == 2 && vaara.tila() == aulan_tila::TORJUTTU)
            aloitettu = isanta.aloita(2);
        if (isanta.tila() == aulan_tila::ALKANUT && hyva.tila() == aulan_tila::ALKANUT) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(vaara.tila(), aulan_tila::TORJUTTU);
    EXPECT_EQ(vaara.viestit().back(), torjunta_liittyjalle(torjunta{torjunnan_syy::VAARA_SANA, "1.0"}));
    ASSERT_EQ(isanta.tila(), aulan_tila::ALKANUT);
    ASSERT_EQ(hyva.tila(), aulan_tila::ALKANUT);
    EXPECT_EQ(hyva.sopimus().tiiviste, isanta.sopimus().tiiviste);
    EXPECT_EQ(hyva.sopimus().oma_kone, 1);
    EXPECT_EQ(koneen_paikat(hyva.sopimus().paikat, 1), 0b0110);
    EXPECT_EQ(hyva.sopimus().asetukset.siemen, 99u);
}

}  // namespace
}  // namespace kaarto::verkko
