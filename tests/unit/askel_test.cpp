// The frame in two halves: what the gathering takes from the devices, the
// step played again without drawing or sound, this machine's mute, and the
// settings a match is agreed on.
#include <cstring>

#include "kiinnike.h"
#include "match/match.h"
#include "settings/settings.h"
#include "state/pelaajat.h"

namespace kaarto::testi {
namespace {

using Askel = Peli;

struct ruutujen_jalki {
    pelaaja kone_[PELAAJIA_MAX];
    ammustaulu ammukset_[PELAAJIA_MAX];
    int o_[8], hyp_[PELAAJIA_MAX], hs_[PELAAJIA_MAX];
    arpoja arpa_;
};

ruutujen_jalki jalki() {
    ruutujen_jalki j;
    std::memcpy(j.kone_, kone, sizeof kone);
    std::memcpy(j.ammukset_, ammukset, sizeof ammukset);
    std::memcpy(j.o_, o, sizeof o);
    std::memcpy(j.hyp_, hyp, sizeof hyp);
    std::memcpy(j.hs_, hs, sizeof hs);
    j.arpa_ = arpa;
    return j;
}

// Switches of frame n: every player turns and fires in a pattern of its own.
ruudun_syote syote(int n) {
    ruudun_syote s{};
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const int v = (n / (7 + 3 * i) + i) % 4;
        s.kytkin[i].miinus = v == 1;
        s.kytkin[i].plus = v == 3;
        s.kytkin[i].tuli_paalle = (n + i) % 40 < 30;
        s.kytkin[i].tuli_pois = (n + i) % 40 >= 30;
    }
    return s;
}

// A busy four-player match: low energies (smoke and its draws), scattered
// fire, a plane down with its pilot, the bomb about, translucent clouds.
class AskelKiire : public Peli {
   protected:
    void aloita() {
        pelaajia = 4;
        pilvia = 6;
        pilvlapi = 1;
        bonusko = 1;
        aanet = 1;
        kylva_ottelu(4242);
        aloita_ottelu(800, 600);
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            kone[i].energia = 3 + 4 * i;
            kone[i].hajonta = i % 2;
        }
        c.energia = 0;
        platform::aanet_tallessa.clear();
    }
};

// A frame played again without drawing makes exactly the rules' changes and
// draws of the shown frame, leaves buffer2 as it was and starts no sound.
TEST_F(AskelKiire, NayttamatonRuutuOnSamaIlmanKuvaaJaAanta) {
    aloita();
    std::vector<ruutujen_jalki> naytetyt;
    int aania = 0;
    for (int n = 1; n <= 600; n++) {
        askel(syote(n), true);
        naytetyt.push_back(jalki());
    }
    aania = static_cast<int>(platform::aanet_tallessa.size());
    ASSERT_GT(aania, 0);  // shots and cries were heard in the shown run

    lopeta_ottelu();
    kaynnista_tyhjana();
    aloita();
    clear_to_color(buffer2, 77);
    for (int n = 1; n <= 600; n++) {
        askel(syote(n), false);
        const ruutujen_jalki j = jalki();
        ASSERT_EQ(std::memcmp(&j, &naytetyt[n - 1], sizeof j), 0) << "frame " << n;
    }
    EXPECT_TRUE(platform::aanet_tallessa.empty());
    int muita = 0;
    for (int yy = 0; yy < buffer2->h; yy++)
        for (int xx = 0; xx < buffer2->w; xx++) muita += buffer2->line[yy][xx] != 77;
    EXPECT_EQ(muita, 0);
    EXPECT_TRUE(naytettava);  // the next shown frame draws again
}

// The gathering reads the keys of the player table into the switches and Esc
// or 0 into lopeta; the step ends the match on lopeta alone, not on the keys.
TEST_F(Askel, KeraaLukeeNappaimetJaLopetuksen) {
    aloita_ottelu();
    struct tapaus {
        int nappi;
        int pelaaja;
        bool kytkimet::*kytkin;
        bool lopeta;
    };
    const tapaus tapaukset[] = {
        {KEY_LEFT, 0, &kytkimet::miinus, false},  {KEY_Z, 1, &kytkimet::plus, false},
        {KEY_B, 2, &kytkimet::tuli_paalle, false}, {KEY_DEL, 3, &kytkimet::tuli_pois, false},
        {KEY_ESC, -1, nullptr, true},               {KEY_0, -1, nullptr, true},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.nappi);
        irrota_napit();
        pida(t.nappi);
        ruudun_syote s;
        keraa(s);
        EXPECT_EQ(s.lopeta, t.lopeta);
        for (int i = 0; i < PELAAJIA_MAX; i++) {
            const kytkimet &k = s.kytkin[i];
            const int paalla = k.miinus + k.plus + k.tuli_paalle + k.tuli_pois;
            EXPECT_EQ(paalla, i == t.pelaaja ? 1 : 0) << "player " << i + 1;
            if (i == t.pelaaja) {
                EXPECT_TRUE(k.*t.kytkin);
            }
        }
    }
    irrota_napit();
    pida(KEY_ESC);
    ruudun_syote s{};
    EXPECT_FALSE(askel(s, true));  // Esc held, but not in the frame's input
    s.lopeta = true;
    EXPECT_TRUE(askel(s, false));
}

// The looped victory sounds start in the first shown frame of the victory,
// also when a frame played again unseen reached the victory first; and once.
TEST_F(Askel, VoittoaanetAlkavatEnsimmaisessaNaytetyssaRuudussa) {
    aloita_ottelu();
    a.pistemaara = loppupist;
    platform::aanet_tallessa.clear();
    const ruudun_syote s{};
    askel(s, false);
    EXPECT_EQ(iloasoi, 1);
    EXPECT_EQ(soittoja(platform::aanitapahtuma::NAYTE, aani(VOITTOAANI1)), 0);
    for (int n = 0; n < 3; n++) askel(s, true);
    EXPECT_EQ(soittoja(platform::aanitapahtuma::NAYTE, aani(VOITTOAANI1)), 1);
    EXPECT_EQ(soittoja(platform::aanitapahtuma::NAYTE, aani(VOITTOAANI2)), 1);
}

// Muting this machine silences the match but changes none of its draws: the
// cries are drawn by the sound setting, not by what is heard.
TEST_F(AskelKiire, MykistysEiMuutaArvontoja) {
    aloita();
    std::vector<ruutujen_jalki> kuuluvat;
    for (int n = 1; n <= 300; n++) {
        askel(syote(n), true);
        kuuluvat.push_back(jalki());
    }
    lopeta_ottelu();
    kaynnista_tyhjana();
    platform::mykista(true);
    aloita();
    for (int n = 1; n <= 300; n++) {
        askel(syote(n), true);
        const ruutujen_jalki j = jalki();
        ASSERT_EQ(std::memcmp(&j, &kuuluvat[n - 1], sizeof j), 0) << "frame " << n;
    }
    EXPECT_TRUE(platform::aanet_tallessa.empty());
    platform::mykista(false);
}

// The match settings carry every value of the settings file and the seed:
// taken into another game state they give the same file and the same draws.
TEST_F(Askel, OttelunAsetuksetKulkevatKokonaan) {
    kirjoita_asetukset("3\n4\n0\n1\n17\n1\n150\n5\n"
                       "10\n1\n3\n4\n12\n0\n15\n0\n7\n2\n9\n1\n20\n1\n5\n6\n14\n2\n25\n0\n9\n7\n30\n3\n");
    kaynnista_tyhjana();
    kylva_ottelu(99);
    ottelun_asetukset a;
    ottelun_asetukset_nyt(a);
    const std::string tiedosto = lue_tiedosto("vuoka.rsc");
    const int ensimmainen = arvo(arpa);

    alusta_tila();
    kylva_ottelu(5);
    ota_asetukset(a);
    EXPECT_EQ(arvo(arpa), ensimmainen);
    EXPECT_EQ(c.perusnopeus, 5);  // the kept values follow their settings
    EXPECT_EQ(d.peruskantomatka, 30);
    ASSERT_TRUE(tallenna_asetukset());
    EXPECT_EQ(lue_tiedosto("vuoka.rsc"), tiedosto);

    // A hostile value is held inside what the file loader allows.
    a.arvot[8] = 2000000000;
    a.gmoodi = -2000000000;
    ota_asetukset(a);
    EXPECT_EQ(kone[0].energia, 1000000);
    EXPECT_EQ(gmoodi, -1000000);
}

}  // namespace
}  // namespace kaarto::testi
