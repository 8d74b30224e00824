// One machine of a network match over the real transport (see udpkone.h).
#include "udpkone.h"

#include <time.h>

#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "match/sormenjalki.h"
#include "verkko/ottelupeli.h"

namespace kaarto::verkko::udp {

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

namespace {

// Drives a lobby every millisecond until it starts or the time is up;
// kierros: the rest of each round, false when the lobby has ended.
template <class aula_t, class kierros_t>
bool kunnes_alkaa(aula_t &a, std::int64_t loppu, kierros_t kierros, ottelun_sopimus &sopimus, std::string &syy) {
    while (a.tila() != aulan_tila::ALKANUT && nyt_us() < loppu) {
        a.paivita(nyt_us() / 1000);
        if (!kierros()) {
            syy = "the lobby ended";
            return false;
        }
        nuku_us(1000);
    }
    if (a.tila() != aulan_tila::ALKANUT) {
        syy = "the lobby did not start";
        return false;
    }
    sopimus = a.sopimus();
    return true;
}

}  // namespace

bool aula(kuljetus &k, bool isanta, const aulan_ehdot &e, ottelun_sopimus &sopimus, std::string &syy) {
    const kone_tiedot oma{e.versio, sormenjalki(), isanta ? "isanta" : "kone", ""};
    const std::int64_t loppu = nyt_us() + e.aulan_s * 1000000LL;
    if (isanta) {
        ottelun_asetukset oa;
        ottelun_asetukset_nyt(oa);
        paikka suunnitelma[PAIKKOJA];
        for (int s = 0; s < PAIKKOJA; s++) suunnitelma[s] = {s == 0 ? paikan_laji::IHMINEN : paikan_laji::TYHJA, 0};
        aula_isanta a(k, oma, suunnitelma, viestin_asetukset(oa));
        return kunnes_alkaa(
            a, loppu,
            [&] {
                bool taynna = true;
                for (int s = 0; s < e.koneita; s++) taynna = taynna && a.paikat().paikat[s].laji != paikan_laji::TYHJA;
                if (taynna && a.tila() == aulan_tila::ODOTTAA) a.aloita(e.viive, nyt_us() / 1000);
                return true;
            },
            sopimus, syy);
    }
    aula_liittyja a(k, oma, 1);
    return kunnes_alkaa(
        a, loppu, [&] { return a.tila() != aulan_tila::TORJUTTU && a.tila() != aulan_tila::KATKESI; }, sopimus, syy);
}

void pelaa(istunto &s, bool isanta, const ottelun_sopimus &sopimus, int ruutuja,
           const std::function<void()> &tikin_jalkeen) {
    const std::uint8_t omat = koneen_paikat(sopimus.paikat, sopimus.oma_kone);
    const std::int64_t alku = nyt_us();
    const int tikkeja_max = ruutuja + 60 * 20;
    for (int tikki = 0; tikki < tikkeja_max && !s.loppu().loppui; tikki++) {
        // As the game waits for its frame: the host hears the others every
        // 2 ms meanwhile and passes their switches on; the others only sleep.
        const std::int64_t aika = alku + tikki * 1000000LL / 60;
        while (isanta && nyt_us() < aika - 2000) {
            nuku_us(2000);
            s.kuuntele();
        }
        nuku_us(aika - nyt_us());
        // The pilots read this machine's match as it stands; only its own seats' switches leave it.
        ruudun_syote r;
        keraa(r);
        ruudun_kytkimet kaikki = syotteen_kytkimet(r), oma{};
        for (int p = 0; p < PAIKKOJA; p++)
            if (omat >> p & 1) oma[static_cast<std::size_t>(p)] = kaikki[static_cast<std::size_t>(p)];
        s.ruutu(oma);
        if (isanta && s.nykyinen() >= ruutuja) s.lopeta(lopetuksen_syy::ISANTA_LOPETTI);
        if (tikin_jalkeen) tikin_jalkeen();
    }
}

}  // namespace kaarto::verkko::udp
