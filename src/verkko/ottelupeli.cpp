// The match behind the rollback session (see ottelupeli.h).
#include "verkko/ottelupeli.h"

#include <cstring>

#include "platform/platform.h"

namespace kaarto::verkko {

ruudun_kytkimet syotteen_kytkimet(const ruudun_syote &s) {
    ruudun_kytkimet k{};
    for (int i = 0; i < PAIKKOJA && i < PELAAJIA_MAX; i++) {
        const kytkimet &c = s.kytkin[i];
        k[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((c.miinus ? 1 : 0) | (c.plus ? 2 : 0) |
                                                                   (c.tuli_paalle ? 4 : 0) | (c.tuli_pois ? 8 : 0));
    }
    return k;
}

void kytkimet_syotteeksi(const ruudun_kytkimet &k, ruudun_syote &s) {
    s = ruudun_syote{};
    for (int i = 0; i < PAIKKOJA && i < PELAAJIA_MAX; i++) {
        std::uint8_t b = k[static_cast<std::size_t>(i)];
        s.kytkin[i] = {(b & 1) != 0, (b & 2) != 0, (b & 4) != 0, (b & 8) != 0};
    }
    // Esc ends a network match through the session, for every machine at once.
    s.lopeta = false;
}

ottelupeli::ottelupeli()
    : paikat_(std::make_unique<std::array<::kaarto::tilannekuva, RENGAS>>()),
      alku_(std::make_unique<::kaarto::tilannekuva>()) {
    kaarto::tallenna(*alku_);
}

void ottelupeli::tallenna(int ruutu) { kaarto::tallenna((*paikat_)[static_cast<std::size_t>(ruutu % RENGAS)]); }

void ottelupeli::palauta(int ruutu) { kaarto::palauta((*paikat_)[static_cast<std::size_t>(ruutu % RENGAS)]); }

void ottelupeli::askel(int ruutu, const ruudun_kytkimet &k, bool nayta) {
    ruudun_syote s;
    kytkimet_syotteeksi(k, s);
    ohi_[static_cast<std::size_t>(ruutu % RENGAS)] = kaarto::askel(s, nayta && piirra);
    if (ruutu == vika_ruutu) {
        ::kaarto::tilannekuva t;
        kaarto::tallenna(t);
        // A bit of the rules' generator: unlike a plane's position, which a
        // fall or a new start may put right again, it stays (every later
        // draw differs), so there is always a difference to find.
        t.arpa.r[0] ^= 2u;
        kaarto::palauta(t);
    }
}

std::uint64_t ottelupeli::tiiviste() { return tilan_tiiviste(); }

void ottelupeli::vie(int ruutu, tavut &t) {
    const ::kaarto::tilannekuva &k = (*paikat_)[static_cast<std::size_t>(ruutu % RENGAS)];
    t.resize(sizeof k);
    std::memcpy(t.data(), &k, sizeof k);
}

bool ottelupeli::tuo(int ruutu, const tavut &t) {
    // Only the host's snapshot comes here (a repair, a return, a spectator's
    // start); it must be exactly one snapshot of this build, and one this
    // match can be in, before any of it is kept.
    if (t.size() != sizeof(::kaarto::tilannekuva)) return false;
    ::kaarto::tilannekuva &k = (*paikat_)[static_cast<std::size_t>(ruutu % RENGAS)];
    auto uusi = std::make_unique<::kaarto::tilannekuva>();
    std::memcpy(uusi.get(), t.data(), sizeof(::kaarto::tilannekuva));
    if (!kelpaa(*uusi, *alku_, platform::leveys(), platform::korkeus())) return false;
    k = *uusi;
    return true;
}

}  // namespace kaarto::verkko
