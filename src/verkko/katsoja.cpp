// The spectator's side of a network match (see katsoja.h).
#include "verkko/katsoja.h"

namespace kaarto::verkko {

katsoja::katsoja(kuljetus &k, peli_rajapinta &p, int isanta, tervehdys h, koukut kk)
    : k_(k), p_(p), isanta_(isanta), h_(std::move(kk)) {
    h.paikkoja = 0;
    tervehdys_ = koodaa(h);
    // Not connected yet: it goes when the host is heard to be there.
    lahetetty_ = k_.laheta(isanta_, tervehdys_.data(), tervehdys_.size(), true);
    k_.vie();
}

void katsoja::kasittele(const tapahtuma &t) {
    if (t.vertainen != isanta_) return;
    if (t.laji == tapahtuma::YHDISTYI) {
        if (!lahetetty_) lahetetty_ = k_.laheta(isanta_, tervehdys_.data(), tervehdys_.size(), true);
        k_.vie();
        return;
    }
    if (t.laji == tapahtuma::KATKESI) {
        if (tila_ != katsojan_tila::TORJUTTU && tila_ != katsojan_tila::LOPPUI) {
            tila_ = katsojan_tila::LOPPUI;
            loppu_ = {true, lopetuksen_syy::YHTEYS_KATKESI, 0};
        }
        return;
    }
    if (t.laji != tapahtuma::VIESTI) return;
    const std::uint8_t *p = t.data.data();
    const std::size_t n = t.data.size();
    laji l;
    bool ok = viestin_laji(p, n, l);
    if (ok && l == laji::KATSOJAKSI && tila_ == katsojan_tila::ODOTTAA) {
        katsojaksi q;
        ok = pura(p, n, q);
        if (ok) tila_ = katsojan_tila::VALMISTUU;
    } else if (ok && l == laji::TORJUNTA && tila_ == katsojan_tila::ODOTTAA) {
        ok = pura(p, n, torjunta_);
        if (ok) tila_ = katsojan_tila::TORJUTTU;
    } else if (ok && l == laji::PAIKAT && tila_ == katsojan_tila::VALMISTUU) {
        paikkataulu q;
        ok = pura(p, n, q);
        if (ok && h_.paikat) h_.paikat(q);
    } else if (ok && l == laji::ASETUKSET && tila_ == katsojan_tila::VALMISTUU) {
        asetukset q;
        ok = pura(p, n, q);
        if (ok && h_.asetukset) h_.asetukset(q);
    } else if (ok && l == laji::TILANNEKUVA && tila_ == katsojan_tila::VALMISTUU) {
        tilannekuva q;
        ok = pura(p, n, q);
        if (ok && !p_.tuo(static_cast<int>(q.ruutu), q.data)) {
            // Not a state of this match: there is nothing to watch.
            tila_ = katsojan_tila::LOPPUI;
            loppu_ = {true, lopetuksen_syy::VIALLINEN_TILA, 0};
            ok = false;
        }
        if (ok) {
            p_.palauta(static_cast<int>(q.ruutu));
            f_ = static_cast<int>(q.ruutu);
            tila_ = katsojan_tila::KATSOO;
        }
    } else if (ok && l == laji::KATSOTTAVAT && tila_ == katsojan_tila::KATSOO) {
        katsottavat q;
        // The reliable channel keeps them in order: one that does not go on
        // from the last is not the host's.
        ok = pura(p, n, q) && static_cast<int>(q.ensimmainen) == f_ + static_cast<int>(jono_.size()) &&
             jono_.size() + q.ruudut.size() <= static_cast<std::size_t>(KATSOJAN_JONO_MAX);
        if (ok)
            for (std::size_t i = 0; i < q.ruudut.size(); i++)
                jono_.push_back({q.ruudut[i], i + 1 == q.ruudut.size() ? q.tiiviste_jalkeen : 0});
    } else if (ok && l == laji::LOPETUS && tila_ != katsojan_tila::TORJUTTU) {
        lopetus q;
        ok = pura(p, n, q);
        if (ok) {
            tila_ = katsojan_tila::LOPPUI;
            loppu_ = {true, q.syy, 0};
        }
    } else {
        ok = false;  // the players' messages, or out of turn
    }
    if (!ok) hylattyja_++;
}

void katsoja::pelaa(bool nayta) {
    ruutu_t r = jono_.front();
    jono_.pop_front();
    ruudun_kytkimet k;
    for (int s = 0; s < PAIKKOJA; s++) k[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(r.kytkimet >> (4 * s) & 0x0f);
    p_.tallenna(f_);
    p_.askel(f_, k, nayta);
    if (r.tiiviste && r.tiiviste != p_.tiiviste()) epatahteja_++;
    if (h_.pelattu) h_.pelattu(f_, k, r.tiiviste);
    f_++;
}

void katsoja::ruutu() {
    tapahtuma t;
    while (tila_ != katsojan_tila::TORJUTTU && k_.kysele(t)) kasittele(t);
    if (tila_ != katsojan_tila::KATSOO && tila_ != katsojan_tila::LOPPUI) return;
    // The host sends batches a tenth of a second apart: more than two of
    // them waiting means this one is behind, and it catches up unseen.
    constexpr int TAHTI = 12;
    while (static_cast<int>(jono_.size()) > TAHTI + 1) pelaa(false);
    if (!jono_.empty()) pelaa(true);
}

}  // namespace kaarto::verkko
