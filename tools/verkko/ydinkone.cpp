// kaarto_ydinkone: one machine of a headless network match over the real
// transport, for the cross-check through the kernel's own network path
// (scripts/verkko_ydin.sh runs one in each network namespace). It sets the
// match up as kaarto_verkkoajo does (640x480, a computer pilot in every seat,
// nobody winning inside the run), meets the others in the lobby and plays the
// real match in real time at 60 frames a second as each machine of
// kaarto_verkkoajo --udp does (udpkone.h), and prints one line of its
// figures; every confirmed frame's hash goes to a file so the machines can
// be compared.
//
//   kaarto_ydinkone --ottelu DATADIR --koneita N --ruutuja R --siemen S
//                   (--isannoi PORTTI | --liity OSOITE:PORTTI) --tiivisteet FILE
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "koeottelu.h"
#include "match/match.h"
#include "platform/platform.h"
#include "udpkone.h"
#include "verkko/istunto.h"
#include "verkko/kuljetus.h"
#include "verkko/ottelupeli.h"

namespace {

using namespace kaarto::verkko;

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
    ottelun_sopimus sopimus;
    if (!udp::aula(*k, isanta, {"ydin", koneita, 2, 30}, sopimus, virhe)) kuole(virhe);

    ottelupeli peli;
    peli.piirra = false;
    std::map<int, std::uint64_t> tiivisteet;
    istunto::koukut h;
    h.vahvistettu = [&](int r, const ruudun_kytkimet &, std::uint64_t hh) { tiivisteet[r] = hh; };
    istunto s(*k, peli, sovitut_asetukset(sopimus), h);

    // Bytes of the match alone: from its first frame.
    const int linkki = isanta ? -1 : sopimus.vertainen[0];
    const liikenne alussa = isanta ? liikenne{} : k->liikennetta(linkki);
    liikenne viimeksi = alussa;  // the link forgets its counts once it is let go
    const std::int64_t alku = udp::nyt_us();
    udp::pelaa(s, isanta, sopimus, ruutuja, [&] {
        if (!isanta && k->hiljaisuus_ms(linkki) >= 0) viimeksi = k->liikennetta(linkki);
    });
    const double sekunteja = (udp::nyt_us() - alku) / 1e6;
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
