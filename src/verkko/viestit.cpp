// The messages' encoding (see viestit.h).
//
// Each message's fields are written down once, in its kentat(k, v): their
// order, their widths (each field's own type) and every check a reader makes.
// The writer runs it to append the bytes; the reader runs it to fill a fresh
// message and stops at the first thing short or wrong, so what one writes the
// other reads by the same rule.
#include "verkko/viestit.h"

#include <cstring>
#include <type_traits>

#include "settings/rajat.h"

static_assert(sizeof(kaarto::ottelun_asetukset{}.arvot) / sizeof(int) == kaarto::verkko::ASETUKSIA,
              "the message carries every value of the settings");

namespace kaarto::verkko {

namespace {

template <class T>
constexpr bool kokonaisluku = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Writes every field as given; the bounds and checks are the reader's and go
// unheeded here, so a message out of its bounds goes out as it is and the
// receiver refuses it.
class kirjoittaja {
   public:
    bool laji(verkko::laji l) { return luku(static_cast<std::uint8_t>(l)); }
    // Little endian, as wide as the field.
    template <class T>
    bool luku(const T &x) {
        static_assert(kokonaisluku<T>);
        const auto u = static_cast<std::make_unsigned_t<T>>(x);
        for (std::size_t i = 0; i < sizeof(T); i++) t_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return true;
    }
    template <class T>
    bool luku(const T &x, std::int64_t, std::int64_t) {
        return luku(x);
    }
    template <class E>
    bool luettelo(const E &e, E, E) {
        return luku(static_cast<std::underlying_type_t<E>>(e));
    }
    bool totuus(const bool &b) { return luku(static_cast<std::uint8_t>(b ? 1 : 0)); }
    bool vakio(const std::uint8_t *p, std::size_t n) {
        t_.insert(t_.end(), p, p + n);
        return true;
    }
    // A byte of length, then the bytes.
    bool mjono(const std::string &s, std::size_t, bool (*)(const std::string &) = nullptr) {
        luku(static_cast<std::uint8_t>(s.size()));
        t_.insert(t_.end(), s.begin(), s.end());
        return true;
    }
    // Four bytes of length, then the bytes.
    bool data(const tavut &d, std::int64_t, std::int64_t) {
        luku(static_cast<std::uint32_t>(d.size()));
        t_.insert(t_.end(), d.begin(), d.end());
        return true;
    }
    // Two 4-bit values in a byte, the first in the high half.
    bool puolikkaat(const std::uint8_t &yla, const std::uint8_t &ala) {
        return luku(static_cast<std::uint8_t>((yla << 4) | (ala & 0x0f)));
    }
    // Switch sets two a byte, the first in the low half; an odd count's last
    // high half is zero.
    bool puolittain(const std::vector<std::uint8_t> &v) {
        for (std::size_t i = 0; i < v.size(); i += 2) {
            std::uint8_t ala = v[i] & 0x0f;
            std::uint8_t yla = i + 1 < v.size() ? v[i + 1] & 0x0f : 0;
            luku(static_cast<std::uint8_t>(ala | (yla << 4)));
        }
        return true;
    }
    // One switch set in a byte of its own.
    bool kytkin(const std::uint8_t &x) { return luku(static_cast<std::uint8_t>(x & 0x0f)); }
    // A byte counting the list's items, `kerroin` elements an item.
    template <class V>
    bool maara(const V &v, int, int, std::size_t kerroin = 1) {
        return luku(static_cast<std::uint8_t>(kerroin ? v.size() / kerroin : 0));
    }
    // A list whose length the fields before it tell: no bytes of its own.
    template <class V>
    bool yhta_monta(const V &, std::size_t) {
        return true;
    }
    bool vaadi(bool) { return true; }
    tavut valmis() { return std::move(t_); }

   private:
    tavut t_;
};

// Reads in order into a fresh message; false at the first field that is short
// or out of its bounds. Every length is checked against its bound and against
// the bytes left before anything is kept.
class lukija {
   public:
    lukija(const std::uint8_t *p, std::size_t n) : p_(p), n_(n) {}
    bool laji(verkko::laji l) {
        std::uint8_t x;
        return luku(x) && x == static_cast<std::uint8_t>(l);
    }
    template <class T>
    bool luku(T &x) {
        static_assert(kokonaisluku<T>);
        if (jaljella() < sizeof(T)) return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = 0; i < sizeof(T); i++) u |= static_cast<decltype(u)>(p_[i_ + i]) << (8 * i);
        i_ += sizeof(T);
        x = static_cast<T>(u);
        return true;
    }
    // ala..yla, both included.
    template <class T>
    bool luku(T &x, std::int64_t ala, std::int64_t yla) {
        static_assert(sizeof(T) < sizeof(std::int64_t), "a bound fits the field's range");
        return luku(x) && x >= ala && x <= yla;
    }
    template <class E>
    bool luettelo(E &e, E ala, E yla) {
        using U = std::underlying_type_t<E>;
        U u;
        if (!luku(u, static_cast<U>(ala), static_cast<U>(yla))) return false;
        e = static_cast<E>(u);
        return true;
    }
    bool totuus(bool &b) {
        std::uint8_t u;
        if (!luku(u, 0, 1)) return false;
        b = u == 1;
        return true;
    }
    bool vakio(const std::uint8_t *p, std::size_t n) {
        if (jaljella() < n || std::memcmp(p_ + i_, p, n) != 0) return false;
        i_ += n;
        return true;
    }
    bool mjono(std::string &s, std::size_t max, bool (*kelpaa)(const std::string &) = nullptr) {
        std::uint8_t k;
        if (!luku(k) || k > max || jaljella() < k) return false;
        s.assign(reinterpret_cast<const char *>(p_ + i_), k);
        i_ += k;
        return !kelpaa || kelpaa(s);
    }
    bool data(tavut &d, std::int64_t ala, std::int64_t yla) {
        std::uint32_t k;
        if (!luku(k, ala, yla) || jaljella() < k) return false;
        d.assign(p_ + i_, p_ + i_ + k);
        i_ += k;
        return true;
    }
    bool puolikkaat(std::uint8_t &yla, std::uint8_t &ala) {
        std::uint8_t x;
        if (!luku(x)) return false;
        yla = x >> 4;
        ala = x & 0x0f;
        return true;
    }
    // As many switch sets as `v` holds already.
    bool puolittain(std::vector<std::uint8_t> &v) {
        const std::size_t k = (v.size() + 1) / 2;
        if (jaljella() < k) return false;
        for (std::size_t i = 0; i < v.size(); i++) v[i] = (p_[i_ + i / 2] >> (4 * (i % 2))) & 0x0f;
        const bool pariton = v.size() % 2 == 1;
        i_ += k;
        return !pariton || (p_[i_ - 1] >> 4) == 0;
    }
    bool kytkin(std::uint8_t &x) { return luku(x, 0, 0x0f); }
    // The count is within ala..yla before the list is made that long.
    template <class V>
    bool maara(V &v, int ala, int yla, std::size_t kerroin = 1) {
        std::uint8_t k;
        if (!luku(k, ala, yla)) return false;
        v.resize(k * kerroin);
        return true;
    }
    // `n` is bounded by fields already checked.
    template <class V>
    bool yhta_monta(V &v, std::size_t n) {
        v.resize(n);
        return true;
    }
    bool vaadi(bool ehto) { return ehto; }
    // Nothing left over.
    bool loppu() const { return i_ == n_; }

   private:
    std::size_t jaljella() const { return n_ - i_; }
    const std::uint8_t *p_;
    std::size_t n_, i_ = 0;
};

bool tulostettava(const std::string &s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool kelpo_versio(const std::string &s) { return !s.empty() && s.size() <= VERSIO_MAX && tulostettava(s); }
bool kelpo_nimi(const std::string &s) { return !s.empty() && s.size() <= NIMI_MAX && puhdista_nimi(s) == s; }

int bitteja(std::uint8_t m) {
    int n = 0;
    for (; m; m &= static_cast<std::uint8_t>(m - 1)) n++;
    return n;
}

// Frames ensimmainen..ensimmainen+n-1 are all frame numbers.
bool mahtuu(std::uint32_t ensimmainen, std::size_t n) {
    return n <= RUUTU_MAX && ensimmainen <= RUUTU_MAX - static_cast<std::uint32_t>(n);
}

std::uint64_t fnv(std::uint64_t h, const tavut &t) {
    for (std::uint8_t b : t) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// --- each message's fields

// The magic and the protocol come first and are all an older or newer
// machine needs to read to refuse cleanly; what follows them is this
// protocol's.
template <class K>
bool tervehdyksen_alku(K &k, std::uint16_t &protokolla) {
    return k.laji(laji::TERVEHDYS) && k.vakio(TUNNUS, sizeof TUNNUS) && k.luku(protokolla);
}

template <class K>
bool kentat(K &k, tervehdys &v) {
    return tervehdyksen_alku(k, v.protokolla) && k.mjono(v.versio, VERSIO_MAX, kelpo_versio) &&
           k.luku(v.sormenjalki) && k.mjono(v.nimi, NIMI_MAX, kelpo_nimi) && k.mjono(v.sana, SANA_MAX) &&
           k.luku(v.paikkoja, 0, PAIKKOJA);
}

template <class K>
bool kentat(K &k, tervetuloa &v) {
    return k.laji(laji::TERVETULOA) && k.luku(v.kone, 1, KONEITA_MAX - 1);
}

template <class K>
bool kentat(K &k, torjunta &v) {
    return k.laji(laji::TORJUNTA) &&
           k.luettelo(v.syy, torjunnan_syy::TOINEN_PROTOKOLLA, torjunnan_syy::VIALLINEN) &&
           k.mjono(v.versio, VERSIO_MAX, kelpo_versio);
}

bool paikka_kelpaa(const paikka &p, int koneita) {
    switch (p.laji) {
        case paikan_laji::TYHJA: return p.arvo == 0;
        case paikan_laji::IHMINEN: return p.arvo < koneita;
        case paikan_laji::TIETOKONE: return p.arvo >= TASO_MIN && p.arvo <= TASO_MAX;
    }
    return false;
}

// The machines' names, as many as there are machines, then every seat.
template <class K>
bool kentat(K &k, paikkataulu &v) {
    bool ok = k.laji(laji::PAIKAT) && k.luku(v.koneita, 1, KONEITA_MAX);
    for (int i = 0; ok && i < v.koneita && i < KONEITA_MAX; i++) ok = k.mjono(v.nimi[i], NIMI_MAX, kelpo_nimi);
    for (paikka &p : v.paikat)
        ok = ok && k.luettelo(p.laji, paikan_laji::TYHJA, paikan_laji::TIETOKONE) && k.luku(p.arvo) &&
             k.vaadi(paikka_kelpaa(p, v.koneita));
    return ok;
}

template <class K>
bool kentat(K &k, asetukset &v) {
    bool ok = k.laji(laji::ASETUKSET);
    for (int i = 0; ok && i < ASETUKSIA; i++) {
        const asetusraja r = asetusarvon_raja(i);
        ok = k.luku(v.arvot[i], r.ala, r.yla);
    }
    return ok && k.luku(v.gmoodi, 1, 3) && k.luku(v.aanet, 0, 1) && k.luku(v.siemen);
}

template <class K>
bool kentat(K &k, kuittaus &v) {
    return k.laji(laji::KUITTAUS) && k.luku(v.sopimus);
}

template <class K>
bool kentat(K &k, alku &v) {
    return k.laji(laji::ALKU) && k.luku(v.sopimus) && k.luku(v.viive, 0, VIIVE_MAX);
}

// A block's machine and seats, each once among the message's blocks; marks
// them in koneet and paikat.
bool uusi_lohko(const syotelohko &b, std::uint8_t &koneet, std::uint8_t &paikat) {
    if (b.kone >= KONEITA_MAX || b.maski == 0 || (koneet & (1u << b.kone)) || (paikat & b.maski)) return false;
    koneet = static_cast<std::uint8_t>(koneet | (1u << b.kone));
    paikat = static_cast<std::uint8_t>(paikat | b.maski);
    return true;
}

// The machine (high half) and its seats in one byte, the first frame, the
// count of frames, then each frame's switch set of each seat, two a byte.
template <class K>
bool kentat(K &k, syotelohko &b, std::uint8_t &koneet, std::uint8_t &paikat) {
    return k.puolikkaat(b.kone, b.maski) && k.vaadi(uusi_lohko(b, koneet, paikat)) && k.luku(b.ensimmainen) &&
           k.maara(b.kytkimet, 1, SYOTE_RUUTUJA_MAX, static_cast<std::size_t>(bitteja(b.maski))) &&
           k.vaadi(mahtuu(b.ensimmainen, static_cast<std::size_t>(b.ruutuja()))) && k.puolittain(b.kytkimet);
}

template <class K>
bool kentat(K &k, syotteet &v) {
    bool ok = k.laji(laji::SYOTTEET) && k.luku(v.kuittaus, 0, RUUTU_MAX) && k.maara(v.lohkot, 1, KONEITA_MAX);
    std::uint8_t koneet = 0, paikat = 0;
    for (syotelohko &b : v.lohkot) ok = ok && kentat(k, b, koneet, paikat);
    return ok;
}

template <class K>
bool kentat(K &k, tiiviste &v) {
    return k.laji(laji::TIIVISTE) && k.luku(v.ruutu, 0, RUUTU_MAX - 1) && k.luku(v.arvo);
}

template <class K>
bool kentat(K &k, tilannekuva &v) {
    return k.laji(laji::TILANNEKUVA) && k.luku(v.ruutu, 0, RUUTU_MAX - 1) && k.data(v.data, 1, TILANNEKUVA_MAX);
}

template <class K>
bool kentat(K &k, tauko &v) {
    return k.laji(laji::TAUKO) && k.totuus(v.paalla) && k.luku(v.ruutu, 0, RUUTU_MAX - 1);
}

template <class K>
bool kentat(K &k, lopetus &v) {
    return k.laji(laji::LOPETUS) &&
           k.luettelo(v.syy, lopetuksen_syy::PELAAJA_LOPETTI, lopetuksen_syy::VIALLINEN_TILA) &&
           k.luku(v.ruutu, 0, RUUTU_MAX - 1) && k.totuus(v.valmis);
}

// The frames ruutu..luovutus-1 of each seat in maski, a byte a switch set,
// then the snapshot.
template <class K>
bool kentat(K &k, paluu &v) {
    bool ok = k.laji(laji::PALUU) && k.luku(v.ruutu) && k.luku(v.luovutus, 0, RUUTU_MAX - 1) &&
              k.vaadi(v.ruutu <= v.luovutus && v.luovutus - v.ruutu <= static_cast<std::uint32_t>(PALUU_RUUTUJA_MAX)) &&
              k.luku(v.maski, 1, 0x0f) &&
              k.yhta_monta(v.kytkimet, static_cast<std::size_t>(v.luovutus - v.ruutu) * bitteja(v.maski));
    for (std::uint8_t &x : v.kytkimet) ok = ok && k.kytkin(x);
    return ok && k.data(v.data, 1, TILANNEKUVA_MAX);
}

template <class K>
bool kentat(K &k, katsojaksi &) {
    return k.laji(laji::KATSOJAKSI);
}

template <class K>
bool kentat(K &k, katsottavat &v) {
    bool ok = k.laji(laji::KATSOTTAVAT) && k.luku(v.ensimmainen) && k.maara(v.ruudut, 1, SYOTE_RUUTUJA_MAX) &&
              k.vaadi(mahtuu(v.ensimmainen, v.ruudut.size()));
    for (std::uint16_t &r : v.ruudut) ok = ok && k.luku(r);
    return ok && k.luku(v.tiiviste_jalkeen);
}

template <class K>
bool kentat(K &k, paikanvaihto &v) {
    return k.laji(laji::PAIKANVAIHTO) && k.luku(v.ruutu, 0, RUUTU_MAX - 1) && k.luku(v.paikka, 0, PAIKKOJA - 1) &&
           k.luku(v.taso) && k.vaadi(v.taso == 0 || (v.taso >= TASO_MIN && v.taso <= TASO_MAX));
}

// Each frame's switches, then each frame's hash.
template <class K>
bool kentat(K &k, taydennys &v) {
    bool ok = k.laji(laji::TAYDENNYS) && k.luku(v.ensimmainen) && k.maara(v.ruudut, 1, SYOTE_RUUTUJA_MAX) &&
              k.vaadi(mahtuu(v.ensimmainen, v.ruudut.size()));
    for (std::uint16_t &r : v.ruudut) ok = ok && k.luku(r);
    ok = ok && k.yhta_monta(v.tiivisteet, v.ruudut.size());
    for (std::uint64_t &h : v.tiivisteet) ok = ok && k.luku(h);
    return ok;
}

template <class V>
tavut kirjoita(const V &v) {
    kirjoittaja k;
    // The writer only reads the fields (it takes each as const).
    kentat(k, const_cast<V &>(v));
    return k.valmis();
}

// Nothing of `v` changes unless the whole message is read.
template <class V>
bool lue(const std::uint8_t *p, std::size_t n, V &v) {
    lukija k(p, n);
    V uusi{};
    if (!kentat(k, uusi) || !k.loppu()) return false;
    v = std::move(uusi);
    return true;
}

}  // namespace

#define KOODAA_JA_PURA(V)                            \
    tavut koodaa(const V &v) { return kirjoita(v); } \
    bool pura(const std::uint8_t *p, std::size_t n, V &v) { return lue(p, n, v); }
KOODAA_JA_PURA(tervehdys)
KOODAA_JA_PURA(tervetuloa)
KOODAA_JA_PURA(torjunta)
KOODAA_JA_PURA(paikkataulu)
KOODAA_JA_PURA(asetukset)
KOODAA_JA_PURA(kuittaus)
KOODAA_JA_PURA(alku)
KOODAA_JA_PURA(syotteet)
KOODAA_JA_PURA(tiiviste)
KOODAA_JA_PURA(tilannekuva)
KOODAA_JA_PURA(tauko)
KOODAA_JA_PURA(lopetus)
KOODAA_JA_PURA(paluu)
KOODAA_JA_PURA(katsojaksi)
KOODAA_JA_PURA(katsottavat)
KOODAA_JA_PURA(paikanvaihto)
KOODAA_JA_PURA(taydennys)
#undef KOODAA_JA_PURA

bool viestin_laji(const std::uint8_t *p, std::size_t n, laji &l) {
    if (n < 1 || p[0] < static_cast<std::uint8_t>(laji::TERVEHDYS) || p[0] > static_cast<std::uint8_t>(laji::TAYDENNYS))
        return false;
    l = static_cast<laji>(p[0]);
    return true;
}

bool tervehdyksen_protokolla(const std::uint8_t *p, std::size_t n, std::uint16_t &protokolla) {
    lukija k(p, n);
    std::uint16_t v = 0;
    if (!tervehdyksen_alku(k, v)) return false;
    protokolla = v;
    return true;
}

// --- seats, settings and inputs

std::uint8_t koneen_paikat(const paikkataulu &t, int kone) {
    std::uint8_t m = 0;
    for (int s = 0; s < PAIKKOJA; s++) {
        const paikka &p = t.paikat[s];
        if ((p.laji == paikan_laji::IHMINEN && p.arvo == kone) || (p.laji == paikan_laji::TIETOKONE && kone == 0))
            m = static_cast<std::uint8_t>(m | (1u << s));
    }
    return m;
}

asetukset viestin_asetukset(const ottelun_asetukset &a) {
    asetukset v;
    for (int i = 0; i < ASETUKSIA; i++) v.arvot[i] = a.arvot[i];
    v.gmoodi = a.gmoodi;
    v.aanet = a.aanet;
    v.siemen = a.siemen;
    return v;
}

ottelun_asetukset ottelun_asetukset_viestista(const asetukset &a) {
    ottelun_asetukset o;
    for (int i = 0; i < ASETUKSIA; i++) o.arvot[i] = a.arvot[i];
    o.gmoodi = a.gmoodi;
    o.aanet = a.aanet;
    o.siemen = a.siemen;
    return o;
}

bool sopimus_kelpaa(const asetukset &a, const paikkataulu &t, std::string &miksi) {
    // Places in the file's order: the screen size, the players, the sound.
    const std::int32_t gmoodi = a.arvot[0], pelaajia = a.arvot[1], aanet = a.arvot[3];
    if (pelaajia < 2 || pelaajia > PAIKKOJA)
        miksi = "Isännän ottelussa on " + std::to_string(pelaajia) + " pelaajaa; verkko-ottelussa voi olla 2-4.";
    else if (gmoodi != a.gmoodi || aanet != a.aanet)
        miksi = "Isännän asetukset olivat ristiriidassa keskenään.";
    else if (t.koneita < 2)
        miksi = "Isännän paikkataulussa ei ollut tätä konetta.";
    else
        return true;
    return false;
}

std::uint64_t sopimuksen_tiiviste(const asetukset &a, const paikkataulu &t) {
    return fnv(fnv(0xcbf29ce484222325ULL, koodaa(a)), koodaa(t));
}

int syotelohko::ruutuja() const {
    int k = bitteja(maski);
    return k ? static_cast<int>(kytkimet.size()) / k : 0;
}

bool syotteet_sallittu(const syotteet &s, const paikkataulu &t, int lahettaja, int vastaanottaja) {
    if (lahettaja < 0 || lahettaja >= t.koneita || lahettaja == vastaanottaja) return false;
    if (lahettaja != 0 && s.lohkot.size() != 1) return false;
    for (const syotelohko &b : s.lohkot) {
        if (b.kone >= t.koneita || b.maski != koneen_paikat(t, b.kone)) return false;
        if (lahettaja != 0 ? b.kone != lahettaja : b.kone == vastaanottaja) return false;
    }
    return !s.lohkot.empty();
}

// --- names, words and messages

std::string puhdista_nimi(const std::string &nimi) {
    // The Finnish letters' second bytes after 0xc3: a-ring, a, o and their capitals.
    static const unsigned char kirjaimet[] = {0xa5, 0xa4, 0xb6, 0x85, 0x84, 0x96};
    std::string s;
    for (std::size_t i = 0; i < nimi.size(); i++) {
        unsigned char c = static_cast<unsigned char>(nimi[i]);
        if (c >= 0x20 && c <= 0x7e) {
            s += static_cast<char>(c);
            continue;
        }
        if (c == 0xc3 && i + 1 < nimi.size() &&
            std::memchr(kirjaimet, static_cast<unsigned char>(nimi[i + 1]), sizeof kirjaimet)) {
            s += nimi.substr(i, 2);
            i++;
            continue;
        }
        // One '?' for a whole other UTF-8 letter: its continuation bytes go with it.
        if (c >= 0xc0)
            while (i + 1 < nimi.size() && (static_cast<unsigned char>(nimi[i + 1]) & 0xc0) == 0x80) i++;
        s += '?';
    }
    auto reunat = [](std::string &t) {
        std::size_t a = t.find_first_not_of(' ');
        if (a == std::string::npos) {
            t.clear();
            return;
        }
        t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    };
    reunat(s);
    if (s.size() > NIMI_MAX) {
        std::size_t k = NIMI_MAX;
        if (static_cast<unsigned char>(s[k - 1]) == 0xc3) k--;  // not half a letter
        s.resize(k);
        reunat(s);
    }
    return s.empty() ? "pelaaja" : s;
}

bool sana_kelpaa(const std::string &annettu, const std::string &oikea) {
    std::size_t n = annettu.size() > oikea.size() ? annettu.size() : oikea.size();
    if (n < SANA_MAX) n = SANA_MAX;
    unsigned ero = annettu.size() != oikea.size() ? 1u : 0u;
    for (std::size_t i = 0; i < n; i++) {
        unsigned a = i < annettu.size() ? static_cast<unsigned char>(annettu[i]) : 0u;
        unsigned b = i < oikea.size() ? static_cast<unsigned char>(oikea[i]) : 0u;
        ero |= a ^ b;
    }
    return ero == 0;
}

std::string torjunta_liittyjalle(const torjunta &t) {
    switch (t.syy) {
        case torjunnan_syy::TOINEN_PROTOKOLLA:
            return "Isännän peli puhuu verkossa toista kieltä (isännän versio " + t.versio + ").";
        case torjunnan_syy::TOINEN_VERSIO:
            return "Isännällä on pelistä toinen versio (" + t.versio + "). Liittyä voi vain samalla versiolla.";
        case torjunnan_syy::TOINEN_SORMENJALKI:
            return "Tämä peli laskee ottelun toisin kuin isännän peli (eri sormenjälki), joten liittyä ei voi.";
        case torjunnan_syy::VAARA_SANA: return "Isäntä ei hyväksynyt liittymissanaa.";
        case torjunnan_syy::TAYNNA: return "Ottelu on jo täynnä.";
        case torjunnan_syy::EI_PAIKKOJA: return "Isännällä ei ole vapaana niin montaa paikkaa.";
        case torjunnan_syy::JO_ALKANUT: return "Ottelu on jo alkanut.";
        case torjunnan_syy::VIALLINEN: return "Isäntä ei ymmärtänyt tämän koneen viestiä.";
    }
    return "Isäntä torjui liittymisen.";
}

std::string torjunta_isannalle(torjunnan_syy s, const std::string &nimi) {
    std::string kuka = nimi.empty() ? std::string("Tuntematon kone") : "Kone " + puhdista_nimi(nimi);
    switch (s) {
        case torjunnan_syy::TOINEN_PROTOKOLLA: return kuka + " torjuttiin: sen peli puhuu verkossa toista kieltä.";
        case torjunnan_syy::TOINEN_VERSIO: return kuka + " torjuttiin: sillä on pelistä toinen versio.";
        case torjunnan_syy::TOINEN_SORMENJALKI:
            return kuka + " torjuttiin: sen peli laskee ottelun toisin (eri sormenjälki).";
        case torjunnan_syy::VAARA_SANA: return kuka + " torjuttiin: väärä liittymissana.";
        case torjunnan_syy::TAYNNA: return kuka + " torjuttiin: ottelu on täynnä.";
        case torjunnan_syy::EI_PAIKKOJA: return kuka + " torjuttiin: vapaat paikat eivät riittäneet.";
        case torjunnan_syy::JO_ALKANUT: return kuka + " torjuttiin: ottelu on jo alkanut.";
        case torjunnan_syy::VIALLINEN: return kuka + " torjuttiin: sen viesti oli viallinen.";
    }
    return kuka + " torjuttiin.";
}

std::string lopetuksen_teksti(lopetuksen_syy s) {
    switch (s) {
        case lopetuksen_syy::PELAAJA_LOPETTI: return "Ottelu päättyi: pelaaja lopetti.";
        case lopetuksen_syy::OTTELU_PAATTYI: return "Ottelu päättyi.";
        case lopetuksen_syy::YHTEYS_KATKESI: return "Ottelu päättyi: yhteys katkesi.";
        case lopetuksen_syy::ISANTA_LOPETTI: return "Ottelu päättyi: isäntä lopetti.";
        case lopetuksen_syy::EPATAHTI: return "Ottelu päättyi: koneiden ottelut erosivat eikä niitä saatu samaksi.";
        case lopetuksen_syy::VIALLINEN_TILA: return "Ottelu päättyi: isännän lähettämä ottelun tila oli viallinen.";
    }
    return "Ottelu päättyi.";
}

}  // namespace kaarto::verkko
