// The samples and the menu tune of the built sk.dat, measured as a listener
// would judge them: level, clicks, loop joins, pitch movement, and a tune that
// the software synth can play from patches.dat and that loops on a bar line.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/catalogue.h"

using namespace kaarto;

namespace {

constexpr double PII = 3.14159265358979323846;

// system_driver is null until Allegro is installed, so the first load starts the library and later
// ones skip that. Both a failed start and a failed load come back as null.
DATAFILE* lataa(const char* polku) {
    if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return nullptr;
    return load_datafile(polku);
}

DATAFILE* sk() {
    static DATAFILE* d = lataa(KAARTO_RUN_DIR "/sk.dat");
    return d;
}

// Kept apart from sk() so that the patches are loaded only when a test asks for them. As there,
// the result of the first call is kept, null included.
DATAFILE* patches() {
    static DATAFILE* d = lataa(KAARTO_RUN_DIR "/patches.dat");
    return d;
}

// ---- samples as numbers ----

struct Aani {
    int indeksi, bits, freq;
    bool stereo;
    std::vector<double> x;  // -1 .. 1
    // x holds one value per sampling moment, so its length divided by the rate is the duration in
    // seconds.
    double sekunnit() const { return x.size() / double(freq); }
};

// Dereferences sk() without a check, so it may be called only after a fixture has asserted that
// the datafile loaded, and only for an index that holds a sample.
Aani aani(int i) {
    const SAMPLE* s = static_cast<const SAMPLE*>(sk()[i].dat);
    Aani a{i, s->bits, s->freq, s->stereo != 0, {}};
    // Allegro keeps samples unsigned: silence is the middle value.
    for (unsigned long k = 0; k < s->len; k++)
        a.x.push_back(s->bits == 16 ? (static_cast<const uint16_t*>(s->data)[k] - 32768) / 32768.0
                                    : (static_cast<const uint8_t*>(s->data)[k] - 128) / 128.0);
    return a;
}

// Root mean square of at most n values from alku on; n is cut to what is left. alku must not
// exceed the length, since the subtraction is unsigned. With no values the result is 0, not a
// division by zero.
double rms(const std::vector<double>& x, size_t alku, size_t n) {
    double s = 0;
    n = std::min(n, x.size() - alku);
    for (size_t i = alku; i < alku + n; i++) s += x[i] * x[i];
    return std::sqrt(s / std::max<size_t>(n, 1));
}

// Magnitude at frequency f over a Hann window (a single DFT bin).
double voima(const std::vector<double>& x, size_t alku, size_t n, double f, int freq) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n && alku + i < x.size(); i++) {
        // The window falls to zero at both ends, so a tone that does not fit a whole number of
        // cycles spreads less into other frequencies. The sum is not divided by n, so only
        // magnitudes taken over the same n can be compared.
        double w = 0.5 - 0.5 * std::cos(2 * PII * i / n);
        re += w * x[alku + i] * std::cos(2 * PII * f * i / freq);
        im -= w * x[alku + i] * std::sin(2 * PII * f * i / freq);
    }
    return std::hypot(re, im);
}

// The strongest frequency between lo and hi.
double vahvin(const std::vector<double>& x, size_t alku, size_t n, int freq, double lo, double hi) {
    double paras = lo, pm = -1;
    // Searches in steps of 5 Hz, so the answer is only that exact. Equal magnitudes keep the lower
    // frequency, and pm starts below zero so that the first candidate is always taken.
    for (double f = lo; f <= hi; f += 5) {
        double m = voima(x, alku, n, f, freq);
        if (m > pm) { pm = m; paras = f; }
    }
    return paras;
}

// Pitch by autocorrelation: the shortest lag between 70 and 1000 Hz whose
// normalised self-match comes within 10 % of the best (longer lags, whole
// multiples of the period, match as well and would give an octave too low).
double savelkorkeus(const std::vector<double>& x, size_t alku, size_t n, int freq) {
    // A pitch becomes a lag in samples: at 22050 Hz the search runs from lag 22 (1000 Hz) to lag
    // 315 (70 Hz).
    int pienin = freq / 1000, suurin = freq / 70;
    std::vector<double> r(suurin + 1, 0.0);
    double paras = 0;
    for (int l = pienin; l <= suurin; l++) {
        double s = 0, e0 = 0, e1 = 0;
        for (size_t i = alku; i < alku + n && i + l < x.size(); i++) {
            s += x[i] * x[i + l];
            e0 += x[i] * x[i];
            e1 += x[i + l] * x[i + l];
        }
        // Dividing by the energy of both stretches makes the match independent of loudness, so a
        // fading sound can still score near 1. The tiny constant avoids a division by zero in
        // silence.
        r[l] = s / std::sqrt(e0 * e1 + 1e-12);
        paras = std::max(paras, r[l]);
    }
    // Needs both neighbours, so the two outermost lags are never chosen. A 200 Hz tone at 22050 Hz
    // matches near lags 110 and 220; the first peak wins and gives 22050 / 110, about 200 Hz. With
    // no such peak the result is 0.
    for (int l = pienin + 1; l < suurin; l++)
        if (r[l] >= 0.9 * paras && r[l] >= r[l - 1] && r[l] >= r[l + 1]) return freq / double(l);
    return 0;
}

// Energy in 24 bands from 100 Hz to 8 kHz, normalised: a rough timbre.
std::vector<double> kaistat(const Aani& a) {
    std::vector<double> v;
    size_t n = std::min<size_t>(a.x.size(), 2048);
    double norm = 0;
    for (int k = 0; k < 24; k++) {
        // Bands are spaced by equal ratios: k = 0 gives 100 Hz and k = 23 gives 100 * 80 = 8000
        // Hz. Each band adds up three probes, 5 % apart, to be less sensitive to one exact
        // frequency.
        double f = 100 * std::pow(80.0, k / 23.0);
        double m = voima(a.x, 0, n, f, a.freq) + voima(a.x, 0, n, f * 1.05, a.freq) + voima(a.x, 0, n, f * 0.95, a.freq);
        v.push_back(m);
        norm += m * m;
    }
    // Scaled to length 1, two of these vectors can be multiplied entry by entry and summed to give
    // their similarity, whatever the loudness of the sounds.
    for (double& m : v) m /= std::sqrt(norm);
    return v;
}

// A value above which only one in a thousand entries of |v| lies.
double harvinainen(std::vector<double> v) {
    // The vector is taken by value because it is overwritten with magnitudes and then sorted; the
    // caller's order is left alone. It must not be empty.
    for (double& x : v) x = std::abs(x);
    std::sort(v.begin(), v.end());
    // With 30000 entries this is index 29970, leaving 29 above it. Below 1000 entries the index is
    // that of the largest one.
    return v[v.size() * 999 / 1000];
}

enum Laji { LAUKAUS, RAJAHDYS, HUUTO, JINGLE, SILMUKKA };
// lyhin and pisin are the allowed duration in seconds. Of the kinds, only SILMUKKA changes what is
// checked: it exempts loops from the test for silent ends.
struct Odotus { int indeksi; Laji laji; double lyhin, pisin; };
const Odotus ODOTUKSET[] = {
    {LAUKAUS1, LAUKAUS, 0.04, 0.13},     {LAUKAUS2, LAUKAUS, 0.04, 0.13},
    {LAUKAUS3, LAUKAUS, 0.04, 0.13},     {LAUKAUS4, LAUKAUS, 0.04, 0.13},
    {VOITTOAANI1, SILMUKKA, 1.5, 5.0},   {VOITTOAANI2, SILMUKKA, 1.5, 5.0},
    {HUUTO1, HUUTO, 0.3, 1.2},           {HUUTO2, HUUTO, 0.3, 1.2},
    {HUUTO3, HUUTO, 0.3, 1.2},           {BONUSAANI2, JINGLE, 0.2, 1.0},
    {BONUSAANI3, JINGLE, 0.2, 1.0},      {TAUSTAAANI1, SILMUKKA, 1.0, 5.0},
    {TAUSTAAANI2, SILMUKKA, 1.0, 5.0},   {RAJAHDYSAANI1, RAJAHDYS, 0.5, 2.5},
    {RAJAHDYSAANI2, RAJAHDYS, 0.5, 2.5}, {RAJAHDYSAANI3, RAJAHDYS, 0.5, 2.5},
};

class Aaninaytteet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(sk(), nullptr) << "cannot load " KAARTO_RUN_DIR "/sk.dat"; }
};

TEST_F(Aaninaytteet, EverySampleIsMonoOfItsLengthAndLoudWithoutClipping) {
    for (const Odotus& o : ODOTUKSET) {
        SCOPED_TRACE("object " + std::to_string(o.indeksi));
        // Asserted before aani() casts the object, since any other type would be read as a sample
        // struct.
        ASSERT_EQ(sk()[o.indeksi].type, DAT_SAMPLE);
        Aani a = aani(o.indeksi);
        EXPECT_TRUE(a.bits == 8 || a.bits == 16);
        EXPECT_FALSE(a.stereo);
        EXPECT_GE(a.freq, 8000);
        EXPECT_LE(a.freq, 22050);
        EXPECT_GE(a.sekunnit(), o.lyhin);
        EXPECT_LE(a.sekunnit(), o.pisin);
        double huippu = 0;
        int taysia = 0;
        for (double v : a.x) {
            huippu = std::max(huippu, std::abs(v));
            taysia += std::abs(v) > 0.995;
        }
        EXPECT_GT(huippu, 0.5) << "not normalised";
        EXPECT_EQ(taysia, 0) << "clipped";
        double r = rms(a.x, 0, a.x.size());
        EXPECT_GT(r, 0.05) << "nearly silent";
        // A steady sine with a peak of 0.6 has an RMS of about 0.42, so this limit rejects samples
        // that stay near full level throughout.
        EXPECT_LT(r, 0.45) << "a wall of sound";
    }
}

TEST_F(Aaninaytteet, OneShotsStartAndEndInSilence) {
    for (const Odotus& o : ODOTUKSET) {
        if (o.laji == SILMUKKA) continue;
        SCOPED_TRACE("object " + std::to_string(o.indeksi));
        Aani a = aani(o.indeksi);
        size_t n = a.x.size();
        for (size_t k = 0; k < 3; k++) {
            // One step of an 8-bit sample is 1/128, about 0.008, so the three outermost values at
            // each end may be at most one such step away from silence.
            EXPECT_LT(std::abs(a.x[k]), 0.01) << "click at the start";
            EXPECT_LT(std::abs(a.x[n - 1 - k]), 0.01) << "click at the end";
        }
    }
}

TEST_F(Aaninaytteet, LoopsJoinWithoutAStepOrAKink) {
    for (int i : {TAUSTAAANI1, TAUSTAAANI2, VOITTOAANI1, VOITTOAANI2}) {
        SCOPED_TRACE("object " + std::to_string(i));
        Aani a = aani(i);
        const std::vector<double>& x = a.x;
        size_t n = x.size();
        std::vector<double> d1, d2;
        // d1 holds the steps between neighbouring values and d2 the changes of those steps, so
        // they show how far the signal usually moves and bends.
        for (size_t k = 1; k < n; k++) d1.push_back(x[k] - x[k - 1]);
        for (size_t k = 1; k < d1.size(); k++) d2.push_back(d1[k] - d1[k - 1]);
        // Across the join the signal must move no more, and bend no more, than it rarely does elsewhere.
        double hyppy = x[0] - x[n - 1];
        // hyppy is the step played when the loop wraps. It is judged first as a step, then against
        // the last step before it and the first step after it, since a small step can still break
        // the slope. Limits come from the sample itself, so a rough sound is allowed more than a
        // smooth one.
        EXPECT_LE(std::abs(hyppy), harvinainen(d1)) << "step at the loop point";
        EXPECT_LE(std::abs(hyppy - (x[n - 1] - x[n - 2])), harvinainen(d2)) << "kink before the loop point";
        EXPECT_LE(std::abs((x[1] - x[0]) - hyppy), harvinainen(d2)) << "kink after the loop point";
        // The first start comes out of silence too.
        EXPECT_LT(std::abs(x[0]), 0.05);
    }
}

TEST_F(Aaninaytteet, VictorySoundsHaveOneLengthAndStayInStep) {
    Aani a = aani(VOITTOAANI1), b = aani(VOITTOAANI2);
    // Two loops of equal length and rate wrap at the same moment, so when started together they
    // remain aligned on every round.
    EXPECT_EQ(a.x.size(), b.x.size());
    EXPECT_EQ(a.freq, b.freq);
}

TEST_F(Aaninaytteet, EachPlayerHearsAShotOfHisOwn) {
    std::vector<std::vector<double>> v;
    // Relies on the four shot samples having consecutive indices from LAUKAUS1.
    for (int p = 0; p < 4; p++) v.push_back(kaistat(aani(LAUKAUS1 + p)));
    for (int p = 0; p < 4; p++)
        for (int q = p + 1; q < 4; q++) {
            double c = 0;
            // The sum is 1 for identical band profiles and falls as they differ. It compares
            // timbre only, so making one shot louder does not set it apart.
            for (size_t k = 0; k < v[p].size(); k++) c += v[p][k] * v[q][k];
            EXPECT_LT(c, 0.9) << "shots of players " << p + 1 << " and " << q + 1 << " sound alike";
        }
}

TEST_F(Aaninaytteet, ShotsDieAwayWithinTheirFirstHalf) {
    // Fired up to twenty times a second, a shot must be mostly over before the next.
    for (int p = 0; p < 4; p++) {
        Aani a = aani(LAUKAUS1 + p);
        size_t puoli = a.x.size() / 2;
        EXPECT_LT(rms(a.x, puoli, puoli), 0.35 * rms(a.x, 0, puoli)) << "player " << p + 1;
    }
}

TEST_F(Aaninaytteet, CriesFallInPitchAndDifferFromEachOther) {
    std::vector<double> alut;
    for (int i : {HUUTO1, HUUTO2, HUUTO3}) {
        Aani a = aani(i);
        // A window of 50 ms holds three and a half periods even at the lowest pitch searched, 70
        // Hz. The two windows start at a sixth and end at three quarters of the cry, clear of its
        // quiet ends.
        size_t w = a.freq / 20;
        double alussa = savelkorkeus(a.x, a.x.size() / 6, w, a.freq);
        double lopussa = savelkorkeus(a.x, a.x.size() * 3 / 4 - w, w, a.freq);
        EXPECT_GT(alussa, 150) << "object " << i;
        EXPECT_GT(lopussa, 70) << "object " << i;
        EXPECT_LT(lopussa, 0.8 * alussa) << "object " << i << ": " << alussa << " Hz to " << lopussa << " Hz";
        alut.push_back(alussa);
    }
    // Once the starting pitches are sorted, comparing neighbours is enough to keep all three at
    // least 10 % apart.
    std::sort(alut.begin(), alut.end());
    EXPECT_GT(alut[1], 1.1 * alut[0]);
    EXPECT_GT(alut[2], 1.1 * alut[1]);
}

TEST_F(Aaninaytteet, PickUpJinglesRise) {
    for (int i : {BONUSAANI2, BONUSAANI3}) {
        Aani a = aani(i);
        size_t w = a.freq / 25;
        double alussa = vahvin(a.x, 0, w, a.freq, 200, 3000);
        // The opening 40 ms are compared with 80 ms starting at 60 % of the length. The windows
        // differ in size, but only the frequencies found are compared, not their magnitudes.
        double lopussa = vahvin(a.x, a.x.size() * 6 / 10, w * 2, a.freq, 200, 3000);
        EXPECT_GT(lopussa, 1.4 * alussa) << "object " << i << ": " << alussa << " Hz to " << lopussa << " Hz";
    }
}

TEST_F(Aaninaytteet, ExplosionsHitHardLowAndFadeAtTheirOwnPace) {
    std::set<size_t> pituudet;
    for (int i : {RAJAHDYSAANI1, RAJAHDYSAANI2, RAJAHDYSAANI3}) {
        SCOPED_TRACE("object " + std::to_string(i));
        Aani a = aani(i);
        size_t n = a.x.size(), w = a.freq / 20;
        // Loudest at once, then dying away.
        double alku = rms(a.x, 0, w);
        for (size_t k = w; k + w <= n; k += w) EXPECT_LE(rms(a.x, k, w), 1.1 * alku);
        EXPECT_LT(rms(a.x, n * 4 / 5, n / 5), 0.2 * alku);
        // A blast with a thump: more of its energy below 250 Hz than above 2 kHz.
        double matala = 0, korkea = 0, l1 = 0, l2 = 0, h1 = 0, h2 = 0;
        // Smoothing factors of simple low-pass filters with corners at 250 and 2000 Hz. They
        // depend on the sample rate: at 22050 Hz they are about 0.07 and 0.43.
        const double al = 1 - std::exp(-2 * PII * 250 / a.freq), ah = 1 - std::exp(-2 * PII * 2000 / a.freq);
        for (double v : a.x) {
            l1 += (v - l1) * al;
            // Each filter is run twice for a steeper slope. l2 is then the low part, while v - h2,
            // the signal minus its smoothed copy, is the high part.
            l2 += (l1 - l2) * al;
            h1 += (v - h1) * ah;
            h2 += (h1 - h2) * ah;
            matala += l2 * l2;
            korkea += (v - h2) * (v - h2);
        }
        EXPECT_GT(matala, korkea);
        // A set drops duplicates, so three entries at the end mean that no two explosions have the
        // same number of samples.
        pituudet.insert(n);
    }
    EXPECT_EQ(pituudet.size(), 3u);
}

TEST_F(Aaninaytteet, EngineDronesAreLowSteadyAndOfTwoPitches) {
    std::vector<double> perus;
    for (int i : {TAUSTAAANI1, TAUSTAAANI2}) {
        SCOPED_TRACE("object " + std::to_string(i));
        Aani a = aani(i);
        size_t w = a.freq / 10;
        double pienin = 1, suurin = 0;
        for (size_t k = 0; k + w <= a.x.size(); k += w) {
            pienin = std::min(pienin, rms(a.x, k, w));
            suurin = std::max(suurin, rms(a.x, k, w));
        }
        EXPECT_GT(pienin, 0.4 * suurin) << "the drone drops out";
        perus.push_back(vahvin(a.x, 0, 8192, a.freq, 20, 400));
        EXPECT_LT(perus.back(), 200);
    }
    // Both pitches come from the same 5 Hz grid starting at 20, so a difference above 5 means at
    // least 10 Hz.
    EXPECT_GT(std::abs(perus[0] - perus[1]), 5);
}

// ---- the menu tune ----

struct Nuotti { long alku, loppu; int kanava, korkeus; };
// The defaults for the time signature hold when the tune never states one. ehja turns false when a
// track stops in the middle of an event or leaves a note sounding, and the fixture then refuses
// the tune.
struct Kappale {
    int jako = 0;
    std::map<long, long> tempot;        // tick -> microseconds per quarter
    std::vector<long> raitojen_loput;   // end-of-track tick of each track with data
    int tahtilaji = 4, perusnuotti = 4;
    std::set<std::pair<int, int>> ohjelmat;  // channel, program
    std::set<int> kanavat_ilman_ohjelmaa;    // channels playing before any program change
    std::vector<Nuotti> nuotit;
    bool ehja = true;
};

// Each track starts again at tick 0 with its own status, held notes and list of channels with a
// program; what it finds is merged into one Kappale. Notes are added when they end, so nuotit is
// not sorted by start.
Kappale jasenna(const MIDI* m) {
    Kappale k;
    k.jako = m->divisions;
    for (const auto& t : m->track) {
        if (!t.data) continue;
        const unsigned char* p = t.data;
        const unsigned char* loppu = p + t.len;
        long aika = 0;
        int tila = 0;
        bool paattyi = false;
        std::map<std::pair<int, int>, long> soi;
        std::set<int> ohjelmalliset;
        // Reads a variable-length number, seven bits per byte, highest first, until a byte without
        // the top bit: 0x81 0x48 gives 1 * 128 + 72 = 200. It advances p and stops at the end of
        // the track.
        auto luku = [&]() {
            long v = 0;
            while (p < loppu) {
                int c = *p++;
                v = v << 7 | (c & 0x7f);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        while (p < loppu && !paattyi) {
            aika += luku();
            if (p >= loppu) { k.ehja = false; break; }
            if (*p & 0x80) tila = *p++;
            if (tila == 0xff) {
                int tyyppi = *p++;
                long n = luku();
                // The tempo is three bytes, highest first: 07 A1 20 gives 500000 microseconds per
                // quarter, or 120 beats a minute.
                if (tyyppi == 0x51 && n == 3) k.tempot[aika] = p[0] << 16 | p[1] << 8 | p[2];
                // The lower number is stored as a power of two: 6/8 arrives as 6 and 3, and 1 << 3
                // is 8.
                if (tyyppi == 0x58 && n >= 2) { k.tahtilaji = p[0]; k.perusnuotti = 1 << p[1]; }
                if (tyyppi == 0x2f) paattyi = true;
                p += n;
                continue;
            }
            if (tila == 0xf0 || tila == 0xf7) {
                // luku() moves p itself. C++17 evaluates the right side of += first, so the
                // payload length is added to the position after the length bytes.
                p += luku();
                continue;
            }
            int kanava = tila & 0x0f, laji = tila & 0xf0;
            if (laji == 0xc0 || laji == 0xd0) {
                if (laji == 0xc0) {
                    k.ohjelmat.insert({kanava, p[0]});
                    ohjelmalliset.insert(kanava);
                }
                p += 1;
                continue;
            }
            if (laji == 0x90 && p[1] > 0) {
                // Channel 9 is the drum channel, where the note picks the instrument, so it needs
                // no program change.
                if (kanava != 9 && !ohjelmalliset.count(kanava)) k.kanavat_ilman_ohjelmaa.insert(kanava);
                soi[{kanava, p[0]}] = aika;
            } else if (laji == 0x80 || laji == 0x90) {
                // Reached by a real note-off and by a note-on with velocity 0. An end without a
                // matching start is ignored.
                auto s = soi.find({kanava, p[0]});
                if (s != soi.end()) {
                    k.nuotit.push_back({s->second, aika, kanava, p[0]});
                    soi.erase(s);
                }
            }
            p += 2;
        }
        // A note still held at the end of its track would hang over the loop.
        if (!soi.empty()) k.ehja = false;
        k.raitojen_loput.push_back(aika);
    }
    return k;
}

// Adds up stretches of constant tempo up to the given tick. Until the first tempo event MIDI's
// default of 500000 applies: with 480 ticks per quarter, 960 ticks then last 1 second. The map is
// ordered by tick, so the loop can stop at the first change at or after the target.
double sekunneiksi(const Kappale& k, long tick) {
    double s = 0;
    long edellinen = 0, tempo = 500000;
    for (auto& [t, v] : k.tempot) {
        if (t >= tick) break;
        s += (t - edellinen) * tempo / 1e6 / k.jako;
        edellinen = t;
        tempo = v;
    }
    return s + (tick - edellinen) * tempo / 1e6 / k.jako;
}

class Valikkomusiikki : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sk(), nullptr) << "cannot load " KAARTO_RUN_DIR "/sk.dat";
        ASSERT_EQ(sk()[MUSIIKKI].type, DAT_MIDI);
        k = jasenna(static_cast<const MIDI*>(sk()[MUSIIKKI].dat));
        ASSERT_TRUE(k.ehja) << "a track is cut short or leaves a note held";
        ASSERT_FALSE(k.raitojen_loput.empty());
        // The longest track decides where the tune ends; the list is asserted non-empty first
        // because max_element has nothing to point to otherwise.
        loppu = *std::max_element(k.raitojen_loput.begin(), k.raitojen_loput.end());
    }
    Kappale k;
    long loppu = 0;
};

TEST_F(Valikkomusiikki, LastsOneToTwoMinutesAtOneTempo) {
    double s = sekunneiksi(k, loppu);
    EXPECT_GE(s, 60.0);
    EXPECT_LE(s, 120.0);
    std::set<long> tempot;
    for (auto& [t, v] : k.tempot) tempot.insert(v);
    // Counts distinct values, so repeating the same tempo is allowed. A tune without any tempo
    // event gives 0 and fails.
    EXPECT_EQ(tempot.size(), 1u) << "the tempo changes";
}

TEST_F(Valikkomusiikki, LoopsOnABarLineWithoutATail) {
    // Ticks in a bar: with 480 per quarter, 4/4 gives 480 * 4 * 4 / 4 = 1920 and 6/8 gives 480 * 4
    // * 6 / 8 = 1440. Multiplying before dividing keeps the integer result exact.
    long tahti = long(k.jako) * 4 * k.tahtilaji / k.perusnuotti;
    EXPECT_EQ(loppu % tahti, 0) << "the tune ends off the bar line";
    // Every track ends at the same bar line, and no note sounds past it.
    for (long t : k.raitojen_loput) EXPECT_EQ(t, loppu);
    long viimeinen = 0;
    for (const Nuotti& n : k.nuotit) {
        EXPECT_LE(n.loppu, loppu);
        viimeinen = std::max(viimeinen, n.alku);
    }
    // Music plays right up to the loop: the last bar is not silence.
    EXPECT_GE(viimeinen, loppu - tahti);
    // And it starts at once, with no lead-in of silence.
    long ensimmainen = loppu;
    for (const Nuotti& n : k.nuotit) ensimmainen = std::min(ensimmainen, n.alku);
    EXPECT_EQ(ensimmainen, 0);
}

TEST_F(Valikkomusiikki, HasMelodyBassChordsAndDrums) {
    std::map<int, std::vector<const Nuotti*>> kanavittain;
    for (const Nuotti& n : k.nuotit) kanavittain[n.kanava].push_back(&n);
    ASSERT_TRUE(kanavittain.count(9)) << "no drums";
    EXPECT_GT(kanavittain[9].size(), 100u);
    bool basso = false, soinnut = false, melodia = false;
    for (auto& [kanava, nuotit] : kanavittain) {
        if (kanava == 9) continue;
        double keski = 0;
        std::map<long, int> samaan_aikaan;
        for (const Nuotti* n : nuotit) {
            keski += n->korkeus;
            samaan_aikaan[n->alku]++;
        }
        keski /= nuotit.size();
        int kolmisointuja = 0;
        // Three or more notes of one channel starting on the same tick count as one chord.
        for (auto& [t, c] : samaan_aikaan) kolmisointuja += c >= 3;
        basso |= keski < 50 && nuotit.size() > 60;
        soinnut |= kolmisointuja > 30;
        // The melody must come from a channel of its own: a mean pitch of 60 or more excludes the
        // bass, and having no chord at all excludes the chord channel.
        melodia |= keski >= 60 && nuotit.size() > 100 && kolmisointuja == 0;
    }
    EXPECT_TRUE(basso);
    EXPECT_TRUE(soinnut);
    EXPECT_TRUE(melodia);
}

// patches.dat as pat2dat writes it: a `default_cfg` object that maps programs
// (counted from 1) and, inside a multipatch, drum notes to patch names, and
// one PAT object per patch taken.
struct Patchit { std::map<int, std::string> ohjelmat, rummut; std::set<std::string> mukana; };

Patchit patchit(DATAFILE* d) {
    Patchit p;
    for (int i = 0; d[i].type != DAT_END; i++) {
        std::string nimi = get_datafile_property(&d[i], DAT_ID('N', 'A', 'M', 'E'));
        if (d[i].type == DAT_ID('P', 'A', 'T', ' ')) p.mukana.insert(nimi);
        if (nimi != "default_cfg") continue;
        // The object's size is passed along because its data is plain file content with no
        // terminating zero to rely on.
        std::istringstream s(std::string(static_cast<const char*>(d[i].dat), d[i].size));
        std::string rivi;
        bool rummut = false;
        while (std::getline(s, rivi)) {
            // The same form of line means a drum note inside a multipatch and a program outside
            // it, so this flag decides which map the number goes to.
            if (rivi.find("begin_multipatch") != std::string::npos) { rummut = true; continue; }
            if (rivi.find("end_multipatch") != std::string::npos) { rummut = false; continue; }
            std::istringstream r(rivi);
            int n;
            std::string tiedosto;
            // Lines that do not start with a number followed by a name, such as blank lines and
            // commands, are skipped.
            if (!(r >> n >> tiedosto)) continue;
            if (rummut) p.rummut[n] = tiedosto;
            else p.ohjelmat[n - 1] = tiedosto;
        }
    }
    return p;
}

TEST_F(Valikkomusiikki, EveryInstrumentAndDrumIsInThePatches) {
    ASSERT_NE(patches(), nullptr) << "cannot load " KAARTO_RUN_DIR "/patches.dat";
    Patchit p = patchit(patches());
    ASSERT_FALSE(p.ohjelmat.empty()) << "no default_cfg in patches.dat";
    std::set<int> ohjelmat;
    for (auto& [kanava, o] : k.ohjelmat)
        if (kanava != 9) ohjelmat.insert(o);
    // A channel that plays before choosing a program sounds with program 0, so that patch is
    // required too.
    if (!k.kanavat_ilman_ohjelmaa.empty()) ohjelmat.insert(0);
    EXPECT_GE(ohjelmat.size(), 3u);
    for (int o : ohjelmat) {
        // Asserted so that the lookup with [] below finds an existing entry. The check has two
        // steps: the configuration has to name a patch for the number, and a PAT object of exactly
        // that name has to be in the datafile.
        ASSERT_TRUE(p.ohjelmat.count(o)) << "program " << o << " has no patch in the set";
        EXPECT_TRUE(p.mukana.count(p.ohjelmat[o])) << "program " << o << " was not taken into patches.dat";
    }
    std::set<int> rummut;
    for (const Nuotti& n : k.nuotit)
        if (n.kanava == 9) rummut.insert(n.korkeus);
    for (int r : rummut) {
        ASSERT_TRUE(p.rummut.count(r)) << "drum note " << r << " has no patch in the set";
        EXPECT_TRUE(p.mukana.count(p.rummut[r])) << "drum note " << r << " was not taken into patches.dat";
    }
}

}  // namespace
