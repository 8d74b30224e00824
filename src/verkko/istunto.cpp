// The rollback session (see istunto.h).
#include "verkko/istunto.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kaarto::verkko {

namespace {

constexpr int KAIKKI_TUNNETTU = INT_MAX / 2;
constexpr double RUUTU_MS = 1000.0 / 60.0;
// What ENet and UDP over IPv4 add to a message, counted as if each went in a
// datagram of its own (ENet often packs a frame's messages in one).
constexpr int VIESTIN_OTSAKE = IP_UDP_OTSAKE + 12;
// Time sync: samples averaged, and the advantage in frames that makes a
// machine skip one tick (at most one in TAHDISTUSVALI).
constexpr int TAHDISTUSVALI = 16;
constexpr double ETU_RAJA = 1.0;
// Frames of margin in the input delay: one for the phase of the sender's
// tick, one for the receiver's (a switch that comes just after its tick waits
// for the next), and one for each link on the path, for its jitter and a lost
// packet (the next repeats what it carried).
constexpr int VIIVEN_VARA = 2;

int bitteja(std::uint8_t m) {
    int n = 0;
    for (; m; m &= static_cast<std::uint8_t>(m - 1)) n++;
    return n;
}

int lokero(int ruutu) { return ruutu % RENGAS; }
int syotepaikka(int ruutu) { return ruutu % SYOTERENGAS; }
std::size_t menneen(int ruutu) { return static_cast<std::size_t>(ruutu % MENNEITA); }

}  // namespace

int sopiva_viive(int vahimmainen, const std::vector<int> &kierrot_ms) {
    // One way on the slowest path: to the host, or through it between two others.
    double yksi = 0, kaksi = 0;
    for (int k : kierrot_ms) {
        const double puoli = std::max(k, 0) / 2.0;
        if (puoli > yksi) {
            kaksi = yksi;
            yksi = puoli;
        } else if (puoli > kaksi) {
            kaksi = puoli;
        }
    }
    const int linkkeja = kierrot_ms.size() > 1 ? 2 : 1;
    const double matka = linkkeja == 2 ? yksi + kaksi : yksi;
    const int tarve = static_cast<int>(std::ceil(matka / RUUTU_MS)) + VIIVEN_VARA + linkkeja - ENNUSTE_MAX;
    return std::clamp(std::max(tarve, vahimmainen), 0, VIIVE_MAX);
}

int istunnon_tilastot::uudelleen_mediaani() const {
    std::uint64_t n = 0;
    for (std::uint64_t v : kelauspituus) n += v;
    if (n == 0) return 0;
    std::uint64_t puoli = (n + 1) / 2, kertynyt = 0;
    for (std::size_t i = 0; i < kelauspituus.size(); i++) {
        kertynyt += kelauspituus[i];
        if (kertynyt >= puoli) return static_cast<int>(i);
    }
    return static_cast<int>(kelauspituus.size()) - 1;
}

int istunnon_tilastot::uudelleen_pahin() const {
    for (std::size_t i = kelauspituus.size(); i-- > 0;)
        if (kelauspituus[i]) return static_cast<int>(i);
    return 0;
}

istunnon_asetukset sovitut_asetukset(const ottelun_sopimus &s) {
    istunnon_asetukset a;
    a.kone = s.oma_kone;
    a.paikat = s.paikat;
    a.viive = s.viive;
    a.alkuun_ms = s.alkuun_ms;
    for (int i = 0; i < KONEITA_MAX; i++) a.vertainen[i] = s.vertainen[i];
    return a;
}

istunto::istunto(kuljetus &k, peli_rajapinta &p, const istunnon_asetukset &a, koukut h)
    : k_(&k), p_(p), a_(a), h_(std::move(h)) {
    a_.viive = std::clamp(a_.viive, 0, VIIVE_MAX);
    omat_ = koneen_paikat(a_.paikat, a_.kone);
    for (int m = 0; m < a_.paikat.koneita && m < KONEITA_MAX; m++)
        kaytossa_ = static_cast<std::uint8_t>(kaytossa_ | koneen_paikat(a_.paikat, m));
    // The first frames have no switches: nobody had a chance to press anything.
    for (int s = 0; s < PAIKKOJA; s++) tunnettu_[s] = (kaytossa_ >> s & 1) ? a_.viive : KAIKKI_TUNNETTU;
    if (a_.kone == 0) {
        for (int m = 1; m < a_.paikat.koneita && m < KONEITA_MAX; m++) {
            vertaistieto v;
            v.kone = m;
            v.vertainen = a_.vertainen[m];
            v.kuittaus = static_cast<std::uint32_t>(a_.viive);
            vertaiset_.push_back(v);
        }
    } else {
        vertaistieto v;
        v.kone = 0;
        v.vertainen = a_.vertainen[0];
        v.kuittaus = static_cast<std::uint32_t>(a_.viive);
        vertaiset_.push_back(v);
    }
    luovutus_.fill(-1);
    alkuun_ = static_cast<int>(std::lround(std::clamp(a_.alkuun_ms, 0, 1000) / RUUTU_MS));
    tiivisteet_[lokero(0)] = p_.tiiviste();
}

bool istunto::yhteys_poissa() const {
    if (a_.kone == 0 || vertaiset_.empty()) return false;
    const int h = isannan_hiljaisuus_ms();
    // A new link that is not connected yet is not heard either.
    return h > LENTAJAAN_MS || (h < 0 && uuden_tikit_ >= 0);
}

int istunto::isannan_hiljaisuus_ms() const {
    // Before the host is first heard in the match (its set-up may take a while) nothing counts.
    if (a_.kone == 0 || vertaiset_.empty() || vertaiset_[0].vertainen < 0 || !vertaiset_[0].kuultu) return -1;
    return k_->hiljaisuus_ms(vertaiset_[0].vertainen);
}

istunto::vertaistieto *istunto::koneen(int kone) {
    for (vertaistieto &v : vertaiset_)
        if (v.kone == kone) return &v;
    return nullptr;
}

int istunto::tunnettu_min() const {
    int m = KAIKKI_TUNNETTU;
    for (int s = 0; s < PAIKKOJA; s++) m = std::min(m, tunnettu_[s]);
    return m;
}

std::uint8_t istunto::syote(int s, int ruutu) const {
    if (!(kaytossa_ >> s & 1)) return 0;
    if (ruutu < tunnettu_[s]) return syotteet_[s][syotepaikka(ruutu)];
    // A guess: the same as its last known frame.
    int viimeinen = tunnettu_[s] - 1;
    return viimeinen < 0 ? 0 : syotteet_[s][syotepaikka(viimeinen)];
}

// --- what comes in

void istunto::lue_viestit() {
    tapahtuma t;
    while (k_->kysele(t)) {
        int kone = -1;
        for (const vertaistieto &v : vertaiset_)
            if (v.vertainen == t.vertainen) kone = v.kone;
        // Over a new link whose host peer is not known yet: the first to connect.
        if (kone < 0 && a_.kone != 0 && uuden_tikit_ >= 0 && vertaiset_[0].vertainen < 0 &&
            t.laji == tapahtuma::YHDISTYI) {
            vertaiset_[0].vertainen = t.vertainen;
            kone = 0;
        }
        if (kone < 0) {
            auto katsoja = std::find_if(katsojat_.begin(), katsojat_.end(),
                                        [&](const katsojatieto &k) { return k.vertainen == t.vertainen; });
            if (katsoja != katsojat_.end()) {
                // A spectator says nothing that counts.
                if (t.laji == tapahtuma::KATKESI) katsojat_.erase(katsoja);
                else if (t.laji == tapahtuma::VIESTI) t_.hylattyja++;
                continue;
            }
            // Not one of this match's machines: a spectator to be, or a stranger.
            tuntematon(t);
            continue;
        }
        if (t.laji == tapahtuma::YHDISTYI) {
            // Over a new link: the hello goes once it is connected.
            if (a_.kone != 0 && !paluutervehdys_.empty()) {
                k_->laheta(t.vertainen, paluutervehdys_.data(), paluutervehdys_.size(), true);
                tavut().swap(paluutervehdys_);
            }
            continue;
        }
        if (t.laji == tapahtuma::KATKESI) {
            if (a_.kone == 0) {
                // Its seats stay with the computer pilot to the end.
                vertaistieto *v = koneen(kone);
                v->irti = true;
                if (!v->poissa) lentajalle(*v);
                continue;
            }
            if (loppu_.loppui) continue;
            // The host leaves once everyone has all the frames: this one too.
            if (loppuruutu_ >= 0 && v_ >= loppuruutu_) {
                paata(lopun_syy_, lopun_kone_);
                continue;
            }
            laheta_lopetus(lopetuksen_syy::YHTEYS_KATKESI, kone);
            paata(lopetuksen_syy::YHTEYS_KATKESI, kone);
            continue;
        }
        if (t.laji == tapahtuma::VIESTI) {
            if (koneen(kone)->irti) continue;
            koneen(kone)->kuultu = true;
            kasittele(kone, t.data.data(), t.data.size());
        }
    }
}

void istunto::kasittele(int kone, const std::uint8_t *p, std::size_t n) {
    laji l;
    if (!viestin_laji(p, n, l)) {
        t_.hylattyja++;
        return;
    }
    switch (l) {
        case laji::SYOTTEET: {
            syotteet s;
            if (!pura(p, n, s) || !syotteet_sallittu(s, a_.paikat, kone, a_.kone)) {
                t_.hylattyja++;
                return;
            }
            for (const syotelohko &b : s.lohkot) ota_lohko(b);
            vertaistieto *v = koneen(kone);
            // An acknowledgement never goes back, nor past what was sent.
            std::uint32_t yla = static_cast<std::uint32_t>(f_ + a_.viive + SYOTERENGAS);
            v->kuittaus = std::max(v->kuittaus, std::min(s.kuittaus, yla));
            return;
        }
        case laji::TIIVISTE: {
            tiiviste h;
            // Hashes go between the host and each other machine only.
            if (!pura(p, n, h) || (a_.kone != 0 && kone != 0)) {
                t_.hylattyja++;
                return;
            }
            ota_tiiviste(kone, h);
            return;
        }
        case laji::TILANNEKUVA: {
            tilannekuva k;
            if (a_.kone == 0 || kone != 0 || !pura(p, n, k)) {
                t_.hylattyja++;
                return;
            }
            ota_tilannekuva(k);
            return;
        }
        case laji::LOPETUS: {
            lopetus q;
            if (!pura(p, n, q)) {
                t_.hylattyja++;
                return;
            }
            if (loppu_.loppui) return;
            // Whoever ended it is named by the host.
            tarjoa_loppu(static_cast<int>(q.ruutu), q.syy, a_.kone == 0 ? kone : -1);
            // A machine that ends at once (its link or its state gone) is not waited for.
            const bool lahti = q.syy == lopetuksen_syy::YHTEYS_KATKESI || q.syy == lopetuksen_syy::VIALLINEN_TILA;
            if (lahti || (q.valmis && static_cast<int>(q.ruutu) == loppuruutu_)) {
                if (a_.kone == 0) koneen(kone)->valmis = true;
                else isanta_valmis_ = true;
            }
            return;
        }
        case laji::PALUU: {
            paluu q;
            if (a_.kone == 0 || kone != 0 || !pura(p, n, q) || q.maski != omat_) {
                t_.hylattyja++;
                return;
            }
            ota_paluu(q);
            return;
        }
        case laji::PAIKANVAIHTO: {
            paikanvaihto q;
            if (a_.kone == 0 || kone != 0 || !pura(p, n, q)) {
                t_.hylattyja++;
                return;
            }
            ota_vaihto(q);
            return;
        }
        case laji::TAYDENNYS: {
            taydennys q;
            if (a_.kone == 0 || kone != 0 || !pura(p, n, q)) {
                t_.hylattyja++;
                return;
            }
            ota_taydennys(q);
            return;
        }
        case laji::TERVETULOA:
            if (a_.kone == 0 || kone != 0) t_.hylattyja++;  // else the host took us back over a new link
            return;
        case laji::TORJUNTA:
            // The host would not take us back over a new link.
            if (a_.kone == 0 || kone != 0) {
                t_.hylattyja++;
            } else if (!loppu_.loppui) {
                paata(lopetuksen_syy::YHTEYS_KATKESI, 0);
            }
            return;
        case laji::TAUKO:
            return;  // a pause belongs to the lobby; in a match the clock goes on
        default:
            t_.hylattyja++;  // the lobby's messages have no place in a match
            return;
    }
}

void istunto::ota_lohko(const syotelohko &b) {
    const int seats = bitteja(b.maski);
    const int n = b.ruutuja();
    const int alku = static_cast<int>(b.ensimmainen);
    // Nothing is taken past what the ring can hold before it is needed.
    const int yla = f_ + SYOTERENGAS / 2;
    int j = 0;
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(b.maski >> s & 1)) continue;
        // The pilot's seat: its machine's switches count from the agreed frame on.
        if ((lentajan_ >> s & 1) && luovutus_[static_cast<std::size_t>(s)] < 0) {
            j++;
            continue;
        }
        // Only a run that goes on from the known ones is taken; a gap waits
        // for the sender's next message, which repeats it.
        if (alku <= tunnettu_[s]) {
            for (int g = tunnettu_[s]; g < alku + n && g < yla; g++) {
                std::uint8_t arvo = b.kytkimet[static_cast<std::size_t>((g - alku) * seats + j)] & 0x0f;
                syotteet_[s][syotepaikka(g)] = arvo;
                if (g < f_ && kaytetty_[lokero(g)][s] != arvo && (vaara_ < 0 || g < vaara_)) vaara_ = g;
                tunnettu_[s] = g + 1;
                uutta_ = static_cast<std::uint8_t>(uutta_ | (1u << b.kone));
            }
            if ((lentajan_ >> s & 1) && tunnettu_[s] > luovutus_[static_cast<std::size_t>(s)]) {
                // Its machine's own switches have come from the agreed frame: it flies it again.
                lentajan_ = static_cast<std::uint8_t>(lentajan_ & ~(1u << s));
                kerro_vaihto(luovutus_[static_cast<std::size_t>(s)], s, false);
                luovutus_[static_cast<std::size_t>(s)] = -1;
                vertaistieto *v = koneen(b.kone);
                if (v && !(lentajan_ & koneen_paikat(a_.paikat, b.kone))) {
                    v->poissa = false;
                    v->luovutus = -1;
                }
            }
        }
        j++;
    }
}

void istunto::ota_tiiviste(int kone, const tiiviste &h) {
    int r = static_cast<int>(h.ruutu);
    if (r % TARKISTUSVALI != 0 || r <= 0) {
        t_.hylattyja++;
        return;
    }
    if (a_.kone == 0) {
        vertaistieto *v = koneen(kone);
        if (v->korjaus_ruutu >= 0 && r < v->korjaus_ruutu) return;  // made before our repair reached it
    } else if (r < korjattu_asti_) {
        return;
    }
    tarkistus &oma = omat_tarkistukset_[static_cast<std::size_t>(r / TARKISTUSVALI) % omat_tarkistukset_.size()];
    if (oma.ruutu == r) {
        vertaa(kone, r, h.arvo);
    } else if (r > oma.ruutu) {
        // Ours is not confirmed yet: kept until it is.
        tarkistus &m = muiden_[kone][static_cast<std::size_t>(r / TARKISTUSVALI) % muiden_[kone].size()];
        m.ruutu = r;
        m.arvo = h.arvo;
    }
}

void istunto::vertaa(int kone, int ruutu, std::uint64_t arvo) {
    const tarkistus &oma = omat_tarkistukset_[static_cast<std::size_t>(ruutu / TARKISTUSVALI) % omat_tarkistukset_.size()];
    if (oma.ruutu != ruutu || oma.arvo == arvo) return;
    if (a_.kone == 0) {
        vertaistieto *v = koneen(kone);
        if (v->korjaus_ruutu >= 0 && ruutu < v->korjaus_ruutu) return;
        t_.epatahteja++;
        if (h_.epatahti) h_.epatahti(ruutu);
        // Every machine goes on from our confirmed state; their hashes made
        // before the snapshot reaches them are not held against them.
        // The newest confirmed state that is saved: the one before the frame
        // being played next is not saved until that frame is played.
        if (f_ == 0) return;
        const int r = c_ < f_ ? c_ : f_ - 1;
        tilannekuva k;
        k.ruutu = static_cast<std::uint32_t>(r);
        p_.vie(r, k.data);
        tavut viesti = koodaa(k);
        for (vertaistieto &w : vertaiset_) {
            // Not to a machine that is gone: it gets the state when it is back.
            if (!w.poissa || w.luovutus >= 0) k_->laheta(w.vertainen, viesti.data(), viesti.size(), true);
            int kierto = static_cast<int>(k_->kiertoaika_ms(w.vertainen) / RUUTU_MS) + 1;
            w.korjaus_ruutu = r + ENNUSTE_MAX + VIIVE_MAX + 2 * TARKISTUSVALI + 2 * kierto;
        }
        t_.korjauksia++;
        if (h_.korjattu) h_.korjattu(r);
    } else if (!epatahti_auki_) {
        epatahti_auki_ = true;
        t_.epatahteja++;
        if (h_.epatahti) h_.epatahti(ruutu);
    }
}

void istunto::ota_tilannekuva(const tilannekuva &k) {
    int r = static_cast<int>(k.ruutu);
    if (r < f_ - RENGAS + 1 || r > f_ + SYOTERENGAS / 2) {
        t_.hylattyja++;
        return;
    }
    if (!epatahti_auki_) {
        // The host found it first: this machine writes its report too.
        t_.epatahteja++;
        if (h_.epatahti) h_.epatahti(r);
    }
    epatahti_auki_ = true;
    korjaus_odottaa_ = true;
    korjaus_ruutu_ = r;
    korjaus_ = k.data;
}

// --- going back

void istunto::kelaa() {
    int alku = vaara_;
    if (korjaus_odottaa_ && korjaus_ruutu_ <= f_) {
        korjaus_odottaa_ = false;
        const bool ajoissa = korjaus_ruutu_ >= f_ - RENGAS + 1;
        if (ajoissa && !p_.tuo(korjaus_ruutu_, korjaus_)) {
            t_.hylattyja++;
            tavut().swap(korjaus_);
            hylkaa_tila();
            return;
        }
        if (ajoissa) {
            alku = alku < 0 ? korjaus_ruutu_ : std::min(alku, korjaus_ruutu_);
            korjattu_asti_ = korjaus_ruutu_;
            // Confirmed frames from the snapshot on come again with its hashes.
            v_ = std::min(v_, korjaus_ruutu_);
            epatahti_auki_ = false;
            t_.korjauksia++;
            if (h_.korjattu) h_.korjattu(korjaus_ruutu_);
        } else {
            t_.hylattyja++;
        }
        tavut().swap(korjaus_);
    }
    vaara_ = -1;
    // The host's state already holds every true switch before its frame: a
    // late one from before it must not take this machine back to its own.
    if (alku >= 0 && alku < korjattu_asti_) alku = korjattu_asti_;
    if (alku < 0 || alku > f_) return;
    int n = f_ - alku;
    p_.palauta(alku);
    tiivisteet_[lokero(alku)] = p_.tiiviste();
    for (int g = alku; g < f_; g++) pelaa(g, false);
    if (n > 0) {
        t_.kelauksia++;
        t_.uudelleen += static_cast<std::uint64_t>(n);
        t_.kelauspituus[static_cast<std::size_t>(std::min(n, RENGAS))]++;
    }
}

void istunto::pelaa(int ruutu, bool nayta) {
    ruudun_kytkimet k;
    for (int s = 0; s < PAIKKOJA; s++) k[static_cast<std::size_t>(s)] = syote(s, ruutu);
    kaytetty_[lokero(ruutu)] = k;
    p_.tallenna(ruutu);
    p_.askel(ruutu, k, nayta);
    tiivisteet_[lokero(ruutu + 1)] = p_.tiiviste();
}

// --- confirmed frames

void istunto::vahvista() {
    c_ = std::min(tunnettu_min(), f_);
    if (loppuruutu_ >= 0) c_ = std::min(c_, loppuruutu_);
    while (v_ < c_) {
        int r = v_;
        ruudun_kytkimet k;
        for (int s = 0; s < PAIKKOJA; s++) k[static_cast<std::size_t>(s)] = syote(s, r);
        std::uint64_t jalkeen = tiivisteet_[lokero(r + 1)];
        if (h_.vahvistettu) h_.vahvistettu(r, k, jalkeen);
        if (a_.kone == 0) {
            std::uint16_t w = 0;
            for (int s = 0; s < PAIKKOJA; s++) w = static_cast<std::uint16_t>(w | (k[static_cast<std::size_t>(s)] & 0x0f) << (4 * s));
            katsottava_[menneen(r)] = w;
            katsottava_tiiviste_[menneen(r)] = jalkeen;
        }
        v_ = r + 1;
        if (v_ % TARKISTUSVALI == 0) {
            std::size_t i = static_cast<std::size_t>(v_ / TARKISTUSVALI) % omat_tarkistukset_.size();
            omat_tarkistukset_[i] = {v_, jalkeen};
            for (vertaistieto &w : vertaiset_) {
                // A peer that hears nothing for long keeps only the newest.
                if (w.lahtevat.size() >= 4) w.lahtevat.erase(w.lahtevat.begin());
                w.lahtevat.push_back({v_, jalkeen});
            }
            for (int m = 0; m < KONEITA_MAX; m++)
                if (muiden_[m][i].ruutu == v_) {
                    muiden_[m][i].ruutu = -1;
                    vertaa(m, v_, muiden_[m][i].arvo);
                }
        }
        // The rules ended it: every machine finds the same frame.
        if (p_.paattyy(r) && (loppuruutu_ < 0 || v_ < loppuruutu_)) {
            tarjoa_loppu(v_, lopetuksen_syy::OTTELU_PAATTYI, a_.kone);
            c_ = std::min(c_, loppuruutu_);
        }
    }
}

// --- time sync

bool istunto::tahdista() {
    // Over each link: how many of their frames we lack against our own
    // newest switch frame, less how many of ours they lacked against theirs
    // when they last told us. Both sides see the same link delay, so it drops
    // out; what is left is twice the frames we run ahead of them.
    double etu = 0;
    bool arvio = false;
    for (const vertaistieto &v : vertaiset_) {
        std::uint8_t maski = koneen_paikat(a_.paikat, v.kone);
        if (!maski || !v.kuultu) continue;
        int s = 0;
        while (!(maski >> s & 1)) s++;
        double e = (f_ + a_.viive - tunnettu_[s]) - (tunnettu_[s] - static_cast<double>(v.kuittaus));
        if (!arvio || e > etu) etu = e;
        arvio = true;
    }
    if (!arvio) return false;
    etu_[static_cast<std::size_t>(etuja_++ % static_cast<int>(etu_.size()))] = etu;
    skipista_++;
    if (skipista_ < TAHDISTUSVALI || etuja_ < TAHDISTUSVALI) return false;
    double summa = 0;
    for (int i = 0; i < TAHDISTUSVALI; i++)
        summa += etu_[static_cast<std::size_t>((etuja_ - 1 - i) % static_cast<int>(etu_.size()))];
    if (summa / TAHDISTUSVALI / 2 < ETU_RAJA) return false;
    skipista_ = 0;
    return true;
}

// --- what goes out

void istunto::laheta(std::uint8_t koneille) {
    for (vertaistieto &v : vertaiset_) {
        if (!(koneille >> v.kone & 1)) continue;
        syotteet s;
        if (a_.kone == 0) {
            std::uint8_t maski = koneen_paikat(a_.paikat, v.kone);
            int s0 = 0;
            while (s0 < PAIKKOJA && !(maski >> s0 & 1)) s0++;
            s.kuittaus = static_cast<std::uint32_t>(s0 < PAIKKOJA ? tunnettu_[s0] : 0);
        } else {
            int m = KAIKKI_TUNNETTU;
            for (int p = 0; p < PAIKKOJA; p++)
                if (!(omat_ >> p & 1)) m = std::min(m, tunnettu_[p]);
            s.kuittaus = static_cast<std::uint32_t>(std::min(m, f_ + SYOTERENGAS));
        }
        for (int m = 0; m < a_.paikat.koneita && m < KONEITA_MAX; m++) {
            if (m == v.kone || (a_.kone != 0 && m != a_.kone)) continue;
            std::uint8_t maski = koneen_paikat(a_.paikat, m);
            if (!maski) continue;
            int s0 = 0;
            while (!(maski >> s0 & 1)) s0++;
            int loppu = tunnettu_[s0];
            int alku = std::max(static_cast<int>(v.kuittaus), loppu - SYOTERENGAS / 2);
            loppu = std::min(loppu, alku + SYOTE_RUUTUJA_MAX);
            if (alku >= loppu) continue;
            syotelohko b;
            b.kone = static_cast<std::uint8_t>(m);
            b.maski = maski;
            b.ensimmainen = static_cast<std::uint32_t>(alku);
            for (int g = alku; g < loppu; g++)
                for (int p = 0; p < PAIKKOJA; p++)
                    if (maski >> p & 1) b.kytkimet.push_back(syotteet_[p][syotepaikka(g)]);
            s.lohkot.push_back(std::move(b));
        }
        std::vector<tavut> viestit;
        if (!s.lohkot.empty()) viestit.push_back(koodaa(s));
        for (const tarkistus &h : v.lahtevat) viestit.push_back(koodaa(tiiviste{static_cast<std::uint32_t>(h.ruutu), h.arvo}));
        if (viestit.empty()) continue;
        double koko = 0;
        for (const tavut &t : viestit) koko += static_cast<double>(t.size() + VIESTIN_OTSAKE);
        // Over budget: the next message repeats what this one would have
        // carried, and the hashes wait with it.
        if (v.luotto < koko) continue;
        v.luotto -= koko;
        for (const tavut &t : viestit) k_->laheta(v.vertainen, t.data(), t.size(), false);
        v.lahtevat.clear();
    }
    k_->vie();
}

void istunto::laheta_lopetus(lopetuksen_syy syy, int ohita_kone) {
    lopetus q;
    q.syy = syy;
    q.ruutu = static_cast<std::uint32_t>(f_);
    tavut t = koodaa(q);
    for (const vertaistieto &v : vertaiset_)
        if (v.kone != ohita_kone) k_->laheta(v.vertainen, t.data(), t.size(), true);
    // Spectators get every confirmed frame, then the end.
    laheta_katsojille(true);
    for (const katsojatieto &k : katsojat_) k_->laheta(k.vertainen, t.data(), t.size(), true);
    k_->vie();
}

void istunto::paata(lopetuksen_syy syy, int kone) {
    loppu_.loppui = true;
    loppu_.syy = syy;
    loppu_.kone = kone;
}

// The host's state cannot be this match's: the match ends here, and the
// host hears why.
void istunto::hylkaa_tila() {
    if (loppu_.loppui) return;
    laheta_lopetus(lopetuksen_syy::VIALLINEN_TILA, -1);
    paata(lopetuksen_syy::VIALLINEN_TILA, 0);
}

void istunto::lopeta(lopetuksen_syy syy) {
    if (loppu_.loppui || loppuruutu_ >= 0) return;
    tarjoa_loppu(omien_raja(), syy, a_.kone);
}

int istunto::omien_raja() const {
    int m = KAIKKI_TUNNETTU;
    const std::uint8_t maski = static_cast<std::uint8_t>(omat_ | lentajan_);
    for (int s = 0; s < PAIKKOJA; s++)
        if (maski >> s & 1) m = std::min(m, tunnettu_[s]);
    return m == KAIKKI_TUNNETTU ? f_ : m;
}

void istunto::tarjoa_loppu(int ruutu, lopetuksen_syy syy, int kone) {
    if (loppu_.loppui) return;
    // Never before what this machine has confirmed (and recorded), nor past
    // what any machine can have sent switches for.
    ruutu = std::clamp(ruutu, v_, f_ + SYOTERENGAS / 2);
    if (loppuruutu_ >= 0 && ruutu >= loppuruutu_) return;
    if (loppuruutu_ >= 0) {
        // An earlier end: what was told of the later one no longer holds.
        for (vertaistieto &v : vertaiset_) v.valmis = false;
        isanta_valmis_ = false;
        valmis_kerrottu_ = false;
    }
    lopun_syy_ = syy;
    lopun_kone_ = kone;
    loppuruutu_ = ruutu;
    loppu_.ruutu = ruutu;
    // The host tells every machine; another machine tells the host its own.
    if (a_.kone == 0 || kone == a_.kone) laheta_loppu(false);
}

void istunto::laheta_loppu(bool valmis) {
    lopetus q;
    q.syy = lopun_syy_;
    q.ruutu = static_cast<std::uint32_t>(loppuruutu_);
    q.valmis = valmis;
    tavut t = koodaa(q);
    for (const vertaistieto &v : vertaiset_)
        if (!v.irti) k_->laheta(v.vertainen, t.data(), t.size(), true);
    k_->vie();
}

void istunto::lopettele() {
    lopputikkeja_++;
    const bool kaikki = v_ >= loppuruutu_;
    if (kaikki && !valmis_kerrottu_) {
        laheta_loppu(true);
        valmis_kerrottu_ = true;
    }
    bool muut = true;
    if (a_.kone == 0) {
        for (const vertaistieto &v : vertaiset_) muut = muut && (v.irti || v.poissa || v.valmis);
    } else {
        muut = isanta_valmis_;
    }
    if (!(kaikki && muut) && lopputikkeja_ <= LOPETUS_MAX_RUUTUJA) return;
    if (a_.kone == 0) {
        // Spectators get every confirmed frame, then the end.
        laheta_katsojille(true);
        lopetus q;
        q.syy = lopun_syy_;
        q.ruutu = static_cast<std::uint32_t>(loppuruutu_);
        tavut t = koodaa(q);
        for (const katsojatieto &k : katsojat_) k_->laheta(k.vertainen, t.data(), t.size(), true);
        k_->vie();
    }
    paata(lopun_syy_, lopun_kone_);
}

// --- lost links

void istunto::kirjoita_omat(const ruudun_kytkimet &omat) {
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(omat_ >> s & 1)) continue;
        // After a return the seat's switches may be known past this frame
        // already; none are made for frames past the agreed end.
        const int yla = loppuruutu_ >= 0 ? std::min(f_ + a_.viive, loppuruutu_ - 1) : f_ + a_.viive;
        for (int g = tunnettu_[s]; g <= yla; g++)
            syotteet_[s][syotepaikka(g)] = omat[static_cast<std::size_t>(s)] & 0x0f;
        tunnettu_[s] = std::max(tunnettu_[s], yla + 1);
    }
}

void istunto::seuraa_poissaoloja() {
    for (vertaistieto &v : vertaiset_) {
        int hiljaa = v.irti ? INT_MAX : k_->hiljaisuus_ms(v.vertainen);
        if (!v.poissa && hiljaa > LENTAJAAN_MS) lentajalle(v);
        else if (v.poissa && v.luovutus < 0 && !v.irti && hiljaa < LENTAJAAN_MS / 4) palauta_kone(v);
    }
}

void istunto::lentajalle(vertaistieto &v) {
    v.poissa = true;
    v.luovutus = -1;
    std::uint8_t maski = koneen_paikat(a_.paikat, v.kone);
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(maski >> s & 1)) continue;
        lentajan_ = static_cast<std::uint8_t>(lentajan_ | (1u << s));
        luovutus_[static_cast<std::size_t>(s)] = -1;
        kerro_vaihto(tunnettu_[s], s, true);
    }
}

void istunto::lenna() {
    if (!lentajan_) return;
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(lentajan_ >> s & 1) || luovutus_[static_cast<std::size_t>(s)] >= 0) continue;
        const int yla = loppuruutu_ >= 0 ? std::min(f_ + a_.viive, loppuruutu_ - 1) : f_ + a_.viive;
        for (int g = tunnettu_[s]; g <= yla; g++) {
            // Frames already played keep the guess they were played with.
            std::uint8_t k = g < f_ ? syote(s, g) : (h_.lentaja ? h_.lentaja(s, g) & 0x0f : 0);
            syotteet_[s][syotepaikka(g)] = k;
            tunnettu_[s] = g + 1;
        }
    }
}

void istunto::palauta_kone(vertaistieto &v) {
    if (f_ == 0) return;
    lenna();
    const int r = c_ < f_ ? c_ : f_ - 1;
    std::uint8_t maski = koneen_paikat(a_.paikat, v.kone);
    int s0 = 0;
    while (!(maski >> s0 & 1)) s0++;
    // Far enough ahead for the message to reach it and for it to play up to it.
    int kierto = std::min(static_cast<int>(k_->kiertoaika_ms(v.vertainen) / RUUTU_MS) + 1, PALUU_RUUTUJA_MAX);
    int h = std::min(std::max(tunnettu_[s0], f_ + a_.viive + 1 + kierto + ENNUSTE_MAX), r + PALUU_RUUTUJA_MAX);
    h = std::max(h, tunnettu_[s0]);
    if (h - r > PALUU_RUUTUJA_MAX) return;  // not yet: the pilot's own run is longer than one message
    paluu q;
    q.ruutu = static_cast<std::uint32_t>(r);
    q.luovutus = static_cast<std::uint32_t>(h);
    q.maski = maski;
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(maski >> s & 1)) continue;
        std::uint8_t k = syote(s, tunnettu_[s] - 1);
        for (int g = tunnettu_[s]; g < h; g++) syotteet_[s][syotepaikka(g)] = k;
        tunnettu_[s] = h;
        luovutus_[static_cast<std::size_t>(s)] = h;
    }
    for (int g = r; g < h; g++)
        for (int s = 0; s < PAIKKOJA; s++)
            if (maski >> s & 1) q.kytkimet.push_back(syotteet_[s][syotepaikka(g)]);
    // Every seat change so far first (the ones sent while it was gone may
    // be lost); it takes each once.
    for (const paikanvaihto &pv : vaihdot_) {
        tavut t = koodaa(pv);
        k_->laheta(v.vertainen, t.data(), t.size(), true);
    }
    // The confirmed frames it may have missed, for its recording.
    for (int g = std::max({0, r - (MENNEITA - SYOTE_RUUTUJA_MAX), v_ - MENNEITA + 1}); g < r;) {
        taydennys td;
        td.ensimmainen = static_cast<std::uint32_t>(g);
        for (; g < r && static_cast<int>(td.ruudut.size()) < SYOTE_RUUTUJA_MAX; g++) {
            td.ruudut.push_back(katsottava_[menneen(g)]);
            td.tiivisteet.push_back(katsottava_tiiviste_[menneen(g)]);
        }
        tavut t = koodaa(td);
        k_->laheta(v.vertainen, t.data(), t.size(), true);
    }
    p_.vie(r, q.data);
    tavut viesti = koodaa(q);
    k_->laheta(v.vertainen, viesti.data(), viesti.size(), true);
    k_->vie();
    v.luovutus = h;
    v.kuittaus = static_cast<std::uint32_t>(r);
    v.lahtevat.clear();
    v.korjaus_ruutu = h + ENNUSTE_MAX + VIIVE_MAX + 2 * TARKISTUSVALI + 2 * kierto;
    t_.paluita++;
}

void istunto::ota_paluu(const paluu &q) {
    const int r = static_cast<int>(q.ruutu), h = static_cast<int>(q.luovutus);
    if (!p_.tuo(r, q.data)) {
        t_.hylattyja++;
        hylkaa_tila();
        return;
    }
    p_.palauta(r);
    f_ = r;
    c_ = r;
    v_ = r;
    tiivisteet_[lokero(r)] = p_.tiiviste();
    int j = 0;
    const int seats = bitteja(omat_);
    for (int s = 0; s < PAIKKOJA; s++) {
        if (!(omat_ >> s & 1)) continue;
        for (int g = r; g < h; g++) syotteet_[s][syotepaikka(g)] = q.kytkimet[static_cast<std::size_t>((g - r) * seats + j)];
        // What it sent for frames from h on may have been taken already: kept.
        if (tunnettu_[s] < h || tunnettu_[s] > h + SYOTERENGAS / 2) tunnettu_[s] = h;
        j++;
    }
    for (int s = 0; s < PAIKKOJA; s++)
        if (!(omat_ >> s & 1) && (kaytossa_ >> s & 1)) tunnettu_[s] = r;
    vertaiset_[0].kuittaus = static_cast<std::uint32_t>(r);
    vaara_ = -1;
    korjaus_odottaa_ = false;
    tavut().swap(korjaus_);
    epatahti_auki_ = false;
    korjattu_asti_ = r;
    for (tarkistus &t : omat_tarkistukset_) t = {};
    for (auto &m : muiden_)
        for (tarkistus &t : m) t = {};
    etuja_ = 0;
    skipista_ = 0;
    kiinni_ = true;
    t_.paluita++;
    if (h_.korjattu) h_.korjattu(r);
}

// Frames this machine missed while its link was gone go to the confirmed
// hook in order; those it has, or past a gap, are left.
void istunto::ota_taydennys(const taydennys &q) {
    for (std::size_t i = 0; i < q.ruudut.size(); i++) {
        const int g = static_cast<int>(q.ensimmainen + i);
        // Frames it confirmed itself may have been played otherwise by
        // the host (its own switches for frames the pilot flew): taken anew.
        if (g > v_) continue;
        ruudun_kytkimet k{};
        for (int s = 0; s < PAIKKOJA; s++) k[static_cast<std::size_t>(s)] = (q.ruudut[i] >> (4 * s)) & 0x0f;
        if (h_.vahvistettu) h_.vahvistettu(g, k, q.tiivisteet[i]);
        v_ = std::max(v_, g + 1);
    }
}

// The machine a hello from a new address is: its name and its seats' count
// (the word is checked with the hello). It may not be known to be gone yet:
// it knows its old link is dead before the host does. One coming back over
// its old link already is left to it.
istunto::vertaistieto *istunto::palaava(const tervehdys &h) {
    for (vertaistieto &v : vertaiset_)
        if (v.luovutus < 0 && a_.paikat.nimi[v.kone] == h.nimi && h.paikkoja == bitteja(koneen_paikat(a_.paikat, v.kone)))
            return &v;
    return nullptr;
}

void istunto::uusi_yhteys(kuljetus &k, int isannan_vertainen, const kone_tiedot &oma) {
    if (a_.kone == 0 || loppu_.loppui) return;
    k_ = &k;
    vertaiset_[0].vertainen = isannan_vertainen;
    vertaiset_[0].kuultu = false;
    tervehdys h;
    h.versio = oma.versio;
    h.sormenjalki = oma.sormenjalki;
    h.nimi = puhdista_nimi(oma.nimi);
    h.sana = oma.sana;
    h.paikkoja = static_cast<std::uint8_t>(bitteja(omat_));
    paluutervehdys_ = koodaa(h);
    uuden_tikit_ = 0;
}

void istunto::kerro_vaihto(int ruutu, int paikka, bool tietokone) {
    if (static_cast<int>(vaihdot_.size()) >= VAIHTOJA_MAX) return;
    paikanvaihto q;
    q.ruutu = static_cast<std::uint32_t>(std::max(0, ruutu));
    q.paikka = static_cast<std::uint8_t>(paikka);
    q.taso = static_cast<std::uint8_t>(tietokone ? SIJAISEN_TASO : 0);
    vaihdot_.push_back(q);
    if (h_.lentaja_vaihtui) h_.lentaja_vaihtui(static_cast<int>(q.ruutu), paikka, tietokone);
    tavut t = koodaa(q);
    // Not to a machine that is gone: a reliable message into a dead link
    // would hold back the ones after it there; it hears them all when back
    // (one coming back, luovutus set, hears it now).
    for (const vertaistieto &v : vertaiset_)
        if (!v.poissa || v.luovutus >= 0) k_->laheta(v.vertainen, t.data(), t.size(), true);
}

void istunto::ota_vaihto(const paikanvaihto &q) {
    for (const paikanvaihto &v : vaihdot_)
        if (v.ruutu == q.ruutu && v.paikka == q.paikka && v.taso == q.taso) return;
    if (static_cast<int>(vaihdot_.size()) >= VAIHTOJA_MAX) return;
    vaihdot_.push_back(q);
    if (h_.lentaja_vaihtui) h_.lentaja_vaihtui(static_cast<int>(q.ruutu), q.paikka, q.taso != 0);
}

// --- spectators

// A hello that asks to watch makes a spectator of its peer; anything else,
// or silence past the hello's time, lets it go.
void istunto::tuntematon(const tapahtuma &t) {
    auto odottaa = std::find_if(tuntemattomat_.begin(), tuntemattomat_.end(),
                                [&](const std::pair<int, int> &p) { return p.first == t.vertainen; });
    const bool tunnettu = std::any_of(katsojat_.begin(), katsojat_.end(),
                                      [&](const katsojatieto &k) { return k.vertainen == t.vertainen; });
    if (tunnettu) return;
    if (t.laji == tapahtuma::YHDISTYI) {
        const bool tilaa = a_.kone == 0 && a_.katsojille &&
                           tuntemattomat_.size() + katsojat_.size() < static_cast<std::size_t>(KATSOJIA_MAX);
        if (tilaa && odottaa == tuntemattomat_.end()) tuntemattomat_.push_back({t.vertainen, f_});
        else k_->katkaise(t.vertainen);
        return;
    }
    const bool tilaa = a_.kone == 0 && a_.katsojille &&
                       tuntemattomat_.size() + katsojat_.size() < static_cast<std::size_t>(KATSOJIA_MAX);
    // A hello may come before the host has heard its peer connect (a lost
    // handshake tried again): it is taken as well.
    if (odottaa == tuntemattomat_.end() && (t.laji != tapahtuma::VIESTI || !tilaa)) {
        if (t.laji == tapahtuma::VIESTI) t_.hylattyja++;
        return;
    }
    if (odottaa != tuntemattomat_.end()) tuntemattomat_.erase(odottaa);
    if (t.laji != tapahtuma::VIESTI) return;
    tervehdys h;
    torjunnan_syy syy = torjunnan_syy::EI_PAIKKOJA;
    bool kelpaa = tervehdys_kelpaa(t.data, *a_.katsojille, h, syy);
    if (kelpaa && h.paikkoja > 0) {
        // A machine of the match back from another address: the same name
        // and join word, asking for its own seats.
        if (vertaistieto *v = palaava(h)) {
            // Its seats go to the pilot until it is back, as for a silent link.
            if (!v->poissa) lentajalle(*v);
            if (!v->irti) k_->katkaise(v->vertainen);
            v->vertainen = t.vertainen;
            v->irti = false;
            v->kuultu = true;
            v->lahtevat.clear();
            tervetuloa q;
            q.kone = static_cast<std::uint8_t>(v->kone);
            tavut vt = koodaa(q);
            k_->laheta(t.vertainen, vt.data(), vt.size(), true);
            return;
        }
        kelpaa = false;
    }
    if (!kelpaa) {
        // One that asks for seats has come too late for them.
        if (syy == torjunnan_syy::EI_PAIKKOJA && h.paikkoja > 0) syy = torjunnan_syy::JO_ALKANUT;
        t_.hylattyja++;
        torjunta q;
        q.syy = syy;
        q.versio = a_.katsojille->versio;
        tavut v = koodaa(q);
        k_->laheta(t.vertainen, v.data(), v.size(), true);
        k_->katkaise(t.vertainen);
        return;
    }
    ota_katsoja(t.vertainen);
}

void istunto::ota_katsoja(int vertainen) {
    if (a_.kone != 0 || katsojat_.size() >= static_cast<std::size_t>(KATSOJIA_MAX)) return k_->katkaise(vertainen);
    tavut v = koodaa(katsojaksi{});
    k_->laheta(vertainen, v.data(), v.size(), true);
    for (const tavut &m : a_.katsojan_alku) k_->laheta(vertainen, m.data(), m.size(), true);
    katsojat_.push_back({vertainen, -1});
}

// Confirmed frames go in batches of this many, so that headers cost less than the switches.
constexpr int KATSOJAN_ERA = 6;

void istunto::laheta_katsojille(bool kaikki) {
    for (katsojatieto &k : katsojat_) {
        if (k.seuraava < 0) {
            // A confirmed state that is saved: the one before frame f_ is not
            // saved until that frame is played.
            const int r = v_ < f_ ? v_ : f_ - 1;
            if (r < 0 || f_ - r >= RENGAS) continue;
            tilannekuva q;
            q.ruutu = static_cast<std::uint32_t>(r);
            p_.vie(r, q.data);
            tavut t = koodaa(q);
            k_->laheta(k.vertainen, t.data(), t.size(), true);
            k.seuraava = r;
        }
        // Never more than the ring holds: a spectator that could not keep up
        // misses nothing, since the reliable channel holds what was sent.
        k.seuraava = std::max(k.seuraava, v_ - SYOTERENGAS);
        while (k.seuraava >= 0 && (v_ - k.seuraava >= KATSOJAN_ERA || (kaikki && v_ > k.seuraava))) {
            katsottavat q;
            q.ensimmainen = static_cast<std::uint32_t>(k.seuraava);
            int loppu = std::min(v_, k.seuraava + SYOTE_RUUTUJA_MAX);
            for (int r = k.seuraava; r < loppu; r++) q.ruudut.push_back(katsottava_[menneen(r)]);
            q.tiiviste_jalkeen = katsottava_tiiviste_[menneen(loppu - 1)];
            tavut t = koodaa(q);
            k_->laheta(k.vertainen, t.data(), t.size(), true);
            k.seuraava = loppu;
        }
    }
}

// --- the tick

void istunto::kuuntele() {
    if (loppu_.loppui) return;
    uutta_ = 0;
    lue_viestit();
    // The host passes new switches on at once rather than at its next frame,
    // to the machines they are news to.
    if (a_.kone == 0 && !loppu_.loppui) {
        std::uint8_t koneille = 0;
        for (const vertaistieto &v : vertaiset_)
            if (uutta_ & ~(1u << v.kone)) koneille = static_cast<std::uint8_t>(koneille | (1u << v.kone));
        if (koneille) laheta(koneille);
    }
}

bool istunto::ruutu(const ruudun_kytkimet &omat) {
    if (loppu_.loppui) return false;
    if (uuden_tikit_ >= 0) uuden_tikit_++;
    lue_viestit();
    if (loppu_.loppui) return false;
    if (a_.kone == 0) seuraa_poissaoloja();
    // The worst round trip of the links heard now, not of all time: one slow
    // moment does not stay on the line.
    t_.kiertoaika_ms = 0;
    for (vertaistieto &v : vertaiset_) {
        int hiljaa = k_->hiljaisuus_ms(v.vertainen);
        // A new link not connected yet counts from when it was taken.
        if (a_.kone != 0 && uuden_tikit_ >= 0 && hiljaa < 0) hiljaa = uuden_tikit_ * RUUTU_MS;
        if (a_.kone != 0 && hiljaa > HILJAISUUS_MAX_MS) {
            if (loppuruutu_ >= 0 && v_ >= loppuruutu_) {
                paata(lopun_syy_, lopun_kone_);
                return false;
            }
            laheta_lopetus(lopetuksen_syy::YHTEYS_KATKESI, v.kone);
            paata(lopetuksen_syy::YHTEYS_KATKESI, v.kone);
            return false;
        }
        if (!v.poissa) t_.kiertoaika_ms = std::max(t_.kiertoaika_ms, k_->kiertoaika_ms(v.vertainen));
    }
    for (vertaistieto &v : vertaiset_)
        v.luotto = std::min(v.luotto + TAVUJA_SEKUNNISSA / 60.0, 3.0 * TAVUJA_SEKUNNISSA / 60.0);
    lenna();
    kelaa();
    if (loppu_.loppui) return false;
    vahvista();
    bool pelattu = false;
    if (loppuruutu_ >= 0 && f_ >= loppuruutu_) {
        // Every frame of the match is played: the rest is confirming.
    } else if (alkuun_ > 0) {
        alkuun_--;  // the word to start is still on its way to the others
    } else if (tahdista()) {
        t_.tahdistuksia++;
    } else if (f_ + 1 - tunnettu_min() > ENNUSTE_MAX) {
        t_.odotuksia++;
    } else {
        kirjoita_omat(omat);
        pelaa(f_, true);
        f_++;
        t_.ruutuja++;
        pelattu = true;
        vahvista();
        // Back after a lost link: what is known is played at once, not drawn.
        for (int n = 0; kiinni_ && n < 4 * ENNUSTE_MAX && (loppuruutu_ < 0 || f_ < loppuruutu_); n++) {
            int muut = KAIKKI_TUNNETTU;
            for (int p = 0; p < PAIKKOJA; p++)
                if (!(omat_ >> p & 1)) muut = std::min(muut, tunnettu_[p]);
            if (f_ + a_.viive + 2 >= muut) {
                kiinni_ = false;
                break;
            }
            kirjoita_omat(omat);
            pelaa(f_, false);
            f_++;
            vahvista();
        }
    }
    laheta(0xff);
    if (loppuruutu_ >= 0) lopettele();
    if (a_.kone == 0 && !loppu_.loppui) {
        // A peer that said no hello in time is let go.
        const int aika = TERVEHDYS_AIKA_MS * 60 / 1000;
        for (std::size_t i = 0; i < tuntemattomat_.size();)
            if (f_ - tuntemattomat_[i].second > aika) {
                k_->katkaise(tuntemattomat_[i].first);
                tuntemattomat_.erase(tuntemattomat_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                i++;
            }
        laheta_katsojille();
        k_->vie();
    }
    return pelattu;
}

}  // namespace kaarto::verkko
