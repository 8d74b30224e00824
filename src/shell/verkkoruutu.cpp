// The network screen, reached from the main menu with V: host a match, join
// one or watch one at an address typed in, change the name and the join
// word (kept in kaarto.cfg, [verkko]), or go back. Esc always goes back; a
// network match played from here leaves this machine's own settings and
// screen mode as they were.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "lisat/lisat.h"
#include "lisat/nakyva.h"
#include "match/ottelun_asetukset.h"
#include "ohjaimet/peliohjaimet.h"
#include "platform/platform.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "shell/verkkonakyma.h"
#include "state/state.h"
#include "verkko/kuljetus.h"
#include "verkko/lisarivit.h"
#include "verkko/viestit.h"

namespace kaarto {

namespace {

enum rivi_t { ISANNOI, LIITY, KATSO, NIMI, SANA, TAKAISIN, RIVEJA };
const char *const OHJEET[RIVEJA] = {
    "Isannoi ottelua: muut liittyvat tahan koneeseen",
    "Liity toisen koneen isannoimaan otteluun",
    "Katso ottelua toisen koneen kautta",
    "Nimesi muiden koneiden ruudulla",
    "Liittymissana: isanta vaatii sen, liittyja antaa sen",
    "Takaisin alkuvalikkoon",
};
constexpr int RIVI_Y0 = VERKKO_YLA + 44, RIVIVALI = 32;
constexpr std::size_t OSOITE_MAX = 80, NIMI_RIVILLA = 16;

// A key pressed since the last frame (keyboard or gamepad), never one held on.
struct napit {
    bool ennen[KEY_MAX] = {};
    napit() {
        for (int k : {KEY_UP, KEY_DOWN, KEY_ENTER, KEY_SPACE, KEY_ESC}) ennen[k] = painettu(k);
    }
    bool uusi(int k) {
        const bool nyt = painettu(k);
        const bool r = nyt && !ennen[k];
        ennen[k] = nyt;
        return r;
    }
};

std::string sana_nyt() { return lisat::teksti("verkko", "sana", ""); }

// One frame of a screen around a text field.
void kentan_ruutu(const std::string &otsikko, const std::string &kysymys, const std::string &teksti, bool salainen,
                  const std::string &huomio, int ruutu) {
    piirra_verkkopohja(otsikko);
    verkkoteksti(kysymys, VERKKO_VASEN + 20, VERKKO_YLA + 60, verkkovari::TEKSTI);
    piirra_kentta(teksti, VERKKO_YLA + 80, salainen, ruutu);
    if (!huomio.empty()) verkkoteksti(lisat::lainaus(huomio, 62), VERKKO_VASEN + 20, VERKKO_YLA + 112, verkkovari::HUOMIO);
    verkkoteksti_keskelle("ENTER: VALMIS   ESC: TAKAISIN", VERKKO_ALA - 20, verkkovari::HIMMEA);
    nayta_verkkoruutu("Kirjoita ja paina Enter");
}

// A text field until Enter (true, the text in `teksti`) or Esc (false).
// tarkista: "" or why the text cannot be taken (the field stays open).
template <class tarkistus>
bool kysy(const std::string &otsikko, const std::string &kysymys, std::string &teksti, std::size_t pisin,
          bool salainen, tarkistus tarkista, std::string huomio = "") {
    napit n;
    tyhjenna_kirjoitetut();
    std::string t = teksti;
    for (int ruutu = 0; !platform::lopetuspyynto(); ruutu++) {
        for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
        lue_kentta(t, pisin);
        if (n.uusi(KEY_ESC)) return false;
        if (n.uusi(KEY_ENTER)) {
            huomio = tarkista(t);
            if (huomio.empty()) {
                teksti = t;
                return true;
            }
        }
        kentan_ruutu(otsikko, kysymys, t, salainen, huomio, ruutu);
    }
    return false;
}

// After a network match: this machine's own settings and screen mode back.
void omat_takaisin(const ottelun_asetukset &omat) {
    ota_asetukset(omat);
    int w = 640, h = 480;
    gmoodin_koko(gmoodi, w, h);
    if (platform::leveys() != w || platform::korkeus() != h) aseta_gmoodi();
}

// Joining or watching: the address, then the lobby; back at the address
// with the reason when it could not begin.
void isannan_luo(verkko::verkkotapa tapa, std::string &osoite) {
    const char *otsikko = tapa == verkko::verkkotapa::LIITY ? "LIITY OTTELUUN" : "KATSO OTTELUA";
    std::string huomio;
    for (;;) {
        verkko::verkkovalinnat v = verkko::valinnat();
        std::uint16_t portti = v.portti;
        std::string luettu;
        auto tarkista = [&](const std::string &t) {
            std::string syy;
            std::uint16_t p = v.portti;
            return verkko::lue_osoite(t, luettu, p, syy) ? "" : syy;
        };
        if (!kysy(otsikko, "Isännän osoite (esim. 192.168.1.20 tai 192.168.1.20:" + std::to_string(v.portti) + "):",
                  osoite, OSOITE_MAX, false, tarkista, huomio))
            return;
        std::string syy;
        verkko::lue_osoite(osoite, luettu, portti, syy);
        v.tapa = tapa;
        v.osoite = luettu;
        v.portti = portti;
        ottelun_asetukset omat;
        ottelun_asetukset_nyt(omat);
        verkko_ottelu(v, huomio);
        omat_takaisin(omat);
        if (huomio.empty() || platform::lopetuspyynto()) return;
        std::fprintf(stderr, "kaarto: %s\n", huomio.c_str());
    }
}

// Hosting; why it could not begin, or "".
std::string isannoi() {
    verkko::verkkovalinnat v = verkko::valinnat();
    v.tapa = verkko::verkkotapa::ISANNOI;
    ottelun_asetukset omat;
    ottelun_asetukset_nyt(omat);
    std::string virhe;
    verkko_ottelu(v, virhe);
    omat_takaisin(omat);
    if (!virhe.empty()) std::fprintf(stderr, "kaarto: %s\n", virhe.c_str());
    return virhe;
}

// A row of kaarto.cfg changed here: written there, or why not.
std::string kirjoita_rivi(const char *nimi, const std::string &arvo) {
    if (lisat::kirjoita("verkko", nimi, arvo)) return "";
    return "Tiedostoon kaarto.cfg ei voitu kirjoittaa.";
}

void piirra_valikko(int valittu, const std::string &huomio) {
    piirra_verkkopohja("VERKKOPELI");
    const verkko::verkkovalinnat v = verkko::valinnat();
    const std::string sana = sana_nyt();
    const std::string rivit[RIVEJA] = {
        "ISÄNNÖI OTTELUA",
        "LIITY OTTELUUN",
        "KATSO OTTELUA",
        "NIMI: " + lisat::lainaus(v.nimi, 16),
        std::string("LIITTYMISSANA: ") + (sana.empty() ? "EI" : "ON"),
        "TAKAISIN",
    };
    for (int i = 0; i < RIVEJA; i++)
        verkkoteksti_keskelle(rivit[i], RIVI_Y0 + i * RIVIVALI, i == valittu ? verkkovari::KULTA : verkkovari::TEKSTI, 2);
    const int w = verkkotekstin_leveys(rivit[valittu], 2);
    piirra_osoittimet(320 - w / 2 - 44, 320 + w / 2 + 10, RIVI_Y0 + valittu * RIVIVALI - 8);
    verkkoteksti_keskelle("PORTTI " + std::to_string(v.portti) + " (UDP)   SYÖTEVIIVE " + std::to_string(v.viive) +
                              "   (kaarto.cfg, [verkko])",
                          VERKKO_ALA - 34, verkkovari::HIMMEA);
    if (!huomio.empty()) verkkoteksti_keskelle(lisat::lainaus(huomio, 70), VERKKO_ALA - 50, verkkovari::HUOMIO);
    verkkoteksti_keskelle("NUOLET: VALITSE   ENTER: VALMIS   ESC: TAKAISIN", VERKKO_ALA - 18, verkkovari::HIMMEA);
    lsuunta = (lsuunta + 5) & 255;
    nayta_verkkoruutu(OHJEET[valittu]);
}

}  // namespace

void verkkoruutu() {
    static std::string osoite;  // the last one typed, for the next time
    int valittu = ISANNOI;
    std::string huomio;
    napit n;
    while (!platform::lopetuspyynto()) {
        for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
        if (n.uusi(KEY_ESC)) break;
        if (n.uusi(KEY_UP) && valittu > 0) valittu--;
        if (n.uusi(KEY_DOWN) && valittu < RIVEJA - 1) valittu++;
        if (n.uusi(KEY_ENTER) || n.uusi(KEY_SPACE)) {
            huomio.clear();
            if (valittu == TAKAISIN) break;
            if (valittu == ISANNOI) huomio = isannoi();
            else if (valittu == LIITY) isannan_luo(verkko::verkkotapa::LIITY, osoite);
            else if (valittu == KATSO) isannan_luo(verkko::verkkotapa::KATSO, osoite);
            else if (valittu == NIMI) {
                std::string t = verkko::valinnat().nimi;
                kysy("NIMI", "Nimesi muiden koneiden ruudulla (enintään 16 tavua, ä ja ö kaksi):", t, NIMI_RIVILLA, false,
                     [](const std::string &u) {
                         return verkko::puhdista_nimi(u).empty() ? std::string("Nimi ei voi olla tyhjä.")
                                                                 : kirjoita_rivi("nimi", u);
                     });
            } else if (valittu == SANA) {
                std::string t = sana_nyt();
                kysy("LIITTYMISSANA", "Liittymissana (tyhjä: ei sanaa):", t, verkko::SANA_MAX, true,
                     [](const std::string &u) { return kirjoita_rivi("sana", u); });
            }
            n = napit();
        }
        piirra_valikko(valittu, huomio);
    }
    // The menu below tests Esc, Enter and Space as held: wait for them to go up.
    while (!platform::lopetuspyynto() && (painettu(KEY_ESC) || painettu(KEY_ENTER) || painettu(KEY_SPACE))) {
        for (int i = 0; i < 4; i++) platform::odota_pystypaluu();
        piirra_valikko(valittu, huomio);
    }
}

}  // namespace kaarto
