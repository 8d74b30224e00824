// Match recordings: the file's bytes made and read back, every kind of bad
// file refused with its own message, the memory bound of a long match, and
// the player's folder on the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "tallenne/levy.h"
#include "tallenne/muoto.h"

namespace kaarto::tallenne {
namespace {

namespace fs = std::filesystem;

// The fingerprint malli() writes into its files and most tests hand to lue() as this game's own.
// The two must be equal for a file to be read: with the lowest bit flipped, the file says
// 1234abcd5678ef91 and is refused.
constexpr std::uint64_t SORMENJALKI = 0x1234abcd5678ef90ull;

// Frames as players make them: switches held for a while, then changed.
std::vector<std::uint32_t> ruudut(std::uint32_t n, unsigned siemen, bool lopetus) {
    // std::mt19937 gives the same numbers for the same seed everywhere, so a frame list depends on
    // its arguments alone and a failing case can be run again.
    std::mt19937 g(siemen);
    std::vector<std::uint32_t> r;
    std::uint32_t nyt = 0;
    while (r.size() < n) {
        // A run is 1 to 40 frames long, about 20 on average, and the last one is cut off at n. The
        // first run has no switch held, since nyt starts at 0.
        std::uint32_t pituus = 1 + g() % 40;
        for (std::uint32_t i = 0; i < pituus && r.size() < n; i++) r.push_back(nyt);
        // One switch of the sixteen turns over between runs, so neighbouring runs always differ,
        // and by a single bit.
        nyt ^= 1u << (g() % 16);
    }
    // The end key goes into the last frame only, as the reader refuses it anywhere earlier. With
    // lopetus set n must be at least 1, or there is no last frame to mark.
    if (lopetus) r.back() |= LOPETA_BITTI;
    return r;
}

// Builds a recording that fills every section, with values picked so that a lost sign, a swapped
// byte or a shifted field shows after reading back. The byte offsets used further down are counted
// from these very values, so changing the version, the start state, the seat changes or the names
// moves them.
tallenne malli(const std::vector<std::uint32_t> &rr) {
    tallenne t;
    t.o.pelin_versio = "1.0";
    t.o.sormenjalki = SORMENJALKI;
    // Settings run from -20 in steps of 7, so some are negative and no two are alike; arvot[4],
    // for one, is 8.
    for (int i = 0; i < ASETUKSIA; i++) t.o.arvot[i] = i * 7 - 20;
    t.o.gmoodi = 2;
    t.o.aanet = 1;
    // Above 2^31, so the seed would come back wrong if it passed through a signed 32-bit number.
    t.o.siemen = 4000000001u;
    t.o.leveys = 800;
    t.o.korkeus = 600;
    // Eight different bytes, so any mistake in byte order changes the value.
    t.o.alku = 0x0102030405060708ull;
    t.o.alkutila = {7, 0, 9, 0, 0, 0, 0, 5, 0, 0};  // 10 bytes coded
    t.o.lentajat[1] = lentajat::SOPEUTUVA;  // the highest level a file holds
    pakkaaja p;
    for (std::uint32_t r : rr) p.lisaa(r);
    t.ruutuja = p.ruutuja();
    // A seat change must fall on a frame of the match, and frames count from 0, so a change at
    // frame 50 needs at least 51 frames. Shorter recordings go without changes. The fields are the
    // frame, the seat and its new pilot.
    if (t.ruutuja > 50) t.o.vaihdot = {{10, 2, 1}, {10, 3, 2}, {50, 2, 0}};
    t.ruudut = p.valmis();
    // Multiplying by an odd number and keeping 16 bits gives different checkpoints for the first
    // 65536 places: 40503, then 81006 - 65536 = 15470, and so on. A checkpoint out of its place is
    // therefore noticed.
    for (std::uint32_t i = 0; i < tarkistuksia(t.ruutuja); i++) t.tarkistukset.push_back(static_cast<std::uint16_t>(40503u * (i + 1)));
    t.l.pisteet[0] = 5;
    t.l.pisteet[3] = -2;
    t.l.tiiviste = 0xfeedfacecafebeefull;
    // A network match of three machines; seat 2 the computer's.
    t.o.koneita = 3;
    // Three seats have names of 4, 7 and 1 bytes; the two dotted letters of the second take two
    // bytes each in UTF-8. Seat index 1 stays unnamed, so an empty name is written as well.
    t.o.istujat[0] = {0, "Aino"};
    t.o.istujat[2] = {1, "V\xC3\xA4in\xC3\xB6"};
    t.o.istujat[3] = {2, "x"};
    return t;
}

// Bytes of malli()'s seat section: the count, then a machine and a length a seat, then the names.
constexpr std::size_t ISTUJAT = 1 + 4 * 2 + 4 + 7 + 1;

// Unpacks the switches into one value a frame. The loop stops when seuraava() has no more to give,
// and virhe() is asked afterwards to tell a proper end from broken data.
std::vector<std::uint32_t> puretut(const tallenne &t) {
    std::vector<std::uint32_t> r;
    purkaja p(t.ruudut, t.ruutuja);
    for (std::uint32_t x; p.seuraava(x);) r.push_back(x);
    EXPECT_FALSE(p.virhe());
    return r;
}

// Each case goes through the whole chain: pakkaaja in malli(), kirjoita(), lue(), then purkaja in
// puretut(). Comparing with c.r, the frames first put in, tests the packing and the file format
// together.
TEST(Tallenne, AFileReadsBackAsWrittenFrameForFrame) {
    struct tapaus {
        const char *nimi;
        std::vector<std::uint32_t> r;
    };
    std::vector<std::uint32_t> muuttuu_lopussa = ruudut(500, 3, false);
    // The flip covers 17 bits, one more than the sixteen ruudut() uses, and comes where no later
    // frame can follow it.
    muuttuu_lopussa.push_back(muuttuu_lopussa.back() ^ 0x1ffff);  // every bit at once in the last frame
    const tapaus tapaukset[] = {
        {"one frame, nothing held", {0}},
        {"one frame, the end key", {LOPETA_BITTI}},
        {"ends in a long run", [] {
             auto r = ruudut(300, 1, false);
             // Adds 99700 frames equal to the last one, so the stream has to end properly inside a
             // long run with no change to close it.
             r.resize(100000, r.back());
             return r;
         }()},
        {"ends on a change", muuttuu_lopussa},
        {"ends with the end key", ruudut(36000, 2, true)},
        {"every frame differs", [] {
             std::vector<std::uint32_t> r;
             // Frames alternate between 0x5 and 0xffff, which differ in 14 bits, so no run is
             // longer than one frame.
             for (std::uint32_t i = 0; i < 5000; i++) r.push_back(i % 2 ? 0xffff : 0x5);
             return r;
         }()},
    };
    for (const tapaus &c : tapaukset) {
        SCOPED_TRACE(c.nimi);
        const tallenne t = malli(c.r);
        std::vector<std::uint8_t> b = kirjoita(t);
        tallenne u;
        ASSERT_EQ(lue(b.data(), b.size(), SORMENJALKI, u), "");
        EXPECT_EQ(u.o.pelin_versio, "1.0");
        EXPECT_EQ(u.o.sormenjalki, SORMENJALKI);
        for (int i = 0; i < ASETUKSIA; i++) EXPECT_EQ(u.o.arvot[i], t.o.arvot[i]);
        EXPECT_EQ(u.o.gmoodi, 2);
        EXPECT_EQ(u.o.aanet, 1);
        EXPECT_EQ(u.o.siemen, 4000000001u);
        EXPECT_EQ(u.o.leveys, 800);
        EXPECT_EQ(u.o.korkeus, 600);
        EXPECT_EQ(u.o.alku, 0x0102030405060708ull);
        EXPECT_EQ(u.o.alkutila, t.o.alkutila);
        EXPECT_EQ(u.l.pisteet[0], 5);
        EXPECT_EQ(u.l.pisteet[3], -2);
        EXPECT_EQ(u.l.tiiviste, 0xfeedfacecafebeefull);
        EXPECT_EQ(puretut(u), c.r);
        EXPECT_EQ(u.tarkistukset, t.tarkistukset);
        EXPECT_EQ(u.o.koneita, 3);
        for (int i = 0; i < PAIKKOJA; i++) {
            EXPECT_EQ(u.o.istujat[i].kone, t.o.istujat[i].kone);
            EXPECT_EQ(u.o.istujat[i].nimi, t.o.istujat[i].nimi);
        }
        // Who flew each seat, frame by frame.
        EXPECT_EQ(lentaja(u.o, 1, 0), lentajat::SOPEUTUVA);
        // The sizes are compared before the skip below, so a file that gains changes from nowhere
        // fails too. The one-frame cases have none and stop here.
        ASSERT_EQ(u.o.vaihdot.size(), t.o.vaihdot.size());
        if (t.o.vaihdot.empty()) continue;
        EXPECT_EQ(lentaja(u.o, 2, 9), 0);
        // A change holds from its own frame on: seat 2 still has pilot 0 at frame 9, has 1 at
        // frame 10, and is back to 0 at frame 50.
        EXPECT_EQ(lentaja(u.o, 2, 10), 1);
        EXPECT_EQ(lentaja(u.o, 3, 10), 2);
        EXPECT_EQ(lentaja(u.o, 2, 50), 0);
    }
}

// The states cover what a coder of zero runs can trip on: nothing at all, only zeros, no zeros,
// and a zero at the beginning or at the end.
TEST(Tallenne, TheStateAtTheStartComesBackByteForByte) {
    // Looks like 700 little-endian 32-bit integers from 0 to 6: one small byte, then three zeros,
    // 2800 bytes in all.
    std::vector<std::uint8_t> kokonaisluvut;
    for (int i = 0; i < 700; i++)
        for (int k = 0; k < 4; k++) kokonaisluvut.push_back(k == 0 ? static_cast<std::uint8_t>(i % 7) : 0);
    std::mt19937 g(3);
    std::vector<std::uint8_t> sekalainen(3000);
    // About a third of the bytes are zero, so short zero runs and short stretches of other bytes
    // follow each other in no regular order.
    for (std::uint8_t &b : sekalainen) b = g() % 3 == 0 ? 0 : static_cast<std::uint8_t>(g());
    const std::vector<std::uint8_t> tilat[] = {
        {}, std::vector<std::uint8_t>(3000, 0), std::vector<std::uint8_t>(3000, 0xff), kokonaisluvut, sekalainen, {0},
        {5}, {0, 5}, {5, 0}};
    for (const auto &tila : tilat) {
        tallenne t = malli({0, 1});
        t.o.alkutila = tila;
        std::vector<std::uint8_t> b = kirjoita(t);
        tallenne u;
        ASSERT_EQ(lue(b.data(), b.size(), SORMENJALKI, u), "") << tila.size();
        EXPECT_EQ(u.o.alkutila, tila);
        // The all-zero state is known by its address in the table, which works only because the
        // loop variable is a reference. The rest of the file takes over 250 bytes, so the 300
        // allowed leaves the 3000 zeros only a few dozen.
        if (&tila == &tilat[1]) {
            EXPECT_LT(b.size(), 300u) << "zeros cost next to nothing";
        }
    }
}

TEST(Tallenne, HeldSwitchesCostNothingAndChangesAFewBytes) {
    // Ten minutes, four players each changing a switch about twice a second.
    std::vector<std::uint32_t> r = ruudut(36000, 7, true);
    pakkaaja p;
    for (std::uint32_t x : r) p.lisaa(x);
    std::size_t muutoksia = 0;
    // Counts the frames that differ from the one before. The first frame needs no count, as
    // ruudut() starts with nothing held.
    for (std::size_t i = 1; i < r.size(); i++) muutoksia += r[i] != r[i - 1];
    // About 1800 changes of one switch each: a byte or so each.
    EXPECT_LE(p.valmis().size(), muutoksia * 3 / 2);
    // With 600 checkpoints: a few kilobytes.
    EXPECT_LT(kirjoita(malli(r)).size(), 5000u);
}

TEST(Tallenne, AnEndlessMatchStopsGrowingAtItsBound) {
    // Switches at random cost the most: about 17 bits a frame.
    pakkaaja p;
    std::mt19937 g(1);
    // The limit of 20000000 frames only keeps the loop from running on for ever if the packer
    // never fills up; the check of taynna() after it tells which of the two ended the loop.
    std::uint32_t lisatty = 0;
    while (!p.taynna() && lisatty < 20000000) p.lisaa(g()), lisatty++;
    EXPECT_TRUE(p.taynna());
    // The bound is checked on what valmis() returns, so whatever closing the stream adds must fit
    // within it as well.
    EXPECT_LE(p.valmis().size(), pakkaaja::RUUDUT_MAX);
    const std::uint32_t ennen = p.ruutuja();
    // A full packer drops further frames without counting them, so the frame count still agrees
    // with the stream.
    p.lisaa(5);
    EXPECT_EQ(p.ruutuja(), ennen);
}

// ---- bad files: each with the message a player sees

using tavut = std::vector<std::uint8_t>;

// Overwrites four bytes in place, lowest first: 1000000, or 0x000f4240, becomes 40 42 0f 00. The
// vector does not grow, so kohta + 4 must not pass its end.
void aseta_u32(tavut &b, std::size_t kohta, std::uint32_t v) {
    for (int i = 0; i < 4; i++) b[kohta + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The checksum made right again, so that the check behind it is reached.
void korjaa_summa(tavut &b) { aseta_u32(b, b.size() - 4, crc32(b.data(), b.size() - 4)); }

// Offsets in the file of malli() with pelin_versio "1.0".
constexpr std::size_t KOKO = 10, RUUTUJA = 14 + 1 + 3 + 8 + 4 * 32 + 12 + 4 + 8 + 8 + 10 + 4 + 2 + 3 * 6;

// A bad file is made in one of two ways. muutettu() spoils the recording before kirjoita(), so
// length and checksum come out right and the check on the field itself is reached. tavuittain()
// spoils the finished bytes, and must mend the checksum when the check aimed at comes after it.
TEST(Tallenne, BadFilesAreRefusedEachWithItsOwnMessage) {
    const std::vector<std::uint32_t> rr = ruudut(2000, 5, true);
    const tavut hyva = kirjoita(malli(rr));
    const std::size_t n = hyva.size();
    struct tapaus {
        const char *nimi;
        std::function<tavut()> tee;
        std::string viesti;
    };
    // f is copied into the returned function, since the parameter is gone when the case is run in
    // the loop below; rr lives to the end of the test and can be held by reference.
    auto muutettu = [&](std::function<void(tallenne &)> f) {
        return [&, f] {
            tallenne t = malli(rr);
            f(t);
            return kirjoita(t);
        };
    };
    auto tavuittain = [&](std::function<void(tavut &)> f) {
        return [&, f] {
            // Works on a copy, so the cases can't affect each other and hyva is still whole for
            // the last check.
            tavut b = hyva;
            f(b);
            return b;
        };
    };
    // Frames of its own, the seat changes dropped.
    auto omat_ruudut = [](std::uint32_t ruutuja, tavut ruudut_) {
        return [ruutuja, ruudut_](tallenne &t) {
            t.ruutuja = ruutuja, t.ruudut = ruudut_;
            // The changes at frames 10 and 50 would lie outside a short match and could get the
            // file refused for the wrong reason.
            t.o.vaihdot.clear();
            t.tarkistukset.resize(tarkistuksia(ruutuja));
        };
    };
    // The expected texts also pin the order of the checks. Format, total length and surplus bytes
    // come before the checksum: the case of format 3 leaves the checksum wrong and still gets the
    // message about the format.
    const tapaus tapaukset[] = {
        {"empty", [] { return tavut{}; }, "tiedosto on tyhjä"},
        {"a picture", [] { return tavut{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}; },
         "tiedosto ei ole Kaarton tallenne"},
        {"a settings file", [] { return tavut{'1', '\n', '2', '\n'}; }, "tiedosto ei ole Kaarton tallenne"},
        {"only the start of the magic", [] { return tavut{'K', 'A', 'A', 'R'}; }, "tallenne on katkennut heti alussa"},
        {"a later format", tavuittain([](tavut &b) { b[8] = 3; }),
         "tallenteen muoto 3 on tuntematon: tämä peli lukee muotoja 1-2"},
        {"format 0", tavuittain([](tavut &b) { b[8] = 0; }),
         "tallenteen muoto 0 on tuntematon: tämä peli lukee muotoja 1-2"},
        {"cut short", tavuittain([](tavut &b) { b.resize(b.size() - 10); }),
         "tallenne on katkennut: " + std::to_string(n - 10) + " tavua " + std::to_string(n) + " tavusta"},
        {"bytes after the end", tavuittain([](tavut &b) { b.insert(b.end(), 3, 0); }),
         "tallenteen perässä on 3 ylimääräistä tavua"},
        {"a length past any recording", tavuittain([](tavut &b) { aseta_u32(b, KOKO, 0xffffffffu); }),
         "tallenne on vioittunut: sen pituus 4294967295 ei kelpaa"},
        {"one bit flipped in the frames", tavuittain([](tavut &b) { b[RUUTUJA + 20] ^= 0x10; }),
         "tallenne on vioittunut: tarkistussumma ei täsmää"},
        {"one bit flipped in the checksum", tavuittain([](tavut &b) { b.back() ^= 0x80; }),
         "tallenne on vioittunut: tarkistussumma ei täsmää"},
        {"another build's fingerprint", muutettu([](tallenne &t) { t.o.sormenjalki ^= 1; }),
         "tallenne on tehty pelin versiolla 1.0, joka laskee ottelun toisin kuin tämä (sormenjälki "
         "1234abcd5678ef91, tämän pelin 1234abcd5678ef90), eikä sitä voi toistaa"},
        {"terminal control bytes as the version", muutettu([](tallenne &t) { t.o.pelin_versio = "1\x1b[2J"; }),
         "tallenne on vioittunut: pelin versio ei kelpaa"},
        {"a setting out of range", muutettu([](tallenne &t) { t.o.arvot[4] = 1000001; }),
         "tallenne on vioittunut: asetus 5 (1000001) ei kelpaa"},
        {"a screen size the game has not", muutettu([](tallenne &t) { t.o.leveys = 700; }),
         "tallenne on vioittunut: ruudun koko 700x600 ei kelpaa"},
        {"a screen size against the mode", muutettu([](tallenne &t) { t.o.gmoodi = 3; }),
         "tallenne on vioittunut: ruudun koko 800x600 ei kelpaa"},
        {"a start state past its bound", muutettu([](tallenne &t) { t.o.alkutila.assign(ALKUTILA_MAX + 1, 1); }),
         "tallenne on vioittunut: alkutila ei kelpaa"},
        {"a start state longer than told", tavuittain([](tavut &b) {
             // Counted back from the frame count at offset 220: 18 bytes of seat changes, 2 of
             // their number, 4 of pilots, 10 of coded state and two four-byte fields, which gives
             // 178. The low byte is enough, as the length is small.
             b[RUUTUJA - 18 - 2 - 4 - 10 - 4 - 4] = 9;  // 10 bytes told as 9
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: alkutila ei kelpaa"},
        {"a start state shorter than told", tavuittain([](tavut &b) {
             // One more than the coded bytes unpack to. With the case before, this requires the
             // state to fill exactly the length told.
             b[RUUTUJA - 18 - 2 - 4 - 10 - 4 - 4] = 11;
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: alkutila ei kelpaa"},
        {"a pilot level past the hardest", muutettu([](tallenne &t) { t.o.lentajat[2] = TASO_MAX + 1; }),
         "tallenne on vioittunut: pelaajan 3 lentäjä ei kelpaa"},
        {"a seat change for seat 5", muutettu([](tallenne &t) { t.o.vaihdot[1].paikka = 4; }),
         "tallenne on vioittunut: lentäjän vaihto 2 ei kelpaa"},
        {"seat changes out of order", muutettu([](tallenne &t) { t.o.vaihdot[2].ruutu = 5; }),
         "tallenne on vioittunut: lentäjän vaihto 3 ei kelpaa"},
        {"a seat change after the match", muutettu([](tallenne &t) { t.o.vaihdot[2].ruutu = 2000; }),
         "tallenne on vioittunut: lentäjän vaihto 3 ei kelpaa"},
        {"65535 seat changes claimed", tavuittain([](tavut &b) {
             // The two-byte number of seat changes, right before the three changes of six bytes
             // each.
             b[RUUTUJA - 3 * 6 - 2] = 0xff, b[RUUTUJA - 3 * 6 - 1] = 0xff;
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: lentäjien vaihtoja on liikaa"},
        {"no frames", muutettu(omat_ruudut(0, {})),
         "tallenne on vioittunut: ruutujen määrä 0 ei kelpaa"},
        {"far more frames than the switches hold", muutettu([](tallenne &t) {
             t.ruutuja += 5000;
             // The checkpoints are made to suit the new frame count, so that only the switches
             // disagree with it.
             t.tarkistukset.resize(tarkistuksia(t.ruutuja));
         }),
         "tallenne on vioittunut: ohjaustiedot eivät täsmää ruutujen määrään"},
        {"the switches cut short", muutettu([](tallenne &t) { t.ruudut.resize(t.ruudut.size() / 2); }),
         "tallenne on vioittunut: ohjaustiedot eivät täsmää ruutujen määrään"},
        {"bytes left after the last frame's switches", muutettu([](tallenne &t) { t.ruudut.insert(t.ruudut.end(), 3, 7); }),
         "tallenne on vioittunut: ohjaustiedot eivät täsmää ruutujen määrään"},
        {"switches that do not start as the coder starts", muutettu([](tallenne &t) { t.ruudut[0] = 1; }),
         "tallenne on vioittunut: ohjaustiedot eivät täsmää ruutujen määrään"},
        {"no switches at all", muutettu([](tallenne &t) { t.ruudut.clear(); }),
         "tallenne on vioittunut: ohjaustiedot eivät täsmää ruutujen määrään"},
        {"a checkpoint missing", muutettu([](tallenne &t) { t.tarkistukset.pop_back(); }),
         "tallenne on vioittunut: tarkistuspisteitä ei ole oikeaa määrää"},
        {"a checkpoint too many", muutettu([](tallenne &t) { t.tarkistukset.push_back(1); }),
         "tallenne on vioittunut: tarkistuspisteitä ei ole oikeaa määrää"},
        {"a million checkpoints claimed", tavuittain([](tavut &b) {
             // After the frame count come the length of the switches, the switches themselves and
             // then the number of checkpoints. Two bytes of the length are enough here, since 2000
             // frames pack into far less than 65536 bytes.
             aseta_u32(b, RUUTUJA + 8 + (b[RUUTUJA + 4] | b[RUUTUJA + 5] << 8), 1000000);
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: tarkistuspisteitä ei ole oikeaa määrää"},
        {"the end key before the last frame", muutettu([&](tallenne &t) {
             pakkaaja p;
             // Ten frames with the end key in frame 4 alone, so five more frames follow it. The
             // packer takes this as it is; the refusal comes in reading.
             for (std::uint32_t i = 0; i < 10; i++) p.lisaa(i == 4 ? LOPETA_BITTI : 0);
             omat_ruudut(p.ruutuja(), p.valmis())(t);
         }),
         "tallenne on vioittunut: lopetus kesken ottelun"},
        {"frames longer than the file", tavuittain([](tavut &b) {
             aseta_u32(b, RUUTUJA + 4, 0x7fffffffu);
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: ohjaustietojen pituus ei täsmää"},
        {"no end mark", tavuittain([](tavut &b) {
             // Counted from the end: 4 bytes of checksum, 21 of seats, 8 of the final state's
             // hash, 16 of the four scores, and the 4 of the mark itself, so its first byte is 53
             // from the end.
             b[b.size() - 4 - ISTUJAT - 8 - 16 - 4] = 'X';
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: loppumerkki puuttuu"},
        {"a final score out of range", muutettu([](tallenne &t) { t.l.pisteet[1] = -2000000; }),
         "tallenne on vioittunut: loppupisteet eivät kelpaa"},
        {"five machines", muutettu([](tallenne &t) { t.o.koneita = 5; }),
         "tallenne on vioittunut: koneiden määrä ei kelpaa"},
        {"a seat's machine past the machines", muutettu([](tallenne &t) { t.o.istujat[3].kone = 3; }),
         "tallenne on vioittunut: pelaajan 4 istuja ei kelpaa"},
        {"a name at a match of one machine", muutettu([](tallenne &t) {
             t.o.koneita = 0;
             // The machines are cleared too, so the names are all that is wrong. Seat 1 is the
             // first with a name and the one the message tells of.
             for (auto &p : t.o.istujat) p.kone = 0;
         }),
         "tallenne on vioittunut: pelaajan 1 istuja ei kelpaa"},
        {"terminal control bytes in a name", muutettu([](tallenne &t) { t.o.istujat[2].nimi = "a\x1b[2J"; }),
         "tallenne on vioittunut: pelaajan 3 istuja ei kelpaa"},
        {"a name longer than any", tavuittain([](tavut &b) {
             // A seat's length stands right before its name, so from the end come the checksum,
             // the letter x and then this byte.
             b[b.size() - 4 - 1 - 1] = NIMI_MAX + 1;  // seat 4's one-letter name told as 17
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: pelaajan 4 istuja ei kelpaa"},
        {"the seat section cut off", tavuittain([](tavut &b) {
             b.resize(b.size() - 4 - ISTUJAT);
             // Makes room for a new checksum after the seats and the old one are cut away. The
             // total length has to be set before the checksum, which covers it.
             b.resize(b.size() + 4);
             aseta_u32(b, KOKO, static_cast<std::uint32_t>(b.size()));
             korjaa_summa(b);
         }),
         "tallenne on vioittunut: koneiden määrä ei kelpaa"},
    };
    for (const tapaus &c : tapaukset) {
        SCOPED_TRACE(c.nimi);
        tavut b = c.tee();
        tallenne t;
        EXPECT_EQ(lue(b.data(), b.size(), SORMENJALKI, t), c.viesti);
    }
    tallenne t;
    // Shows that the refusals above come from the spoiled part and not from the recording they all
    // begin with.
    ASSERT_EQ(lue(hyva.data(), hyva.size(), SORMENJALKI, t), "") << "the good file the cases start from";
}

// A file of the first format (no seat section) reads as a match of one machine.
TEST(Tallenne, AFileOfTheFirstFormatStillReads) {
    const std::vector<std::uint32_t> rr = ruudut(2000, 5, true);
    tavut b = kirjoita(malli(rr));
    // Takes out the 21 bytes of seats just before the checksum and leaves room for the checksum
    // itself. Format and total length are then set before the sum is counted again, as it covers
    // both.
    b.erase(b.end() - 4 - static_cast<std::ptrdiff_t>(ISTUJAT), b.end() - 4);
    b[8] = 1;
    aseta_u32(b, KOKO, static_cast<std::uint32_t>(b.size()));
    korjaa_summa(b);
    tallenne u;
    ASSERT_EQ(lue(b.data(), b.size(), SORMENJALKI, u), "");
    EXPECT_EQ(puretut(u), rr);
    EXPECT_EQ(u.o.koneita, 0);
    for (const auto &p : u.o.istujat) EXPECT_EQ(p.nimi, "");
    EXPECT_EQ(lentaja(u.o, 3, 10), 2);
    // And the same bytes told as format 2 lack the seat section.
    b[8] = 2;
    // Only the format byte has changed, so the length still holds and the checksum alone needs
    // mending.
    korjaa_summa(b);
    EXPECT_EQ(lue(b.data(), b.size(), SORMENJALKI, u), "tallenne on vioittunut: koneiden määrä ei kelpaa");
}

// ---- on the disk

class TallenneLevy : public ::testing::Test {
   protected:
    void SetUp() override {
        // mkdtemp() writes the name it made over the six X's, so this must be an array of its own
        // and not a pointer to a literal.
        char malli_[] = "/tmp/kaarto-tallenne-XXXXXX";
        ASSERT_NE(mkdtemp(malli_), nullptr);
        juuri = malli_;
    }
    // Runs also when an ASSERT has ended the test early, so the folder doesn't stay behind.
    void TearDown() override { fs::remove_all(juuri); }
    std::string juuri;
};

TEST_F(TallenneLevy, WrittenWholeOrNotAtAllWithTheReason) {
    const tavut b = kirjoita(malli(ruudut(600, 9, true)));
    const std::string polku = juuri + "/a.ktl";
    ASSERT_EQ(kirjoita_tiedosto(polku, b), "");
    tallenne t;
    EXPECT_EQ(lue_tiedosto(polku, SORMENJALKI, t), "");
    EXPECT_EQ(t.ruutuja, 600u);

    // On Linux /dev/full can be opened, but writing to it fails as on a full disk, so this path is
    // tested without filling one.
    EXPECT_EQ(kirjoita_tiedosto("/dev/full", b), "levy on täynnä");
    // A plain file used as a folder in the next path. Together with a.ktl it makes the two entries
    // counted at the end.
    std::ofstream(juuri + "/tiedosto") << "x";
    EXPECT_EQ(kirjoita_tiedosto(juuri + "/tiedosto/b.ktl", b), "polun osa ei ole kansio");
    EXPECT_EQ(kirjoita_tiedosto(juuri + "/puuttuu/b.ktl", b), "tiedostoa tai kansiota ei ole");
    EXPECT_EQ(kirjoita_tiedosto(juuri, b), "se on kansio");
    // Nothing half-written is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(juuri), fs::directory_iterator{}), 2);
}

// The fingerprint is given as 0 because these files are refused before it matters.
TEST_F(TallenneLevy, FilesThatCannotBePlayedSayWhy) {
    tallenne t;
    EXPECT_EQ(lue_tiedosto(juuri + "/ei", 0, t), "tiedostoa tai kansiota ei ole");
    EXPECT_EQ(lue_tiedosto(juuri, 0, t), "se ei ole tavallinen tiedosto");
    std::ofstream(juuri + "/iso").close();
    // Stretches the file to one byte past the limit without writing any data. The message is about
    // the size, so that is looked at before the contents, which have no proper start either.
    ASSERT_EQ(truncate((juuri + "/iso").c_str(), KOKO_MAX + 1), 0);
    EXPECT_EQ(lue_tiedosto(juuri + "/iso", 0, t), "tiedosto on liian suuri tallenteeksi");
    std::ofstream(juuri + "/tyhja").close();
    EXPECT_EQ(lue_tiedosto(juuri + "/tyhja", 0, t), "tiedosto on tyhjä");
}

TEST_F(TallenneLevy, TheFolderKeepsTheNewestMatchesAndNothingElseIsTouched) {
    // 23 matches over three seconds of one day, and files of the player's own.
    std::vector<std::string> tehdyt;
    std::time_t alku = 1798000000;
    for (int i = 0; i < 23; i++) {
        // i / 10 puts matches 0-9 in the first second, 10-19 in the second and 20-22 in the third,
        // so names within a second have to be told apart by a number.
        std::string nimi = uusi_nimi(juuri, alku + i / 10);
        // The file is made before the next name is asked for, so that the name counts as taken.
        std::ofstream(nimi) << "x";
        tehdyt.push_back(fs::path(nimi).filename());
    }
    EXPECT_NE(tehdyt[0], tehdyt[1]);
    // Match 11 is the second one of its second, after match 10, and so gets the ending -2.
    EXPECT_EQ(tehdyt[11].substr(tehdyt[11].size() - 6), "-2.ktl");
    // Names close to a recording's own: another ending, something after .ktl, and kopio1, which is
    // as long as a time of day but isn't all digits.
    for (const char *oma : {"oma.ktl", "ottelu-tarina.txt", "ottelu-20260101-000000.ktl.uusi", "ottelu-20260101-kopio1.ktl"})
        std::ofstream(juuri + "/" + oma) << "x";
    // Of the 23 matches the three oldest must go, all from the first second. The numbers within a
    // second have to be compared as numbers: as text, -10 would come before -2 and the wrong match
    // would be removed.
    siivoa(juuri, SAILYTETAAN);
    for (int i = 0; i < 23; i++)
        EXPECT_EQ(fs::exists(juuri + "/" + tehdyt[i]), i >= 3) << tehdyt[i];
    for (const char *oma : {"oma.ktl", "ottelu-tarina.txt", "ottelu-20260101-000000.ktl.uusi", "ottelu-20260101-kopio1.ktl"})
        EXPECT_TRUE(fs::exists(juuri + "/" + oma)) << oma;
}

}  // namespace
}  // namespace kaarto::tallenne
