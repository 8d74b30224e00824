// The lobby over the loopback twin: machines agree on settings and seats
// before the first frame; other versions, fingerprints and join words are
// refused with a message on both sides; a full match turns machines away;
// hostile and silent peers change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "verkko/aula.h"
#include "verkko/silmukka.h"

namespace kaarto::verkko {
namespace {

const char *const VERSIO = "1.0";
const std::uint64_t SORMENJALKI = 0x5eed5eed12345678ULL;

kone_tiedot tiedot(const std::string &nimi, const std::string &sana = "") {
    return kone_tiedot{VERSIO, SORMENJALKI, nimi, sana};
}

asetukset esim_asetukset(int pelaajia = 4) {
    asetukset a;
    for (int i = 0; i < ASETUKSIA; i++) a.arvot[i] = 100 + i;
    // The screen size, the players and the sound as a match can have them.
    a.arvot[0] = a.gmoodi = 2;
    a.arvot[1] = pelaajia;
    a.arvot[3] = a.aanet = 1;
    a.siemen = 4242;
    return a;
}

struct aula_koe {
    silmukka_verkko verkko;
    linkin_ehdot ehdot;
    int h;
    std::unique_ptr<aula_isanta> isanta;
    std::vector<std::unique_ptr<aula_liittyja>> liittyjat;

    aula_koe(const paikka suunnitelma[PAIKKOJA], const std::string &sana = "", linkin_ehdot e = {}, std::uint64_t siemen = 1,
             const asetukset &a = esim_asetukset())
        : verkko(siemen), ehdot(e) {
        h = verkko.kone();
        isanta = std::make_unique<aula_isanta>(verkko.paate(h), tiedot("Isäntä", sana), suunnitelma, a);
    }
    int kone() {
        int k = verkko.kone();
        verkko.aseta(k, h, ehdot);
        verkko.aseta(h, k, ehdot);
        return k;
    }
    aula_liittyja &liity(const kone_tiedot &t, int paikkoja = 1) {
        int k = kone();
        verkko.yhdista(k, h);
        liittyjat.push_back(std::make_unique<aula_liittyja>(verkko.paate(k), t, paikkoja));
        return *liittyjat.back();
    }
    // Runs the clock on in 10 ms steps, every lobby reading its events.
    void aja(int ms) {
        for (int t = 0; t < ms; t += 10) {
            verkko.eteenpain(10);
            isanta->paivita(verkko.nyt_ms());
            for (auto &l : liittyjat) l->paivita(verkko.nyt_ms());
        }
    }
};

const paikka ISANTA{paikan_laji::IHMINEN, 0}, VAPAA{paikan_laji::TYHJA, 0};

// A host whose settings make no match a network can play: the joining
// machine does not start, and says why.
TEST(Aula, LiittyjaEiAlotaOtteluaJotaEiVoiPelata) {
    const struct {
        const char *mika;
        int arvo, paikka;  // one value of the settings file's order
        const char *viesti;
    } tapaukset[] = {
        {"yksi pelaaja", 1, 1, "1 pelaajaa"},
        {"viisi pelaajaa", 5, 1, "5 pelaajaa"},
        {"naytto eri kuin tiedoston", 3, 0, "ristiriidassa"},
    };
    for (const auto &c : tapaukset) {
        SCOPED_TRACE(c.mika);
        asetukset a = esim_asetukset();
        a.arvot[c.paikka] = c.arvo;
        const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
        aula_koe k(suunnitelma, "", {}, 3, a);
        aula_liittyja &l = k.liity(tiedot("Pelaaja"));
        k.aja(500);
        ASSERT_TRUE(k.isanta->aloita(2));
        k.aja(1000);
        EXPECT_EQ(l.tila(), aulan_tila::KATKESI);
        ASSERT_FALSE(l.viestit().empty());
        EXPECT_NE(l.viestit().back().find(c.viesti), std::string::npos) << l.viestit().back();
    }
}

TEST(Aula, KoneetSopivatEnnenEnsimmaistaRuutua) {
    const struct {
        const char *mika;
        paikka suunnitelma[PAIKKOJA];
        std::vector<int> paikkoja;  // each joiner's
    } tapaukset[] = {
        {"kaksi konetta, kaksi samalla nappaimistolla ja tietokone",
         {ISANTA, VAPAA, VAPAA, {paikan_laji::TIETOKONE, 2}},
         {2}},
        {"nelja konetta", {ISANTA, VAPAA, VAPAA, VAPAA}, {1, 1, 1}},
    };
    linkin_ehdot e;
    e.viive_ms = 30;
    e.heilunta_ms = 10;
    e.katoaa = 0.1;
    e.kahdentuu = 0.05;
    e.sekoittuu = 0.05;
    for (const auto &c : tapaukset) {
        SCOPED_TRACE(c.mika);
        aula_koe k(c.suunnitelma, "", e, 9);
        for (std::size_t i = 0; i < c.paikkoja.size(); i++) k.liity(tiedot("Pelaaja" + std::to_string(i + 1)), c.paikkoja[i]);
        k.aja(1500);
        ASSERT_EQ(k.isanta->paikat().koneita, c.paikkoja.size() + 1);
        for (auto &l : k.liittyjat) {
            ASSERT_EQ(l->tila(), aulan_tila::ODOTTAA);
            EXPECT_EQ(koodaa(l->paikat()), koodaa(k.isanta->paikat()));  // every table change reached everyone
        }
        ASSERT_TRUE(k.isanta->aloita(3));
        // No acknowledgement can be back before a round trip (at least 40 ms here).
        k.aja(30);
        EXPECT_EQ(k.isanta->tila(), aulan_tila::KUITATAAN);
        bool liittyja_ensin = false;
        for (int t = 0; t < 300 && k.isanta->tila() != aulan_tila::ALKANUT; t++) {
            k.aja(10);
            for (auto &l : k.liittyjat) liittyja_ensin = liittyja_ensin || l->tila() == aulan_tila::ALKANUT;
        }
        ASSERT_EQ(k.isanta->tila(), aulan_tila::ALKANUT);
        EXPECT_FALSE(liittyja_ensin);  // the start comes only after every acknowledgement
        k.aja(1000);
        const ottelun_sopimus &s = k.isanta->sopimus();
        EXPECT_EQ(s.viive, 3);
        EXPECT_EQ(s.tiiviste, sopimuksen_tiiviste(esim_asetukset(), s.paikat));
        std::vector<int> koneet;
        for (auto &l : k.liittyjat) {
            ASSERT_EQ(l->tila(), aulan_tila::ALKANUT);
            const ottelun_sopimus &o = l->sopimus();
            EXPECT_EQ(o.tiiviste, s.tiiviste);
            EXPECT_EQ(koodaa(o.asetukset), koodaa(esim_asetukset()));
            EXPECT_EQ(koodaa(o.paikat), koodaa(s.paikat));
            EXPECT_EQ(o.viive, 3);
            EXPECT_GE(o.vertainen[0], 1);
            koneet.push_back(o.oma_kone);
            EXPECT_GE(s.vertainen[o.oma_kone], 1);
        }
        // Each with the seats it asked for; machines numbered 1..n in the order their hellos came.
        for (std::size_t i = 0; i < koneet.size(); i++)
            EXPECT_EQ(__builtin_popcount(koneen_paikat(s.paikat, koneet[i])), c.paikkoja[i]);
        std::sort(koneet.begin(), koneet.end());
        for (std::size_t i = 0; i < koneet.size(); i++) EXPECT_EQ(koneet[i], static_cast<int>(i) + 1);
        EXPECT_EQ(koneen_paikat(s.paikat, 0) & 1, 1);
    }
}

TEST(Aula, ToinenVersioSormenjalkiTaiSanaTorjutaanMolemmilla) {
    const struct {
        const char *mika;
        kone_tiedot liittyja;
        torjunnan_syy syy;
    } tapaukset[] = {
        {"toinen versio", {"1.1", SORMENJALKI, "Pekka", "oikea"}, torjunnan_syy::TOINEN_VERSIO},
        {"toinen sormenjalki", {VERSIO, SORMENJALKI ^ 1, "Pekka", "oikea"}, torjunnan_syy::TOINEN_SORMENJALKI},
        {"vaara sana", {VERSIO, SORMENJALKI, "Pekka", "oikeA"}, torjunnan_syy::VAARA_SANA},
        {"ei sanaa", {VERSIO, SORMENJALKI, "Pekka", ""}, torjunnan_syy::VAARA_SANA},
    };
    const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
    for (const auto &c : tapaukset) {
        SCOPED_TRACE(c.mika);
        aula_koe k(suunnitelma, "oikea");
        aula_liittyja &l = k.liity(c.liittyja);
        k.aja(200);
        ASSERT_EQ(l.tila(), aulan_tila::TORJUTTU);
        EXPECT_EQ(l.viestit().back(), torjunta_liittyjalle(torjunta{c.syy, VERSIO}));
        ASSERT_FALSE(k.isanta->viestit().empty());
        EXPECT_EQ(k.isanta->viestit().back(), torjunta_isannalle(c.syy, "Pekka"));
        EXPECT_EQ(k.isanta->paikat().koneita, 1);
        for (const std::string &v : k.isanta->viestit()) EXPECT_EQ(v.find("oike"), std::string::npos) << v;
        for (const std::string &v : l.viestit()) EXPECT_EQ(v.find("oike"), std::string::npos) << v;
    }
    // The right word gets in.
    aula_koe k(suunnitelma, "oikea");
    aula_liittyja &l = k.liity(tiedot("Pekka", "oikea"));
    k.aja(200);
    EXPECT_EQ(l.tila(), aulan_tila::ODOTTAA);
    EXPECT_EQ(k.isanta->paikat().koneita, 2);
}

TEST(Aula, ViidesKoneJaLiianMontaPaikkaaTorjutaan) {
    const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
    aula_koe k(suunnitelma);
    k.liity(tiedot("A"));
    aula_liittyja &b = k.liity(tiedot("B"), 3);  // only two seats left
    k.liity(tiedot("C"), 2);
    k.aja(200);
    EXPECT_EQ(b.tila(), aulan_tila::TORJUTTU);
    EXPECT_EQ(b.viestit().back(), torjunta_liittyjalle(torjunta{torjunnan_syy::EI_PAIKKOJA, VERSIO}));
    ASSERT_EQ(k.isanta->paikat().koneita, 3);
    // Every seat is taken; a fourth joiner could still not sit, a fifth machine finds the match full.
    const paikka kolme_vapaata[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
    aula_koe t(kolme_vapaata);
    for (const char *n : {"A", "B", "C"}) t.liity(tiedot(n));
    t.aja(200);
    ASSERT_EQ(t.isanta->paikat().koneita, 4);
    aula_liittyja &viides = t.liity(tiedot("E"));
    t.aja(200);
    EXPECT_EQ(viides.tila(), aulan_tila::TORJUTTU);
    EXPECT_EQ(viides.viestit().back(), torjunta_liittyjalle(torjunta{torjunnan_syy::TAYNNA, VERSIO}));
    EXPECT_EQ(t.isanta->viestit().back(), torjunta_isannalle(torjunnan_syy::TAYNNA, "E"));
    EXPECT_EQ(t.isanta->paikat().koneita, 4);
}

// A peer that speaks the bytes itself.
struct raaka {
    aula_koe &k;
    int kone, vertainen;
    raaka(aula_koe &koe) : k(koe), kone(koe.kone()), vertainen(koe.verkko.yhdista(kone, koe.h)) {}
    void laheta(const tavut &t) { k.verkko.paate(kone).laheta(vertainen, t.data(), t.size(), true); }
    std::vector<tapahtuma> kuule() {
        std::vector<tapahtuma> v;
        tapahtuma t;
        while (k.verkko.paate(kone).kysele(t)) v.push_back(std::move(t));
        return v;
    }
    // The refusal among what it heard, if any.
    bool torjuttiin(torjunnan_syy syy) {
        bool loytyi = false, katkesi = false;
        for (const tapahtuma &t : kuule()) {
            torjunta tj;
            if (t.laji == tapahtuma::VIESTI && pura(t.data.data(), t.data.size(), tj)) loytyi = tj.syy == syy;
            katkesi = katkesi || t.laji == tapahtuma::KATKESI;
        }
        return loytyi && katkesi;
    }
};

tervehdys raaka_tervehdys(const char *nimi) {
    tervehdys h;
    h.versio = VERSIO;
    h.sormenjalki = SORMENJALKI;
    h.nimi = nimi;
    return h;
}

TEST(Aula, VihamielinenTaiHiljainenVertainenEiMuutaMitaan) {
    const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, {paikan_laji::TIETOKONE, 1}};
    aula_koe k(suunnitelma);
    aula_liittyja &a = k.liity(tiedot("A"));
    raaka roska(k), toinen_kieli(k), hiljainen(k), kuittaamaton(k);
    k.aja(100);
    roska.laheta({0xde, 0xad, 0xbe, 0xef});
    tavut vanha = koodaa(raaka_tervehdys("V"));
    vanha[5] = 2;  // protocol 2
    toinen_kieli.laheta(vanha);
    kuittaamaton.laheta(koodaa(raaka_tervehdys("K")));
    k.aja(200);
    EXPECT_TRUE(roska.torjuttiin(torjunnan_syy::VIALLINEN));
    EXPECT_TRUE(toinen_kieli.torjuttiin(torjunnan_syy::TOINEN_PROTOKOLLA));
    ASSERT_EQ(k.isanta->paikat().koneita, 3);
    const tavut taulu = koodaa(k.isanta->paikat());

    // A joined machine sending what only a host sends, or garbage, moves nothing.
    paikkataulu vaara = k.isanta->paikat();
    vaara.paikat[3] = {paikan_laji::IHMINEN, 2};
    kuittaamaton.laheta(koodaa(vaara));
    kuittaamaton.laheta(koodaa(alku{1, 0}));
    kuittaamaton.laheta(koodaa(raaka_tervehdys("K2")));
    kuittaamaton.laheta({static_cast<std::uint8_t>(laji::SYOTTEET), 1, 2});
    k.aja(200);
    EXPECT_EQ(koodaa(k.isanta->paikat()), taulu);
    EXPECT_EQ(k.isanta->tila(), aulan_tila::ODOTTAA);
    EXPECT_EQ(a.tila(), aulan_tila::ODOTTAA);

    // It never acknowledges: the start waits; a new machine is told it has begun.
    ASSERT_TRUE(k.isanta->aloita(2));
    k.aja(300);
    EXPECT_EQ(k.isanta->tila(), aulan_tila::KUITATAAN);
    EXPECT_EQ(a.tila(), aulan_tila::ODOTTAA);
    aula_liittyja &myohassa = k.liity(tiedot("M"));
    k.aja(200);
    EXPECT_EQ(myohassa.tila(), aulan_tila::TORJUTTU);
    EXPECT_EQ(myohassa.viestit().back(), torjunta_liittyjalle(torjunta{torjunnan_syy::JO_ALKANUT, VERSIO}));

    // An acknowledgement of other settings: refused, the start is off, and its seat is free again.
    kuittaamaton.kuule();
    kuittaamaton.laheta(koodaa(kuittaus{12345}));
    k.aja(200);
    EXPECT_TRUE(kuittaamaton.torjuttiin(torjunnan_syy::VIALLINEN));
    EXPECT_EQ(k.isanta->tila(), aulan_tila::ODOTTAA);
    EXPECT_EQ(k.isanta->paikat().koneita, 2);
    EXPECT_EQ(koodaa(a.paikat()), koodaa(k.isanta->paikat()));

    // The silent one is let go after its time.
    EXPECT_TRUE(hiljainen.kuule().size() == 1);  // its YHDISTYI
    k.aja(TERVEHDYS_AIKA_MS);
    std::vector<tapahtuma> h = hiljainen.kuule();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].laji, tapahtuma::KATKESI);

    // And the match still starts for the ones who stayed.
    ASSERT_TRUE(k.isanta->aloita(2));
    k.aja(300);
    EXPECT_EQ(k.isanta->tila(), aulan_tila::ALKANUT);
    EXPECT_EQ(a.tila(), aulan_tila::ALKANUT);
}

// Seats beyond the match's player count are never handed out, even when the
// plan leaves them free: a joiner asking for more than the match flies is
// refused, and one asking for fewer sits only in seats the match flies.
TEST(Aula, PaikkojaAnnetaanVainOttelunPelaajille) {
    const struct {
        int pelaajia;
        std::vector<int> paikkoja;       // each joiner's ask
        std::vector<bool> istuu;         // whether it got seats
        std::uint8_t liittyjien_paikat;  // seats bits of machines 1.. together
    } tapaukset[] = {
        {2, {1, 1}, {true, false}, 0b0010},
        {2, {2}, {false}, 0},
        {3, {2}, {true}, 0b0110},
        {3, {1, 1, 1}, {true, true, false}, 0b0110},
        {4, {3}, {true}, 0b1110},
    };
    for (const auto &c : tapaukset) {
        SCOPED_TRACE(c.pelaajia);
        const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
        aula_koe k(suunnitelma, "", {}, 1, esim_asetukset(c.pelaajia));
        for (int n : c.paikkoja) {
            k.liity(tiedot("P" + std::to_string(n)), n);
            k.aja(100);
        }
        const paikkataulu &t = k.isanta->paikat();
        std::uint8_t muiden = 0;
        for (int kone = 1; kone < t.koneita; kone++) muiden = static_cast<std::uint8_t>(muiden | koneen_paikat(t, kone));
        EXPECT_EQ(muiden, c.liittyjien_paikat);
        for (int s = c.pelaajia; s < PAIKKOJA; s++) EXPECT_EQ(t.paikat[s].laji, paikan_laji::TYHJA) << "seat " << s;
        for (std::size_t i = 0; i < c.istuu.size(); i++)
            EXPECT_EQ(k.liittyjat[i]->tila() == aulan_tila::TORJUTTU, !c.istuu[i]) << "joiner " << i;
    }
    // A computer pilot planned past the player count is not in the match either.
    const paikka tietokoneella[PAIKKOJA] = {ISANTA, VAPAA, {paikan_laji::TIETOKONE, 2}, VAPAA};
    aula_koe k(tietokoneella, "", {}, 1, esim_asetukset(2));
    EXPECT_EQ(k.isanta->paikat().paikat[2].laji, paikan_laji::TYHJA);
}

TEST(Aula, LahtevanKoneenPaikatVapautuvatJaMuutSiirtyvat) {
    const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
    aula_koe k(suunnitelma);
    k.liity(tiedot("A"));
    k.liity(tiedot("B"));
    k.liity(tiedot("C"));
    k.aja(200);
    ASSERT_EQ(k.isanta->paikat().koneita, 4);
    // A goes: its transport lets the host go.
    k.verkko.paate(1).katkaise(1);
    k.liittyjat.erase(k.liittyjat.begin());
    k.aja(200);
    const paikkataulu &t = k.isanta->paikat();
    EXPECT_EQ(t.koneita, 3);
    EXPECT_EQ(t.nimi[1], "B");
    EXPECT_EQ(t.nimi[2], "C");
    EXPECT_EQ(t.paikat[3].laji, paikan_laji::TYHJA);
    EXPECT_EQ(k.isanta->viestit().back(), "A lähti.");
    for (auto &l : k.liittyjat) EXPECT_EQ(koodaa(l->paikat()), koodaa(t));
    ASSERT_TRUE(k.isanta->aloita(2));
    k.aja(300);
    ASSERT_EQ(k.liittyjat[0]->tila(), aulan_tila::ALKANUT);
    EXPECT_EQ(k.liittyjat[0]->sopimus().oma_kone, 1);
    EXPECT_EQ(k.liittyjat[1]->sopimus().oma_kone, 2);
}

TEST(Aula, LiittyjaKuuleeKatkenneenYhteyden) {
    const paikka suunnitelma[PAIKKOJA] = {ISANTA, VAPAA, VAPAA, VAPAA};
    aula_koe k(suunnitelma);
    aula_liittyja &a = k.liity(tiedot("A"));
    k.aja(100);
    k.verkko.katko(1, k.h, true);
    k.aja(6000);
    EXPECT_EQ(a.tila(), aulan_tila::KATKESI);
    EXPECT_EQ(a.viestit().back(), "Yhteys isäntään katkesi.");
    EXPECT_EQ(k.isanta->paikat().koneita, 1);
}

}  // namespace
}  // namespace kaarto::verkko
