// The network match's recording and its difference report (see raportti.h).
#include "verkko/raportti.h"

#include <algorithm>

#include "tallenne/levy.h"

namespace kaarto::verkko {

// Seat 0 takes the lowest four bits: switches 0x3 in seat 0 and 0x5 in seat 1, the rest zero, give
// 0x53. The mask keeps a stray higher bit out of the next seat's place.
std::uint32_t tallenteen_ruutu(const ruudun_kytkimet &k) {
    std::uint32_t r = 0;
    for (int i = 0; i < PAIKKOJA; i++) r |= static_cast<std::uint32_t>(k[static_cast<std::size_t>(i)] & 0x0f) << (4 * i);
    return r;
}

void verkkotallenne::vahvistettu(int ruutu, const ruudun_kytkimet &k, std::uint64_t tiiviste_jalkeen) {
    // A frame past the next one expected is ignored: taking it would leave a hole, and both
    // vectors are indexed by frame number and must stay equally long.
    if (ruutu < 0 || ruutu > ruutuja()) return;
    if (ruutu == ruutuja()) {
        ruudut_.push_back(tallenteen_ruutu(k));
        tiivisteet_.push_back(tiiviste_jalkeen);
    } else {
        // Only this frame is replaced. Those after it keep their earlier values until they come
        // again.
        ruudut_[static_cast<std::size_t>(ruutu)] = tallenteen_ruutu(k);
        tiivisteet_[static_cast<std::size_t>(ruutu)] = tiiviste_jalkeen;
    }
}

void verkkotallenne::vaihto(int ruutu, int paikka, int taso) {
    if (ruutu < 0 || paikka < 0 || paikka >= PAIKKOJA || taso < 0 || taso > tallenne::TASO_MAX) return;
    if (vaihdot_.size() >= tallenne::MUUTOKSIA_MAX) return;
    vaihdot_.push_back({static_cast<std::uint32_t>(ruutu), static_cast<std::uint8_t>(paikka), static_cast<std::uint8_t>(taso)});
}

tallenne::otsake istujineen(tallenne::otsake o, const paikkataulu &t) {
    o.koneita = t.koneita;
    for (int s = 0; s < PAIKKOJA; s++) {
        const paikka &p = t.paikat[s];
        o.istujat[s] = {};
        o.lentajat[s] = 0;
        // A person whose machine number is outside the table leaves the seat with its empty
        // defaults.
        if (p.laji == paikan_laji::IHMINEN && p.arvo < t.koneita) {
            o.istujat[s] = {p.arvo, t.nimi[p.arvo].substr(0, tallenne::NIMI_MAX)};
        } else if (p.laji == paikan_laji::TIETOKONE) {
            o.lentajat[s] = p.arvo;
        }
    }
    return o;
}

tallenne::tallenne verkkotallenne::tallenne_asti(int ruutu) const {
    tallenne::tallenne t;
    t.o = o_;
    // A negative frame gives an empty recording, and one past the end gives what there is.
    int n = std::max(0, std::min(ruutuja(), ruutu));
    for (const tallenne::vaihto &v : vaihdot_)
        if (static_cast<int>(v.ruutu) < n) t.o.vaihdot.push_back(v);
    // Stable, so two changes in the same frame keep the order they came in.
    std::stable_sort(t.o.vaihdot.begin(), t.o.vaihdot.end(),
                     [](const tallenne::vaihto &a, const tallenne::vaihto &b) { return a.ruutu < b.ruutu; });
    tallenne::pakkaaja p;
    for (int r = 0; r < n; r++) p.lisaa(ruudut_[static_cast<std::size_t>(r)]);
    t.ruutuja = p.ruutuja();
    t.ruudut = p.valmis();
    // A checkpoint every TARKISTUSVALI frames: the low bits of the hash after it.
    for (std::uint32_t k = 1; k <= tallenne::tarkistuksia(t.ruutuja); k++)
        t.tarkistukset.push_back(static_cast<std::uint16_t>(tiivisteet_[k * tallenne::TARKISTUSVALI - 1]));
    // With no frames there is no hash to take, so the header's starting one stands in.
    t.l.tiiviste = n > 0 ? tiivisteet_[static_cast<std::size_t>(n - 1)] : o_.alku;
    return t;
}

tallenne::tallenne verkkotallenne::tallenne_nyt() const { return tallenne_asti(ruutuja()); }

std::string verkkotallenne::kirjoita_raportti(const std::string &kansio, int ruutu, int kone) const {
    std::string nimi = kansio + "/epatahti-" + std::to_string(ruutu) + "-kone" + std::to_string(kone) + ".ktl";
    return tallenne::kirjoita_tiedosto(nimi, tallenne::kirjoita(tallenne_asti(ruutu)));
}

}  // namespace kaarto::verkko
