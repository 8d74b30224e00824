// A network match, from the command line or the network screen: the host
// opens its port and waits in the lobby screen (asking the router to open the
// port meanwhile), the joiner connects, the lobby agrees on the settings and
// seats, and the match runs through the rollback session at the game's pace.
// A spectator connects the same way and plays the confirmed frames the host
// sends. Every machine records the confirmed frames. Esc on any player's
// machine ends it for all; a link silent for 5 s ends it with a message. F2
// shows a line of the link's figures on the screen (never in the match's
// picture). Every wait shows the screen, has an end and gives way to Esc.
#include <allegro.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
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
#include "shell/verkkonakyma.h"
#include "state/state.h"
#include "tallenne/levy.h"
#include "tallenne/lisarivit.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"
#include "verkko/aula.h"
#include "verkko/istunto.h"
#include "verkko/katsoja.h"
#include "verkko/lisarivit.h"
#include "verkko/ottelupeli.h"
#include "verkko/portinavaus.h"
#include "verkko/raportti.h"

namespace kaarto {

namespace {

using namespace verkko;

constexpr int VALKOINEN = 255, RIVI = 12;
constexpr int VIESTIN_AIKA_MS = 2500;  // a closing message stays this long
constexpr int KUUNTELUVALI_MS = 2;     // the host hears the others this often between frames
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
                const std::vector<std::string> &viestit, const char *ohje = "ESC: TAKAISIN") {
    piirra_verkkopohja(otsikko);
    int y = VERKKO_YLA + 40;
    for (const std::string &r : rivit) {
        const verkkovari v = r.rfind("PELAAJA ", 0) == 0 ? verkkovari::KULTA : verkkovari::TEKSTI;
        // A long line (the router's answer) goes on on the next, at a space.
        std::string loput = r;
        while (verkkotekstin_leveys(loput) > VERKKO_OIKEA - VERKKO_VASEN - 32) {
            std::size_t i = loput.rfind(' ', 60);
            if (i == std::string::npos || i == 0) break;
            verkkoteksti(loput.substr(0, i), VERKKO_VASEN + 16, y, v);
            loput = "  " + loput.substr(i + 1);
            y += 13;
        }
        verkkoteksti(loput, VERKKO_VASEN + 16, y, v);
        y += 13;
    }
    y = std::max(y + 8, VERKKO_ALA - 6 * 13);
    const std::size_t alku = viestit.size() > 6 ? viestit.size() - 6 : 0;
    for (std::size_t i = alku; i < viestit.size(); i++, y += 13)
        verkkoteksti(lisat::lainaus(viestit[i], 62), VERKKO_VASEN + 16, y, verkkovari::HIMMEA);
    nayta_verkkoruutu(ohje);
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

// The router's answer comes in a thread of its own, so that the lobby runs
// and Esc works while it is asked. The mapping is closed when the host is
// done; a question still open then finishes (and closes what it opened) by
// itself, at most the router's wait later.
class reitittimen_kysely {
   public:
    explicit reitittimen_kysely(std::uint16_t portti) : j_(std::make_shared<jaettu>()) {
        std::shared_ptr<jaettu> j = j_;
        t_ = std::thread([j, portti] {
            j->tulos = j->avaaja.avaa(portti);
            j->valmis.store(true, std::memory_order_release);
        });
    }
    ~reitittimen_kysely() {
        if (!t_.joinable()) return;
        if (valmis()) t_.join();
        else t_.detach();
    }
    bool valmis() const { return j_->valmis.load(std::memory_order_acquire); }
    // The line for the screen.
    std::string rivi() const {
        return valmis() ? lisat::lainaus(j_->tulos.viesti, 180) : "Kysytään reitittimeltä, avaako se portin...";
    }

   private:
    struct jaettu {
        portinavaaja avaaja{haku()};
        portin_avaus tulos;
        std::atomic<bool> valmis{false};
        static reitittimen_haku haku() {
            reitittimen_haku h;
            h.odotus_ms = 1000;
            return h;
        }
    };
    std::shared_ptr<jaettu> j_;
    std::thread t_;
};

// A closing word on the screen for a moment (Esc or Enter skips it).
void nayta_viesti(const std::string &otsikko, const std::string &viesti) {
    std::fprintf(stderr, "kaarto: %s\n", viesti.c_str());
    const std::int64_t loppu = nyt_ms() + VIESTIN_AIKA_MS;
    platform::tahti_alkaa();
    while (nyt_ms() < loppu && !platform::lopetuspyynto() && !key[KEY_ENTER]) {
        piirra_verkkopohja(otsikko);
        verkkoteksti_keskelle(lisat::lainaus(viesti, 70), VERKKO_YLA + 120, verkkovari::TEKSTI);
        verkkoteksti_keskelle("ENTER: JATKA", VERKKO_ALA - 18, verkkovari::HIMMEA);
        nayta_verkkoruutu("Enter: jatka");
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
bool odota_alkua(aula &a, bool isanta, const std::vector<std::string> &alkurivit, int viive,
                 const reitittimen_kysely *reititin = nullptr) {
    const char *otsikko = isanta ? "ISÄNNÖI OTTELUA" : "LIITY OTTELUUN";
    bool reititin_kerrottu = false;
    std::size_t kerrottu = 0;  // the lobby's messages go to stderr too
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
                a.aloita(viive, nyt_ms());
        }
        for (; kerrottu < a.viestit().size(); kerrottu++)
            std::fprintf(stderr, "kaarto: %s\n", lisat::lainaus(a.viestit()[kerrottu], 200).c_str());
        std::vector<std::string> rivit = alkurivit;
        if (reititin) {
            rivit.push_back(reititin->rivi());
            if (reititin->valmis() && !reititin_kerrottu) {
                std::fprintf(stderr, "kaarto: %s\n", reititin->rivi().c_str());
                reititin_kerrottu = true;
            }
        }
        rivit.push_back("");
        for (const std::string &r : paikkarivit(a.paikat())) rivit.push_back(r);
        if constexpr (std::is_same_v<aula, aula_isanta>) {
            std::string katsojat;
            for (const aula_isanta::katsoja &k : a.katsojat())
                katsojat += (katsojat.empty() ? "" : ", ") + lisat::lainaus(k.nimi, NIMI_MAX);
            if (!katsojat.empty()) rivit.push_back("KATSOJAT: " + katsojat);
        }
        nayta_aula(otsikko, rivit, a.viestit(), isanta ? "ENTER: ALOITA   ESC: TAKAISIN" : "ESC: TAKAISIN");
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

// A line of text across the screen, straight to it (never into the match's
// picture): at the top (0), or the given line from the foot up (1, 2).
void nayta_rivi(BITMAP *rivi, const std::string &teksti, int alhaalta) {
    if (!rivi) return;
    clear_to_color(rivi, 0);
    textout_ex(rivi, font, teksti.c_str(), 4, 2, VALKOINEN, -1);
    platform::nayta(rivi, 0, 0, 0, alhaalta > 0 ? platform::korkeus() - alhaalta * RIVI : 0, rivi->w, rivi->h);
}

std::uint8_t pakattu(const kytkimet &k) {
    return static_cast<std::uint8_t>((k.miinus ? 1 : 0) | (k.plus ? 2 : 0) | (k.tuli_paalle ? 4 : 0) | (k.tuli_pois ? 8 : 0));
}

// The match of these settings and seats set up on this machine, as on every
// other: false (with a message) when its screen mode cannot be had. The seat
// table sets who the computer flies, for this match only (entiset_tasot:
// this machine's own choice, to put back after it).
bool valmista_ottelu(const verkko::asetukset &a, const paikkataulu &t, int (&entiset_tasot)[PELAAJIA_MAX]) {
    for (int i = 0; i < PELAAJIA_MAX; i++) entiset_tasot[i] = lentajat::taso(i);
    ota_asetukset(ottelun_asetukset_viestista(a));
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const paikka &p = t.paikat[i < PAIKKOJA ? i : 0];
        lentajat::aseta(i, p.laji == paikan_laji::TIETOKONE ? p.arvo : lentajat::IHMINEN);
    }
    lentajat::aseta_siemen(a.siemen);
    int w = 640, h = 480;
    gmoodin_koko(gmoodi, w, h);
    if ((platform::leveys() != w || platform::korkeus() != h) && !aseta_gmoodi()) return false;
    if (platform::leveys() != w || platform::korkeus() != h) {
        std::fprintf(stderr, "kaarto: verkko-ottelun näyttötilaa %dx%d ei saatu\n", w, h);
        return false;
    }
    laukaisu();
    peli_alku();
    return true;
}

void tasot_takaisin(const int (&entiset_tasot)[PELAAJIA_MAX]) {
    for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, entiset_tasot[i]);
}

// A joiner that has heard nothing from the host this long tries a new link
// (from another address) while the old one may yet come back.
constexpr int UUSI_YHTEYS_MS = 2000;

// The match of an agreed lobby, through the session; the exit status. On the
// host, `oma` checks hellos (spectators', and a machine's back from another
// address) and `katsojat` are those the lobby took; on a joiner, `oma` is
// said again over a new link to the host, which `uusi_linkki` opens.
int pelaa_ottelu(kuljetus &k, const ottelun_sopimus &s, const kone_tiedot &oma,
                 const std::vector<aula_isanta::katsoja> &katsojat = {},
                 const std::function<std::unique_ptr<kuljetus>()> &uusi_linkki = nullptr) {
    int entiset_tasot[PELAAJIA_MAX];
    if (!valmista_ottelu(s.asetukset, s.paikat, entiset_tasot)) {
        tasot_takaisin(entiset_tasot);
        return 1;
    }
    verkkotallenne tallenne_(istujineen(tallenne::otsake_nyt(), s.paikat));

    ottelupeli peli;
    istunnon_asetukset a = sovitut_asetukset(s);
    if (s.oma_kone == 0) {
        a.katsojille = &oma;
        a.katsojan_alku = {koodaa(s.paikat), koodaa(s.asetukset)};
    }
    std::unique_ptr<kuljetus> uusi;  // a joiner's new link: outlives the session, which may use it
    std::vector<std::unique_ptr<kuljetus>> vanhat;
    bool yritetty = false;
    istunto::koukut koukut;
    koukut.vahvistettu = [&](int r, const ruudun_kytkimet &kk, std::uint64_t hh) { tallenne_.vahvistettu(r, kk, hh); };
    koukut.epatahti = [&](int r) {
        std::string syy = tallenne_.kirjoita_raportti(".", r, s.oma_kone);
        std::fprintf(stderr, "kaarto: koneiden tilat erosivat ruudussa %d%s%s\n", r, syy.empty() ? "; raportti kirjoitettu" : ": ",
                     syy.c_str());
    };
    // The host flies a gone machine's seats with a stand-in pilot, whose
    // switches of this tick's gather travel as that machine's would.
    if (s.oma_kone == 0)
        koukut.lentaja = [](int p, int) { return pakattu(lentajat::sijaisen_kytkimet(p)); };
    // Every machine hears of a seat passing to the computer pilot and back:
    // it is recorded, and said over the match for a while.
    std::string ilmoitus;
    std::int64_t ilmoitus_asti = 0;
    koukut.lentaja_vaihtui = [&](int r, int paikka, bool tietokone) {
        if (s.oma_kone == 0) lentajat::aseta_sijainen(paikka, tietokone);
        tallenne_.vaihto(r, paikka, tietokone ? SIJAISEN_TASO : 0);
        std::printf("kaarto: pelaaja %d: %s ruudusta %d\n", paikka + 1,
                    tietokone ? "tietokone lentää" : "ihminen lentää taas", r + 1);
        std::fflush(stdout);
        const verkko::paikka &p = s.paikat.paikat[paikka];
        std::string kuka = "PELAAJA " + std::to_string(paikka + 1);
        if (p.laji == paikan_laji::IHMINEN) kuka += " (" + lisat::lainaus(s.paikat.nimi[p.arvo], NIMI_MAX) + ")";
        ilmoitus = tietokone ? kuka + ": YHTEYS POIKKI, TIETOKONE LENTÄÄ" : kuka + " ON TAAS MUKANA";
        ilmoitus_asti = nyt_ms() + ILMOITUKSEN_AIKA_MS;
        std::fprintf(stderr, "kaarto: %s\n", ilmoitus.c_str());
    };
    istunto ist(k, peli, a, koukut);
    for (const aula_isanta::katsoja &kk : katsojat) ist.ota_katsoja(kk.vertainen);
    std::printf("kaarto: verkko-ottelu alkaa: kone %d, %d konetta, viive %d\n", s.oma_kone, s.paikat.koneita, s.viive);
    std::fflush(stdout);

    BITMAP *rivi = create_bitmap(platform::leveys(), RIVI);
    BITMAP *ylarivi = create_bitmap(platform::leveys(), RIVI);
    bool ylla = false;  // the top line shows the lost link
    bool oli_poissa = false;
    bool tilastot = false, f2 = false;
    char teksti[160];
    platform::tahti_alkaa();
    while (!platform::lopetuspyynto()) {
        ruudun_syote r;
        keraa(r);
        if (r.lopeta) ist.lopeta(lopetuksen_syy::PELAAJA_LOPETTI);
        ist.ruutu(omat_kytkimet(syotteen_kytkimet(r), s.paikat, s.oma_kone));
        if (painettu(KEY_F2, f2)) tilastot = !tilastot;
        if (tilastot) {
            const istunnon_tilastot &t = ist.tilastot();
            std::snprintf(teksti, sizeof teksti, "KIERTO %d MS  UUDELLEEN %llu  ODOTUKSIA %llu  RUUTU %d/%d",
                          t.kiertoaika_ms, static_cast<unsigned long long>(t.uudelleen),
                          static_cast<unsigned long long>(t.odotuksia), ist.vahvistettu(), ist.nykyinen());
            nayta_rivi(rivi, teksti, 1);
        }
        if (nyt_ms() < ilmoitus_asti) nayta_rivi(rivi, ilmoitus, 2);
        // A joiner that cannot hear the host says so at the top of its screen
        // for as long as the host's computer pilot flies its seats.
        const bool poissa = ist.yhteys_poissa();
        if (poissa != oli_poissa) {
            std::printf("kaarto: %s\n", poissa ? "yhteys isäntään katkesi: isännän tietokone lentää puolestasi"
                                                : "isäntä kuuluu taas");
            std::fflush(stdout);
            oli_poissa = poissa;
        }
        if (ylarivi && (poissa || ylla)) {
            nayta_rivi(ylarivi, poissa ? "YHTEYS ISÄNTÄÄN KATKESI: ISÄNNÄN TIETOKONE LENTÄÄ PUOLESTASI" : "", 0);
            ylla = poissa;
        }
        // Silent long: a new link, once each time the host falls silent.
        if (!poissa) yritetty = false;
        if (uusi_linkki && poissa && !yritetty && !ist.loppu().loppui && ist.isannan_hiljaisuus_ms() > UUSI_YHTEYS_MS) {
            yritetty = true;
            if (std::unique_ptr<kuljetus> u = uusi_linkki()) {
                std::printf("kaarto: uusi yhteys isäntään\n");
                std::fflush(stdout);
                ist.uusi_yhteys(*u, -1, oma);
                // The old one stays until the session is done with it.
                vanhat.push_back(std::move(uusi));
                uusi = std::move(u);
            }
        }
        if (key[KEY_F1]) snapshot();
        kuljetus &linkki = uusi ? *uusi : k;
        linkki.vie();
        // The host passes each machine's switches on as they come, not at its next frame.
        if (s.oma_kone == 0) platform::tahti([](void *i) { static_cast<istunto *>(i)->kuuntele(); }, &ist, KUUNTELUVALI_MS);
        else platform::tahti();
        if (ist.loppu().loppui) break;
    }
    // The window closed: the others are told, the host's leaving ends it for all.
    if (!ist.loppu().loppui) {
        ist.lopeta(s.oma_kone == 0 ? lopetuksen_syy::ISANTA_LOPETTI : lopetuksen_syy::PELAAJA_LOPETTI);
        (uusi ? *uusi : k).vie();
    }
    if (rivi) destroy_bitmap(rivi);
    if (ylarivi) destroy_bitmap(ylarivi);
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        lentajat::aseta_sijainen(i, false);
        lentajat::aseta(i, entiset_tasot[i]);
    }
    std::printf("kaarto: verkko-ottelu päättyi, %d ruutua vahvistettu\n", ist.vahvistettu());
    std::fflush(stdout);
    std::string syy = kirjoita_tallenne(tallenne_.tallenne_nyt());
    if (!syy.empty()) std::fprintf(stderr, "kaarto: verkko-ottelua ei tallennettu: %s\n", syy.c_str());
    peli_loppu();
    palautus();
    const istunnon_loppu &l = ist.loppu();
    // Whoever ended it here knows it; the others are told why.
    if (l.loppui && !((l.syy == lopetuksen_syy::PELAAJA_LOPETTI || l.syy == lopetuksen_syy::ISANTA_LOPETTI) &&
                      l.kone == s.oma_kone))
        nayta_viesti("VERKKO-OTTELU", lopetuksen_teksti(l.syy));
    return 0;
}

// Hosting: the port, the router asked meanwhile, the lobby, the match.
int isannoi_ottelua(const verkkovalinnat &v, const kone_tiedot &oma, std::string &virhe) {
    std::uint16_t saatu = 0;
    std::unique_ptr<kuljetus> k = isannoi(v.portti, VERTAISIA_MAX, virhe, &saatu);
    if (!k) return 1;
    reitittimen_kysely reititin(saatu);
    std::vector<std::string> rivit;
    std::string osoitteet;
    for (const std::string &o : omat_osoitteet()) osoitteet += (osoitteet.empty() ? "" : ", ") + o;
    rivit.push_back("OSOITTEET: " + osoitteet);
    rivit.push_back("PORTTI: " + std::to_string(saatu) + " (UDP)");
    std::printf("kaarto: isännöidään porttia %u\n", saatu);
    std::fflush(stdout);

    ottelun_asetukset oa;
    kylva_ottelu(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(nyt_ms()));
    ottelun_asetukset_nyt(oa);
    paikka suunnitelma[PAIKKOJA];
    suunnittele(suunnitelma);
    aula_isanta aula(*k, oma, suunnitelma, viestin_asetukset(oa));
    if (!odota_alkua(aula, true, rivit, v.viive, &reititin)) return 0;
    return pelaa_ottelu(*k, aula.sopimus(), oma, aula.katsojat());
}

int liity_otteluun(const verkkovalinnat &v, const kone_tiedot &oma, std::string &virhe) {
    std::unique_ptr<kuljetus> k = liity(v.osoite, v.portti, virhe);
    if (!k) return 1;
    aula_liittyja aula(*k, oma, 1);
    std::vector<std::string> rivit = {"ISÄNTÄ: " + lisat::lainaus(v.osoite, 60) + ":" + std::to_string(v.portti)};
    if (!odota_alkua(aula, false, rivit, v.viive)) return 0;
    return pelaa_ottelu(*k, aula.sopimus(), oma, {}, [&v] {
        std::string syy;
        std::unique_ptr<kuljetus> u = liity(v.osoite, v.portti, syy);
        if (!u) std::fprintf(stderr, "kaarto: %s\n", syy.c_str());
        return u;
    });
}

// A spectator's match is set up only when its settings come, after the
// spectator is made; so is its game, which checks the host's snapshot
// against the state the match began with.
struct katsottava : peli_rajapinta {
    std::unique_ptr<ottelupeli> p;
    void tallenna(int r) override {
        if (p) p->tallenna(r);
    }
    void palauta(int r) override {
        if (p) p->palauta(r);
    }
    void askel(int r, const ruudun_kytkimet &k, bool nayta) override {
        if (p) p->askel(r, k, nayta);
    }
    std::uint64_t tiiviste() override { return p ? p->tiiviste() : 0; }
    void vie(int r, tavut &t) override {
        if (p) p->vie(r, t);
    }
    bool tuo(int r, const tavut &t) override { return p && p->tuo(r, t); }
};

// Watching: connect, say hello asking for no seats, and play what the host
// confirms; nothing is sent after the hello. A spectator that came to the
// lobby starts with the match, one that comes later from a snapshot.
int katso_ottelua(const verkkovalinnat &v, const kone_tiedot &oma, std::string &virhe) {
    std::unique_ptr<kuljetus> k = liity(v.osoite, v.portti, virhe);
    if (!k) return 1;
    const char *const OTSIKKO = "KATSO OTTELUA";
    const std::string isanta_rivi = "ISÄNTÄ: " + lisat::lainaus(v.osoite, 60) + ":" + std::to_string(v.portti);
    bool esc = key[KEY_ESC];
    int isanta = -1;
    // The connection, or the transport's own time limit.
    platform::tahti_alkaa();
    while (isanta < 0) {
        tapahtuma t;
        while (isanta < 0 && k->kysele(t)) {
            if (t.laji == tapahtuma::YHDISTYI) isanta = t.vertainen;
            else if (t.laji == tapahtuma::KATKESI) {
                nayta_viesti(OTSIKKO, "Isäntään ei saatu yhteyttä.");
                return 0;
            }
        }
        if (painettu(KEY_ESC, esc) || platform::lopetuspyynto()) return 0;
        nayta_aula(OTSIKKO, {isanta_rivi}, {"Yhdistetään isäntään..."});
        platform::tahti();
    }

    tervehdys h;
    h.versio = oma.versio;
    h.sormenjalki = oma.sormenjalki;
    h.nimi = puhdista_nimi(oma.nimi);
    h.sana = oma.sana.substr(0, SANA_MAX);
    katsottava peli;
    paikkataulu taulu;
    bool alkanut = false, pielessa = false;
    int entiset_tasot[PELAAJIA_MAX];
    for (int i = 0; i < PELAAJIA_MAX; i++) entiset_tasot[i] = lentajat::taso(i);
    std::unique_ptr<verkkotallenne> tallenne_;
    katsoja::koukut kk;
    kk.paikat = [&](const paikkataulu &t) { taulu = t; };
    kk.asetukset = [&](const verkko::asetukset &a) {
        // The seat table came first; the snapshot that follows needs the match set up.
        if (alkanut || pielessa) return;
        if (!valmista_ottelu(a, taulu, entiset_tasot)) {
            pielessa = true;
            return;
        }
        alkanut = true;
        peli.p = std::make_unique<ottelupeli>();
        tallenne_ = std::make_unique<verkkotallenne>(istujineen(tallenne::otsake_nyt(), taulu));
        std::printf("kaarto: katsominen alkaa\n");
        std::fflush(stdout);
    };
    kk.pelattu = [&](int r, const ruudun_kytkimet &kyt, std::uint64_t) {
        if (tallenne_) tallenne_->vahvistettu(r, kyt, peli.tiiviste());
    };
    katsoja kat(*k, peli, isanta, h, kk);
    k->vie();
    int edellinen = -1;
    const std::unique_ptr<BITMAP, void (*)(BITMAP *)> rivi(create_bitmap(platform::leveys(), RIVI), destroy_bitmap);
    bool tilastot = false, f2 = false;
    char teksti[160];
    while (!platform::lopetuspyynto() && !pielessa) {
        kat.ruutu();
        if (kat.tila() == katsojan_tila::TORJUTTU) {
            nayta_viesti(OTSIKKO, torjunta_liittyjalle(kat.torjunnan_syy()));
            return 0;
        }
        // Ended: what came before the end is played first.
        if (kat.tila() == katsojan_tila::LOPPUI && kat.nykyinen() == edellinen) break;
        edellinen = kat.nykyinen();
        if (painettu(KEY_ESC, esc)) break;
        if (!alkanut)
            nayta_aula(OTSIKKO, {isanta_rivi, "", "Odotetaan, että isäntä aloittaa ottelun..."}, {});
        else if (key[KEY_F1]) snapshot();
        if (painettu(KEY_F2, f2)) tilastot = !tilastot;
        if (alkanut && tilastot) {
            std::snprintf(teksti, sizeof teksti, "KIERTO %d MS  JONOSSA %d  RUUTU %d", k->kiertoaika_ms(isanta),
                          kat.jonossa(), kat.nykyinen());
            nayta_rivi(rivi.get(), teksti, 1);
        }
        k->vie();
        platform::tahti();
    }
    k->katkaise(isanta);
    k->vie();
    tasot_takaisin(entiset_tasot);
    if (!alkanut) {
        if (kat.tila() == katsojan_tila::LOPPUI) nayta_viesti(OTSIKKO, lopetuksen_teksti(kat.loppu().syy));
        return pielessa ? 1 : 0;
    }
    std::printf("kaarto: katsominen päättyi, %d ruutua katsottu\n", kat.nykyinen());
    std::fflush(stdout);
    if (tallenne_ && tallenne_->ruutuja() > 0) {
        std::string syy = kirjoita_tallenne(tallenne_->tallenne_nyt());
        if (!syy.empty()) std::fprintf(stderr, "kaarto: katsottua ottelua ei tallennettu: %s\n", syy.c_str());
    }
    peli_loppu();
    palautus();
    if (kat.tila() == katsojan_tila::LOPPUI) nayta_viesti(OTSIKKO, lopetuksen_teksti(kat.loppu().syy));
    return 0;
}

}  // namespace

int verkko_ottelu(const verkko::verkkovalinnat &v, std::string &virhe) {
    kone_tiedot oma{lisat::VERSIO, sormenjalki(), v.nimi, v.sana};
    virhe.clear();
    switch (v.tapa) {
        case verkkotapa::ISANNOI: return isannoi_ottelua(v, oma, virhe);
        case verkkotapa::LIITY: return liity_otteluun(v, oma, virhe);
        case verkkotapa::KATSO: return katso_ottelua(v, oma, virhe);
        default: return 0;
    }
}

int verkkopeli() {
    std::string virhe;
    const int tila = verkko_ottelu(valinnat(), virhe);
    if (!virhe.empty()) std::fprintf(stderr, "kaarto: %s\n", virhe.c_str());
    return tila;
}

}  // namespace kaarto
