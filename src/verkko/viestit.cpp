// The messages' encoding (see viestit.h).
#include "verkko/viestit.h"

#include <cstring>

#include "settings/rajat.h"

static_assert(sizeof(kaarto::ottelun_asetukset{}.arvot) / sizeof(int) == kaarto::verkko::ASETUKSIA,
              "the message carries every value of the settings");

namespace kaarto::verkko {

namespace {

class kirjoittaja {
   public:
    explicit kirjoittaja(laji l) { t_.push_back(static_cast<std::uint8_t>(l)); }
    void u8(std::uint8_t v) { t_.push_back(v); }
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; i++) t_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; i++) t_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; i++) t_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void mjono(const std::string &s) {
        u8(static_cast<std::uint8_t>(s.size()));
        t_.insert(t_.end(), s.begin(), s.end());
    }
    void raaka(const std::uint8_t *p, std::size_t n) { t_.insert(t_.end(), p, p + n); }
    tavut valmis() { return std::move(t_); }

   private:
    tavut t_;
};

// Reads in order; any failure sticks, so a caller checks once at the end.
class lukija {
   public:
    lukija(const std::uint8_t *p, std::size_t n, laji l) : p_(p), n_(n) {
        ok_ = n >= 1 && p[0] == static_cast<std::uint8_t>(l);
        i_ = 1;
    }
    bool tilaa(std::size_t k) {
        if (!ok_ || n_ - i_ < k) ok_ = false;
        return ok_;
    }
    std::uint64_t luku(int tavuja) {
        if (!tilaa(static_cast<std::size_t>(tavuja))) return 0;
        std::uint64_t v = 0;
        for (int k = 0; k < tavuja; k++) v |= static_cast<std::uint64_t>(p_[i_ + k]) << (8 * k);
        i_ += tavuja;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(luku(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(luku(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(luku(4)); }
    std::uint64_t u64() { return luku(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // A string of at most `max` bytes; the length is checked before anything is kept.
    std::string mjono(std::size_t max) {
        std::size_t k = u8();
        if (k > max) ok_ = false;
        if (!tilaa(k)) return {};
        std::string s(reinterpret_cast<const char *>(p_ + i_), k);
        i_ += k;
        return s;
    }
    const std::uint8_t *ota(std::size_t k) {
        if (!tilaa(k)) return nullptr;
        const std::uint8_t *q = p_ + i_;
        i_ += k;
        return q;
    }
    void vaadi(bool ehto) {
        if (!ehto) ok_ = false;
    }
    // Everything read, nothing left over, nothing wrong.
    bool loppu() const { return ok_ && i_ == n_; }

   private:
    const std::uint8_t *p_;
    std::size_t n_, i_ = 0;
    bool ok_ = false;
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

std::uint64_t fnv(std::uint64_t h, const tavut &t) {
    for (std::uint8_t b : t) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

bool viestin_laji(const std::uint8_t *p, std::size_t n, laji &l) {
    if (n < 1 || p[0] < static_cast<std::uint8_t>(laji::TERVEHDYS) || p[0] > static_cast<std::uint8_t>(laji::TAYDENNYS))
        return false;
    l = static_cast<laji>(p[0]);
    return true;
}

// --- tervehdys

tavut koodaa(const tervehdys &v) {
    kirjoittaja k(laji::TERVEHDYS);
    k.raaka(TUNNUS, sizeof TUNNUS);
    k.u16(v.protokolla);
    k.mjono(v.versio);
    k.u64(v.sormenjalki);
    k.mjono(v.nimi);
    k.mjono(v.sana);
    k.u8(v.paikkoja);
    return k.valmis();
}

// The magic and the protocol come first and are all an older or newer
// machine needs to read to refuse cleanly; what follows them is this
// protocol's.
bool pura(const std::uint8_t *p, std::size_t n, tervehdys &v) {
    lukija l(p, n, laji::TERVEHDYS);
    const std::uint8_t *tunnus = l.ota(sizeof TUNNUS);
    l.vaadi(tunnus && std::memcmp(tunnus, TUNNUS, sizeof TUNNUS) == 0);
    tervehdys t;
    t.protokolla = l.u16();
    t.versio = l.mjono(VERSIO_MAX);
    t.sormenjalki = l.u64();
    t.nimi = l.mjono(NIMI_MAX);
    t.sana = l.mjono(SANA_MAX);
    t.paikkoja = l.u8();
    l.vaadi(kelpo_versio(t.versio) && kelpo_nimi(t.nimi) && t.paikkoja <= PAIKKOJA);
    if (!l.loppu()) return false;
    v = std::move(t);
    return true;
}

bool tervehdyksen_protokolla(const std::uint8_t *p, std::size_t n, std::uint16_t &protokolla) {
    if (n < 1 + sizeof TUNNUS + 2 || p[0] != static_cast<std::uint8_t>(laji::TERVEHDYS) ||
        std::memcmp(p + 1, TUNNUS, sizeof TUNNUS) != 0)
        return false;
    protokolla = static_cast<std::uint16_t>(p[5] | (p[6] << 8));
    return true;
}

// --- tervetuloa, torjunta

tavut koodaa(const tervetuloa &v) {
    kirjoittaja k(laji::TERVETULOA);
    k.u8(v.kone);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, tervetuloa &v) {
    lukija l(p, n, laji::TERVETULOA);
    std::uint8_t kone = l.u8();
    l.vaadi(kone >= 1 && kone < KONEITA_MAX);
    if (!l.loppu()) return false;
    v.kone = kone;
    return true;
}

tavut koodaa(const torjunta &v) {
    kirjoittaja k(laji::TORJUNTA);
    k.u8(static_cast<std::uint8_t>(v.syy));
    k.mjono(v.versio);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, torjunta &v) {
    lukija l(p, n, laji::TORJUNTA);
    std::uint8_t syy = l.u8();
    std::string versio = l.mjono(VERSIO_MAX);
    l.vaadi(syy >= static_cast<std::uint8_t>(torjunnan_syy::TOINEN_PROTOKOLLA) &&
            syy <= static_cast<std::uint8_t>(torjunnan_syy::VIALLINEN) && kelpo_versio(versio));
    if (!l.loppu()) return false;
    v.syy = static_cast<torjunnan_syy>(syy);
    v.versio = std::move(versio);
    return true;
}

// --- paikkataulu

std::uint8_t koneen_paikat(const paikkataulu &t, int kone) {
    std::uint8_t m = 0;
    for (int s = 0; s < PAIKKOJA; s++) {
        const paikka &p = t.paikat[s];
        if ((p.laji == paikan_laji::IHMINEN && p.arvo == kone) || (p.laji == paikan_laji::TIETOKONE && kone == 0))
            m = static_cast<std::uint8_t>(m | (1u << s));
    }
    return m;
}

tavut koodaa(const paikkataulu &v) {
    kirjoittaja k(laji::PAIKAT);
    k.u8(v.koneita);
    for (int i = 0; i < v.koneita && i < KONEITA_MAX; i++) k.mjono(v.nimi[i]);
    for (const paikka &p : v.paikat) {
        k.u8(static_cast<std::uint8_t>(p.laji));
        k.u8(p.arvo);
    }
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, paikkataulu &v) {
    lukija l(p, n, laji::PAIKAT);
    paikkataulu t;
    t.koneita = l.u8();
    l.vaadi(t.koneita >= 1 && t.koneita <= KONEITA_MAX);
    for (int i = 0; i < t.koneita && i < KONEITA_MAX; i++) {
        t.nimi[i] = l.mjono(NIMI_MAX);
        l.vaadi(kelpo_nimi(t.nimi[i]));
    }
    for (paikka &s : t.paikat) {
        std::uint8_t lj = l.u8();
        s.arvo = l.u8();
        switch (lj) {
            case 0: l.vaadi(s.arvo == 0); break;
            case 1: l.vaadi(s.arvo < t.koneita); break;
            case 2: l.vaadi(s.arvo >= TASO_MIN && s.arvo <= TASO_MAX); break;
            default: l.vaadi(false);
        }
        s.laji = static_cast<paikan_laji>(lj);
    }
    if (!l.loppu()) return false;
    v = std::move(t);
    return true;
}

// --- asetukset, kuittaus, alku

tavut koodaa(const asetukset &v) {
    kirjoittaja k(laji::ASETUKSET);
    for (std::int32_t a : v.arvot) k.i32(a);
    k.i32(v.gmoodi);
    k.i32(v.aanet);
    k.u32(v.siemen);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, asetukset &v) {
    lukija l(p, n, laji::ASETUKSET);
    asetukset a;
    for (int i = 0; i < ASETUKSIA; i++) {
        std::int32_t &x = a.arvot[i];
        x = l.i32();
        const asetusraja r = asetusarvon_raja(i);
        l.vaadi(x >= r.ala && x <= r.yla);
    }
    a.gmoodi = l.i32();
    a.aanet = l.i32();
    a.siemen = l.u32();
    l.vaadi(a.gmoodi >= 1 && a.gmoodi <= 3 && (a.aanet == 0 || a.aanet == 1));
    if (!l.loppu()) return false;
    v = a;
    return true;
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

tavut koodaa(const kuittaus &v) {
    kirjoittaja k(laji::KUITTAUS);
    k.u64(v.sopimus);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, kuittaus &v) {
    lukija l(p, n, laji::KUITTAUS);
    std::uint64_t s = l.u64();
    if (!l.loppu()) return false;
    v.sopimus = s;
    return true;
}

tavut koodaa(const alku &v) {
    kirjoittaja k(laji::ALKU);
    k.u64(v.sopimus);
    k.u8(v.viive);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, alku &v) {
    lukija l(p, n, laji::ALKU);
    alku a;
    a.sopimus = l.u64();
    a.viive = l.u8();
    l.vaadi(a.viive <= VIIVE_MAX);
    if (!l.loppu()) return false;
    v = a;
    return true;
}

// --- syotteet

int syotelohko::ruutuja() const {
    int k = bitteja(maski);
    return k ? static_cast<int>(kytkimet.size()) / k : 0;
}

tavut koodaa(const syotteet &v) {
    kirjoittaja k(laji::SYOTTEET);
    k.u32(v.kuittaus);
    k.u8(static_cast<std::uint8_t>(v.lohkot.size()));
    for (const syotelohko &b : v.lohkot) {
        k.u8(static_cast<std::uint8_t>((b.kone << 4) | (b.maski & 0x0f)));
        k.u32(b.ensimmainen);
        k.u8(static_cast<std::uint8_t>(b.ruutuja()));
        // Two switch sets a byte, the first in the low half.
        for (std::size_t i = 0; i < b.kytkimet.size(); i += 2) {
            std::uint8_t lo = b.kytkimet[i] & 0x0f;
            std::uint8_t hi = i + 1 < b.kytkimet.size() ? b.kytkimet[i + 1] & 0x0f : 0;
            k.u8(static_cast<std::uint8_t>(lo | (hi << 4)));
        }
    }
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, syotteet &v) {
    lukija l(p, n, laji::SYOTTEET);
    syotteet s;
    s.kuittaus = l.u32();
    l.vaadi(s.kuittaus <= RUUTU_MAX);
    std::uint8_t lohkoja = l.u8();
    l.vaadi(lohkoja >= 1 && lohkoja <= KONEITA_MAX);
    std::uint8_t koneet = 0, paikat = 0;
    for (int b = 0; b < lohkoja && l.tilaa(0); b++) {
        syotelohko k;
        std::uint8_t km = l.u8();
        k.kone = km >> 4;
        k.maski = km & 0x0f;
        k.ensimmainen = l.u32();
        int ruutuja = l.u8();
        l.vaadi(k.kone < KONEITA_MAX && k.maski != 0 && !(koneet & (1u << k.kone)) && !(paikat & k.maski));
        l.vaadi(ruutuja >= 1 && ruutuja <= SYOTE_RUUTUJA_MAX && k.ensimmainen <= RUUTU_MAX - ruutuja);
        if (!l.tilaa(0)) break;
        koneet = static_cast<std::uint8_t>(koneet | (1u << k.kone));
        paikat = static_cast<std::uint8_t>(paikat | k.maski);
        std::size_t puolia = static_cast<std::size_t>(ruutuja) * bitteja(k.maski);
        const std::uint8_t *q = l.ota((puolia + 1) / 2);
        if (!q) break;
        k.kytkimet.resize(puolia);
        for (std::size_t i = 0; i < puolia; i++) k.kytkimet[i] = (q[i / 2] >> (4 * (i % 2))) & 0x0f;
        // The unused half of an odd count is zero.
        l.vaadi(puolia % 2 == 0 || (q[puolia / 2] >> 4) == 0);
        s.lohkot.push_back(std::move(k));
    }
    if (!l.loppu()) return false;
    v = std::move(s);
    return true;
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

// --- tiiviste, tilannekuva, tauko, lopetus

tavut koodaa(const tiiviste &v) {
    kirjoittaja k(laji::TIIVISTE);
    k.u32(v.ruutu);
    k.u64(v.arvo);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, tiiviste &v) {
    lukija l(p, n, laji::TIIVISTE);
    tiiviste t;
    t.ruutu = l.u32();
    t.arvo = l.u64();
    l.vaadi(t.ruutu < RUUTU_MAX);
    if (!l.loppu()) return false;
    v = t;
    return true;
}

tavut koodaa(const tilannekuva &v) {
    kirjoittaja k(laji::TILANNEKUVA);
    k.u32(v.ruutu);
    k.u32(static_cast<std::uint32_t>(v.data.size()));
    k.raaka(v.data.data(), v.data.size());
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, tilannekuva &v) {
    lukija l(p, n, laji::TILANNEKUVA);
    std::uint32_t ruutu = l.u32();
    std::uint32_t koko = l.u32();
    l.vaadi(ruutu < RUUTU_MAX && koko >= 1 && koko <= TILANNEKUVA_MAX);
    const std::uint8_t *q = l.ota(koko);
    if (!q || !l.loppu()) return false;
    v.ruutu = ruutu;
    v.data.assign(q, q + koko);
    return true;
}

tavut koodaa(const tauko &v) {
    kirjoittaja k(laji::TAUKO);
    k.u8(v.paalla ? 1 : 0);
    k.u32(v.ruutu);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, tauko &v) {
    lukija l(p, n, laji::TAUKO);
    std::uint8_t paalla = l.u8();
    std::uint32_t ruutu = l.u32();
    l.vaadi(paalla <= 1 && ruutu < RUUTU_MAX);
    if (!l.loppu()) return false;
    v.paalla = paalla == 1;
    v.ruutu = ruutu;
    return true;
}

tavut koodaa(const lopetus &v) {
    kirjoittaja k(laji::LOPETUS);
    k.u8(static_cast<std::uint8_t>(v.syy));
    k.u32(v.ruutu);
    k.u8(v.valmis ? 1 : 0);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, lopetus &v) {
    lukija l(p, n, laji::LOPETUS);
    std::uint8_t syy = l.u8();
    std::uint32_t ruutu = l.u32();
    std::uint8_t valmis = l.u8();
    l.vaadi(syy >= static_cast<std::uint8_t>(lopetuksen_syy::PELAAJA_LOPETTI) &&
            syy <= static_cast<std::uint8_t>(lopetuksen_syy::VIALLINEN_TILA) && ruutu < RUUTU_MAX && valmis <= 1);
    if (!l.loppu()) return false;
    v.syy = static_cast<lopetuksen_syy>(syy);
    v.ruutu = ruutu;
    v.valmis = valmis == 1;
    return true;
}

tavut koodaa(const paluu &v) {
    kirjoittaja k(laji::PALUU);
    k.u32(v.ruutu);
    k.u32(v.luovutus);
    k.u8(v.maski);
    for (std::uint8_t x : v.kytkimet) k.u8(x & 0x0f);
    k.u32(static_cast<std::uint32_t>(v.data.size()));
    k.raaka(v.data.data(), v.data.size());
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, paluu &v) {
    lukija l(p, n, laji::PALUU);
    paluu a;
    a.ruutu = l.u32();
    a.luovutus = l.u32();
    a.maski = l.u8();
    l.vaadi(a.luovutus < RUUTU_MAX && a.ruutu <= a.luovutus &&
            a.luovutus - a.ruutu <= static_cast<std::uint32_t>(PALUU_RUUTUJA_MAX) && a.maski != 0 && a.maski <= 0x0f);
    if (!l.tilaa(0)) return false;
    std::size_t kpl = static_cast<std::size_t>(a.luovutus - a.ruutu) * static_cast<std::size_t>(bitteja(a.maski));
    const std::uint8_t *q = l.ota(kpl);
    if (!q) return false;
    a.kytkimet.assign(q, q + kpl);
    for (std::uint8_t x : a.kytkimet) l.vaadi(x <= 0x0f);
    std::uint32_t koko = l.u32();
    l.vaadi(koko >= 1 && koko <= TILANNEKUVA_MAX);
    const std::uint8_t *d = l.ota(koko);
    if (!d || !l.loppu()) return false;
    a.data.assign(d, d + koko);
    v = std::move(a);
    return true;
}

tavut koodaa(const katsojaksi &) { return kirjoittaja(laji::KATSOJAKSI).valmis(); }

bool pura(const std::uint8_t *p, std::size_t n, katsojaksi &) { return lukija(p, n, laji::KATSOJAKSI).loppu(); }

tavut koodaa(const paikanvaihto &v) {
    kirjoittaja k(laji::PAIKANVAIHTO);
    k.u32(v.ruutu);
    k.u8(v.paikka);
    k.u8(v.taso);
    return k.valmis();
}

tavut koodaa(const taydennys &v) {
    kirjoittaja k(laji::TAYDENNYS);
    k.u32(v.ensimmainen);
    k.u8(static_cast<std::uint8_t>(v.ruudut.size()));
    for (std::uint16_t r : v.ruudut) k.u16(r);
    for (std::uint64_t h : v.tiivisteet) k.u64(h);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, taydennys &v) {
    lukija l(p, n, laji::TAYDENNYS);
    taydennys a;
    a.ensimmainen = l.u32();
    int kpl = l.u8();
    l.vaadi(kpl >= 1 && kpl <= SYOTE_RUUTUJA_MAX && a.ensimmainen <= RUUTU_MAX - static_cast<std::uint32_t>(kpl));
    for (int i = 0; i < kpl && l.tilaa(2); i++) a.ruudut.push_back(l.u16());
    for (int i = 0; i < kpl && l.tilaa(8); i++) a.tiivisteet.push_back(l.u64());
    if (!l.loppu() || static_cast<int>(a.tiivisteet.size()) != kpl) return false;
    v = std::move(a);
    return true;
}

bool pura(const std::uint8_t *p, std::size_t n, paikanvaihto &v) {
    lukija l(p, n, laji::PAIKANVAIHTO);
    paikanvaihto t;
    t.ruutu = l.u32();
    t.paikka = l.u8();
    t.taso = l.u8();
    l.vaadi(t.ruutu < RUUTU_MAX && t.paikka < PAIKKOJA && (t.taso == 0 || (t.taso >= TASO_MIN && t.taso <= TASO_MAX)));
    if (!l.loppu()) return false;
    v = t;
    return true;
}

tavut koodaa(const katsottavat &v) {
    kirjoittaja k(laji::KATSOTTAVAT);
    k.u32(v.ensimmainen);
    k.u8(static_cast<std::uint8_t>(v.ruudut.size()));
    for (std::uint16_t r : v.ruudut) k.u16(r);
    k.u64(v.tiiviste_jalkeen);
    return k.valmis();
}

bool pura(const std::uint8_t *p, std::size_t n, katsottavat &v) {
    lukija l(p, n, laji::KATSOTTAVAT);
    katsottavat a;
    a.ensimmainen = l.u32();
    int kpl = l.u8();
    l.vaadi(kpl >= 1 && kpl <= SYOTE_RUUTUJA_MAX && a.ensimmainen <= RUUTU_MAX - static_cast<std::uint32_t>(kpl));
    for (int i = 0; i < kpl && l.tilaa(2); i++) a.ruudut.push_back(l.u16());
    a.tiiviste_jalkeen = l.u64();
    if (!l.loppu()) return false;
    v = std::move(a);
    return true;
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
