// The lobby of a network match (see aula.h).
#include "verkko/aula.h"

#include "verkko/istunto.h"

#include <algorithm>

#include "state/pelaajat.h"

namespace kaarto::verkko {

namespace {

// Lobby messages all go out as reliable, so they arrive, and in the order sent; the handshake
// counts on that order. They may wait in the transport until the caller calls vie().
void laheta(kuljetus &k, int vertainen, const tavut &t) { k.laheta(vertainen, t.data(), t.size(), true); }

// The settings' second value (vuoka.rsc order) is the match's player count.
constexpr int PELAAJIA_ARVO = 1;

}  // namespace

bool paikka_kaytossa(const asetukset &a, int paikka) { return mukana(paikka, a.arvot[PELAAJIA_ARVO]); }

// --- the host

aula_isanta::aula_isanta(kuljetus &k, const kone_tiedot &oma, const paikka suunnitelma[PAIKKOJA], const asetukset &a)
    : k_(k), oma_(oma), asetukset_(a) {
    // The initialiser copied the name as it was given; this replaces it before jaa_paikat puts it
    // in the table that every machine sees.
    oma_.nimi = puhdista_nimi(oma.nimi);
    for (int s = 0; s < PAIKKOJA; s++) {
        paikka p = suunnitelma[s];
        // Only the host's own people and pilots are planned; a pilot's level is kept in range.
        if (p.laji == paikan_laji::IHMINEN) p.arvo = 0;
        if (p.laji == paikan_laji::TIETOKONE) p.arvo = static_cast<std::uint8_t>(std::clamp<int>(p.arvo, TASO_MIN, TASO_MAX));
        // A seat the match does not fly stays empty.
        if (p.laji == paikan_laji::TYHJA || !paikka_kaytossa(a, s)) p = {paikan_laji::TYHJA, 0};
        // The plan is kept apart from taulu_ and does not change after this. jaa_paikat starts
        // from it each time, so the seats of a machine that leaves come free again.
        suunnitelma_[s] = p;
    }
    jaa_paikat();
}

// The pointer goes into liittyjat_, so adding or erasing an entry makes it stale. Callers copy
// what they still need before they erase. Null means the peer is a spectator, was turned away or
// has gone.
aula_isanta::liittyja *aula_isanta::etsi(int vertainen) {
    for (liittyja &l : liittyjat_)
        if (l.vertainen == vertainen) return &l;
    return nullptr;
}

// The seat table from the plan and the joined machines, in the order they joined.
void aula_isanta::jaa_paikat() {
    // Built from nothing on each call. If seat 0 is the host's and 1 to 3 are free, a machine
    // asking for two seats gets 1 and 2, and the next in the list, asking for one, gets 3.
    // Requests are checked against vapaita() on joining, so the free seats suffice for all of
    // them.
    paikkataulu t;
    t.nimi[0] = oma_.nimi;
    for (int s = 0; s < PAIKKOJA; s++) t.paikat[s] = suunnitelma_[s];
    int kone = 0;
    for (const liittyja &l : liittyjat_) {
        if (l.kone == 0) continue;
        kone++;
        t.nimi[kone] = l.nimi;
        int annettu = 0;
        for (int s = 0; s < PAIKKOJA; s++)
            if (annettu < l.paikkoja && t.paikat[s].laji == paikan_laji::TYHJA && paikka_kaytossa(asetukset_, s)) {
                t.paikat[s] = {paikan_laji::IHMINEN, static_cast<std::uint8_t>(kone)};
                annettu++;
            }
    }
    // The host counts as a machine too: with two joined, koneita is 3 and the valid numbers are 0
    // to 2.
    t.koneita = static_cast<std::uint8_t>(kone + 1);
    taulu_ = t;
}

// Call it after jaa_paikat, which makes the table it sends. Peers that have not said hello get
// nothing, and spectators are not in this list. The flush also carries any tervetuloa queued just
// before.
void aula_isanta::jaa_taulu() {
    tavut t = koodaa(taulu_);
    for (const liittyja &l : liittyjat_)
        if (l.kone) laheta(k_, l.vertainen, t);
    k_.vie();
}

// Counts from taulu_, not from the plan, so it is right only while the table matches liittyjat_.
int aula_isanta::vapaita() const {
    int n = 0;
    for (int s = 0; s < PAIKKOJA; s++) n += taulu_.paikat[s].laji == paikan_laji::TYHJA && paikka_kaytossa(asetukset_, s);
    return n;
}

// The refusal is sent and flushed before the cut, so that the peer can learn the reason. The entry
// is erased here because the ENet transport reports no KATKESI for a cut made from this side.
// Machine numbers are not closed up: after refusing a machine that had joined, the caller must
// also call muut_siirtyvat.
void aula_isanta::torju(int vertainen, torjunnan_syy syy, const std::string &nimi) {
    laheta(k_, vertainen, koodaa(torjunta{syy, oma_.versio}));
    k_.vie();
    k_.katkaise(vertainen);
    viestit_.push_back(torjunta_isannalle(syy, nimi));
    liittyjat_.erase(std::remove_if(liittyjat_.begin(), liittyjat_.end(),
                                    [vertainen](const liittyja &l) { return l.vertainen == vertainen; }),
                     liittyjat_.end());
}

bool tervehdys_kelpaa(const tavut &viesti, const kone_tiedot &oma, tervehdys &h, torjunnan_syy &syy) {
    std::uint16_t protokolla = 0;
    // Cleared first, so a hello that fails before it is decoded leaves an empty name for the
    // caller's message.
    h = tervehdys{};
    // The protocol number is read by itself before the full decoding. A hello from another
    // protocol is then refused for that reason, not as malformed. The first check that fails
    // decides syy, which is not set on success.
    if (!tervehdyksen_protokolla(viesti.data(), viesti.size(), protokolla)) syy = torjunnan_syy::VIALLINEN;
    else if (protokolla != PROTOKOLLA) syy = torjunnan_syy::TOINEN_PROTOKOLLA;
    else if (!pura(viesti.data(), viesti.size(), h)) syy = torjunnan_syy::VIALLINEN;
    else if (h.versio != oma.versio) syy = torjunnan_syy::TOINEN_VERSIO;
    else if (h.sormenjalki != oma.sormenjalki) syy = torjunnan_syy::TOINEN_SORMENJALKI;
    else if (!sana_kelpaa(h.sana, oma.sana)) syy = torjunnan_syy::VAARA_SANA;
    else return true;
    return false;
}

// The peer must be in liittyjat_ with kone 0, as paivita has checked; the pointers from etsi are
// used here without a null test. A refusal or a move to the spectators erases that entry.
void aula_isanta::tervehdys_tuli(int vertainen, const tapahtuma &t) {
    tervehdys h;
    torjunnan_syy syy;
    if (!tervehdys_kelpaa(t.data, oma_, h, syy)) return torju(vertainen, syy, h.nimi);
    // A spectator waits for the start, also while the machines acknowledge it.
    if (h.paikkoja == 0) {
        if (katsojat_.size() >= static_cast<std::size_t>(KATSOJIA_MAX)) return torju(vertainen, torjunnan_syy::TAYNNA, h.nimi);
        katsojat_.push_back({vertainen, h.nimi});
        // Off this list, a spectator no longer falls under the hello time limit, gets no seat and
        // is not waited for when the settings are acknowledged.
        liittyjat_.erase(liittyjat_.begin() + (etsi(vertainen) - liittyjat_.data()));
        viestit_.push_back(h.nimi + " katsoo.");
        return;
    }
    // Once the settings are out, the seat table must stay as it was hashed, so no more players are
    // taken.
    if (tila_ != aulan_tila::ODOTTAA) return torju(vertainen, torjunnan_syy::JO_ALKANUT, h.nimi);
    int liittyneita = 0;
    for (const liittyja &l : liittyjat_) liittyneita += l.kone != 0;
    // The host is itself one of the KONEITA_MAX machines, so one fewer can join.
    if (liittyneita >= KONEITA_MAX - 1) return torju(vertainen, torjunnan_syy::TAYNNA, h.nimi);
    if (h.paikkoja > vapaita()) return torju(vertainen, torjunnan_syy::EI_PAIKKOJA, h.nimi);
    liittyja *l = etsi(vertainen);
    l->kone = liittyneita + 1;
    l->nimi = h.nimi;
    l->paikkoja = h.paikkoja;
    // Queued ahead of the table that jaa_taulu sends, so the joiner knows its own number when the
    // table arrives.
    laheta(k_, vertainen, koodaa(tervetuloa{static_cast<std::uint8_t>(l->kone)}));
    viestit_.push_back(h.nimi + " liittyi.");
    jaa_paikat();
    jaa_taulu();
}

// A spectator's leaving touches neither seats nor numbers, so it does not stop a start under way.
void aula_isanta::lahti(int vertainen) {
    for (std::size_t i = 0; i < katsojat_.size(); i++)
        if (katsojat_[i].vertainen == vertainen) {
            viestit_.push_back(katsojat_[i].nimi + " lakkasi katsomasta.");
            katsojat_.erase(katsojat_.begin() + static_cast<long>(i));
            return;
        }
    liittyja *l = etsi(vertainen);
    if (!l) return;
    // Copied out before the erase, after which l no longer points to this machine.
    const bool liittynyt = l->kone != 0;
    const std::string nimi = l->nimi;
    liittyjat_.erase(liittyjat_.begin() + (l - liittyjat_.data()));
    // A peer that never said hello has no seat or number, so the others need not hear of it.
    if (!liittynyt) return;
    viestit_.push_back(nimi + " lähti.");
    muut_siirtyvat(nimi);
}

// A joined machine is gone: a start under way stops, the others move up so
// machine numbers stay 1..n (each hears its new one), and all see the table.
void aula_isanta::muut_siirtyvat(const std::string &nimi) {
    // The hash being acknowledged covers the old seat table, so the start cannot go on; the host
    // has to call aloita again.
    if (tila_ == aulan_tila::KUITATAAN) {
        tila_ = aulan_tila::ODOTTAA;
        viestit_.push_back("Aloitus keskeytyi, koska " + nimi + " lähti.");
    }
    int kone = 0;
    for (liittyja &m : liittyjat_) {
        if (m.kone == 0) continue;
        m.kuittasi = false;
        // The count goes up for each joined machine, but only one whose number changes is told.
        // With 1, 2 and 3 listed in that order and 2 gone, 1 hears nothing new and 3 becomes 2.
        if (m.kone != ++kone) {
            m.kone = kone;
            laheta(k_, m.vertainen, koodaa(tervetuloa{static_cast<std::uint8_t>(kone)}));
        }
    }
    jaa_paikat();
    jaa_taulu();
}

void aula_isanta::paivita(std::int64_t nyt_ms) {
    // When aloita was given no time, the round trips are measured from this call. It is set before
    // any event is read, so an acknowledgement in this same call has a start time to count from.
    if (tila_ == aulan_tila::KUITATAAN && kysytty_ms_ < 0) kysytty_ms_ = nyt_ms;
    tapahtuma t;
    while (tila_ != aulan_tila::ALKANUT && k_.kysele(t)) {
        switch (t.laji) {
            case tapahtuma::YHDISTYI: {
                // The time limit for the hello runs from here. Such a peer has kone 0, so it does
                // not hold up a start.
                liittyja l;
                l.vertainen = t.vertainen;
                l.yhdisti_ms = nyt_ms;
                liittyjat_.push_back(l);
                break;
            }
            case tapahtuma::KATKESI: lahti(t.vertainen); break;
            case tapahtuma::VIESTI: {
                liittyja *l = etsi(t.vertainen);
                if (!l) break;
                if (l->kone == 0) {
                    // This may erase the entry, so l must not be used after it.
                    tervehdys_tuli(t.vertainen, t);
                    break;
                }
                // From a joined machine only its acknowledgement counts here.
                kuittaus q;
                if (tila_ == aulan_tila::KUITATAAN && pura(t.data.data(), t.data.size(), q)) {
                    // An equal hash means the machine holds the same settings and seats. Only the
                    // first acknowledgement is timed: settings sent at 1000 and acknowledged at
                    // 1080 give 80 ms, and a repeat does not stretch that.
                    if (q.sopimus == tiiviste_) {
                        // The settings' round trip: what the input delay is chosen by.
                        if (!l->kuittasi) l->kierto_ms = static_cast<int>(nyt_ms - kysytty_ms_);
                        l->kuittasi = true;
                    } else {
                        // A copy, because torju erases the entry that holds the name and
                        // muut_siirtyvat needs it afterwards.
                        const std::string nimi = l->nimi;
                        torju(t.vertainen, torjunnan_syy::VIALLINEN, nimi);
                        muut_siirtyvat(nimi);
                    }
                }
                break;
            }
        }
    }
    // Machines that connect and say nothing are let go.
    for (std::size_t i = 0; i < liittyjat_.size();) {
        const liittyja &l = liittyjat_[i];
        // A peer is still kept at exactly TERVEHDYS_AIKA_MS and goes when the wait is longer.
        // After an erase the index stays, since the next entry has moved into its place.
        if (l.kone == 0 && nyt_ms - l.yhdisti_ms > TERVEHDYS_AIKA_MS) {
            k_.katkaise(l.vertainen);
            liittyjat_.erase(liittyjat_.begin() + static_cast<long>(i));
        } else {
            i++;
        }
    }
    // While in KUITATAAN at least one machine is joined: aloita demands it, and any joined
    // machine's leaving puts the state back to ODOTTAA.
    if (tila_ != aulan_tila::KUITATAAN) return;
    for (const liittyja &l : liittyjat_)
        if (l.kone && !l.kuittasi) return;
    // Everyone holds the same settings and seats: start, with the delay asked
    // for, or more when the round trips of the settings need it.
    std::vector<int> kierrot;
    for (const liittyja &l : liittyjat_)
        if (l.kone) {
            // A lost try of the settings makes their round trip look long;
            // ENet's own estimate starts high and comes down slowly: the
            // shorter of the two.
            const int enet = k_.kiertoaika_ms(l.vertainen);
            kierrot.push_back(l.kierto_ms >= 0 ? std::min(l.kierto_ms, enet) : enet);
        }
    viive_ = sopiva_viive(viive_, kierrot);
    sopimus_v_ = ottelun_sopimus{};
    // Halves the slowest round trip, taken as the time the start needs to arrive: 80 and 130 ms
    // give 65. The fresh sopimus_v_ above supplies the 0 this maximum starts from.
    for (int k : kierrot) sopimus_v_.alkuun_ms = std::max(sopimus_v_.alkuun_ms, k / 2);
    sopimus_v_.asetukset = asetukset_;
    sopimus_v_.paikat = taulu_;
    sopimus_v_.oma_kone = 0;
    sopimus_v_.viive = viive_;
    sopimus_v_.tiiviste = tiiviste_;
    // The start repeats the hash, so each machine can check it against what it holds, and brings
    // the delay, which was settled only now.
    tavut a = koodaa(alku{tiiviste_, static_cast<std::uint8_t>(viive_)});
    for (const liittyja &l : liittyjat_) {
        if (!l.kone) continue;
        laheta(k_, l.vertainen, a);
        sopimus_v_.vertainen[l.kone] = l.vertainen;
    }
    k_.vie();
    tila_ = aulan_tila::ALKANUT;
    viestit_.push_back("Ottelu alkaa.");
}

bool aula_isanta::aloita(int viive, std::int64_t nyt_ms) {
    if (tila_ != aulan_tila::ODOTTAA) return false;
    bool ketaan = false;
    for (const liittyja &l : liittyjat_) ketaan = ketaan || l.kone != 0;
    if (!ketaan) {
        viestit_.push_back("Kukaan ei ole vielä liittynyt.");
        return false;
    }
    // The least delay: the start may give more (paivita).
    viive_ = std::clamp(viive, 0, VIIVE_MAX);
    kysytty_ms_ = nyt_ms;
    // Hashed from the same settings and table that are sent below. Until the start, new players
    // are refused and a leaving one cancels, so the hash stays true to taulu_.
    tiiviste_ = sopimuksen_tiiviste(asetukset_, taulu_);
    tavut a = koodaa(asetukset_), t = koodaa(taulu_);
    for (liittyja &l : liittyjat_) {
        if (!l.kone) continue;
        // Clears what an earlier, interrupted start may have left, so that each machine must
        // acknowledge this one.
        l.kuittasi = false;
        // The settings first: a machine acknowledges the seat table that follows them.
        laheta(k_, l.vertainen, a);
        laheta(k_, l.vertainen, t);
    }
    k_.vie();
    tila_ = aulan_tila::KUITATAAN;
    viestit_.push_back("Odotetaan, että koneet kuittaavat asetukset.");
    return true;
}

// --- a joining machine

aula_liittyja::aula_liittyja(kuljetus &k, const kone_tiedot &oma, int paikkoja)
    : k_(k), oma_(oma), paikkoja_(std::clamp(paikkoja, 0, PAIKKOJA)) {
    // A wish for 0 seats is valid and asks to watch; such a machine gets no answer in the lobby
    // and stays in ODOTTAA.
    oma_.nimi = puhdista_nimi(oma.nimi);
}

void aula_liittyja::loppui(aulan_tila tila, const std::string &miksi) {
    tila_ = tila;
    viestit_.push_back(miksi);
    // When the link has already gone, the caller sets isanta_ to -1 first, so there is nothing to
    // cut.
    if (isanta_ >= 0) k_.katkaise(isanta_);
}

void aula_liittyja::paivita(std::int64_t) {
    tapahtuma t;
    // The state is tested before each event. Once ALKU has been handled the loop ends, and
    // messages of the match queued behind it are left for the session.
    while (tila_ == aulan_tila::ODOTTAA && k_.kysele(t)) {
        switch (t.laji) {
            case tapahtuma::YHDISTYI: {
                if (isanta_ >= 0) break;
                isanta_ = t.vertainen;
                tervehdys h;
                h.versio = oma_.versio;
                h.sormenjalki = oma_.sormenjalki;
                h.nimi = oma_.nimi;
                h.sana = oma_.sana.substr(0, SANA_MAX);
                h.paikkoja = static_cast<std::uint8_t>(paikkoja_);
                laheta(k_, isanta_, koodaa(h));
                k_.vie();
                viestit_.push_back("Yhteys isäntään saatiin.");
                break;
            }
            case tapahtuma::KATKESI:
                // Without a host number the connection was never made, so this is reported as a
                // failure to connect and not as a lost link.
                if (isanta_ < 0) loppui(aulan_tila::KATKESI, "Isäntään ei saatu yhteyttä.");
                else if (t.vertainen == isanta_) {
                    isanta_ = -1;
                    loppui(aulan_tila::KATKESI, "Yhteys isäntään katkesi.");
                }
                break;
            case tapahtuma::VIESTI:
                if (t.vertainen == isanta_) viesti_tuli(t);
                break;
        }
    }
}

void aula_liittyja::viesti_tuli(const tapahtuma &t) {
    const std::uint8_t *p = t.data.data();
    const std::size_t n = t.data.size();
    laji l;
    // A message whose kind cannot be read, or whose body fails to decode below, is dropped and the
    // lobby waits on.
    if (!viestin_laji(p, n, l)) return;
    switch (l) {
        case laji::TORJUNTA: {
            torjunta tj;
            if (pura(p, n, tj)) loppui(aulan_tila::TORJUTTU, torjunta_liittyjalle(tj));
            return;
        }
        case laji::TERVETULOA: {
            tervetuloa v;
            // May come again: the host sends a new number when a machine before this one leaves.
            if (pura(p, n, v)) oma_kone_ = v.kone;
            return;
        }
        case laji::PAIKAT: {
            paikkataulu u;
            if (!pura(p, n, u)) return;
            taulu_ = u;
            // The table that follows the settings is the one to acknowledge.
            if (asetukset_tulleet_) laheta(k_, isanta_, koodaa(kuittaus{sopimuksen_tiiviste(asetukset_, taulu_)}));
            // Flushed at once, because the host measures the round trip up to this
            // acknowledgement.
            k_.vie();
            return;
        }
        case laji::ASETUKSET: {
            asetukset a;
            if (!pura(p, n, a)) return;
            asetukset_ = a;
            // The settings are not answered by themselves; the flag makes the next seat table the
            // one that is acknowledged.
            asetukset_tulleet_ = true;
            return;
        }
        case laji::ALKU: {
            alku a;
            if (!pura(p, n, a)) return;
            // The hash is worked out again from what is held now, so a table or settings that came
            // after the acknowledgement and differ from the host's stop the start here.
            if (!asetukset_tulleet_ || a.sopimus != sopimuksen_tiiviste(asetukset_, taulu_))
                return loppui(aulan_tila::KATKESI, "Isännän ja tämän koneen asetukset erosivat.");
            // Number 0 is the host's, so with koneita 3 a joiner must be 1 or 2, and it must also
            // have at least one seat in the table.
            if (oma_kone_ < 1 || oma_kone_ >= taulu_.koneita || koneen_paikat(taulu_, oma_kone_) == 0)
                return loppui(aulan_tila::KATKESI, "Isäntä ei antanut tälle koneelle paikkaa.");
            if (std::string miksi; !sopimus_kelpaa(asetukset_, taulu_, miksi)) return loppui(aulan_tila::KATKESI, miksi);
            // alkuun_ms stays 0 here: this machine starts on the host's word, and only the host
            // waits for the word to travel.
            sopimus_v_ = ottelun_sopimus{};
            sopimus_v_.asetukset = asetukset_;
            sopimus_v_.paikat = taulu_;
            sopimus_v_.oma_kone = oma_kone_;
            sopimus_v_.viive = a.viive;
            sopimus_v_.tiiviste = a.sopimus;
            sopimus_v_.vertainen[0] = isanta_;
            tila_ = aulan_tila::ALKANUT;
            viestit_.push_back("Ottelu alkaa.");
            return;
        }
        default: return;
    }
}

}  // namespace kaarto::verkko
