// Writing and checking the bytes of a match recording (layout in muoto.h).
#include "tallenne/muoto.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kaarto::tallenne {

namespace {

// Neither mark has a closing zero byte, so sizeof gives exactly 8 and 4; they must be compared by
// length, not as C strings.
const char TUNNISTE[8] = {'K', 'A', 'A', 'R', 'T', 'O', 'T', 'L'};
const char LOPPUMERKKI[4] = {'L', 'O', 'P', 'P'};
// 8 + 2 + 4 = 14 bytes, the shortest beginning from which the format and the length can be read.
constexpr std::size_t ALKU = sizeof TUNNISTE + 2 + 4;  // magic, format, length

// Texts longer than 255 bytes are cut by vsnprintf, which still ends them with a zero.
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
    // A reference to the caller's vector, so kirjoita can go back and fill in bytes in the middle
    // of what was written through it.
    std::vector<std::uint8_t> &t;
    void tavu(std::uint8_t v) { t.push_back(v); }
    // Numbers go out lowest byte first whatever the machine's own order: 0x1234 becomes 34 12.
    // lukija::luku reads them back the same way.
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

// Seven bits per byte, lowest first; a set top bit says that more follow. 300 becomes AC 02: the
// low seven bits 2C with the top bit set, then 300 >> 7 = 2.
void varint(std::vector<std::uint8_t> &t, std::uint32_t v) {
    while (v >= 0x80) {
        t.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    t.push_back(static_cast<std::uint8_t>(v));
}

// Runs of zero bytes and the bytes between them, as varint pairs.
std::vector<std::uint8_t> nollat_pois(const std::vector<std::uint8_t> &b) {
    std::vector<std::uint8_t> t;
    std::size_t i = 0;
    while (i < b.size()) {
        // Example: 0 0 0 5 0 7 0 0 gives 3 3 5 0 7, then 2 0. The zero between 5 and 7 is kept
        // because a non-zero byte follows it. Each round consumes at least one byte, since a round
        // without leading zeros starts at a non-zero byte.
        std::size_t nollia = 0, muita = 0;
        while (i + nollia < b.size() && b[i + nollia] == 0) nollia++;
        // A lone zero between other bytes costs less kept than coded.
        while (i + nollia + muita < b.size() &&
               (b[i + nollia + muita] != 0 ||
                (i + nollia + muita + 1 < b.size() && b[i + nollia + muita + 1] != 0)))
            muita++;
        varint(t, static_cast<std::uint32_t>(nollia));
        varint(t, static_cast<std::uint32_t>(muita));
        t.insert(t.end(), b.begin() + static_cast<long>(i + nollia), b.begin() + static_cast<long>(i + nollia + muita));
        i += nollia + muita;
    }
    return t;
}

// ---- reading: every read checks what is left

struct lukija {
    const std::uint8_t *p;
    // kohta must not pass n, because saa subtracts them as unsigned numbers. Code that moves kohta
    // by hand calls saa for the same amount first.
    std::size_t n, kohta = 0;
    bool vajaa = false;  // a read went past the end
    bool saa(std::size_t m) {
        // The assignment inside the return both marks the reader as short and yields false. The
        // mark is never cleared here, so after one failure all later reads fail too, and a caller
        // may read a group of fields and test vajaa once.
        if (vajaa || n - kohta < m) return !(vajaa = true);
        return true;
    }
    std::uint64_t luku(int tavuja) {
        // A short read gives 0 and does not move the position, so 0 alone does not prove that the
        // field was there.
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
    bool varint(std::uint32_t &v) {
        v = 0;
        for (int siirto = 0; siirto < 35; siirto += 7) {
            if (!saa(1)) return false;
            std::uint8_t b = p[kohta++];
            // The fifth byte can supply only bits 28 to 31. A value above 0x0f would overflow 32
            // bits or announce a sixth byte.
            if (siirto == 28 && b > 0x0f) return false;
            v |= static_cast<std::uint32_t>(b & 0x7f) << siirto;
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    bool sama(const char *odotettu, std::size_t m) {
        if (!saa(m)) return false;
        bool ok = std::memcmp(p + kohta, odotettu, m) == 0;
        // The position moves on even when the bytes differ; callers have to give up on false.
        kohta += m;
        return ok;
    }
};

// The size must be one of the three screens. A gmoodi of 1 to 3 must also name that same screen,
// so 800x600 passes with 2 but not with 1; a gmoodi outside 1 to 3 passes with any of the three.
bool koko_kelpaa(int leveys, int korkeus, std::int32_t gmoodi) {
    static const int koot[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (int i = 0; i < 3; i++)
        if (leveys == koot[i][0] && korkeus == koot[i][1]) return gmoodi < 1 || gmoodi > 3 || gmoodi == i + 1;
    return false;
}

bool arvo_kelpaa(std::int32_t v) { return v >= -ARVO_MAX && v <= ARVO_MAX; }

// The fields after the length, up to the checksum, of a file whose length and
// checksum are right.
std::string lue_kentat(lukija &l, std::uint16_t muoto, tallenne &t) {
    // The order of reads here must follow the order of writes in kirjoita. On failure t keeps the
    // fields read so far, so its contents count only when the returned string is empty.
    otsake &o = t.o;
    // At the end of the data u8 gives 0, which the test for an empty version catches.
    std::size_t vn = l.u8();
    if (vn == 0 || vn > VERSIO_MAX || !l.saa(vn)) return vioittunut("pelin versio puuttuu");
    o.pelin_versio.assign(reinterpret_cast<const char *>(l.p + l.kohta), vn);
    l.kohta += vn;
    // Only visible ASCII without spaces is let through, as lue puts this text into a message.
    for (char c : o.pelin_versio)
        if (c < 0x21 || c > 0x7e) return vioittunut("pelin versio ei kelpaa");
    o.sormenjalki = l.u64();
    for (int i = 0; i < ASETUKSIA; i++) {
        o.arvot[i] = l.i32();
        // A short read is left for the vajaa test after the header's fixed fields, which reports
        // it as an unfinished header instead of a bad setting.
        if (!l.vajaa && !arvo_kelpaa(o.arvot[i]))
            return vioittunut(muotoile("asetus %d (%" PRId32 ") ei kelpaa", i + 1, o.arvot[i]));
    }
    o.gmoodi = l.i32();
    o.aanet = l.i32();
    o.siemen = l.u32();
    o.leveys = l.u16();
    o.korkeus = l.u16();
    o.alku = l.u64();
    std::uint32_t tilaa = l.u32(), pakattu = l.u32();
    if (l.vajaa) return vioittunut("otsake on kesken");
    if (tilaa > ALKUTILA_MAX || !l.saa(pakattu)) return vioittunut("alkutila ei kelpaa");
    {
        // A second reader limited to the packed bytes, so that a bad count cannot reach into the
        // fields that follow.
        lukija a{l.p + l.kohta, pakattu};
        o.alkutila.reserve(tilaa);
        // Both counts are compared with the room left before anything is inserted, nollia first so
        // that the subtraction for muita cannot wrap. With tilaa 10 and 4 bytes already out, a
        // nollia of 5 leaves muita at most 1.
        while (a.kohta < a.n) {
            std::uint32_t nollia, muita;
            if (!a.varint(nollia) || !a.varint(muita) || nollia > tilaa - o.alkutila.size() ||
                muita > tilaa - o.alkutila.size() - nollia || !a.saa(muita))
                return vioittunut("alkutila ei kelpaa");
            o.alkutila.insert(o.alkutila.end(), nollia, 0);
            o.alkutila.insert(o.alkutila.end(), a.p + a.kohta, a.p + a.kohta + muita);
            a.kohta += muita;
        }
        // Pairs that end early would leave the state too short, so the unpacked size must match
        // exactly.
        if (o.alkutila.size() != tilaa) return vioittunut("alkutila ei kelpaa");
        l.kohta += pakattu;
    }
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
    // One change takes 4 + 1 + 1 = 6 bytes; their presence is tested before the list is made.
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
    // The changes can be checked only now, because the frame count they are compared with comes
    // after them in the file. Equal frame numbers are allowed, falling ones are not; lentaja
    // depends on that order.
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

    // The whole control stream is decoded once here and the frames are thrown away, so damage
    // shows up at loading and not in the middle of a playback.
    purkaja pk(t.ruudut, t.ruutuja);
    std::uint32_t r = 0, n = 0, lopetus = 0;
    while (pk.seuraava(r)) {
        n++;
        // Holds the number, counted from 1, of the first frame with the stop bit, or 0 for none.
        // The test after the loop then allows that bit in the last frame only.
        if ((r & LOPETA_BITTI) && !lopetus) lopetus = n;
    }
    if (pk.virhe() || !pk.lopussa()) return vioittunut("ohjaustiedot eivät täsmää ruutujen määrään");
    if (lopetus && lopetus != t.ruutuja) return vioittunut("lopetus kesken ottelun");

    std::uint32_t tn = l.u32();
    // The count is widened to size_t before doubling, so that a large value cannot wrap in 32 bits
    // and pass the length test.
    if (l.vajaa || tn != tarkistuksia(t.ruutuja) || !l.saa(std::size_t{tn} * 2))
        return vioittunut("tarkistuspisteitä ei ole oikeaa määrää");
    t.tarkistukset.resize(tn);
    for (std::uint16_t &v : t.tarkistukset) v = l.u16();

    if (!l.sama(LOPPUMERKKI, sizeof LOPPUMERKKI)) return vioittunut("loppumerkki puuttuu");
    for (std::int32_t &p : t.l.pisteet) {
        p = l.i32();
        if (!l.vajaa && !arvo_kelpaa(p)) return vioittunut("loppupisteet eivät kelpaa");
    }
    t.l.tiiviste = l.u64();
    if (l.vajaa) return vioittunut("loppumerkki on kesken");
    // Format 1 ends before this part; the seats then keep the values that lue gave them by
    // resetting t.
    if (muoto >= 2) {
        o.koneita = l.u8();
        if (l.vajaa || o.koneita > KONEITA_MAX) return vioittunut("koneiden määrä ei kelpaa");
        for (int i = 0; i < PAIKKOJA; i++) {
            otsake::istuja &p = o.istujat[i];
            p.kone = l.u8();
            std::size_t nn = l.u8();
            // With koneita 0 a seat must have machine 0 and no name. Otherwise the machine numbers
            // start from 0: with koneita 2, only 0 and 1 are accepted.
            if (l.vajaa || nn > NIMI_MAX || !l.saa(nn) || (o.koneita == 0 ? p.kone != 0 || nn != 0 : p.kone >= o.koneita))
                return vioittunut(muotoile("pelaajan %d istuja ei kelpaa", i + 1));
            p.nimi.assign(reinterpret_cast<const char *>(l.p + l.kohta), nn);
            l.kohta += nn;
            // Control characters are refused, while bytes from 0x80 up pass, so names may hold
            // letters outside ASCII.
            for (unsigned char c : p.nimi)
                if (c < 0x20 || c == 0x7f) return vioittunut(muotoile("pelaajan %d istuja ei kelpaa", i + 1));
        }
    }
    // l.n already leaves out the checksum, so the fields must end exactly here.
    if (l.kohta != l.n) return vioittunut("loppumerkin perässä on ylimääräistä");
    return "";
}

}  // namespace

// Table-driven CRC-32, one byte at a time. Passing an earlier result as jatka continues it,
// because the inversion at the start undoes the one at the end; passing 0 starts a new sum.
std::uint32_t crc32(const std::uint8_t *p, std::size_t n, std::uint32_t jatka) {
    // The table is computed on the first call and kept for later ones.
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

namespace {
constexpr int TARKKUUS = 11;  // bits of a probability
// 1024 of 2048: before anything has been seen, both values of a bit are equally likely.
constexpr std::uint16_t PUOLI = 1u << (TARKKUUS - 1);
constexpr int SOPEUTUMINEN = 4;  // how fast a probability follows what it sees
constexpr std::uint32_t YLA = 1u << 24;
}  // namespace

// The packer and the unpacker each run a model of their own, and these must go through identical
// states. A change to the start values, the contexts or the adaptation makes existing recordings
// decode into other frames.
ruutumalli::ruutumalli() {
    for (std::uint16_t &p : erilainen) p = PUOLI;
    for (auto &b : bitti)
        for (std::uint16_t &p : b) p = PUOLI;
}

// Packs five yes/no facts into a number from 0 to 31 that picks the probability for switch j. Only
// bits of ero_tahan below j are used, since the unpacker knows no others yet, although the packer
// passes the full difference. Example: j 5, ero_tahan 0x10, ero1 and edellinen 0x20, ero2 0 gives
// 1 + 2 + 4 + 8 = 15.
int ruutumalli::bitin_yhteys(int j, std::uint32_t ero_tahan) const {
    const int muuttui = ero1 >> j & 1, arvo = edellinen >> j & 1, ennen = ero2 >> j & 1;
    const int viereinen = j % 4 ? ero_tahan >> (j - 1) & 1 : 0;  // the seat's switch before it, this frame
    const int jokin = (ero_tahan & ((1u << j) - 1)) != 0;
    return muuttui | arvo << 1 | viereinen << 2 | jokin << 3 | ennen << 4;
}

void ruutumalli::seuraava(std::uint32_t ruutu) {
    // The order matters: ero2 takes the old ero1, and ero1 needs the old edellinen.
    ero2 = ero1;
    ero1 = ruutu ^ edellinen;
    edellinen = ruutu;
}

void pakkaaja::koodari::siirra(std::vector<std::uint8_t> &t) {
    // Bit 32 of ala is a carry. A top byte of FF without a carry is still undecided, as a later
    // carry could run through it, so such bytes are only counted in odottavia. In other cases the
    // held byte and the waiting FFs are written with the carry added: held 12, three waiting and a
    // carry give 13 00 00.
    if (static_cast<std::uint32_t>(ala) < 0xFF000000u || (ala >> 32) != 0) {
        const std::uint8_t siirto = static_cast<std::uint8_t>(ala >> 32);
        std::uint8_t tavu = valimuisti;
        do {
            t.push_back(static_cast<std::uint8_t>(tavu + siirto));
            tavu = 0xFF;
        } while (--odottavia != 0);
        valimuisti = static_cast<std::uint8_t>(ala >> 24);
    }
    odottavia++;
    // Drops the top byte, now held or counted, and makes room for eight new bits.
    ala = (ala & 0x00FFFFFFu) << 8;
}

// p is the share, out of 2048, given to a false bit, which takes the lower part of the range; a
// true bit takes the upper. The seen value gains a sixteenth of the distance: from 1024, false
// leads to 1088 and true to 960. The rounded shifts stop at 15 and 2033, so neither value ever
// loses its whole share.
void pakkaaja::koodari::bitti(std::vector<std::uint8_t> &t, std::uint16_t &p, bool b) {
    const std::uint32_t raja = (vali >> TARKKUUS) * p;
    if (!b) {
        vali = raja;
        p = static_cast<std::uint16_t>(p + (((1u << TARKKUUS) - p) >> SOPEUTUMINEN));
    } else {
        ala += raja;
        vali -= raja;
        p = static_cast<std::uint16_t>(p - (p >> SOPEUTUMINEN));
    }
    // Keeps the range at 2^24 or more, so that the division into 2048 parts stays fine enough; one
    // byte leaves for each step.
    while (vali < YLA) {
        vali <<= 8;
        siirra(t);
    }
}

void pakkaaja::lisaa(std::uint32_t ruutu) {
    // Once full, the packer ignores further frames instead of failing, so what it holds remains an
    // unbroken beginning of the match.
    if (taynna_) return;
    if (ruutuja_ >= RUUTUJA_MAX || tavut_.size() + 16 > RUUDUT_MAX) {
        taynna_ = true;
        return;
    }
    // Higher bits are not coded, so they must not reach the model either, or the unpacker's copy
    // would differ.
    ruutu &= (1u << RUUDUN_BITIT) - 1;
    ruutuja_++;
    const std::uint32_t ero = ruutu ^ m_.edellinen;
    // One coded bit tells whether anything changed. The switches follow only if something did, so
    // a long unchanged stretch costs little.
    k_.bitti(tavut_, m_.erilainen[m_.erilaisen_yhteys()], ero != 0);
    if (ero != 0)
        for (int j = 0; j < RUUDUN_BITIT; j++) k_.bitti(tavut_, m_.bitti[j][m_.bitin_yhteys(j, ero)], ero >> j & 1);
    m_.seuraava(ruutu);
}

// Finishes copies of the bytes and the coder, so it can be called in the middle of a match and
// lisaa can carry on afterwards. Five shifts push out the held byte and the four bytes of ala.
std::vector<std::uint8_t> pakkaaja::valmis() const {
    std::vector<std::uint8_t> t = tavut_;
    koodari k = k_;
    for (int i = 0; i < 5; i++) k.siirra(t);
    return t;
}

purkaja::purkaja(const std::vector<std::uint8_t> &tavut, std::uint32_t ruutuja) : t_(tavut), jaljella_(ruutuja) {
    // The coder's first byte is always zero; the next four fill the code.
    if (t_.size() < 5 || t_[0] != 0) {
        virhe_ = true;
        return;
    }
    for (kohta_ = 1; kohta_ < 5; kohta_++) koodi_ = koodi_ << 8 | t_[kohta_];
}

// Mirrors koodari::bitti: the same split, the same adaptation and the same range steps. koodi_ is
// the distance from the lower edge of the range, so a value below raja means false. Any change has
// to be made in both.
bool purkaja::bitti(std::uint16_t &p) {
    const std::uint32_t raja = (vali_ >> TARKKUUS) * p;
    bool b;
    if (koodi_ < raja) {
        vali_ = raja;
        p = static_cast<std::uint16_t>(p + (((1u << TARKKUUS) - p) >> SOPEUTUMINEN));
        b = false;
    } else {
        koodi_ -= raja;
        vali_ -= raja;
        p = static_cast<std::uint16_t>(p - (p >> SOPEUTUMINEN));
        b = true;
    }
    while (vali_ < YLA) {
        if (kohta_ >= t_.size()) {
            virhe_ = true;  // past the end: the bytes are short
            return false;
        }
        vali_ <<= 8;
        koodi_ = koodi_ << 8 | t_[kohta_++];
    }
    return b;
}

bool purkaja::seuraava(std::uint32_t &ruutu) {
    // False means either that the frames are used up or that the bytes are bad; virhe() tells
    // which. ruutu is left untouched in both cases.
    if (virhe_ || jaljella_ == 0) return false;
    std::uint32_t ero = 0;
    if (bitti(m_.erilainen[m_.erilaisen_yhteys()])) {
        // ero grows as the switches are decoded, so it holds just the lower bits that bitin_yhteys
        // looks at.
        for (int j = 0; j < RUUDUN_BITIT; j++)
            if (bitti(m_.bitti[j][m_.bitin_yhteys(j, ero)])) ero |= 1u << j;
        if (ero == 0) virhe_ = true;  // a frame said to differ that does not
    }
    if (virhe_) return false;
    jaljella_--;
    ruutu = m_.edellinen ^ ero;
    m_.seuraava(ruutu);
    return true;
}

// Writes the newest format, MUOTO, whatever format t was read from. The field order is the one
// lue_kentat expects.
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
    const std::vector<std::uint8_t> alkutila = nollat_pois(o.alkutila);
    // Both sizes are stored, unpacked and packed: the first limits what unpacking may produce, the
    // second tells where the next field begins.
    k.u32(static_cast<std::uint32_t>(o.alkutila.size()));
    k.u32(static_cast<std::uint32_t>(alkutila.size()));
    k.tavut(alkutila.data(), alkutila.size());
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
    k.u32(static_cast<std::uint32_t>(t.tarkistukset.size()));
    for (std::uint16_t v : t.tarkistukset) k.u16(v);
    k.tavut(LOPPUMERKKI, sizeof LOPPUMERKKI);
    for (std::int32_t p : t.l.pisteet) k.i32(p);
    k.u64(t.l.tiiviste);
    k.tavu(o.koneita);
    for (const otsake::istuja &p : o.istujat) {
        std::string nimi = p.nimi.substr(0, NIMI_MAX);
        k.tavu(p.kone);
        k.tavu(static_cast<std::uint8_t>(nimi.size()));
        k.tavut(nimi.data(), nimi.size());
    }
    // The 4 added bytes are the checksum, which is not in b yet. The length is filled in before
    // the sum is taken, so the sum covers it too.
    std::uint32_t koko = static_cast<std::uint32_t>(b.size() + 4);
    for (int i = 0; i < 4; i++) b[sizeof TUNNISTE + 2 + i] = static_cast<std::uint8_t>(koko >> (8 * i));
    k.u32(crc32(b.data(), b.size()));
    return b;
}

// The checks go from the outside in: mark, format, length, checksum, fields and last the
// fingerprint, so the message names the first cause found.
std::string lue(const std::uint8_t *p, std::size_t n, std::uint64_t sormenjalki, tallenne &t) {
    t = tallenne{};
    if (n == 0) return "tiedosto on tyhjä";
    // A file shorter than the mark is compared as far as it goes, so one cut after "KAA" is
    // reported as broken off and not as something else.
    std::size_t alku = n < sizeof TUNNISTE ? n : sizeof TUNNISTE;
    if (std::memcmp(p, TUNNISTE, alku) != 0) return "tiedosto ei ole Kaarton tallenne";
    if (n < ALKU) return "tallenne on katkennut heti alussa";
    lukija l{p, n};
    l.kohta = sizeof TUNNISTE;
    std::uint16_t muoto = l.u16();
    // Comes before the length and the checksum, so a recording in an unknown format is called that
    // and not damaged.
    if (muoto < MUOTO_MIN || muoto > MUOTO)
        return muotoile("tallenteen muoto %u on tuntematon: tämä peli lukee muotoja %u-%u", muoto, MUOTO_MIN, MUOTO);
    std::uint32_t koko = l.u32();
    // The lower limit, 14 + 4 = 18, keeps koko - 4 from wrapping below.
    if (koko > KOKO_MAX || koko < ALKU + 4) return vioittunut(muotoile("sen pituus %" PRIu32 " ei kelpaa", koko));
    if (n < koko) return muotoile("tallenne on katkennut: %zu tavua %" PRIu32 " tavusta", n, koko);
    if (n > koko) return muotoile("tallenteen perässä on %zu ylimääräistä tavua", n - koko);
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; i++) crc |= static_cast<std::uint32_t>(p[koko - 4 + i]) << (8 * i);
    if (crc32(p, koko - 4) != crc) return vioittunut("tarkistussumma ei täsmää");

    // Takes the checksum out of the reader's view.
    l.n = koko - 4;
    std::string syy = lue_kentat(l, muoto, t);
    if (!syy.empty()) return syy;
    // By now all fields have been checked, so the version can be shown. t stays filled even though
    // the result is a refusal.
    if (t.o.sormenjalki != sormenjalki)
        return muotoile("tallenne on tehty pelin versiolla %s, joka laskee ottelun toisin kuin tämä "
                        "(sormenjälki %016" PRIx64 ", tämän pelin %016" PRIx64 "), eikä sitä voi toistaa",
                        t.o.pelin_versio.c_str(), t.o.sormenjalki, sormenjalki);
    return "";
}

// The last fitting change wins, which is the latest one because the list is in frame order. If
// seat 1 starts at level 0 and changes to 3 at frame 100, frame 99 gives 0 and frame 100 gives 3.
// paikka must be a valid index of lentajat.
int lentaja(const otsake &o, int paikka, std::uint32_t ruutu) {
    int taso = o.lentajat[paikka];
    for (const vaihto &v : o.vaihdot)
        if (v.paikka == paikka && v.ruutu <= ruutu) taso = v.taso;
    return taso;
}

}  // namespace kaarto::tallenne
