// Headless network matches: 2..4 machines in one process on the transport's
// loopback twin (seeded delay, jitter and loss on a simulated clock, so every
// run repeats), each running the rollback session, for the network figures.
//
//   kaarto_verkkoajo [valinnat]      one match, one line of figures
//   kaarto_verkkoajo --matriisi      every machine count, round trip and loss
//   kaarto_verkkoajo --lyhyt         a short part of it (make test)
// With --ottelu DATADIR the machines play the real match, a computer pilot
// in every seat (machine i's pilot flies seat i and its switches travel like
// a person's); without it a small stand-in game. With --matriisi and --lyhyt
// the status is 1 when a run misses a bar.
#include <allegro.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kesto.h"
#include "koeottelu.h"
#include "koneisto.h"
#include "udpajo.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/sormenjalki.h"
#include "match/tilannekuva.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/arpa.h"
#include "state/state.h"
#include "tallenne/muoto.h"
#include "verkko/ottelupeli.h"
#include "verkko/raportti.h"
#include "tallenne/levy.h"
#include "tallenne/tallennin.h"

namespace {

using namespace kaarto::verkko;

struct ehdot {
    int koneita = 2;
    int kierto_ms = 100;   // round trip of each machine's link to the host
    int heilunta_ms = 10;  // each way
    double katoaa = 0.01;  // each way
    int ruutuja = 3600;
    int viive = 2;
    std::uint64_t siemen = 1;
    int vikakone = -1, vikaruutu = -1;
};

using koe::aloita_ottelu;

// Plays a report's frames on a match set up anew; the hash after them.
std::uint64_t toista(const kaarto::tallenne::tallenne &t, int n, unsigned siemen) {
    aloita_ottelu(n, siemen);
    kaarto::tallenne::purkaja p(t.ruudut, t.ruutuja);
    std::uint32_t ruutu;
    while (p.seuraava(ruutu)) {
        ruudun_kytkimet k{};
        for (int i = 0; i < PAIKKOJA; i++) k[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ruutu >> (4 * i) & 0x0f);
        kaarto::ruudun_syote s;
        kytkimet_syotteeksi(k, s);
        kaarto::askel(s, false);
    }
    std::uint64_t h = kaarto::tilan_tiiviste();
    kaarto::peli_loppu();
    kaarto::palautus();
    return h;
}

// The real match on every machine. The match is one process-wide state, so
// each machine's own is swapped in around its ticks.
struct ottelukoneet {
    std::vector<std::unique_ptr<ottelupeli>> peli;
    std::vector<::kaarto::tilannekuva> nyt;

    kaarto::tallenne::otsake otsake;  // of every machine's recording

    ottelukoneet(int n, unsigned siemen, int vikakone, int vikaruutu) : nyt(static_cast<std::size_t>(n)) {
        aloita_ottelu(n, siemen);
        for (auto &t : nyt) ::kaarto::tallenna(t);
        otsake = kaarto::tallenne::otsake_nyt();
        for (int i = 0; i < n; i++) {
            peli.push_back(std::make_unique<ottelupeli>());
            peli.back()->piirra = false;
            if (i == vikakone) peli.back()->vika_ruutu = vikaruutu;
        }
    }
    ~ottelukoneet() {
        kaarto::peli_loppu();
        kaarto::palautus();
    }
    koe::pelit pelit_() {
        koe::pelit p;
        p.peli = [this](int i) -> peli_rajapinta & { return *peli[static_cast<std::size_t>(i)]; };
        p.sisaan = [this](int i) { ::kaarto::palauta(nyt[static_cast<std::size_t>(i)]); };
        p.ulos = [this](int i) { ::kaarto::tallenna(nyt[static_cast<std::size_t>(i)]); };
        p.omat = [](int i, int) {
            // The pilots read this machine's match as it stands; only its own
            // seat's switches leave it.
            ::kaarto::ruudun_syote s;
            ::kaarto::keraa(s);
            ruudun_kytkimet kaikki = syotteen_kytkimet(s), omat{};
            omat[static_cast<std::size_t>(i)] = kaikki[static_cast<std::size_t>(i)];
            return omat;
        };
        return p;
    }
};

std::string datakansio;       // --ottelu: sk.dat and l.pcx
std::string oma_kansio;       // the run's own folder, removed at exit
std::string raporttikansio;   // --raportit: where the difference reports go

struct tulos {
    bool samat = true;             // confirmed hashes and switches equal everywhere
    int vahvistettuja = 0;         // the fewest confirmed frames of any machine
    double odotuksia = 0;          // the worst machine's waits, share of frames
    double tahdistuksia = 0;       // the worst machine's skipped ticks, share
    std::uint64_t kelauksia = 0;   // all machines
    int mediaani = 0, pahin = 0;   // frames played again at once, over all machines
    double ulos = 0, sisaan = 0;   // the busiest link's bytes a second, to and from the host
    int kierto_ms = 0;             // as the session measured it
    int loytyi = -1;               // frames from the fault to the last machine finding it
    int korjattu = -1;             // frames from the fault to the last repair taken
    // The reports replayed: the faulty machine's ends elsewhere than it
    // recorded, every other machine's exactly where it recorded.
    int raportteja = 0;
    bool raportit_pitavat = true;
    bool korjaus_pitaa = true;     // after the repair, equal again
    // Through the real transport: the delay agreed in the lobby, confirmed
    // hashes compared between machines and how many were equal, and whether
    // every machine's recording is the same file.
    int viive = -1;
    std::uint64_t verrattu = 0, yhtasuuret = 0;
    bool tallenteet_samat = true;
    bool kesken = false;           // a machine did not finish (or could not start)
};

tulos aja(const ehdot &e) {
    tulos t;
    linkin_ehdot l;
    l.viive_ms = e.kierto_ms / 2;
    l.heilunta_ms = e.heilunta_ms;
    l.katoaa = e.katoaa;
    std::unique_ptr<koe::lelukoneet> lelut;
    std::unique_ptr<ottelukoneet> ottelut;
    koe::pelit pelit;
    if (datakansio.empty()) {
        lelut = std::make_unique<koe::lelukoneet>(e.koneita);
        lelut->siemen = static_cast<unsigned>(e.siemen);
        if (e.vikakone >= 0) lelut->peli[static_cast<std::size_t>(e.vikakone)].vika_ruutu = e.vikaruutu;
        pelit = lelut->pelit_();
    } else {
        ottelut = std::make_unique<ottelukoneet>(e.koneita, static_cast<unsigned>(e.siemen), e.vikakone, e.vikaruutu);
        pelit = ottelut->pelit_();
    }
    koe::koneisto k(e.koneita, e.siemen, l, e.viive, nullptr, pelit);
    if (!k.yhdistetty) {
        t.samat = false;
        return t;
    }
    // The host starts half a round trip after its word to start, when the
    // word reaches the others; each starts within a tick of the others.
    for (int i = 1; i < e.koneita; i++) k.alkaa[static_cast<std::size_t>(i)] = i % 2;
    // Each machine's confirmed switches: its recording.
    std::vector<std::vector<std::uint32_t>> syotteet(static_cast<std::size_t>(e.koneita));
    std::vector<verkkotallenne> tallenteet(static_cast<std::size_t>(e.koneita),
                                           verkkotallenne(ottelut ? ottelut->otsake : kaarto::tallenne::otsake{}));
    // Each machine's report, written as it finds the difference.
    std::vector<kaarto::tallenne::tallenne> raportit(static_cast<std::size_t>(e.koneita));
    std::vector<bool> raportoitu(static_cast<std::size_t>(e.koneita), false);
    k.epatahti_kuulija = [&](int kone, int r) {
        std::size_t j = static_cast<std::size_t>(kone);
        if (raportoitu[j]) return;
        raportoitu[j] = true;
        raportit[j] = tallenteet[j].tallenne_asti(r);
        if (!raporttikansio.empty()) {
            std::string virhe = tallenteet[j].kirjoita_raportti(raporttikansio, r, kone);
            if (!virhe.empty()) std::fprintf(stderr, "%s\n", virhe.c_str());
        }
    };
    k.vahvistettu = [&](int kone, int r, const ruudun_kytkimet &s, std::uint64_t h) {
        tallenteet[static_cast<std::size_t>(kone)].vahvistettu(r, s, h);
        std::vector<std::uint32_t> &v = syotteet[static_cast<std::size_t>(kone)];
        std::uint32_t ruutu = 0;
        for (int i = 0; i < PAIKKOJA; i++) ruutu |= static_cast<std::uint32_t>(s[static_cast<std::size_t>(i)]) << (4 * i);
        // After a repair the frames from it come again, with the same switches.
        if (r == static_cast<int>(v.size())) v.push_back(ruutu);
        else if (r > static_cast<int>(v.size()) || v[static_cast<std::size_t>(r)] != ruutu) t.samat = false;
    };
    int tikkeja = e.ruutuja + 120;
    k.aja(tikkeja);

    t.vahvistettuja = e.ruutuja * 2;
    std::vector<int> pituudet;
    for (int i = 0; i < e.koneita; i++) {
        const istunto &s = *k.istunnot[static_cast<std::size_t>(i)];
        const istunnon_tilastot &st = s.tilastot();
        t.vahvistettuja = std::min(t.vahvistettuja, s.vahvistettu());
        double pelattu = static_cast<double>(st.ruutuja + st.odotuksia + st.tahdistuksia);
        if (pelattu > 0) {
            t.odotuksia = std::max(t.odotuksia, st.odotuksia / pelattu);
            t.tahdistuksia = std::max(t.tahdistuksia, st.tahdistuksia / pelattu);
        }
        t.kelauksia += st.kelauksia;
        for (std::size_t n = 0; n < st.kelauspituus.size(); n++)
            pituudet.insert(pituudet.end(), static_cast<std::size_t>(st.kelauspituus[n]), static_cast<int>(n));
        t.kierto_ms = std::max(t.kierto_ms, st.kiertoaika_ms);
        if (i > 0) {
            liikenne li = k.verkko.paate(k.kone[static_cast<std::size_t>(i)]).liikennetta(k.isannan_vertainen[static_cast<std::size_t>(i)]);
            double sekunteja = tikkeja / 60.0;
            t.ulos = std::max(t.ulos, li.tavuja_ulos / sekunteja);
            t.sisaan = std::max(t.sisaan, li.tavuja_sisaan / sekunteja);
        }
    }
    std::sort(pituudet.begin(), pituudet.end());
    if (!pituudet.empty()) {
        t.mediaani = pituudet[pituudet.size() / 2];
        t.pahin = pituudet.back();
    }
    // Every frame that two machines confirmed has one hash and one set of switches.
    const auto &h0 = k.vahvistetut[0];
    int korjaus = -1;
    for (std::size_t i = 1; i < k.korjaukset.size(); i++)
        for (int r : k.korjaukset[i]) korjaus = std::max(korjaus, r);
    for (int i = 1; i < e.koneita; i++) {
        std::size_t j = static_cast<std::size_t>(i);
        for (const auto &[r, h] : k.vahvistetut[j]) {
            auto o = h0.find(r);
            if (o == h0.end()) continue;
            bool sama = o->second == h;
            if (e.vikakone < 0) t.samat = t.samat && sama;
            else if (r >= korjaus) t.korjaus_pitaa = t.korjaus_pitaa && sama;
        }
    }
    // The recordings of the frames every machine confirmed, byte for byte.
    std::size_t yhteiset = syotteet[0].size();
    for (const auto &v : syotteet) yhteiset = std::min(yhteiset, v.size());
    std::vector<std::uint8_t> ensimmainen;
    for (std::size_t i = 0; i < syotteet.size(); i++) {
        kaarto::tallenne::pakkaaja p;
        for (std::size_t r = 0; r < yhteiset; r++) p.lisaa(syotteet[i][r]);
        if (i == 0) ensimmainen = p.valmis();
        else if (p.valmis() != ensimmainen) t.samat = false;
    }
    if (e.vikakone >= 0) {
        int loytyi = -1;
        bool kaikki = true;
        for (std::size_t i = 0; i < k.epatahtien_ruudut.size(); i++) {
            if (k.epatahtien_ruudut[i].empty()) kaikki = false;
            else loytyi = std::max(loytyi, k.epatahtien_ruudut[i][0] - e.vikaruutu);
        }
        t.loytyi = kaikki ? loytyi : -1;
        t.korjattu = korjaus >= 0 ? korjaus - e.vikaruutu : -1;
        t.korjaus_pitaa = t.korjaus_pitaa && korjaus >= 0;
        if (ottelut) {
            ottelut.reset();
            for (int i = 0; i < e.koneita; i++) {
                std::size_t j = static_cast<std::size_t>(i);
                if (!raportoitu[j]) continue;
                t.raportteja++;
                // Through the file's own bytes, as a player's copy would go.
                std::vector<std::uint8_t> tavut = kaarto::tallenne::kirjoita(raportit[j]);
                kaarto::tallenne::tallenne luettu;
                std::string virhe = kaarto::tallenne::lue(tavut.data(), tavut.size(), raportit[j].o.sormenjalki, luettu);
                if (!virhe.empty()) {
                    std::fprintf(stderr, "kaarto_verkkoajo: %s\n", virhe.c_str());
                    t.raportit_pitavat = false;
                    continue;
                }
                bool sama = toista(luettu, e.koneita, static_cast<unsigned>(e.siemen)) == luettu.l.tiiviste;
                if (sama == (i == e.vikakone)) t.raportit_pitavat = false;
            }
            if (t.raportteja < e.koneita) t.raportit_pitavat = false;
        }
    }
    return t;
}

std::string releohjelma;  // kaarto_rele beside this program
int ajoja = 0;            // runs so far, for their folders
bool pida = false;        // --pida: each run's folder stays

void aloita_udp(int n, unsigned siemen) { aloita_ottelu(n, siemen); }

std::vector<std::uint8_t> tiedosto(const std::string &nimi) {
    std::ifstream f(nimi, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void poista_kansio(const std::string &kansio) {
    std::string k = "rm -rf '" + kansio + "'";
    if (std::system(k.c_str()) != 0) std::fprintf(stderr, "kaarto_verkkoajo: %s jäi\n", kansio.c_str());
}

// One match through ENet on 127.0.0.1 and the relay, each machine a process.
tulos aja_udp(const ehdot &e) {
    tulos t;
    const std::string kansio = oma_kansio + "/ajo-" + std::to_string(getpid()) + "-" + std::to_string(ajoja++);
    mkdir(kansio.c_str(), 0755);
    kaarto::verkko::udp::ajon_ehdot u;
    u.koneita = e.koneita;
    u.kierto_ms = e.kierto_ms;
    u.heilunta_ms = e.heilunta_ms;
    u.katoaa = e.katoaa;
    u.ruutuja = e.ruutuja;
    u.viive = e.viive;
    u.siemen = static_cast<unsigned>(e.siemen);
    u.vikakone = e.vikakone;
    u.vikaruutu = e.vikaruutu;
    std::string virhe;
    double sekunteja = 0;
    if (!kaarto::verkko::udp::aja(u, aloita_udp, kansio, releohjelma, t.ulos, t.sisaan, sekunteja, virhe)) {
        std::fprintf(stderr, "kaarto_verkkoajo: %s\n", virhe.c_str());
        t.kesken = true;
    }
    std::vector<kaarto::verkko::udp::koneen_tulos> koneet(static_cast<std::size_t>(e.koneita));
    std::vector<std::map<int, std::uint64_t>> tiivisteet(static_cast<std::size_t>(e.koneita));
    std::vector<int> pituudet;
    std::vector<std::uint8_t> ensimmainen;
    for (int i = 0; i < e.koneita; i++) {
        const std::string alku = kansio + "/kone-" + std::to_string(i);
        std::vector<std::uint8_t> b = tiedosto(alku + ".tulos");
        kaarto::verkko::udp::koneen_tulos &k = koneet[static_cast<std::size_t>(i)];
        if (b.size() != sizeof k) {
            t.kesken = true;
            continue;
        }
        std::memcpy(&k, b.data(), sizeof k);
        t.kesken = t.kesken || !k.loppui;
        double pelattu = static_cast<double>(k.ruutuja + k.odotuksia + k.tahdistuksia);
        if (pelattu > 0) {
            t.odotuksia = std::max(t.odotuksia, k.odotuksia / pelattu);
            t.tahdistuksia = std::max(t.tahdistuksia, k.tahdistuksia / pelattu);
        }
        t.kelauksia += k.kelauksia;
        for (int n = 0; n < 33; n++) pituudet.insert(pituudet.end(), static_cast<std::size_t>(k.kelauspituus[n]), n);
        t.kierto_ms = std::max(t.kierto_ms, k.kiertoaika_ms);
        t.viive = std::max(t.viive, k.viive);
        t.vahvistettuja = i == 0 ? k.vahvistettu : std::min(t.vahvistettuja, k.vahvistettu);
        std::ifstream h(alku + ".tiivisteet");
        int r;
        std::string arvo;
        while (h >> r >> arvo) tiivisteet[static_cast<std::size_t>(i)][r] = std::stoull(arvo, nullptr, 16);
        std::vector<std::uint8_t> ktl = tiedosto(alku + ".ktl");
        if (ktl.empty() || (i > 0 && ktl != ensimmainen)) t.tallenteet_samat = false;
        if (i == 0) ensimmainen = ktl;
    }
    std::sort(pituudet.begin(), pituudet.end());
    if (!pituudet.empty()) {
        t.mediaani = pituudet[pituudet.size() / 2];
        t.pahin = pituudet.back();
    }
    // Bytes a second over the relay's whole run (the lobby's few messages
    // and the end's are spread over their own time, not over the match's).
    if (sekunteja > 0) {
        t.ulos /= sekunteja;
        t.sisaan /= sekunteja;
    }
    // Every confirmed frame's hash against the host's; with a planted fault,
    // those from the last repair on.
    int korjaus = -1;
    for (int i = 1; i < e.koneita; i++) korjaus = std::max(korjaus, koneet[static_cast<std::size_t>(i)].korjaus);
    for (int i = 1; i < e.koneita; i++)
        for (const auto &[r, h] : tiivisteet[static_cast<std::size_t>(i)]) {
            auto o = tiivisteet[0].find(r);
            if (o == tiivisteet[0].end()) continue;
            t.verrattu++;
            bool sama = o->second == h;
            if (sama) t.yhtasuuret++;
            if (e.vikakone < 0) t.samat = t.samat && sama;
            else if (r >= korjaus) t.korjaus_pitaa = t.korjaus_pitaa && sama;
        }
    if (e.vikakone < 0) t.samat = t.samat && t.tallenteet_samat && t.verrattu > 0;
    if (e.vikakone >= 0) {
        int loytyi = -1;
        bool kaikki = true;
        for (const auto &k : koneet) {
            if (k.epatahti < 0) kaikki = false;
            else loytyi = std::max(loytyi, k.epatahti_nyt - e.vikaruutu);
        }
        t.loytyi = kaikki ? loytyi : -1;
        t.korjattu = korjaus >= 0 ? korjaus - e.vikaruutu : -1;
        t.korjaus_pitaa = t.korjaus_pitaa && korjaus >= 0;
        // Each machine's report replayed headless: the faulty machine's ends
        // elsewhere than it recorded, every other machine's exactly there.
        for (int i = 0; i < e.koneita; i++) {
            const auto &k = koneet[static_cast<std::size_t>(i)];
            if (k.epatahti < 0) continue;
            std::vector<std::uint8_t> b = tiedosto(kansio + "/epatahti-" + std::to_string(k.epatahti) + "-kone" +
                                                   std::to_string(i) + ".ktl");
            kaarto::tallenne::tallenne luettu;
            std::string syy = kaarto::tallenne::lue(b.data(), b.size(), kaarto::sormenjalki(), luettu);
            if (!syy.empty()) {
                std::fprintf(stderr, "kaarto_verkkoajo: %s\n", syy.c_str());
                t.raportit_pitavat = false;
                continue;
            }
            t.raportteja++;
            bool sama = toista(luettu, e.koneita, static_cast<unsigned>(e.siemen)) == luettu.l.tiiviste;
            if (sama == (i == e.vikakone)) t.raportit_pitavat = false;
        }
        if (t.raportteja < e.koneita) t.raportit_pitavat = false;
    }
    if (pida) std::fprintf(stderr, "kaarto_verkkoajo: ajon kansio %s\n", kansio.c_str());
    else poista_kansio(kansio);
    return t;
}

// The round trip of the path one player's switches take to another's
// machine: with more than two machines the host passes them on, two links.
int polku_ms(const ehdot &e) { return e.koneita > 2 ? 2 * e.kierto_ms : e.kierto_ms; }

// The bars a run is held to. Waits are held to the path's round trip; past
// 250 ms on the path they are only shown.
std::string puutteet(const ehdot &e, const tulos &t) {
    std::string p;
    const int polku = polku_ms(e);
    if (!t.samat) p += " eri-tiivisteet";
    if (polku <= 250 && t.vahvistettuja < e.ruutuja - 60) p += " vahvistus-jaljessa";
    if (polku <= 150 && e.katoaa <= 0.01 && t.odotuksia > 0) p += " odotti";
    if (polku <= 250 && t.odotuksia >= 0.02) p += " odotuksia-yli-2%";
    if (t.ulos > 4000 || t.sisaan > 4000) p += " yli-4kB/s";
    if (t.kesken) p += " kesken";
    if (!t.tallenteet_samat) p += " eri-tallenteet";
    if (e.vikakone >= 0) {
        if (t.loytyi < 0 || t.loytyi > 60) p += " vika-ei-loytynyt-60-ruudussa";
        if (t.korjattu < 0 || !t.korjaus_pitaa) p += " vika-ei-korjautunut";
        if (!t.raportit_pitavat) p += " raportti-ei-toistu";
    }
    return p;
}

void otsikko() {
    std::printf("%-7s %-6s %-6s %-6s %-5s %-6s %-11s %-9s %-9s %-9s %-8s %-9s %-9s %-9s %-8s %s\n", "koneita", "kierto", "polku",
                "katoaa", "viive", "samat", "tiivisteet", "tallenteet", "odotuksia", "tahdistus", "kelauks.", "uudelleen",
                "ulos B/s", "sisaan B/s", "vika", "puutteet");
}

void rivi(const ehdot &e, const tulos &t, const std::string &puute) {
    char vika[32] = "-";
    if (e.vikakone >= 0) std::snprintf(vika, sizeof vika, "%d/%d", t.loytyi, t.korjattu);
    char uudelleen[32];
    std::snprintf(uudelleen, sizeof uudelleen, "%d/%d", t.mediaani, t.pahin);
    char tiivisteet[32] = "-";
    if (t.verrattu) std::snprintf(tiivisteet, sizeof tiivisteet, "%llu/%llu", static_cast<unsigned long long>(t.verrattu),
                                  static_cast<unsigned long long>(t.yhtasuuret));
    std::printf("%-7d %-6d %-6d %-6.0f %-5d %-6s %-11s %-10s %-9.2f %-9.2f %-8llu %-9s %-9.0f %-10.0f %-8s %s\n", e.koneita,
                e.kierto_ms, polku_ms(e), e.katoaa * 100, t.viive >= 0 ? t.viive : e.viive, t.samat ? "kylla" : "EI",
                tiivisteet, t.tallenteet_samat ? "samat" : "EI", t.odotuksia * 100, t.tahdistuksia * 100,
                static_cast<unsigned long long>(t.kelauksia), uudelleen, t.ulos, t.sisaan, vika,
                puute.empty() ? "-" : puute.c_str() + 1);
    std::fflush(stdout);
}

int matriisi(const std::vector<int> &koneita, const std::vector<int> &kierrot, const std::vector<double> &katoa,
             int ruutuja, std::uint64_t siemen, bool viat) {
    std::printf("%d ruutua; kierto = kunkin koneen linkin kiertoaika isantaan (+-10 ms heiluntaa kumpaankin suuntaan); "
                "polku = pelaajan kytkimien kiertoaika toisen koneelle (yli kahdella koneella isannan kautta, kaksi linkkia); "
                "odotuksia ja tahdistus: pahimman koneen osuus ruuduista (%%); uudelleen: kerralla uudelleen pelatut "
                "ruudut, mediaani/pahin; ulos/sisaan: vilkkaimman linkin tavut sekunnissa isantaan/isannalta, UDP-data "
                "ja otsakkeet; vika: ruutuja yhden bitin viasta loytymiseen/korjaukseen\n",
                ruutuja);
    otsikko();
    int virheita = 0;
    auto aja_rivi = [&](const ehdot &e) {
        tulos t = aja(e);
        std::string p = puutteet(e, t);
        rivi(e, t, p);
        if (!p.empty()) virheita++;
    };
    for (int n : koneita)
        for (int kierto : kierrot)
            for (double k : katoa) {
                ehdot e;
                e.koneita = n;
                e.kierto_ms = kierto;
                e.katoaa = k;
                e.ruutuja = ruutuja;
                e.siemen = siemen + static_cast<std::uint64_t>(n * 1000 + kierto * 10) + static_cast<std::uint64_t>(k * 100);
                aja_rivi(e);
            }
    if (viat) {
        for (int n : koneita)
            for (int kierto : {50, n > 2 ? 100 : 250}) {
                ehdot e;
                e.koneita = n;
                e.kierto_ms = kierto;
                e.katoaa = 0.01;
                e.ruutuja = ruutuja;
                e.siemen = siemen + 77 + static_cast<std::uint64_t>(n);
                e.vikakone = n - 1;
                e.vikaruutu = ruutuja / 3;
                aja_rivi(e);
            }
    }
    if (virheita) std::printf("%d ajoa ei tayttanyt rajoja\n", virheita);
    return virheita ? 1 : 0;
}

// The matrix through the real transport: runs side by side, each in a
// process of its own (and its machines in theirs), rows printed in order.
int matriisi_udp(const std::vector<int> &koneita, const std::vector<int> &kierrot, const std::vector<double> &katoa,
                 int ruutuja, std::uint64_t siemen, bool viat, int rinnakkain) {
    std::vector<ehdot> ajot;
    for (int n : koneita)
        for (int kierto : kierrot)
            for (double k : katoa)
                // Past two machines: the round trip between two players'
                // machines (each link half of it), then each link's.
                for (int linkki : n > 2 ? std::vector<int>{kierto / 2, kierto} : std::vector<int>{kierto}) {
                    // The same link twice (a half of one is another's whole) runs once.
                    bool jo = false;
                    for (const ehdot &m : ajot) jo = jo || (m.koneita == n && m.kierto_ms == linkki && m.katoaa == k);
                    if (jo) continue;
                    ehdot e;
                    e.koneita = n;
                    e.kierto_ms = linkki;
                    e.katoaa = k;
                    e.ruutuja = ruutuja;
                    e.siemen = siemen + static_cast<std::uint64_t>(n * 1000 + linkki * 10) + static_cast<std::uint64_t>(k * 100);
                    ajot.push_back(e);
                }
    if (viat)
        for (int n : koneita) {
            ehdot e;
            e.koneita = n;
            e.kierto_ms = n > 2 ? 50 : 100;
            e.katoaa = 0.01;
            e.ruutuja = ruutuja;
            e.siemen = siemen + 77 + static_cast<std::uint64_t>(n);
            e.vikakone = n - 1;
            e.vikaruutu = ruutuja / 3;
            ajot.push_back(e);
        }
    std::printf("%d ruutua, ENet osoitteessa 127.0.0.1 valittajan kautta, kukin kone oma prosessinsa, %d ajoa rinnakkain; "
                "kierto = kunkin koneen linkin kiertoaika isantaan (+-10 ms heiluntaa kumpaankin suuntaan); "
                "polku = pahin kiertoaika kahden pelaajan koneen valilla (yli kahdella koneella isannan kautta, kaksi linkkia); "
                "viive = aulassa sovittu syoteviive; tiivisteet = verrattuja/samoja vahvistettuja ruutuja; "
                "odotuksia ja tahdistus: pahimman koneen osuus ruuduista (%%); uudelleen: kerralla uudelleen pelatut "
                "ruudut, mediaani/pahin; ulos/sisaan: vilkkaimman linkin tavut sekunnissa isantaan/isannalta valittajan "
                "laskemina koko ajon ajalta, UDP-data ja otsakkeet; vika: ruutuja yhden bitin viasta loytymiseen/korjaukseen\n",
                ruutuja, rinnakkain);
    otsikko();
    std::fflush(stdout);
    struct kaynnissa {
        pid_t pid;
        int putki;
    };
    std::map<std::size_t, kaynnissa> kaynnissa_;
    std::map<std::size_t, tulos> valmiit;
    std::size_t seuraava = 0, tulostettu = 0;
    int virheita = 0;
    while (tulostettu < ajot.size()) {
        while (seuraava < ajot.size() && static_cast<int>(kaynnissa_.size()) < rinnakkain) {
            int p[2];
            if (pipe(p) != 0) return 2;
            std::fflush(stdout);
            pid_t c = fork();
            if (c == 0) {
                close(p[0]);
                tulos t = aja_udp(ajot[seuraava]);
                if (write(p[1], &t, sizeof t) != sizeof t) _exit(1);
                _exit(0);
            }
            close(p[1]);
            kaynnissa_[seuraava++] = {c, p[0]};
        }
        int tila = 0;
        pid_t c = wait(&tila);
        for (auto i = kaynnissa_.begin(); i != kaynnissa_.end(); ++i) {
            if (i->second.pid != c) continue;
            tulos t;
            t.kesken = true;
            if (read(i->second.putki, &t, sizeof t) != sizeof t) t.kesken = true;
            close(i->second.putki);
            valmiit[i->first] = t;
            kaynnissa_.erase(i);
            break;
        }
        while (valmiit.count(tulostettu)) {
            const ehdot &e = ajot[tulostettu];
            const tulos &t = valmiit[tulostettu];
            std::string p = puutteet(e, t);
            rivi(e, t, p);
            if (!p.empty()) virheita++;
            tulostettu++;
        }
    }
    if (virheita) std::printf("%d ajoa ei tayttanyt rajoja\n", virheita);
    return virheita ? 1 : 0;
}

void siivoa() {
    if (oma_kansio.empty()) return;
    for (const char *nimi : {"sk.dat", "l.pcx"}) unlink((oma_kansio + "/" + nimi).c_str());
    if (chdir("/") == 0) rmdir(oma_kansio.c_str());
}

// A folder of our own (under TMPDIR) with the data linked in, Allegro
// without a screen.
bool valmistele_ottelu() {
    const char *tmp = std::getenv("TMPDIR");
    std::string polku = std::string(tmp && *tmp ? tmp : "/tmp") + "/kaarto-verkkoajo-XXXXXX";
    std::vector<char> malli(polku.begin(), polku.end());
    malli.push_back('\0');
    if (!mkdtemp(malli.data())) return false;
    oma_kansio = malli.data();
    std::atexit(siivoa);
    for (const char *nimi : {"sk.dat", "l.pcx"}) {
        std::string lahde = datakansio + "/" + nimi;
        if (lahde[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) lahde = std::string(cwd) + "/" + lahde;
        }
        if (symlink(lahde.c_str(), (oma_kansio + "/" + nimi).c_str()) != 0) return false;
    }
    if (!raporttikansio.empty() && raporttikansio[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) raporttikansio = std::string(cwd) + "/" + raporttikansio;
    }
    if (chdir(oma_kansio.c_str()) != 0) return false;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
    kaarto::platform::kayta_paatonta();
    return true;
}

const char *const KAYTTO =
    "usage: kaarto_verkkoajo [--koneita 2..4] [--kierto MS] [--heilunta MS] [--katoaa PROSENTTI]\n"
    "                        [--ruutuja N] [--viive 0..6] [--siemen N] [--vika KONE:RUUTU]\n"
    "       kaarto_verkkoajo --matriisi [--ruutuja N] [--siemen N]\n"
    "       kaarto_verkkoajo --lyhyt\n"
    "       kaarto_verkkoajo --kesto MINUUTTEJA [--siemen N]\n"
    "  --ottelu DATADIR: the real match (else a stand-in game); --udp (with --ottelu):\n"
    "  each machine a process with ENet on 127.0.0.1 through kaarto_rele, in real\n"
    "  time, --rinnakkain N runs side by side (default 6), instead of the loopback twin;\n"
    "  --pida keeps each run's folder (recordings, hashes, reports, the relay's counts).\n"
    "--kierto: each machine's round trip to the host; --heilunta: jitter each way;\n"
    "--katoaa: loss each way; --vika KONE:RUUTU flips one bit of that machine's\n"
    "state after that frame. --kesto: the soak (4 machines, 8 spectators, 150 ms,\n"
    "2 % loss, a 2 s cut every minute) for that many minutes of game time.\n"
    "The status is 1 when the run misses a bar.\n";

bool luku(const char *s, long lo, long hi, long &arvo) {
    char *loppu = nullptr;
    long v = std::strtol(s, &loppu, 10);
    if (!*s || *loppu || v < lo || v > hi) return false;
    arvo = v;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    ehdot e;
    bool koko = false, lyhyt = false, udp = false;
    int rinnakkain = 6;
    int kesto = 0;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        long v = 0;
        auto arvo = [&](long lo, long hi) {
            if (i + 1 >= argc || !luku(argv[i + 1], lo, hi, v)) {
                std::fprintf(stderr, "kaarto_verkkoajo: %s: a value %ld..%ld\n%s", a.c_str(), lo, hi, KAYTTO);
                std::exit(2);
            }
            i++;
            return static_cast<int>(v);
        };
        if (a == "--help") {
            std::fputs(KAYTTO, stdout);
            return 0;
        }
        if (a == "--matriisi") koko = true;
        else if (a == "--udp") udp = true;
        else if (a == "--pida") pida = true;
        else if (a == "--rinnakkain") rinnakkain = arvo(1, 32);
        else if (a == "--ottelu" && i + 1 < argc) datakansio = argv[++i];
        else if (a == "--raportit" && i + 1 < argc) raporttikansio = argv[++i];
        else if (a == "--lyhyt") lyhyt = true;
        else if (a == "--kesto") kesto = arvo(1, 600);
        else if (a == "--koneita") e.koneita = arvo(2, 4);
        else if (a == "--kierto") e.kierto_ms = arvo(0, 2000);
        else if (a == "--heilunta") e.heilunta_ms = arvo(0, 500);
        else if (a == "--katoaa") e.katoaa = arvo(0, 100) / 100.0;
        else if (a == "--ruutuja") e.ruutuja = arvo(60, 1000000);
        else if (a == "--viive") e.viive = arvo(0, VIIVE_MAX);
        else if (a == "--siemen") e.siemen = static_cast<std::uint64_t>(arvo(0, 1000000000));
        else if (a == "--vika" && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%d:%d", &e.vikakone, &e.vikaruutu) == 2) {
            i++;
        } else {
            std::fputs(KAYTTO, stderr);
            return 2;
        }
    }
    if (e.vikakone >= e.koneita || (e.vikakone >= 0 && (e.vikaruutu < 1 || e.vikaruutu >= e.ruutuja))) {
        std::fprintf(stderr, "kaarto_verkkoajo: --vika: machine 0..%d, frame 1..%d\n", e.koneita - 1, e.ruutuja - 1);
        return 2;
    }
    if (kesto) return kaarto::verkko::koe::kestoajo(kesto, e.siemen);
    if (!datakansio.empty() && !valmistele_ottelu()) return 2;
    if (udp) {
        if (datakansio.empty()) {
            std::fputs("kaarto_verkkoajo: --udp needs --ottelu DATADIR\n", stderr);
            return 2;
        }
        char itse[4096];
        ssize_t n = readlink("/proc/self/exe", itse, sizeof itse - 1);
        if (n <= 0) return 2;
        itse[n] = '\0';
        releohjelma = std::string(itse);
        releohjelma = releohjelma.substr(0, releohjelma.rfind('/') + 1) + "kaarto_rele";
        if (koko) return matriisi_udp({2, 3, 4}, {0, 50, 100, 150, 250}, {0, 0.01, 0.05}, e.ruutuja, e.siemen, true, rinnakkain);
        if (lyhyt) return matriisi_udp({2, 3}, {100}, {0.01}, 300, 1, false, rinnakkain);
    }
    if (koko) return matriisi({2, 3, 4}, {0, 50, 100, 150, 250}, {0, 0.01, 0.05}, e.ruutuja, e.siemen, true);
    if (lyhyt) return matriisi({2, 4}, {0, 50, 100}, {0.01, 0.05}, 1200, 1, true);
    tulos t = udp ? aja_udp(e) : aja(e);
    otsikko();
    std::string p = puutteet(e, t);
    rivi(e, t, p);
    return p.empty() ? 0 : 1;
}
