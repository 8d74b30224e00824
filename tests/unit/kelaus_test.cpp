// Going back: a snapshot restored and the same switches played again give the
// same match, frame for frame, picture and sounds included.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "kelaus_apu.h"

namespace kaarto::testi {
namespace {

using Kelaus = Peli;

// x as played now, y as kept by the straight run (objects by index).
bool samat(const std::vector<platform::aanitapahtuma> &x, const std::vector<platform::aanitapahtuma> &y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); i++)
        if (x[i].tyyppi != y[i].tyyppi || reinterpret_cast<const void *>(objekti(x[i].mika)) != y[i].mika || x[i].vol != y[i].vol || x[i].loop != y[i].loop)
            return false;
    return true;
}

// Every switch the other way: a guess that went wrong.
ruudun_syote vaarin(ruudun_syote s) {
    for (kytkimet &k : s.kytkin) {
        k.miinus = !k.miinus;
        k.plus = !k.plus;
        k.tuli_paalle = !k.tuli_paalle;
        k.tuli_pois = !k.tuli_pois;
    }
    return s;
}

// Each frame is first guessed ahead with the wrong switches (0..2 frames,
// unseen), then the game goes back 1..8 frames before it, plays those again
// unseen with the right switches, and shows the frame: state, picture, sounds
// and the end flag must be the straight run's, and every frame played again
// must end in the snapshot it ended in before.
TEST_F(Kelaus, TakaisinJaUudelleenOnSamaOttelu) {
    struct koko {
        int w, h, ruutuja;
    };
    int voittoja = 0;
    for (const koko &k : {koko{640, 480, 3000}, koko{800, 600, 2500}, koko{1024, 768, 2000}}) {
        SCOPED_TRACE(::testing::Message() << k.w << "x" << k.h);
        kaynnista_tyhjana();
        kiireinen_ottelu ottelu{k.w, k.h, 1000u + static_cast<unsigned>(k.w)};
        ottelu.loppupist = 5;
        ottelu.rivit = false;  // the state's hash stands for it here
        const std::vector<ruudun_jalki> suora = ottelu.suoraan(k.ruutuja);
        const int n = static_cast<int>(suora.size());
        EXPECT_TRUE(ottelu.pampula_nakyi && ottelu.hyppy && ottelu.pisteita);
        voittoja += ottelu.voittaja;

        kaynnista_tyhjana();
        ottelu.aloita();
        std::vector<tilannekuva> kuvat(n + 1);
        tallenna(kuvat[0]);
        for (int f = 1; f <= n; f++) {
            for (int g = f; g < f + f % 3 && g <= n; g++) askel(vaarin(suora[g - 1].syote), false);
            const int taakse = std::min(f - 1, 1 + (f * 5) % 8);
            palauta(kuvat[f - 1 - taakse]);
            for (int g = f - taakse; g < f; g++) {
                askel(suora[g - 1].syote, false);
                tilannekuva t;
                tallenna(t);
                ASSERT_EQ(std::memcmp(&t, &kuvat[g], sizeof t), 0) << "frame " << g << " played again at " << f;
            }
            platform::aanet_tallessa.clear();
            const bool loppu = askel(suora[f - 1].syote, true);
            tallenna(kuvat[f]);
            const ruudun_jalki &j = suora[f - 1];
            ASSERT_EQ(tiiviste(kuvat[f]), j.tila) << "frame " << f;
            ASSERT_EQ(kuvan_tarkiste(), j.kuva) << "frame " << f;
            ASSERT_TRUE(samat(platform::aanet_tallessa, j.aanet)) << "frame " << f;
            ASSERT_EQ(loppu, j.loppu) << "frame " << f;
        }
        std::printf("[ kelaus ] %dx%d: %d frames, each after going back 1..8\n", k.w, k.h, n);
    }
    EXPECT_GE(voittoja, 1);  // a winner's pause and the end, played again too
}

// The names of a state line's fields, with their values.
std::vector<std::pair<std::string, std::string>> kentat(const std::string &rivi) {
    std::vector<std::pair<std::string, std::string>> v;
    std::istringstream ss(rivi);
    std::string sana;
    while (ss >> sana) {
        const auto yhtakuin = sana.find('=');
        v.emplace_back(sana.substr(0, yhtakuin), sana.substr(yhtakuin + 1));
    }
    return v;
}

std::set<std::string> nimet(const std::string &rivi) {
    std::set<std::string> n;
    for (const auto &[nimi, arvo] : kentat(rivi)) n.insert(nimi);
    return n;
}

// Every field that the replay tool prints, one at a time: changed, it shows in
// the line under its name; restored, the whole line is back. The table of
// variables must name exactly the fields of the line.
TEST_F(Kelaus, JokainenTulostettuKenttaPalautuu) {
    kaynnista_tyhjana();
    kiireinen_ottelu x{640, 480, 31};
    x.suoraan(400);
    tilannekuva t;
    tallenna(t);
    const std::string alku = tilannerivi();

    struct muuttuja {
        std::string nimi;
        std::function<void()> muuta;
    };
    std::vector<muuttuja> taulu;
    const char kirjain[] = "abcd";
    const std::pair<const char *, int pelaaja::*> kokonaiset[] = {
        {"nopeusaset", &pelaaja::nopeusaset}, {"energia", &pelaaja::energia},
        {"perusenergia", &pelaaja::perusenergia}, {"kaantyvyys", &pelaaja::kaantyvyys},
        {"peruskaantyvyys", &pelaaja::peruskaantyvyys}, {"muoto", &pelaaja::muoto},
        {"konetyyppi", &pelaaja::konetyyppi}, {"kantomatka", &pelaaja::kantomatka},
        {"peruskantomatka", &pelaaja::peruskantomatka}, {"hajonta", &pelaaja::hajonta},
        {"jakopisteet", &pelaaja::jakopisteet}, {"suunta", &pelaaja::suunta},
        {"ammusnopeus", &pelaaja::ammusnopeus}, {"ammuspaikka", &pelaaja::ammuspaikka},
        {"lentaa", &pelaaja::lentaa}, {"perusnopeus", &pelaaja::perusnopeus},
        {"hyppyx", &pelaaja::hyppyx}, {"hyppyy", &pelaaja::hyppyy},
        {"lentajaelossa", &pelaaja::lentajaelossa}, {"tulitauko", &pelaaja::tulitauko},
        {"bonusaika", &pelaaja::bonusaika}, {"pistemaara", &pelaaja::pistemaara},
        {"pudotettu", &pelaaja::pudotettu},
    };
    const std::pair<const char *, double pelaaja::*> desimaalit[] = {
        {"nopeus", &pelaaja::nopeus}, {"paikkax", &pelaaja::paikkax}, {"paikkay", &pelaaja::paikkay}};
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const std::string r(1, kirjain[i]);
        for (const auto &[nimi, p] : kokonaiset) taulu.push_back({r + "." + nimi, [i, p = p] { kone[i].*p += 1234; }});
        for (const auto &[nimi, p] : desimaalit) taulu.push_back({r + "." + nimi, [i, p = p] { kone[i].*p += 0.25; }});
        taulu.push_back({"hyp" + r, [i] { hyp[i] += 7; }});
        taulu.push_back({"hs" + r, [i] { hs[i] += 7; }});
        taulu.push_back({"hv" + r, [i] { hv[i] += 7; }});
        taulu.push_back({"soit" + r, [i] { soit[i] += 7; }});
        taulu.push_back({r + "ampuu", [i] { ampuu[i] += 7; }});
        for (int j = 0; j < AMMUKSIA; j++) {
            const std::string nimi = "ammukset" + r + "[" + std::to_string(j) + "]";
            // Each of the five values of the record on its own.
            taulu.push_back({nimi, [i, j] { ammukset[i][j].suunta += 3; }});
            taulu.push_back({nimi, [i, j] { ammukset[i][j].paikkax += 0.5; }});
            taulu.push_back({nimi, [i, j] { ammukset[i][j].paikkay += 0.5; }});
            taulu.push_back({nimi, [i, j] { ammukset[i][j].kaytossa += 2; }});
            taulu.push_back({nimi, [i, j] { ammukset[i][j].ika += 5; }});
        }
    }
    for (int k = 1; k <= 7; k++) taulu.push_back({"o", [k] { o[k] += 11; }});
    taulu.push_back({"bonussuunta", [] { bonussuunta += 9; }});
    taulu.push_back({"kunpeliloppuu", [] { kunpeliloppuu += 9; }});

    std::set<std::string> taulun_nimet;
    for (const muuttuja &m : taulu) {
        SCOPED_TRACE(m.nimi);
        taulun_nimet.insert(m.nimi);
        m.muuta();
        const auto ennen = kentat(alku), nyt = kentat(tilannerivi());
        ASSERT_EQ(ennen.size(), nyt.size());
        for (std::size_t k = 0; k < nyt.size(); k++)
            EXPECT_EQ(ennen[k].second != nyt[k].second, nyt[k].first == m.nimi) << nyt[k].first;
        EXPECT_NE(tilan_tiiviste(), tiiviste(t));
        palauta(t);
        ASSERT_EQ(tilannerivi(), alku);
    }
    EXPECT_EQ(taulun_nimet, nimet(alku));
}

// A snapshot of one match restored in the middle of another, and that
// match's switches played on: every state line and picture of the frames that
// follow are the first match's, so what the line does not print (smoke, the
// generator, the settings, the clouds' places, the winners) came back too.
// Both matches share their clouds (the same seed makes them): the launch
// draws them once into bitmaps, which are not match state.
TEST_F(Kelaus, ToisenOttelunTilannekuvaJatkaaSamoin) {
    kaynnista_tyhjana();
    kiireinen_ottelu x{800, 600, 77};
    x.loppupist = 3;
    const std::vector<ruudun_jalki> xjalki = x.suoraan(900);
    ASSERT_EQ(xjalki.size(), 900u);
    std::vector<tilannekuva> xkuvat;
    kaynnista_tyhjana();
    x.aloita();
    for (int f = 1; f <= 840; f++) {
        askel(xjalki[f - 1].syote, false);
        if (f % 60 == 0) {
            xkuvat.emplace_back();
            tallenna(xkuvat.back());
        }
    }

    kiireinen_ottelu y{800, 600, 77};
    y.loppupist = 30;
    y.energia = 40;
    y.lentaja2 = 3;
    y.lentaja4 = 1;
    kaynnista_tyhjana();
    for (pelaaja &k : kone) {
        k.konetyyppi = 1;
        k.jakopisteet = 4;
        k.nopeusaset = k.perusnopeus = 8;
        k.nopeus = 8;
        k.kaantyvyys = k.peruskaantyvyys = 4;
        k.kantomatka = k.peruskantomatka = 14;
    }
    pilvlapi = 0;
    const std::vector<ruudun_jalki> yjalki = y.suoraan(840);
    ASSERT_EQ(yjalki.size(), 840u);
    tilannekuva oma;
    tallenna(oma);
    for (std::size_t i = 0; i < xkuvat.size(); i++) {
        const int f = 60 * static_cast<int>(i + 1);
        palauta(xkuvat[i]);
        ASSERT_EQ(tilannerivi(), xjalki[f - 1].rivi) << "X's frame " << f;
        for (int g = f + 1; g <= f + 30; g++) {
            const bool loppu = askel(xjalki[g - 1].syote, true);
            ASSERT_EQ(tilannerivi(), xjalki[g - 1].rivi) << "X's frame " << g;
            ASSERT_EQ(kuvan_tarkiste(), xjalki[g - 1].kuva) << "X's frame " << g;
            ASSERT_EQ(loppu, xjalki[g - 1].loppu) << "X's frame " << g;
        }
        palauta(oma);
        ASSERT_EQ(tilannerivi(), yjalki.back().rivi);
    }
}

}  // namespace
}  // namespace kaarto::testi
