// kaarto_ydinkone: one machine of a headless network match over the real
// transport, for the cross-check through the kernel's own network path
// (scripts/verkko_ydin.sh runs one in each network namespace). It sets the
// match up as kaarto_verkkoajo does (640x480, a computer pilot in every seat,
// nobody winning inside the run), meets the others in the lobby, plays the
// real match in real time at 60 frames a second and prints one line of its
// figures; every confirmed frame's hash goes to a file so the machines can
// be compared.
//
//   kaarto_ydinkone --ottelu DATADIR --koneita N --ruutuja R --siemen S
//                   (--isannoi PORTTI | --liity OSOITE:PORTTI) --tiivisteet FILE
#include <allegro.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "koeottelu.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "match/sormenjalki.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "verkko/aula.h"
#include "verkko/istunto.h"
#include "verkko/kuljetus.h"
#include "verkko/ottelupeli.h"

namespace {

using namespace kaarto::verkko;

std::int64_t nyt_us() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void nuku_us(std::int64_t us) {
    if (us <= 0) return;
    timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

[[noreturn]] void kuole(const std::string &miksi) {
    std::fprintf(stderr, "kaarto_ydinkone: %s\n", miksi.c_str());
    std::exit(2);
}

using koe::aloita_ottelu;

}  // namespace

int main(int argc, char **argv) {
    std::string data, liity_osoite, tiivistetiedosto;
    int koneita = 2, ruutuja = 3600, portti = -1;
    unsigned siemen = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--ottelu") data = v;
        else if (a == "--koneita") koneita = std::clamp(std::atoi(v.c_str()), 2, 4);
        else if (a == "--ruutuja") ruutuja = std::max(60, std::atoi(v.c_str()));
        else if (a == "--siemen") siemen = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--isannoi") portti = std::atoi(v.c_str());
        else if (a == "--liity") liity_osoite = v;
        else if (a == "--tiivisteet") tiivistetiedosto = v;
        else kuole("unknown option " + a);
    }
    if (data.empty() || (portti < 0 && liity_osoite.empty()) || tiivistetiedosto.empty())
        kuole("usage: --ottelu DATADIR --koneita N --ruutuja R --siemen S (--isannoi PORTTI | --liity OSOITE:PORTTI) "
              "--tiivisteet FILE");
    if (chdir(data.c_str()) != 0) kuole("no data folder " + data);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) kuole("install_allegro failed");
    kaarto::platform::kayta_paatonta();

    const bool isanta = portti >= 0;
    std::string virhe;
    std::unique_ptr<kuljetus> k;
    if (isanta) {
        k = isannoi(static_cast<std::uint16_t>(portti), PELAAJAKONEITA_MAX, virhe);
    } else {
        std::string osoite;
        std::uint16_t p = OLETUSPORTTI;
        if (!lue_osoite(liity_osoite, osoite, p, virhe)) kuole(virhe);
        k = liity(osoite, p, virhe);
    }
    if (!k) kuole(virhe);
    aloita_ottelu(koneita, siemen);

    kone_tiedot oma{"ydin", kaarto::sormenjalki(), isanta ? "isanta" : "kone", ""};
    ottelun_sopimus sopimus;
    const std::int64_t aulan_loppu = nyt_us() + 30 * 1000000LL;
    if (isanta) {
        kaarto::ottelun_asetukset oa;
        kaarto::ottelun_asetukset_nyt(oa);
        paikka suunnitelma[PAIKKOJA];
        for (int s = 0; s < PAIKKOJA; s++) suunnitelma[s] = {s == 0 ? paikan_laji::IHMINEN : paikan_laji::TYHJA, 0};
        aula_isanta a(*k, oma, suunnitelma, viestin_asetukset(oa));
        while (a.tila() != aulan_tila::ALKANUT && nyt_us() < aulan_loppu) {
            a.paivita(nyt_us() / 1000);
            bool taynna = true;
            for (int s = 0; s < koneita; s++) taynna = taynna && a.paikat().paikat[s].laji != paikan_laji::TYHJA;
            if (taynna && a.tila() == aulan_tila::ODOTTAA) a.aloita(2);
            nuku_us(1000);
        }
        if (a.tila() != aulan_tila::ALKANUT) kuole("the lobby did not start");
        sopimus = a.sopimus();
    } else {
        aula_liittyja a(*k, oma, 1);
        while (a.tila() != aulan_tila::ALKANUT && nyt_us() < aulan_loppu) {
            a.paivita(nyt_us() / 1000);
            if (a.tila() == aulan_tila::TORJUTTU || a.tila() == aulan_tila::KATKESI) kuole("the lobby ended");
            nuku_us(1000);
        }
        if (a.tila() != aulan_tila::ALKANUT) kuole("the lobby did not start");
        sopimus = a.sopimus();
    }

    ottelupeli peli;
    peli.piirra = false;
    istunnon_asetukset as;
    as.kone = sopimus.oma_kone;
    as.paikat = sopimus.paikat;
    as.viive = sopimus.viive;
    for (int i = 0; i < KONEITA_MAX; i++) as.vertainen[i] = sopimus.vertainen[i];
    std::map<int, std::uint64_t> tiivisteet;
    istunto::koukut h;
    h.vahvistettu = [&](int r, const ruudun_kytkimet &, std::uint64_t hh) { tiivisteet[r] = hh; };
    istunto s(*k, peli, as, h);
    const std::uint8_t omat = koneen_paikat(sopimus.paikat, sopimus.oma_kone);

    // Bytes of the match alone: from its first frame.
    const int linkki = isanta ? -1 : sopimus.vertainen[0];
    const liikenne alussa = isanta ? liikenne{} : k->liikennetta(linkki);
    liikenne viimeksi = alussa;  // the link forgets its counts once it is let go
    const std::int64_t alku = nyt_us();
    const int tikkeja_max = ruutuja + 60 * 20;
    for (int tikki = 0; tikki < tikkeja_max && !s.loppu().loppui; tikki++) {
        const std::int64_t aika = alku + tikki * 1000000LL / 60;
        // The host hears the others meanwhile and passes their switches on.
        while (isanta && nyt_us() < aika - 2000) {
            nuku_us(2000);
            s.kuuntele();
        }
        nuku_us(aika - nyt_us());
        kaarto::ruudun_syote r;
        kaarto::keraa(r);
        ruudun_kytkimet kaikki = syotteen_kytkimet(r), oma{};
        for (int p = 0; p < PAIKKOJA; p++)
            if (omat >> p & 1) oma[static_cast<std::size_t>(p)] = kaikki[static_cast<std::size_t>(p)];
        s.ruutu(oma);
        if (isanta && s.nykyinen() >= ruutuja) s.lopeta(lopetuksen_syy::ISANTA_LOPETTI);
        if (!isanta && k->hiljaisuus_ms(linkki) >= 0) viimeksi = k->liikennetta(linkki);
    }
    const double sekunteja = (nyt_us() - alku) / 1e6;
    const istunnon_tilastot &st = s.tilastot();
    std::vector<int> pituudet;
    for (std::size_t n = 0; n < st.kelauspituus.size(); n++)
        pituudet.insert(pituudet.end(), static_cast<std::size_t>(st.kelauspituus[n]), static_cast<int>(n));
    const int mediaani = pituudet.empty() ? 0 : pituudet[pituudet.size() / 2];
    const int pahin = pituudet.empty() ? 0 : pituudet.back();
    double ulos = 0, sisaan = 0;
    if (!isanta) {
        const liikenne &l = viimeksi;
        ulos = (l.tavuja_ulos - alussa.tavuja_ulos) / sekunteja;
        sisaan = (l.tavuja_sisaan - alussa.tavuja_sisaan) / sekunteja;
    }
    if (std::FILE *f = std::fopen(tiivistetiedosto.c_str(), "w")) {
        for (const auto &[r, hh] : tiivisteet) std::fprintf(f, "%d %016llx\n", r, static_cast<unsigned long long>(hh));
        std::fclose(f);
    }
    std::printf("kone=%d ruutuja=%llu odotuksia=%llu tahdistuksia=%llu kelauksia=%llu uudelleen=%llu mediaani=%d "
                "pahin=%d kierto_ms=%d vahvistettu=%d ulos_tavua_s=%.0f sisaan_tavua_s=%.0f loppui=%d epatahteja=%llu "
                "korjauksia=%llu paluita=%llu\n",
                sopimus.oma_kone, static_cast<unsigned long long>(st.ruutuja),
                static_cast<unsigned long long>(st.odotuksia), static_cast<unsigned long long>(st.tahdistuksia),
                static_cast<unsigned long long>(st.kelauksia), static_cast<unsigned long long>(st.uudelleen), mediaani,
                pahin, st.kiertoaika_ms, s.vahvistettu(), ulos, sisaan, s.loppu().loppui ? 1 : 0,
                static_cast<unsigned long long>(st.epatahteja), static_cast<unsigned long long>(st.korjauksia),
                static_cast<unsigned long long>(st.paluita));
    std::fflush(stdout);
    s.kuuntele();
    k.reset();  // lets the peers go
    kaarto::peli_loppu();
    return 0;
}
