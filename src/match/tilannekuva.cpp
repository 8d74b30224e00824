#include "match/tilannekuva.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "match/match.h"
#include "settings/rajat.h"
#include "state/kulmat.h"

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

namespace {

// How far from the field a position may lie. Across the field the rules wrap
// planes, shots and the bomb; up and down only the ground and the top edge
// stop a plane, and a wreck falls on while its pilot comes down from far
// above: the settings loader's bounds keep that within a few 10^7 pixels.
constexpr long long KAUKO = 100000000;
constexpr double KAUKANA = KAUKO;
// Speeds: a fall adds a fifth of a pixel a frame to the plane's for as long
// as it lasts.
constexpr double NOPEUS_MAX = 1e5;
// Counters that only count frames or points: far below any overflow.
constexpr int LASKURI_MAX = 1 << 30;

bool valilla(long long v, long long ala, long long yla) { return v >= ala && v <= yla; }
// A position or a speed: a finite number in [ala, yla].
bool lahella(double v, double ala, double yla) { return std::isfinite(v) && v >= ala && v <= yla; }
bool lippu(int v) { return v == 0 || v == 1; }

// The values a record keeps from the launch on.
bool samat_kiinteat(const pelaaja &k, const pelaaja &a) {
    return k.nopeusaset == a.nopeusaset && k.perusenergia == a.perusenergia &&
           k.peruskaantyvyys == a.peruskaantyvyys && k.konetyyppi == a.konetyyppi &&
           k.peruskantomatka == a.peruskantomatka && k.jakopisteet == a.jakopisteet && k.perusnopeus == a.perusnopeus;
}

// A record's changing values, bounded by its own kept ones.
bool kelpo_kone(const pelaaja &k, int W) {
    const long long E = k.perusenergia, K = k.peruskaantyvyys, R = k.peruskantomatka;
    // Hits take up to 4 a shot below 0 within a frame (the frame's start
    // clamps to 0); bombs give the base energy or 1.
    if (!valilla(k.energia, std::min(E, 0LL) - 1000, std::max(E, 1LL))) return false;
    // The base, the speed bomb's +1, or a transformation's own (at most 13).
    if (!valilla(k.kaantyvyys, std::min(K, 0LL), std::max(K + 1, 13LL))) return false;
    if (!valilla(k.kantomatka, std::min(R, 0LL), std::max(R + 18, 45LL))) return false;
    // Forms come from the bomb's types 0..9.
    if (!valilla(k.muoto, 0, 9) || !lippu(k.hajonta) || !lippu(k.lentaa) || !lippu(k.lentajaelossa) ||
        !lippu(k.pudotettu))
        return false;
    if (!lahella(k.nopeus, 0.0, NOPEUS_MAX) || !valilla(k.ammusnopeus, 0, static_cast<long long>(NOPEUS_MAX) + 3))
        return false;
    // Wrapped at the sides after every frame.
    if (!lahella(k.paikkax, -W - 11.0, 2.0 * W + 9) || !lahella(k.paikkay, -KAUKANA, KAUKANA)) return false;
    if (!valilla(k.hyppyx, -2LL * W, 3LL * W) || !valilla(k.hyppyy, -KAUKO, KAUKO)) return false;
    if (!valilla(k.suunta, 0, 255) || !valilla(k.ammuspaikka, 0, AMMUKSIA - 1) || !valilla(k.tulitauko, 0, 3))
        return false;
    // A bonus lasts at most 600 frames; each frame of a fall counts it down once more.
    if (!valilla(k.bonusaika, -LASKURI_MAX, 600) || !valilla(k.pistemaara, 0, LASKURI_MAX)) return false;
    return true;
}

// The settings the rules read.
bool samat_asetukset(const tilannekuva &t, const tilannekuva &a) {
    return t.pelaajia == a.pelaajia && t.gmoodi == a.gmoodi && t.aanet == a.aanet && t.loppupist == a.loppupist &&
           t.bonusko == a.bonusko && t.pilvia == a.pilvia && t.pilvlapi == a.pilvlapi && t.lapimaara == a.lapimaara;
}

// What the launch made and no frame changes: the clouds (their bitmaps are
// made from them), the bomb's unused word and the size of its step (only
// ever turned round).
bool samat_pilvet_ja_pommi(const tilannekuva &t, const tilannekuva &a) {
    return std::memcmp(t.pilv, a.pilv, sizeof t.pilv) == 0 && t.o[0] == a.o[0] &&
           std::abs(static_cast<long long>(t.o[6])) == std::abs(static_cast<long long>(a.o[6])) &&
           std::abs(static_cast<long long>(t.o[7])) == std::abs(static_cast<long long>(a.o[7]));
}

// Every index, counter and flag where the rules keep it, every position a
// finite number near the field, the records bounded by their own kept values.
bool rajoissa(const tilannekuva &t, int W, int H) {
    if (W <= 0 || H <= 0) return false;
    // Tables of the players and their sounds hold four; the screen modes are three.
    if (!valilla(t.pelaajia, 2, PELAAJIA_MAX) || !valilla(t.gmoodi, 1, 3) || !lippu(t.aanet)) return false;
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!kelpo_kone(t.kone[i], W)) return false;
        if (!lippu(t.hyp[i]) || !valilla(t.hv[i], 0, 5) || !valilla(t.hs[i], 0, 10) || !lippu(t.soit[i]) ||
            !lippu(t.ampuu[i]) || !lippu(t.voitti[i]))
            return false;
        for (const savupala &p : t.savu[i])
            if (!lahella(p.x, -KAUKANA, KAUKANA) || !lahella(p.y, -KAUKANA, KAUKANA) || !valilla(p.elinaika, 0, 10))
                return false;
        for (const ammus &r : t.ammukset[i]) {
            // A scattered shot's heading lies up to 3 beyond the plane's.
            if (!valilla(r.suunta, KULMA_MIN, KULMA_MAX) || !lippu(r.kaytossa) || !valilla(r.ika, 0, LASKURI_MAX))
                return false;
            // Wrapped at the sides; up and down a shot flies its range.
            if (!lahella(r.paikkax, -W - 20.0, 2.0 * W + 20) || !lahella(r.paikkay, -10 * KAUKANA, 10 * KAUKANA))
                return false;
        }
    }
    // The bomb: type 0..9, life 500 frames.
    const int *o = t.o;
    if (!valilla(o[1], -W, 2LL * W) || !valilla(o[2], -H, 2LL * H) || !valilla(o[3], 0, 9) || !valilla(o[4], -1, 500) ||
        !lippu(o[5]))
        return false;
    if (!valilla(t.bonussuunta, 0, 255) || !valilla(t.s, 0, SAVUJA)) return false;
    if (!valilla(t.kunpeliloppuu, -LASKURI_MAX, 350) || !lippu(t.iloasoi) || !lippu(t.loppu)) return false;
    // The generator's two places in its ring of 31 stay three apart.
    const arpoja &g = t.arpa;
    if (g.etu >= 31 || g.taka >= 31 || (g.etu + 31 - g.taka) % 31 != 3) return false;
    return true;
}

// A settings value within what the settings file's loader keeps it to.
bool asetuksen_rajoissa(long long v, int n, long long lisa = 0) {
    const asetusraja r = asetusarvon_raja(n);
    return valilla(v, r.ala, r.yla + lisa);
}

}  // namespace

bool kelpaa(const tilannekuva &t, const tilannekuva &alku, int W, int H) {
    if (!samat_asetukset(t, alku) || !samat_pilvet_ja_pommi(t, alku)) return false;
    for (int i = 0; i < PELAAJIA_MAX; i++)
        if (!samat_kiinteat(t.kone[i], alku.kone[i])) return false;
    return rajoissa(t, W, H);
}

bool kelpaa_alkuna(const tilannekuva &t, const tilannekuva &laukaistu, const ottelun_asetukset &a, int W, int H) {
    // The launch took its settings from a (held to the loader's bounds).
    if (!samat_asetukset(t, laukaistu) || !samat_pilvet_ja_pommi(t, laukaistu)) return false;
    const int yleiset[] = {t.gmoodi, t.pelaajia, t.bonusko, t.aanet, t.loppupist, t.pilvlapi, t.lapimaara, t.pilvia};
    int n = 0;
    for (int v : yleiset) {
        if (v != a.arvot[n]) return false;
        n++;
    }
    if (t.gmoodi != a.gmoodi || t.aanet != a.aanet) return false;
    int bk = 0, bn = 0;
    resoluutiobonus(W, bk, bn);
    for (const pelaaja &k : t.kone) {
        // The settings values as they stood when the state was taken: the
        // launch has given the turn its screen bonus and the range its 16.
        const int arvot[] = {k.energia, k.konetyyppi, k.nopeusaset, k.kaantyvyys, k.kantomatka, k.jakopisteet};
        const int lisa[] = {0, 0, 0, bk, 16, 0};
        const int energia = n;
        for (int j = 0; j < 6; j++, n++)
            if (arvot[j] != a.arvot[n] || !asetuksen_rajoissa(arvot[j], n, lisa[j])) return false;
        if (!asetuksen_rajoissa(k.perusenergia, energia) || !asetuksen_rajoissa(k.perusnopeus, energia + 2, bn) ||
            !asetuksen_rajoissa(k.peruskaantyvyys, energia + 3, bk) || !asetuksen_rajoissa(k.peruskantomatka, energia + 4))
            return false;
    }
    return rajoissa(t, W, H);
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
