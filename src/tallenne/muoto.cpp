// Writing and checking the bytes of a match recording (layout in muoto.h).
#include "tallenne/muoto.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kaarto::tallenne {

namespace {

const char TUNNISTE[8] = {'K', 'A', 'A', 'R', 'T', 'O', 'T', 'L'};
const char LOPPUMERKKI[4] = {'L', 'O', 'P', 'P'};
constexpr std::size_t ALKU = sizeof TUNNISTE + 2 + 4;  // magic, format, length

std::string muotoile(const char *muoto, ...) {
    char t[256];
    va_list v;
    va_start(v, muoto);
    std::vsnprintf(t, sizeof t, muoto, v);
    va_end(v);
    return t;
}

std::string vioittunut(const std::string &mika) { return "tallenne on vioittunut: " + mika; }

// ---- writing

struct kirjuri {
    std::vector<std::uint8_t> &t;
    void tavu(std::uint8_t v) { t.push_back(v); }
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; i++) tavu(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; i++) tavu(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; i++) tavu(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void tavut(const void *p, std::size_t n) {
        const auto *b = static_cast<const std::uint8_t *>(p);
        t.insert(t.end(), b, b + n);
    }
};

void varint(std::vector<std::uint8_t> &t, std::uint32_t v) {
    while (v >= 0x80) {
        t.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    t.push_back(static_cast<std::uint8_t>(v));
}

// ---- reading: every read checks what is left

struct lukija {
    const std::uint8_t *p;
    std::size_t n, kohta = 0;
    bool vajaa = false;  // a read went past the end
    bool saa(std::size_t m) {
        if (vajaa || n - kohta < m) return !(vajaa = true);
        return true;
    }
    std::uint64_t luku(int tavuja) {
        if (!saa(static_cast<std::size_t>(tavuja))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < tavuja; i++) v |= static_cast<std::uint64_t>(p[kohta + i]) << (8 * i);
        kohta += static_cast<std::size_t>(tavuja);
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(luku(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(luku(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(luku(4)); }
    std::uint64_t u64() { return luku(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    bool sama(const char *odotettu, std::size_t m) {
        if (!saa(m)) return false;
        bool ok = std::memcmp(p + kohta, odotettu, m) == 0;
        kohta += m;
        return ok;
    }
};

bool koko_kelpaa(int leveys, int korkeus, std::int32_t gmoodi) {
    static const int koot[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (int i = 0; i < 3; i++)
        if (leveys == koot[i][0] && korkeus == koot[i][1]) return gmoodi < 1 || gmoodi > 3 || gmoodi == i + 1;
    return false;
}

bool arvo_kelpaa(std::int32_t v) { return v >= -ARVO_MAX && v <= ARVO_MAX; }

// The fields after the length, up to the checksum, of a file whose length and
// checksum are right.
std::string lue_kentat(lukija &l, tallenne &t) {
    otsake &o = t.o;
    std::size_t vn = l.u8();
    if (vn == 0 || vn > VERSIO_MAX || !l.saa(vn)) return vioittunut("pelin versio puuttuu");
    o.pelin_versio.assign(reinterpret_cast<const char *>(l.p + l.kohta), vn);
    l.kohta += vn;
    for (char c : o.pelin_versio)
        if (c < 0x21 || c > 0x7e) return vioittunut("pelin versio ei kelpaa");
    o.sormenjalki = l.u64();
    for (int i = 0; i < ASETUKSIA; i++) {
        o.arvot[i] = l.i32();
        if (!l.vajaa && !arvo_kelpaa(o.arvot[i]))
            return vioittunut(muotoile("asetus %d (%" PRId32 ") ei kelpaa", i + 1, o.arvot[i]));
    }
    o.gmoodi = l.i32();
    o.aanet = l.i32();
    o.siemen = l.u32();
    o.leveys = l.u16();
    o.korkeus = l.u16();
    o.alku = l.u64();
    if (l.vajaa) return vioittunut("otsake on kesken");
    if (!arvo_kelpaa(o.gmoodi)) return vioittunut(muotoile("näyttötila %" PRId32 " ei kelpaa", o.gmoodi));
    if (!arvo_kelpaa(o.aanet)) return vioittunut(muotoile("ääniasetus %" PRId32 " ei kelpaa", o.aanet));
    if (!koko_kelpaa(o.leveys, o.korkeus, o.gmoodi))
        return vioittunut(muotoile("ruudun koko %dx%d ei kelpaa", o.leveys, o.korkeus));
    for (int i = 0; i < PAIKKOJA; i++) {
        o.lentajat[i] = l.u8();
        if (o.lentajat[i] > TASO_MAX) return vioittunut(muotoile("pelaajan %d lentäjä ei kelpaa", i + 1));
    }
    std::size_t vaihtoja = l.u16();
    if (vaihtoja > MUUTOKSIA_MAX) return vioittunut("lentäjien vaihtoja on liikaa");
    if (!l.saa(vaihtoja * 6)) return vioittunut("lentäjien vaihdot ovat kesken");
    o.vaihdot.resize(vaihtoja);
    for (vaihto &v : o.vaihdot) {
        v.ruutu = l.u32();
        v.paikka = l.u8();
        v.taso = l.u8();
    }
    t.ruutuja = l.u32();
    if (l.vajaa) return vioittunut("otsake on kesken");
    if (t.ruutuja == 0 || t.ruutuja > RUUTUJA_MAX)
        return vioittunut(muotoile("ruutujen määrä %" PRIu32 " ei kelpaa", t.ruutuja));
    for (std::size_t i = 0; i < o.vaihdot.size(); i++) {
        const vaihto &v = o.vaihdot[i];
        bool jarjestyksessa = i == 0 || o.vaihdot[i - 1].ruutu <= v.ruutu;
        if (v.paikka >= PAIKKOJA || v.taso > TASO_MAX || v.ruutu >= t.ruutuja || !jarjestyksessa)
            return vioittunut(muotoile("lentäjän vaihto %zu ei kelpaa", i + 1));
    }
    std::uint32_t dn = l.u32();
    if (l.vajaa || !l.saa(dn)) return vioittunut("ohjaustietojen pituus ei täsmää");
    t.ruudut.assign(l.p + l.kohta, l.p + l.kohta + dn);
    l.kohta += dn;

    purkaja pk(t.ruudut, t.ruutuja);
    std::uint32_t r = 0, n = 0, lopetus = 0;
    while (pk.seuraava(r)) {
        n++;
        if ((r & LOPETA_BITTI) && !lopetus) lopetus = n;
    }
    if (pk.virhe() || !pk.lopussa()) return vioittunut("ohjaustiedot eivät täsmää ruutujen määrään");
    if (lopetus && lopetus != t.ruutuja) return vioittunut("lopetus kesken ottelun");

    if (!l.sama(LOPPUMERKKI, sizeof LOPPUMERKKI)) return vioittunut("loppumerkki puuttuu");
    for (std::int32_t &p : t.l.pisteet) {
        p = l.i32();
        if (!l.vajaa && !arvo_kelpaa(p)) return vioittunut("loppupisteet eivät kelpaa");
    }
    t.l.tiiviste = l.u64();
    if (l.vajaa) return vioittunut("loppumerkki on kesken");
    if (l.kohta != l.n) return vioittunut("loppumerkin perässä on ylimääräistä");
    return "";
}

}  // namespace

std::uint32_t crc32(const std::uint8_t *p, std::size_t n, std::uint32_t jatka) {
    static const auto taulu = [] {
        struct t_ {
            std::uint32_t v[256];
        } t{};
        for (std::uint32_t i = 0; i < 256; i++) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t.v[i] = c;
        }
        return t;
    }();
    std::uint32_t c = jatka ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; i++) c = taulu.v[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void pakkaaja::lisaa(std::uint32_t ruutu) {
    if (taynna_) return;
    if (ruutuja_ >= RUUTUJA_MAX || tavut_.size() + 10 > RUUDUT_MAX) {
        taynna_ = true;
        return;
    }
    ruutu &= (1u << RUUDUN_BITIT) - 1;
    ruutuja_++;
    const std::uint32_t ero = ruutu ^ edellinen_;
    if (ero == 0) {
        toistoja_++;
        return;
    }
    const bool yksi = (ero & (ero - 1)) == 0;
    std::uint32_t koodi = MONTA;
    if (yksi)
        for (koodi = 0; !(ero >> koodi & 1); koodi++) {
        }
    varint(tavut_, toistoja_ * 32 + koodi);
    if (!yksi) varint(tavut_, ero);
    edellinen_ = ruutu;
    toistoja_ = 0;
}

std::vector<std::uint8_t> pakkaaja::valmis() const {
    std::vector<std::uint8_t> t = tavut_;
    if (toistoja_ > 0) varint(t, toistoja_ * 32 + VAIN_TOISTO);
    return t;
}

bool purkaja::varint(std::uint32_t &v) {
    v = 0;
    for (int siirto = 0; siirto < 35; siirto += 7) {
        if (kohta_ >= t_.size()) return false;
        std::uint8_t b = t_[kohta_++];
        if (siirto == 28 && b > 0x0f) return false;  // more than 32 bits
        v |= static_cast<std::uint32_t>(b & 0x7f) << siirto;
        if (!(b & 0x80)) return true;
    }
    return false;
}

bool purkaja::seuraava(std::uint32_t &ruutu) {
    if (virhe_ || jaljella_ == 0) return false;
    if (!toisto_luettu_) {
        std::uint32_t v;
        if (!varint(v)) return !(virhe_ = true);
        const std::uint32_t koodi = v & 31;
        toistoja_ = v >> 5;
        if (koodi == VAIN_TOISTO) {
            // Only the last token, and it must hold the last frames.
            if (toistoja_ == 0 || toistoja_ != jaljella_) return !(virhe_ = true);
        } else if (koodi == MONTA) {
            if (toistoja_ >= jaljella_ || !varint(ero_) || ero_ == 0 || ero_ >= (1u << RUUDUN_BITIT))
                return !(virhe_ = true);
        } else if (koodi < RUUDUN_BITIT) {
            if (toistoja_ >= jaljella_) return !(virhe_ = true);
            ero_ = 1u << koodi;
        } else {
            return !(virhe_ = true);
        }
        toisto_luettu_ = true;
    }
    if (toistoja_ > 0) {
        toistoja_--;
    } else {
        nyt_ ^= ero_;
        toisto_luettu_ = false;
    }
    jaljella_--;
    ruutu = nyt_;
    return true;
}

std::vector<std::uint8_t> kirjoita(const tallenne &t) {
    std::vector<std::uint8_t> b;
    kirjuri k{b};
    const otsake &o = t.o;
    k.tavut(TUNNISTE, sizeof TUNNISTE);
    k.u16(MUOTO);
    k.u32(0);  // the length, filled in below
    std::string versio = o.pelin_versio.substr(0, VERSIO_MAX);
    k.tavu(static_cast<std::uint8_t>(versio.size()));
    k.tavut(versio.data(), versio.size());
    k.u64(o.sormenjalki);
    for (std::int32_t v : o.arvot) k.i32(v);
    k.i32(o.gmoodi);
    k.i32(o.aanet);
    k.u32(o.siemen);
    k.u16(o.leveys);
    k.u16(o.korkeus);
    k.u64(o.alku);
    for (std::uint8_t v : o.lentajat) k.tavu(v);
    k.u16(static_cast<std::uint16_t>(o.vaihdot.size()));
    for (const vaihto &v : o.vaihdot) {
        k.u32(v.ruutu);
        k.tavu(v.paikka);
        k.tavu(v.taso);
    }
    k.u32(t.ruutuja);
    k.u32(static_cast<std::uint32_t>(t.ruudut.size()));
    k.tavut(t.ruudut.data(), t.ruudut.size());
    k.tavut(LOPPUMERKKI, sizeof LOPPUMERKKI);
    for (std::int32_t p : t.l.pisteet) k.i32(p);
    k.u64(t.l.tiiviste);
    std::uint32_t koko = static_cast<std::uint32_t>(b.size() + 4);
    for (int i = 0; i < 4; i++) b[sizeof TUNNISTE + 2 + i] = static_cast<std::uint8_t>(koko >> (8 * i));
    k.u32(crc32(b.data(), b.size()));
    return b;
}

std::string lue(const std::uint8_t *p, std::size_t n, std::uint64_t sormenjalki, tallenne &t) {
    t = tallenne{};
    if (n == 0) return "tiedosto on tyhjä";
    std::size_t alku = n < sizeof TUNNISTE ? n : sizeof TUNNISTE;
    if (std::memcmp(p, TUNNISTE, alku) != 0) return "tiedosto ei ole Kaarton tallenne";
    if (n < ALKU) return "tallenne on katkennut heti alussa";
    lukija l{p, n};
    l.kohta = sizeof TUNNISTE;
    std::uint16_t muoto = l.u16();
    if (muoto != MUOTO)
        return muotoile("tallenteen muoto %u on tuntematon: tämä peli lukee muotoa %u", muoto, MUOTO);
    std::uint32_t koko = l.u32();
    if (koko > KOKO_MAX || koko < ALKU + 4) return vioittunut(muotoile("sen pituus %" PRIu32 " ei kelpaa", koko));
    if (n < koko) return muotoile("tallenne on katkennut: %zu tavua %" PRIu32 " tavusta", n, koko);
    if (n > koko) return muotoile("tallenteen perässä on %zu ylimääräistä tavua", n - koko);
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; i++) crc |= static_cast<std::uint32_t>(p[koko - 4 + i]) << (8 * i);
    if (crc32(p, koko - 4) != crc) return vioittunut("tarkistussumma ei täsmää");

    l.n = koko - 4;
    std::string syy = lue_kentat(l, t);
    if (!syy.empty()) return syy;
    if (t.o.sormenjalki != sormenjalki)
        return muotoile("tallenne on tehty pelin versiolla %s, joka laskee ottelun toisin kuin tämä "
                        "(sormenjälki %016" PRIx64 ", tämän pelin %016" PRIx64 "), eikä sitä voi toistaa",
                        t.o.pelin_versio.c_str(), t.o.sormenjalki, sormenjalki);
    return "";
}

int lentaja(const otsake &o, int paikka, std::uint32_t ruutu) {
    int taso = o.lentajat[paikka];
    for (const vaihto &v : o.vaihdot)
        if (v.paikka == paikka && v.ruutu <= ruutu) taso = v.taso;
    return taso;
}

}  // namespace kaarto::tallenne
