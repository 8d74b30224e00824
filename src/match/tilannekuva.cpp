#include "match/tilannekuva.h"

#include <cstddef>
#include <cstring>

namespace kaarto {

namespace {

// Zeroes the bytes of x from a to b: the padding between fields, which a copy
// of a struct carries over with whatever it held.
template <class T>
void nollaa(T &x, std::size_t a, std::size_t b) {
    if (b > a) std::memset(reinterpret_cast<unsigned char *>(&x) + a, 0, b - a);
}

#define JALKEEN(T, kentta) (offsetof(T, kentta) + sizeof(T::kentta))

void nollaa_tayte(pelaaja &k) {
    nollaa(k, sizeof k.nopeus, offsetof(pelaaja, nopeusaset));
    nollaa(k, JALKEEN(pelaaja, jakopisteet), offsetof(pelaaja, paikkax));
    nollaa(k, JALKEEN(pelaaja, paikkay), offsetof(pelaaja, suunta));
    nollaa(k, JALKEEN(pelaaja, pudotettu), sizeof k);
}
void nollaa_tayte(ammus &r) {
    nollaa(r, JALKEEN(ammus, suunta), offsetof(ammus, paikkax));
    nollaa(r, JALKEEN(ammus, ika), sizeof r);
}
void nollaa_tayte(savupala &p) { nollaa(p, JALKEEN(savupala, elinaika), sizeof p); }

#undef JALKEEN

}  // namespace

// The snapshot's own fields lie end to end, so zeroing the records' padding
// leaves no byte of it undefined.
static_assert(sizeof(tilannekuva) == sizeof(pelaaja) * PELAAJIA_MAX + sizeof(int) * 5 * PELAAJIA_MAX +
                                         sizeof(savutaulu) * PELAAJIA_MAX + sizeof(ammustaulu) * PELAAJIA_MAX +
                                         sizeof(int) * (8 + 8 + 1) + sizeof(pilvi) * PILVIA_MAX +
                                         sizeof(int) * (3 + PELAAJIA_MAX + 1) + sizeof(arpoja),
              "no padding between the snapshot's fields");

void tallenna(tilannekuva &t) {
    std::memcpy(t.kone, kone, sizeof kone);
    for (pelaaja &k : t.kone) nollaa_tayte(k);
    std::memcpy(t.hyp, hyp, sizeof hyp);
    std::memcpy(t.hv, hv, sizeof hv);
    std::memcpy(t.hs, hs, sizeof hs);
    std::memcpy(t.soit, soit, sizeof soit);
    std::memcpy(t.ampuu, ampuu, sizeof ampuu);
    std::memcpy(t.savu, savu, sizeof savu);
    for (savutaulu &taulu : t.savu)
        for (savupala &p : taulu) nollaa_tayte(p);
    std::memcpy(t.ammukset, ammukset, sizeof ammukset);
    for (ammustaulu &taulu : t.ammukset)
        for (ammus &r : taulu) nollaa_tayte(r);
    t.pelaajia = pelaajia;
    t.gmoodi = gmoodi;
    t.aanet = aanet;
    t.loppupist = loppupist;
    t.bonusko = bonusko;
    t.pilvia = pilvia;
    t.pilvlapi = pilvlapi;
    t.lapimaara = lapimaara;
    std::memcpy(t.o, o, sizeof o);
    t.bonussuunta = bonussuunta;
    std::memcpy(t.pilv, pilv, sizeof pilv);
    t.s = s;
    t.kunpeliloppuu = kunpeliloppuu;
    t.iloasoi = iloasoi;
    for (int i = 0; i < PELAAJIA_MAX; i++) t.voitti[i] = voitti[i];
    t.loppu = ottelu_ohi;
    t.arpa = arpa;
}

void palauta(const tilannekuva &t) {
    std::memcpy(kone, t.kone, sizeof kone);
    std::memcpy(hyp, t.hyp, sizeof hyp);
    std::memcpy(hv, t.hv, sizeof hv);
    std::memcpy(hs, t.hs, sizeof hs);
    std::memcpy(soit, t.soit, sizeof soit);
    std::memcpy(ampuu, t.ampuu, sizeof ampuu);
    std::memcpy(savu, t.savu, sizeof savu);
    std::memcpy(ammukset, t.ammukset, sizeof ammukset);
    pelaajia = t.pelaajia;
    gmoodi = t.gmoodi;
    aanet = t.aanet;
    loppupist = t.loppupist;
    bonusko = t.bonusko;
    pilvia = t.pilvia;
    pilvlapi = t.pilvlapi;
    lapimaara = t.lapimaara;
    std::memcpy(o, t.o, sizeof o);
    bonussuunta = t.bonussuunta;
    std::memcpy(pilv, t.pilv, sizeof pilv);
    s = t.s;
    kunpeliloppuu = t.kunpeliloppuu;
    iloasoi = t.iloasoi;
    for (int i = 0; i < PELAAJIA_MAX; i++) voitti[i] = t.voitti[i] != 0;
    ottelu_ohi = t.loppu != 0;
    arpa = t.arpa;
}

std::uint64_t tiiviste(const tilannekuva &t) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&t);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < sizeof t; i++) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t tilan_tiiviste() {
    tilannekuva t;
    tallenna(t);
    return tiiviste(t);
}

}  // namespace kaarto
