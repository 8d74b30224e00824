// Network messages: every kind read back as written, malformed ones refused,
// and inputs for seats that are not the sender's own turned away.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/rajat.h"
#include "verkko/viestit.h"

namespace kaarto::verkko {
namespace {

tervehdys esim_tervehdys() {
    tervehdys t;
    t.versio = "1.0";
    t.sormenjalki = 0x0123456789abcdefULL;
    t.nimi = "Äijä";
    t.sana = "salainen";
    t.paikkoja = 2;
    return t;
}

paikkataulu esim_paikat() {
    paikkataulu t;
    t.koneita = 3;
    t.nimi[0] = "isäntä";
    t.nimi[1] = "Liisa";
    t.nimi[2] = "Pekka";
    t.paikat[0] = {paikan_laji::IHMINEN, 0};
    t.paikat[1] = {paikan_laji::IHMINEN, 2};
    t.paikat[2] = {paikan_laji::TIETOKONE, 3};
    t.paikat[3] = {paikan_laji::IHMINEN, 1};
    return t;
}

asetukset esim_asetukset() {
    asetukset a;
    // General values anywhere in the loader's bounds; flight values (each
    // record's speed, turn rate and range) in 0..10000.
    for (int i = 0; i < ASETUKSIA; i++) a.arvot[i] = (i - 16) * 31247;
    for (int i = 8; i < ASETUKSIA; i++)
        if ((i - 8) % 6 >= 2 && (i - 8) % 6 <= 4) a.arvot[i] = i * 97;
    a.arvot[5] = -ASETUSRAJA;
    a.arvot[6] = ASETUSRAJA;
    a.arvot[10] = LENTORAJA;
    a.gmoodi = 3;
    a.aanet = 0;
    a.siemen = 0xdeadbeef;
    return a;
}

syotteet esim_syotteet() {
    syotteet s;
    s.kuittaus = 1234;
    syotelohko a{0, 0b0101, 1000, {}};
    for (int f = 0; f < 3; f++)
        for (int j = 0; j < 2; j++) a.kytkimet.push_back(static_cast<std::uint8_t>((f * 5 + j * 9) & 15));
    syotelohko b{2, 0b0010, 998, {0xf, 0x1, 0x8}};  // an odd count of halves
    s.lohkot = {a, b};
    return s;
}

// Decodes what encode wrote; the same bytes come out again.
template <class T>
T kierros(const T &v) {
    tavut t = koodaa(v);
    T takaisin{};
    EXPECT_TRUE(pura(t.data(), t.size(), takaisin));
    EXPECT_EQ(koodaa(takaisin), t);
    return takaisin;
}

TEST(Viestit, JokainenLajiPalaaSamana) {
    tervehdys t = kierros(esim_tervehdys());
    EXPECT_EQ(t.protokolla, PROTOKOLLA);
    EXPECT_EQ(t.versio, "1.0");
    EXPECT_EQ(t.sormenjalki, 0x0123456789abcdefULL);
    EXPECT_EQ(t.nimi, "Äijä");
    EXPECT_EQ(t.sana, "salainen");
    EXPECT_EQ(t.paikkoja, 2);

    EXPECT_EQ(kierros(tervetuloa{3}).kone, 3);
    torjunta tj = kierros(torjunta{torjunnan_syy::TOINEN_SORMENJALKI, "1.2-beta"});
    EXPECT_EQ(tj.syy, torjunnan_syy::TOINEN_SORMENJALKI);
    EXPECT_EQ(tj.versio, "1.2-beta");

    paikkataulu p = kierros(esim_paikat());
    EXPECT_EQ(p.koneita, 3);
    EXPECT_EQ(p.nimi[2], "Pekka");
    EXPECT_EQ(p.paikat[1].laji, paikan_laji::IHMINEN);
    EXPECT_EQ(p.paikat[1].arvo, 2);
    EXPECT_EQ(p.paikat[2].laji, paikan_laji::TIETOKONE);
    EXPECT_EQ(p.paikat[2].arvo, 3);

    asetukset a = kierros(esim_asetukset());
    for (int i = 0; i < ASETUKSIA; i++) EXPECT_EQ(a.arvot[i], esim_asetukset().arvot[i]) << i;
    EXPECT_EQ(a.gmoodi, 3);
    EXPECT_EQ(a.aanet, 0);
    EXPECT_EQ(a.siemen, 0xdeadbeefu);

    EXPECT_EQ(kierros(kuittaus{0xfedcba9876543210ULL}).sopimus, 0xfedcba9876543210ULL);
    alku al = kierros(alku{42, 6});
    EXPECT_EQ(al.sopimus, 42u);
    EXPECT_EQ(al.viive, 6);

    syotteet s = kierros(esim_syotteet());
    EXPECT_EQ(s.kuittaus, 1234u);
    ASSERT_EQ(s.lohkot.size(), 2u);
    EXPECT_EQ(s.lohkot[0].kytkimet, esim_syotteet().lohkot[0].kytkimet);
    EXPECT_EQ(s.lohkot[0].ruutuja(), 3);
    EXPECT_EQ(s.lohkot[1].kone, 2);
    EXPECT_EQ(s.lohkot[1].maski, 0b0010);
    EXPECT_EQ(s.lohkot[1].ensimmainen, 998u);
    EXPECT_EQ(s.lohkot[1].kytkimet, (std::vector<std::uint8_t>{0xf, 0x1, 0x8}));

    tiiviste h = kierros(tiiviste{77, 0x8000000000000001ULL});
    EXPECT_EQ(h.ruutu, 77u);
    EXPECT_EQ(h.arvo, 0x8000000000000001ULL);

    tilannekuva k{5000, tavut(TILANNEKUVA_MAX, 0xa5)};
    k.data.front() = 1;
    EXPECT_EQ(kierros(k).data, k.data);

    tauko ta = kierros(tauko{false, 9});
    EXPECT_FALSE(ta.paalla);
    EXPECT_EQ(ta.ruutu, 9u);
    lopetus l = kierros(lopetus{lopetuksen_syy::EPATAHTI, 3600, true});
    EXPECT_EQ(l.syy, lopetuksen_syy::EPATAHTI);
    EXPECT_EQ(l.ruutu, 3600u);
    EXPECT_TRUE(l.valmis);
    paluu pa = kierros(paluu{100, 100 + PALUU_RUUTUJA_MAX, 0b1000, std::vector<std::uint8_t>(PALUU_RUUTUJA_MAX, 7), {4, 5}});
    EXPECT_EQ(pa.luovutus - pa.ruutu, static_cast<std::uint32_t>(PALUU_RUUTUJA_MAX));
    EXPECT_EQ(pa.kytkimet, std::vector<std::uint8_t>(PALUU_RUUTUJA_MAX, 7));
    EXPECT_EQ(pa.data, (tavut{4, 5}));
    katsottavat ka = kierros(katsottavat{RUUTU_MAX - SYOTE_RUUTUJA_MAX, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX, 0xa5c3), 1});
    EXPECT_EQ(ka.ruudut, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX, 0xa5c3));
    EXPECT_EQ(ka.tiiviste_jalkeen, 1u);
}

// Every message of every kind, as bytes, with a reader that takes it and the
// bytes it must be on the wire (machines of this version talk to each other
// only if both write exactly these).
struct nayte {
    const char *nimi;
    tavut data;
    const char *heksa;
    std::function<bool(const tavut &)> lue;
    // Read and written again; empty when not read.
    std::function<tavut(const tavut &)> uudelleen;
};

template <class T>
nayte nayte_(const char *nimi, const T &v, const char *heksa) {
    return {nimi, koodaa(v), heksa,
            [](const tavut &t) {
                T x{};
                return pura(t.data(), t.size(), x);
            },
            [](const tavut &t) {
                T x{};
                return pura(t.data(), t.size(), x) ? koodaa(x) : tavut{};
            }};
}

std::vector<nayte> naytteet() {
    return {
        nayte_("tervehdys", esim_tervehdys(),
               "014b52544f010003312e30efcdab896745230106c384696ac3a40873616c6169"
               "6e656e02"),
        nayte_("tervetuloa", tervetuloa{2}, "0202"),
        nayte_("torjunta", torjunta{torjunnan_syy::TOINEN_VERSIO, "1.2-beta"}, "030208312e322d62657461"),
        nayte_("paikat", esim_paikat(), "0403086973c3a46e74c3a4054c696973610550656b6b610100010202030101"),
        nayte_("asetukset", esim_asetukset(),
               "05105ff8ff1fd9f8ff2e53f9ff3dcdf9ff4c47faffc0bdf0ff40420f0079b5fb"
               "ff882ffcff97a9fcff102700002b0400008c040000d391feffe20bfffff185ff"
               "ff1006000071060000d20600002d6e01003ce801004b62020056080000b70800"
               "0018090000874a040096c40400a53e05009c0a0000fd0a00005e0b0000e12607"
               "000300000000000000efbeadde"),
        nayte_("kuittaus", kuittaus{0xfedcba9876543210ULL}, "061032547698badcfe"),
        nayte_("alku", alku{0x1122334455667788ULL, 5}, "07887766554433221105"),
        nayte_("syotteet", esim_syotteet(), "08d20400000205e80300000390e53a22e6030000031f08"),
        nayte_("tiiviste", tiiviste{0x01020304, 0x8000000000000001ULL}, "09040302010100000000000080"),
        nayte_("tilannekuva", tilannekuva{0x00abcdef, {1, 2, 0xff}}, "0aefcdab00030000000102ff"),
        nayte_("tauko", tauko{false, 70000}, "0b0070110100"),
        nayte_("lopetus", lopetus{lopetuksen_syy::YHTEYS_KATKESI, 0x00123456, true}, "0c035634120001"),
        nayte_("paluu", paluu{10, 12, 0b0101, {1, 2, 3, 15}, {9, 8}}, "0d0a0000000c000000050102030f020000000908"),
        nayte_("katsottavat", katsottavat{5, {0xffff, 0x1234}, 0x0102030405060708ULL},
               "0e0500000002ffff34120807060504030201"),
        nayte_("katsojaksi", katsojaksi{}, "0f"),
        nayte_("paikanvaihto", paikanvaihto{0x00010203, 3, 2}, "10030201000302"),
        nayte_("taydennys", taydennys{60, {1, 0xfffe}, {5, 0x1122334455667788ULL}},
               "113c000000020100feff05000000000000008877665544332211"),
    };
}

std::string heksana(const tavut &t) {
    static const char numerot[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : t) {
        s += numerot[b >> 4];
        s += numerot[b & 15];
    }
    return s;
}

tavut heksasta(const std::string &s) {
    tavut t;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        t.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return t;
}

// The wire format of every kind stays put: a change to a field's width, order
// or packing shows here as different bytes, and the fixed bytes read back to
// the same message.
TEST(Viestit, JokaisenLajinTavutPysyvat) {
    for (const nayte &a : naytteet()) {
        SCOPED_TRACE(a.nimi);
        EXPECT_EQ(heksana(a.data), a.heksa);
        const tavut kiintea = heksasta(a.heksa);
        ASSERT_FALSE(kiintea.empty());
        EXPECT_EQ(heksana(a.uudelleen(kiintea)), a.heksa);
    }
}

TEST(Viestit, LyhytPitkaJaVaaraLajiTorjutaan) {
    std::vector<nayte> n = naytteet();
    for (const nayte &a : n) {
        SCOPED_TRACE(a.nimi);
        ASSERT_TRUE(a.lue(a.data));
        laji l;
        EXPECT_TRUE(viestin_laji(a.data.data(), a.data.size(), l));
        for (std::size_t k = 0; k < a.data.size(); k++) EXPECT_FALSE(a.lue(tavut(a.data.begin(), a.data.begin() + k))) << k;
        tavut pitka = a.data;
        pitka.push_back(0);
        EXPECT_FALSE(a.lue(pitka));
        // Each reader takes its own kind only.
        for (const nayte &b : n) {
            if (&a != &b) {
                EXPECT_FALSE(a.lue(b.data)) << b.nimi;
            }
        }
    }
    laji l;
    const std::uint8_t tuntematon[] = {0, 18, 255};
    for (std::uint8_t t : tuntematon) EXPECT_FALSE(viestin_laji(&t, 1, l)) << int(t);
}

// One byte changed at a place: a field out of its range.
struct vika {
    const char *mika;
    tavut data;
    std::size_t kohta;
    std::uint8_t arvo;
};

TEST(Viestit, KenttaRajojenUlkopuoleltaTorjutaan) {
    tavut he = koodaa(esim_tervehdys());
    // tervehdys: kind, magic 4, protocol 2, version (len 3), fingerprint 8, name, word, seats
    const std::size_t versio = 7, nimi = versio + 1 + 3 + 8;
    const std::size_t sana = nimi + 1 + esim_tervehdys().nimi.size(), paikkoja = he.size() - 1;
    tavut pa = koodaa(esim_paikat());
    const std::size_t paikat = pa.size() - 8;
    tavut as = koodaa(esim_asetukset());
    tavut sy = koodaa(esim_syotteet());  // kind, ack 4, blocks 1, then block: kone|mask, first 4, frames, halves
    const std::size_t lohko2 = 1 + 4 + 1 + (1 + 4 + 1 + 3);
    const vika viat[] = {
        {"tunnus", he, 1, 'X'},
        {"versio tyhja", he, versio, 0},
        {"versio ohjausmerkki", he, versio + 1, 0x1b},
        {"versio yli rajan", he, versio, VERSIO_MAX + 1},
        {"nimi ohjausmerkki", he, nimi + 1, 0x07},
        {"nimi puhdistamaton reuna", he, nimi + 1, ' '},
        {"nimi tyhja", he, nimi, 0},
        {"sana yli rajan", he, sana, SANA_MAX + 1},
        {"paikkoja 5", he, paikkoja, 5},
        {"tervetuloa kone 0", koodaa(tervetuloa{1}), 1, 0},
        {"tervetuloa kone 4", koodaa(tervetuloa{1}), 1, 4},
        {"torjunta syy 0", koodaa(torjunta{torjunnan_syy::TAYNNA, "1"}), 1, 0},
        {"torjunta syy 9", koodaa(torjunta{torjunnan_syy::TAYNNA, "1"}), 1, 9},
        {"koneita 0", pa, 1, 0},
        {"koneita 5", pa, 1, 5},
        {"paikan laji 3", pa, paikat, 3},
        {"ihminen koneella 3 kun koneita 3", pa, paikat + 1, 3},
        {"tyhja paikka arvolla", pa, paikat + 2, 0},
        {"tietokone taso 0", pa, paikat + 5, 0},
        {"tietokone taso yli vaikeimman", pa, paikat + 5, TASO_MAX + 1},
        {"asetus yli rajan", as, 1 + 3, 0x7f},
        // Record 1's speed (value 10) below 0 and past 10000.
        {"nopeus alle 0", as, 1 + 4 * 10 + 3, 0xff},
        {"nopeus yli lentorajan", as, 1 + 4 * 10 + 1, 0x28},
        {"gmoodi 0", as, 1 + 4 * ASETUKSIA, 0},
        {"gmoodi 4", as, 1 + 4 * ASETUKSIA, 4},
        {"aanet 2", as, 1 + 4 * ASETUKSIA + 4, 2},
        {"viive 7", koodaa(alku{1, 2}), 9, VIIVE_MAX + 1},
        {"lohkoja 0", sy, 5, 0},
        {"lohkoja 5", sy, 5, 5},
        {"tyhja maski", sy, 6, 0x00},
        {"kone 4", sy, 6, 0x45},
        {"sama kone kahdesti", sy, lohko2, 0x02},
        {"paikka kahdessa lohkossa", sy, lohko2, 0x21},
        {"ruutuja 0", sy, 11, 0},
        {"ruutuja yli rajan", sy, 11, SYOTE_RUUTUJA_MAX + 1},
        {"ensimmainen yli rajan", sy, 10, 0x40},
        {"kuittaus yli rajan", sy, 4, 0x41},
        {"pariton puolikas ei nolla", sy, sy.size() - 1, 0x18},
        {"tiiviste ruutu yli rajan", koodaa(tiiviste{1, 2}), 4, 0x40},
        {"tilannekuva tyhja", koodaa(tilannekuva{1, {7}}), 5, 0},
        {"tilannekuva yli rajan", koodaa(tilannekuva{1, {7}}), 7, 0x07},
        {"tauko 2", koodaa(tauko{true, 1}), 1, 2},
        {"lopetus syy 7", koodaa(lopetus{lopetuksen_syy::VIALLINEN_TILA, 1}), 1, 7},
        {"lopetus valmis 2", koodaa(lopetus{lopetuksen_syy::VIALLINEN_TILA, 1}), 6, 2},
        // paluu: kind, frame 4, handback 4, mask, switches (2 frames x 2 seats), size 4, data
        {"paluu luovutus ennen ruutua", koodaa(paluu{10, 12, 0b0011, {1, 2, 3, 4}, {9}}), 5, 9},
        {"paluu tyhja maski", koodaa(paluu{10, 12, 0b0011, {1, 2, 3, 4}, {9}}), 9, 0},
        {"paluu kytkin yli 4 bitin", koodaa(paluu{10, 12, 0b0011, {1, 2, 3, 4}, {9}}), 10, 0x10},
        {"katsottavat ei ruutuja", koodaa(katsottavat{5, {1}, 2}), 5, 0},
        {"katsottavat yli rajan", koodaa(katsottavat{5, {1}, 2}), 5, SYOTE_RUUTUJA_MAX + 1},
        {"katsottavat ensimmainen yli rajan", koodaa(katsottavat{5, {1}, 2}), 4, 0x40},
        {"paluu tyhja tilannekuva", koodaa(paluu{10, 12, 0b0011, {1, 2, 3, 4}, {9}}), 14, 0},
        // paikanvaihto: kind, frame 4, seat, level
        {"paikanvaihto paikka 4", koodaa(paikanvaihto{10, 1, 2}), 5, 4},
        {"paikanvaihto taso yli vaikeimman", koodaa(paikanvaihto{10, 1, 2}), 6, TASO_MAX + 1},
        {"paikanvaihto ruutu yli rajan", koodaa(paikanvaihto{10, 1, 2}), 4, 0x40},
        // taydennys: kind, frame 4, count, switches, hashes
        {"taydennys ei ruutuja", koodaa(taydennys{60, {1, 2}, {3, 4}}), 5, 0},
        {"taydennys yli rajan", koodaa(taydennys{60, {1, 2}, {3, 4}}), 5, SYOTE_RUUTUJA_MAX + 1},
        {"taydennys tiiviste puuttuu", koodaa(taydennys{60, {1, 2}, {3, 4}}), 5, 3},
    };
    std::vector<nayte> n = naytteet();
    for (const vika &v : viat) {
        tavut t = v.data;
        ASSERT_LT(v.kohta, t.size()) << v.mika;
        t[v.kohta] = v.arvo;
        laji l;
        ASSERT_TRUE(viestin_laji(t.data(), t.size(), l)) << v.mika;
        bool luettiin = false;
        for (const nayte &a : n) luettiin = luettiin || a.lue(t);
        EXPECT_FALSE(luettiin) << v.mika;
    }
}

template <class T>
bool luetaan(const T &v) {
    tavut t = koodaa(v);
    T x{};
    return pura(t.data(), t.size(), x);
}

syotteet yksi_lohko(std::uint32_t kuittaus, std::uint32_t ensimmainen, int ruutuja) {
    syotteet s;
    s.kuittaus = kuittaus;
    s.lohkot = {syotelohko{1, 0b0010, ensimmainen, std::vector<std::uint8_t>(static_cast<std::size_t>(ruutuja), 5)}};
    return s;
}

// The writer writes any value it is given, so a message right at each bound
// and one just past it are written as they are: the first is read, the second
// refused.
TEST(Viestit, RajallaLuetaanYliTorjutaan) {
    const std::string v(VERSIO_MAX, 'v'), n(NIMI_MAX, 'n'), w(SANA_MAX, 'w');
    auto tervehdys_ = [](std::string versio, std::string nimi, std::string sana) {
        tervehdys t = esim_tervehdys();
        t.versio = std::move(versio);
        t.nimi = std::move(nimi);
        t.sana = std::move(sana);
        return t;
    };
    const std::vector<std::uint8_t> kaksi(2, 1);
    const tavut suurin(TILANNEKUVA_MAX, 1), liian_suuri(TILANNEKUVA_MAX + 1, 1);
    const struct {
        const char *mika;
        bool rajalla, yli;
    } tapaukset[] = {
        {"tervehdys versio", luetaan(tervehdys_(v, "n", "")), luetaan(tervehdys_(v + "v", "n", ""))},
        {"tervehdys nimi", luetaan(tervehdys_("1", n, "")), luetaan(tervehdys_("1", n + "n", ""))},
        {"tervehdys sana", luetaan(tervehdys_("1", "n", w)), luetaan(tervehdys_("1", "n", w + "w"))},
        {"torjunta versio", luetaan(torjunta{torjunnan_syy::TAYNNA, "1"}),
         luetaan(torjunta{torjunnan_syy::TAYNNA, ""})},
        {"torjunta versio ascii", luetaan(torjunta{torjunnan_syy::TAYNNA, "~"}),
         luetaan(torjunta{torjunnan_syy::TAYNNA, "\x7f"})},
        {"syotteet kuittaus", luetaan(yksi_lohko(RUUTU_MAX, 0, 1)), luetaan(yksi_lohko(RUUTU_MAX + 1, 0, 1))},
        {"syotteet ensimmainen", luetaan(yksi_lohko(0, RUUTU_MAX - 3, 3)), luetaan(yksi_lohko(0, RUUTU_MAX - 2, 3))},
        {"syotteet ruutuja", luetaan(yksi_lohko(0, 0, SYOTE_RUUTUJA_MAX)),
         luetaan(yksi_lohko(0, 0, SYOTE_RUUTUJA_MAX + 1))},
        {"tiiviste ruutu", luetaan(tiiviste{RUUTU_MAX - 1, 1}), luetaan(tiiviste{RUUTU_MAX, 1})},
        {"tilannekuva ruutu", luetaan(tilannekuva{RUUTU_MAX - 1, {1}}), luetaan(tilannekuva{RUUTU_MAX, {1}})},
        {"tilannekuva koko", luetaan(tilannekuva{1, suurin}), luetaan(tilannekuva{1, liian_suuri})},
        {"tauko ruutu", luetaan(tauko{true, RUUTU_MAX - 1}), luetaan(tauko{true, RUUTU_MAX})},
        {"lopetus ruutu", luetaan(lopetus{lopetuksen_syy::PELAAJA_LOPETTI, RUUTU_MAX - 1, false}),
         luetaan(lopetus{lopetuksen_syy::PELAAJA_LOPETTI, RUUTU_MAX, false})},
        {"paluu luovutus", luetaan(paluu{RUUTU_MAX - 3, RUUTU_MAX - 1, 0b0001, kaksi, {9}}),
         luetaan(paluu{RUUTU_MAX - 2, RUUTU_MAX, 0b0001, kaksi, {9}})},
        {"paluu ruutuja",
         luetaan(paluu{10, 10 + PALUU_RUUTUJA_MAX, 0b0001, std::vector<std::uint8_t>(PALUU_RUUTUJA_MAX), {9}}),
         luetaan(paluu{10, 11 + PALUU_RUUTUJA_MAX, 0b0001, std::vector<std::uint8_t>(PALUU_RUUTUJA_MAX + 1), {9}})},
        {"paluu maski", luetaan(paluu{10, 11, 0b1000, {0}, {9}}), luetaan(paluu{10, 11, 0x10, {0}, {9}})},
        {"paluu tilannekuva", luetaan(paluu{10, 12, 0b0001, kaksi, suurin}),
         luetaan(paluu{10, 12, 0b0001, kaksi, liian_suuri})},
        {"katsottavat ensimmainen", luetaan(katsottavat{RUUTU_MAX - 2, {1, 2}, 0}),
         luetaan(katsottavat{RUUTU_MAX - 1, {1, 2}, 0})},
        {"katsottavat ruutuja", luetaan(katsottavat{0, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX, 1), 0}),
         luetaan(katsottavat{0, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX + 1, 1), 0})},
        {"paikanvaihto ruutu", luetaan(paikanvaihto{RUUTU_MAX - 1, 0, 0}), luetaan(paikanvaihto{RUUTU_MAX, 0, 0})},
        {"paikanvaihto taso", luetaan(paikanvaihto{1, 0, TASO_MAX}), luetaan(paikanvaihto{1, 0, TASO_MAX + 1})},
        {"taydennys ensimmainen", luetaan(taydennys{RUUTU_MAX - 2, {1, 2}, {3, 4}}),
         luetaan(taydennys{RUUTU_MAX - 1, {1, 2}, {3, 4}})},
        {"taydennys ruutuja",
         luetaan(taydennys{0, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX, 1),
                           std::vector<std::uint64_t>(SYOTE_RUUTUJA_MAX, 2)}),
         luetaan(taydennys{0, std::vector<std::uint16_t>(SYOTE_RUUTUJA_MAX + 1, 1),
                           std::vector<std::uint64_t>(SYOTE_RUUTUJA_MAX + 1, 2)})},
        {"taydennys tiivisteita yhta monta", luetaan(taydennys{0, {1, 2}, {3, 4}}), luetaan(taydennys{0, {1, 2}, {3}})},
    };
    for (const auto &c : tapaukset) {
        EXPECT_TRUE(c.rajalla) << c.mika;
        EXPECT_FALSE(c.yli) << c.mika;
    }
}

TEST(Viestit, TilannekuvanPituusTarkistetaanEnnenVarausta) {
    // A header that claims 4 GB and brings 3 bytes: refused, nothing kept.
    tavut t = koodaa(tilannekuva{1, {1, 2, 3}});
    t[5] = t[6] = t[7] = t[8] = 0xff;
    tilannekuva k;
    EXPECT_FALSE(pura(t.data(), t.size(), k));
    EXPECT_TRUE(k.data.empty());
}

TEST(Viestit, SyotteetVainOmillePaikoille) {
    // Seats: 0 host, 1 machine 2, 2 computer (host), 3 machine 1.
    const paikkataulu t = esim_paikat();
    EXPECT_EQ(koneen_paikat(t, 0), 0b0101);
    EXPECT_EQ(koneen_paikat(t, 1), 0b1000);
    EXPECT_EQ(koneen_paikat(t, 2), 0b0010);
    auto lohko = [](int kone, int maski) {
        return syotelohko{static_cast<std::uint8_t>(kone), static_cast<std::uint8_t>(maski), 10,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(__builtin_popcount(maski)), 3)};
    };
    struct tapaus {
        const char *mika;
        std::vector<syotelohko> lohkot;
        int lahettaja, vastaanottaja;
        bool sallittu;
    } tapaukset[] = {
        {"oma paikka", {lohko(1, 0b1000)}, 1, 0, true},
        {"toisen koneen paikka", {lohko(2, 0b0010)}, 1, 0, false},
        {"oma kone, vieras paikka", {lohko(1, 0b1010)}, 1, 0, false},
        {"oma kone, isannan paikka", {lohko(1, 0b0001)}, 1, 0, false},
        {"vain osa omista", {lohko(0, 0b0001)}, 0, 1, false},
        {"kaksi lohkoa liittyjalta", {lohko(1, 0b1000), lohko(2, 0b0010)}, 1, 0, false},
        {"isanta valittaa muiden paikat", {lohko(0, 0b0101), lohko(2, 0b0010)}, 0, 1, true},
        {"isanta ei anna vastaanottajan omia", {lohko(1, 0b1000)}, 0, 1, false},
        {"kone jota ei ole", {lohko(3, 0b1000)}, 3, 0, false},
        {"itselleen", {lohko(1, 0b1000)}, 1, 1, false},
    };
    for (const tapaus &c : tapaukset) {
        syotteet s;
        s.lohkot = c.lohkot;
        EXPECT_EQ(syotteet_sallittu(s, t, c.lahettaja, c.vastaanottaja), c.sallittu) << c.mika;
    }
}

TEST(Viestit, NimiPuhdistetaan) {
    const struct {
        std::string sisaan, ulos;
    } tapaukset[] = {
        {"Matti", "Matti"},
        {"  Matti  ", "Matti"},
        {"\x1b[2JMatti", "?[2JMatti"},
        {"Åke Öörni", "Åke Öörni"},
        {"\xe2\x82\xac uro", "? uro"},  // a euro sign is one '?'
        {"\xff\xfe", "??"},
        {"", "pelaaja"},
        {"   ", "pelaaja"},
        {"abcdefghijklmnopqrstu", "abcdefghijklmnop"},
        {"abcdefghijklmnoä", "abcdefghijklmno"},  // not half of a letter
        {"abcdefghijklmno p", "abcdefghijklmno"},
    };
    for (const auto &c : tapaukset) {
        std::string p = puhdista_nimi(c.sisaan);
        EXPECT_EQ(p, c.ulos) << c.sisaan;
        EXPECT_EQ(puhdista_nimi(p), p) << c.sisaan;
        EXPECT_LE(p.size(), NIMI_MAX);
    }
}

TEST(Viestit, LiittymissanaVerrataanKokonaan) {
    EXPECT_TRUE(sana_kelpaa("", ""));
    EXPECT_TRUE(sana_kelpaa("kissa", "kissa"));
    EXPECT_FALSE(sana_kelpaa("kissa", "kisse"));
    EXPECT_FALSE(sana_kelpaa("kiss", "kissa"));
    EXPECT_FALSE(sana_kelpaa("kissa", ""));
    EXPECT_FALSE(sana_kelpaa(std::string("kissa\0", 6), "kissa"));
}

TEST(Viestit, OttelunAsetuksetKulkevatViestissaSellaisinaan) {
    ottelun_asetukset o;
    for (int i = 0; i < ASETUKSIA; i++) o.arvot[i] = 7 * i - 50;  // flight values (8 on) not below 0
    o.gmoodi = 2;
    o.aanet = 0;
    o.siemen = 0xfeedbeefu;
    tavut t = koodaa(viestin_asetukset(o));
    asetukset v;
    ASSERT_TRUE(pura(t.data(), t.size(), v));
    ottelun_asetukset takaisin = ottelun_asetukset_viestista(v);
    for (int i = 0; i < ASETUKSIA; i++) EXPECT_EQ(takaisin.arvot[i], o.arvot[i]) << i;
    EXPECT_EQ(takaisin.gmoodi, 2);
    EXPECT_EQ(takaisin.aanet, 0);
    EXPECT_EQ(takaisin.siemen, 0xfeedbeefu);
}

// Settings and seats a joining machine agrees to play by, and those it turns down.
TEST(Viestit, SopimusKelpaaVainPelattavaksiOtteluksi) {
    asetukset hyva = esim_asetukset();
    hyva.arvot[0] = 3;  // the screen size as the file holds it, as gmoodi
    hyva.arvot[1] = 4;
    hyva.arvot[3] = 0;
    struct tapaus {
        const char *mika;
        std::function<void(asetukset &, paikkataulu &)> muuta;
        bool kelpaa;
    };
    const tapaus tapaukset[] = {
        {"sellaisenaan", [](asetukset &, paikkataulu &) {}, true},
        {"kaksi pelaajaa", [](asetukset &a, paikkataulu &) { a.arvot[1] = 2; }, true},
        {"yksi pelaaja", [](asetukset &a, paikkataulu &) { a.arvot[1] = 1; }, false},
        {"viisi pelaajaa", [](asetukset &a, paikkataulu &) { a.arvot[1] = 5; }, false},
        {"pelaajia miinus", [](asetukset &a, paikkataulu &) { a.arvot[1] = -1000000; }, false},
        {"naytto eri kuin tiedoston", [](asetukset &a, paikkataulu &) { a.gmoodi = 1; }, false},
        {"aanet eri kuin tiedoston", [](asetukset &a, paikkataulu &) { a.aanet = 1; }, false},
        {"vain isanta", [](asetukset &, paikkataulu &t) { t.koneita = 1; }, false},
    };
    for (const tapaus &c : tapaukset) {
        asetukset a = hyva;
        paikkataulu t = esim_paikat();
        c.muuta(a, t);
        std::string miksi;
        EXPECT_EQ(sopimus_kelpaa(a, t, miksi), c.kelpaa) << c.mika;
        EXPECT_EQ(miksi.empty(), c.kelpaa) << c.mika << ": " << miksi;
    }
    std::string miksi;
    asetukset a = hyva;
    a.arvot[1] = 7;
    ASSERT_FALSE(sopimus_kelpaa(a, esim_paikat(), miksi));
    EXPECT_NE(miksi.find("7 pelaajaa"), std::string::npos) << miksi;
}

TEST(Viestit, SopimuksenTiivisteErottaaAsetuksetJaPaikat) {
    const std::uint64_t h = sopimuksen_tiiviste(esim_asetukset(), esim_paikat());
    asetukset a = esim_asetukset();
    a.siemen++;
    paikkataulu p = esim_paikat();
    p.paikat[2].arvo = 1;
    EXPECT_NE(sopimuksen_tiiviste(a, esim_paikat()), h);
    EXPECT_NE(sopimuksen_tiiviste(esim_asetukset(), p), h);
    EXPECT_EQ(sopimuksen_tiiviste(esim_asetukset(), esim_paikat()), h);
}

TEST(Viestit, JokaisellaSyyllaOmaSuomenkielinenViesti) {
    std::vector<std::string> nahty;
    for (int s = 1; s <= static_cast<int>(torjunnan_syy::VIALLINEN); s++) {
        torjunnan_syy syy = static_cast<torjunnan_syy>(s);
        std::string liittyja = torjunta_liittyjalle(torjunta{syy, "9.9"});
        std::string isanta = torjunta_isannalle(syy, "Pekka");
        EXPECT_NE(isanta.find("Pekka"), std::string::npos);
        for (const std::string &v : nahty) {
            EXPECT_NE(v, liittyja);
            EXPECT_NE(v, isanta);
        }
        nahty.push_back(liittyja);
        nahty.push_back(isanta);
    }
    EXPECT_NE(torjunta_liittyjalle(torjunta{torjunnan_syy::TOINEN_VERSIO, "9.9"}).find("9.9"), std::string::npos);
    EXPECT_EQ(torjunta_isannalle(torjunnan_syy::TAYNNA, "\x1b]0;x\x07").find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace kaarto::verkko
