// A network match started from the command line: the host opens its port and
// waits in the lobby screen, the joiner connects, the lobby agrees on the
// settings and seats, and the match runs through the rollback session at the
// game's pace. Every machine records the confirmed frames. Esc on any machine
// ends it for all; a link silent for 5 s ends it with a message. F2 shows a
// line of the link's figures on the screen (never in the match's picture).
#include <allegro.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "lentajat/lentajat.h"
#include "lisat/kansiot.h"
#include "lisat/komentorivi.h"
#include "lisat/nakyva.h"
#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "match/sormenjalki.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "tallenne/levy.h"
#include "tallenne/lisarivit.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"
#include "verkko/aula.h"
#include "verkko/istunto.h"
#include "verkko/lisarivit.h"
#include "verkko/ottelupeli.h"
#include "verkko/portinavaus.h"
#include "verkko/raportti.h"

namespace kaarto {

namespace {

using namespace verkko;

constexpr int VALKOINEN = 255, RIVI = 12;
constexpr int VIESTIN_AIKA_MS = 2500;  // a closing message stays this long
constexpr int ILMOITUKSEN_AIKA_MS = 4000;  // a word about a seat stays this long in the match

std::int64_t nyt_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// This machine's IPv4 addresses, loopback last.
std::vector<std::string> omat_osoitteet() {
    std::vector<std::string> ulkoiset, sisaiset;
    ifaddrs *kaikki = nullptr;
    if (getifaddrs(&kaikki) != 0) return ulkoiset;
    for (ifaddrs *i = kaikki; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char t[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(i->ifa_addr)->sin_addr, t, sizeof t);
        (std::string(t).rfind("127.", 0) == 0 ? sisaiset : ulkoiset).push_back(t);
    }
    freeifaddrs(kaikki);
    ulkoiset.insert(ulkoiset.end(), sisaiset.begin(), sisaiset.end());
    return ulkoiset;
}

// The lobby screen: a heading, lines of text, the newest messages at the foot.
void nayta_aula(const std::string &otsikko, const std::vector<std::string> &rivit,
                const std::vector<std::string> &viestit) {
    // Start-up and the match's end fade the palette out; the text needs it back.
    platform::aseta_paletti(paletti());
    clear_to_color(buffer, 0);
    textout_ex(buffer, font, otsikko.c_str(), 40, 40, VALKOINEN, -1);
    int y = 70;
    for (const std::string &r : rivit) {
        textout_ex(buffer, font, r.c_str(), 40, y, VALKOINEN, -1);
        y += 14;
    }
    y = std::max(y + 14, 300);
    const std::size_t alku = viestit.size() > 8 ? viestit.size() - 8 : 0;
    for (std::size_t i = alku; i < viestit.size(); i++, y += 14)
        textout_ex(buffer, font, lisat::lainaus(viestit[i], 74).c_str(), 40, y, VALKOINEN, -1);
    platform::nayta(buffer, 0, 0, 0, 0, platform::leveys(), platform::korkeus());
}

std::string paikan_teksti(const paikkataulu &t, int s) {
    const paikka &p = t.paikat[s];
    std::string alku = "PELAAJA " + std::to_string(s + 1) + ": ";
    if (p.laji == paikan_laji::TIETOKONE) return alku + "tietokone, taso " + std::to_string(p.arvo);
    if (p.laji == paikan_laji::IHMINEN)
        return alku + lisat::lainaus(t.nimi[p.arvo], NIMI_MAX) + (p.arvo == 0 ? " (isäntä)" : "");
    return alku + "vapaa";
}

std::vector<std::string> paikkarivit(const paikkataulu &t) {
    std::vector<std::string> r;
    for (int s = 0; s < pelaajia && s < PAIKKOJA; s++) r.push_back(paikan_teksti(t, s));
    return r;
}

// A closing word on the screen for a moment (Esc or Enter skips it).
void nayta_viesti(const std::string &otsikko, const std::string &viesti) {
    std::fprintf(stderr, "kaarto: %s\n", viesti.c_str());
    const std::int64_t loppu = nyt_ms() + VIESTIN_AIKA_MS;
    platform::tahti_alkaa();
    while (nyt_ms() < loppu && !platform::lopetuspyynto() && !key[KEY_ENTER]) {
        nayta_aula(otsikko, {viesti}, {});
        platform::tahti();
    }
}

bool painettu(int k, bool &ennen) {
    const bool alhaalla = key[k];
    const bool uusi = alhaalla && !ennen;
    ennen = alhaalla;
    return uusi;
}

// The lobby of either side until the start; false when it ended without one
// (the message shown).
template <class aula>
bool odota_alkua(aula &a, bool isanta, const std::vector<std::string> &alkurivit, int viive) {
    const char *otsikko = isanta ? "VERKKO-OTTELU: ISÄNTÄ" : "VERKKO-OTTELU: LIITYTÄÄN";
    bool esc = key[KEY_ESC], enter = key[KEY_ENTER];
    platform::tahti_alkaa();
    for (;;) {
        a.paivita(nyt_ms());
        if (a.tila() == aulan_tila::ALKANUT) return true;
        if (a.tila() == aulan_tila::TORJUTTU || a.tila() == aulan_tila::KATKESI) {
            nayta_viesti(otsikko, a.viestit().empty() ? "Yhteys isäntään katkesi." : a.viestit().back());
            return false;
        }
        if (painettu(KEY_ESC, esc) || platform::lopetuspyynto()) return false;
        if constexpr (std::is_same_v<aula, aula_isanta>) {
            // The seats of the match filled, or Enter: start.
            bool taynna = true;
            for (int s = 0; s < pelaajia && s < PAIKKOJA; s++)
                taynna = taynna && a.paikat().paikat[s].laji != paikan_laji::TYHJA;
            if (a.tila() == aulan_tila::ODOTTAA && (taynna || painettu(KEY_ENTER, enter)) && a.paikat().koneita > 1)
                a.aloita(viive);
        }
        std::vector<std::string> rivit = alkurivit;
        rivit.push_back("");
        for (const std::string &r : paikkarivit(a.paikat())) rivit.push_back(r);
        rivit.push_back("");
        rivit.push_back(isanta ? "ENTER: ALOITA   ESC: POIS" : "ESC: POIS");
        nayta_aula(otsikko, rivit, a.viestit());
        platform::tahti();
    }
}

// The seats the host plans: its person in seat 1, its computer pilots, the
// rest free for joining machines.
void suunnittele(paikka suunnitelma[PAIKKOJA]) {
    for (int s = 0; s < PAIKKOJA; s++) {
        const int taso = lentajat::taso(s);
        if (s == 0) suunnitelma[s] = {paikan_laji::IHMINEN, 0};
        else if (s < pelaajia && taso != lentajat::IHMINEN)
            suunnitelma[s] = {paikan_laji::TIETOKONE, static_cast<std::uint8_t>(taso)};
        else suunnitelma[s] = {paikan_laji::TYHJA, 0};
    }
}

// This machine's people fly with the keys of players 1, 2... in seat order,
// so that a player alone at a machine flies with player 1's keys whichever
// seat is theirs; a computer pilot's switches are its own seat's.
ruudun_kytkimet omat_kytkimet(const ruudun_kytkimet &kaikki, const paikkataulu &t, int kone) {
    ruudun_kytkimet omat{};
    int n = 0;
    for (int s = 0; s < PAIKKOJA; s++) {
        const paikka &p = t.paikat[s];
        if (p.laji == paikan_laji::IHMINEN && p.arvo == kone) omat[static_cast<std::size_t>(s)] = kaikki[static_cast<std::size_t>(n++)];
        else if (p.laji == paikan_laji::TIETOKONE && kone == 0) omat[static_cast<std::size_t>(s)] = kaikki[static_cast<std::size_t>(s)];
    }
    return omat;
}

std::string kirjoita_tallenne(const tallenne::tallenne &t) {
    std::string polku = tallenne::nimetty();
    const bool oma_kansio = polku.empty();
    if (oma_kansio) {
        std::string syy = lisat::tee_kansio(tallenne::KANSIO);
        if (!syy.empty()) return syy;
        polku = tallenne::uusi_nimi(tallenne::KANSIO, std::time(nullptr));
    }
    std::string syy = tallenne::kirjoita_tiedosto(polku, tallenne::kirjoita(t));
    if (!syy.empty()) return syy;
    if (oma_kansio) tallenne::siivoa(tallenne::KANSIO, tallenne::SAILYTETAAN);
    std::fprintf(stderr, "kaarto: verkko-ottelu tallennettu tiedostoon \"%s\"\n", lisat::lainaus(polku, 200).c_str());
    return "";
}

// The match of an agreed lobby, through the session; the exit status.
int pelaa_ottelu(kuljetus &k, const ottelun_sopimus &s) {
    ota_asetukset(ottelun_asetukset_viestista(s.asetukset));
    const unsigned siemen = s.asetukset.siemen;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const paikka &p = s.paikat.paikat[i < PAIKKOJA ? i : 0];
        lentajat::aseta(i, p.laji == paikan_laji::TIETOKONE ? p.arvo : lentajat::IHMINEN);
    }
    lentajat::aseta_siemen(siemen);
    int w = 640, h = 480;
    gmoodin_koko(gmoodi, w, h);
    if ((platform::leveys() != w || platform::korkeus() != h) && !aseta_gmoodi()) return 1;
    if (platform::leveys() != w || platform::korkeus() != h) {
        std::fprintf(stderr, "kaarto: verkko-ottelun näyttötilaa %dx%d ei saatu\n", w, h);
        return 1;
    }
    laukaisu();
    peli_alku();
    verkkotallenne tallenne_(tallenne::otsake_nyt());

    ottelupeli peli;
    istunnon_asetukset a;
    a.kone = s.oma_kone;
    a.paikat = s.paikat;
    a.viive = s.viive;
    for (int i = 0; i < KONEITA_MAX; i++) a.vertainen[i] = s.vertainen[i];
    istunto::koukut koukut;
    koukut.vahvistettu = [&](int r, const ruudun_kytkimet &kk, std::uint64_t hh) { tallenne_.vahvistettu(r, kk, hh); };
    koukut.epatahti = [&](int r) {
        std::string syy = tallenne_.kirjoita_raportti(".", r, s.oma_kone);
        std::fprintf(stderr, "kaarto: koneiden tilat erosivat ruudussa %d%s%s\n", r, syy.empty() ? "; raportti kirjoitettu" : ": ",
                     syy.c_str());
    };
    // The host tells its player when a machine's link goes silent and its
    // seat passes to the computer pilot, and when it is back.
    std::string ilmoitus;
    std::int64_t ilmoitus_asti = 0;
    koukut.lentaja_vaihtui = [&](int, int paikka, bool tietokone) {
        const verkko::paikka &p = s.paikat.paikat[paikka];
        std::string kuka = "PELAAJA " + std::to_string(paikka + 1);
        if (p.laji == paikan_laji::IHMINEN) kuka += " (" + lisat::lainaus(s.paikat.nimi[p.arvo], NIMI_MAX) + ")";
        ilmoitus = tietokone ? kuka + ": YHTEYS POIKKI, TIETOKONE LENTÄÄ" : kuka + " ON TAAS MUKANA";
        ilmoitus_asti = nyt_ms() + ILMOITUKSEN_AIKA_MS;
        std::fprintf(stderr, "kaarto: %s\n", ilmoitus.c_str());
    };
    istunto ist(k, peli, a, koukut);
    std::printf("kaarto: verkko-ottelu alkaa: kone %d, %d konetta, viive %d\n", s.oma_kone, s.paikat.koneita, s.viive);
    std::fflush(stdout);

    BITMAP *rivi = create_bitmap(platform::leveys(), RIVI);
    bool tilastot = false, f2 = false;
    char teksti[160];
    platform::tahti_alkaa();
    while (!platform::lopetuspyynto()) {
        ruudun_syote r;
        keraa(r);
        if (r.lopeta) ist.lopeta(lopetuksen_syy::PELAAJA_LOPETTI);
        ist.ruutu(omat_kytkimet(syotteen_kytkimet(r), s.paikat, s.oma_kone));
        // The rules end the match at a frame every machine has confirmed.
        const int c = ist.vahvistettu();
        if (!ist.loppu().loppui && c > 0 && peli.paattyy(c - 1) && c <= ist.nykyinen())
            ist.lopeta(lopetuksen_syy::OTTELU_PAATTYI);
        if (painettu(KEY_F2, f2)) tilastot = !tilastot;
        if (tilastot && rivi) {
            const istunnon_tilastot &t = ist.tilastot();
            std::snprintf(teksti, sizeof teksti, "KIERTO %d MS  UUDELLEEN %llu  ODOTUKSIA %llu  RUUTU %d/%d",
                          t.kiertoaika_ms, static_cast<unsigned long long>(t.uudelleen),
                          static_cast<unsigned long long>(t.odotuksia), ist.vahvistettu(), ist.nykyinen());
            clear_to_color(rivi, 0);
            textout_ex(rivi, font, teksti, 4, 2, VALKOINEN, -1);
            platform::nayta(rivi, 0, 0, 0, platform::korkeus() - RIVI, rivi->w, rivi->h);
        }
        if (rivi && nyt_ms() < ilmoitus_asti) {
            clear_to_color(rivi, 0);
            textout_ex(rivi, font, ilmoitus.c_str(), 4, 2, VALKOINEN, -1);
            platform::nayta(rivi, 0, 0, 0, platform::korkeus() - 2 * RIVI, rivi->w, rivi->h);
        }
        if (key[KEY_F1]) snapshot();
        k.vie();
        platform::tahti();
        if (ist.loppu().loppui) break;
    }
    if (rivi) destroy_bitmap(rivi);
    std::printf("kaarto: verkko-ottelu päättyi, %d ruutua vahvistettu\n", ist.vahvistettu());
    std::fflush(stdout);
    std::string syy = kirjoita_tallenne(tallenne_.tallenne_nyt());
    if (!syy.empty()) std::fprintf(stderr, "kaarto: verkko-ottelua ei tallennettu: %s\n", syy.c_str());
    peli_loppu();
    palautus();
    const istunnon_loppu &l = ist.loppu();
    // Whoever ended it here knows it; the others are told why.
    if (l.loppui && !(l.syy == lopetuksen_syy::PELAAJA_LOPETTI && l.kone == s.oma_kone))
        nayta_viesti("VERKKO-OTTELU", lopetuksen_teksti(l.syy));
    return 0;
}

}  // namespace

int verkkopeli() {
    const verkkovalinnat v = valinnat();
    kone_tiedot oma{lisat::VERSIO, sormenjalki(), v.nimi, v.sana};
    std::string virhe;
    if (v.tapa == verkkotapa::ISANNOI) {
        std::uint16_t saatu = 0;
        std::unique_ptr<kuljetus> k = isannoi(v.portti, PELAAJAKONEITA_MAX, virhe, &saatu);
        if (!k) {
            std::fprintf(stderr, "kaarto: %s\n", virhe.c_str());
            return 1;
        }
        nayta_aula("VERKKO-OTTELU: ISÄNTÄ", {"Avataan porttia reitittimeltä..."}, {});
        reitittimen_haku haku;
        haku.odotus_ms = 1000;
        portinavaaja avaaja(haku);
        const portin_avaus &pa = avaaja.avaa(saatu);
        std::fprintf(stderr, "kaarto: %s\n", pa.viesti.c_str());
        std::vector<std::string> rivit;
        std::string osoitteet;
        for (const std::string &o : omat_osoitteet()) osoitteet += (osoitteet.empty() ? "" : ", ") + o;
        rivit.push_back("OSOITTEET: " + osoitteet);
        rivit.push_back("PORTTI: " + std::to_string(saatu) + " (UDP)");
        rivit.push_back(lisat::lainaus(pa.viesti, 74));
        std::printf("kaarto: isännöidään porttia %u\n", saatu);
        std::fflush(stdout);

        ottelun_asetukset oa;
        kylva_ottelu(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(nyt_ms()));
        ottelun_asetukset_nyt(oa);
        paikka suunnitelma[PAIKKOJA];
        suunnittele(suunnitelma);
        aula_isanta aula(*k, oma, suunnitelma, viestin_asetukset(oa));
        if (!odota_alkua(aula, true, rivit, v.viive)) return 0;
        return pelaa_ottelu(*k, aula.sopimus());
    }
    std::unique_ptr<kuljetus> k = liity(v.osoite, v.portti, virhe);
    if (!k) {
        std::fprintf(stderr, "kaarto: %s\n", virhe.c_str());
        return 1;
    }
    aula_liittyja aula(*k, oma, 1);
    std::vector<std::string> rivit = {"ISÄNTÄ: " + lisat::lainaus(v.osoite, 60) + ":" + std::to_string(v.portti)};
    if (!odota_alkua(aula, false, rivit, v.viive)) return 0;
    return pelaa_ottelu(*k, aula.sopimus());
}

}  // namespace kaarto
