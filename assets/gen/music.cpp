// The menu tune: a folk dance in A dorian for accordion and flute over bass,
// guitar, strings and drums, written out as note data here and saved as a
// General MIDI file (type 1, one track per instrument). Form: A A' B B' A''
// (the last A on the flute with the accordion a third below), 40 bars of 4/4 at
// 126 beats a minute, about 76 seconds; every track ends on the last bar line
// so the looped tune has no seam. Only programs and drum notes that the
// freepats set has are used; the build takes exactly these into patches.dat.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "gen.h"

namespace gen {
namespace {

constexpr int TPQ = 96;           // ticks per quarter note
constexpr int E8 = TPQ / 2;       // an eighth
constexpr int TAHTI = 8 * E8;     // a bar of 4/4
constexpr int TEMPO_US = 476190;  // microseconds per quarter: 126 a minute

// General MIDI programs and drum notes (all in the freepats set).
constexpr int HAITARI = 21, KITARA = 24, BASSO = 32, JOUSET = 48, HUILU = 73;
constexpr int POTKU = 36, VIRVELI = 38, PELTI = 42, AUKI = 46, PELTIVATKAIN = 54, PAUKKU = 49;
constexpr int TOMI_MATALA = 45, TOMI_KESKI = 47, TOMI_KORKEA = 48;

struct Nuotti { int aika, kesto, korkeus, voima; };

// "a4:2 c5:1 r:1": note name (with # for sharp) and octave, duration in eighths.
// `loppu` gets the tick after the last note or rest.
std::vector<Nuotti> lue(const char* teksti, int alku, int voima, int& loppu) {
    std::vector<Nuotti> o;
    std::istringstream s(teksti);
    std::string tok;
    int aika = alku;
    while (s >> tok) {
        size_t kp = tok.find(':');
        int kesto = std::atoi(tok.c_str() + kp + 1) * E8;
        if (tok[0] != 'r') {
            static const int savel[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
            int n = savel[tok[0] - 'a'];
            size_t i = 1;
            if (tok[i] == '#') { n++; i++; }
            int oktaavi = tok[i] - '0';
            // Accents on the beats, softer off them.
            int v = voima + ((aika - alku) % TAHTI == 0 ? 10 : (aika % TPQ == 0 ? 4 : -4));
            o.push_back({aika, kesto, 12 * (oktaavi + 1) + n, v});
        }
        aika += kesto;
    }
    loppu = aika;
    return o;
}

// The melody, eight bars per line group. A dorian: F sharp, G natural.
// Each section's second time round keeps its first six bars and ends anew.
#define A_ALKU                                        \
    "a4:1 c5:1 e5:1 a5:1 g5:1 e5:1 d5:1 e5:1 "        \
    "g4:1 b4:1 d5:1 g5:1 f#5:1 d5:1 b4:1 d5:1 "       \
    "c5:1 e5:1 a5:2 b5:1 a5:1 g5:1 e5:1 "             \
    "f#5:2 e5:1 d5:1 e5:4 "                           \
    "a4:1 c5:1 e5:1 a5:1 g5:1 e5:1 d5:1 e5:1 "        \
    "g5:1 f#5:1 e5:1 d5:1 b4:2 g4:2 "
#define B_ALKU                                        \
    "g5:3 e5:1 c5:2 e5:2 "                            \
    "d5:3 b4:1 g4:2 b4:2 "                            \
    "a4:2 d5:2 f#5:2 a5:2 "                           \
    "g5:1 f#5:1 e5:1 d5:1 e5:4 "                      \
    "g5:3 e5:1 c5:2 e5:2 "                            \
    "d5:3 b4:1 g4:2 d5:2 "
const char* const A_OSA = A_ALKU
    "e4:1 g4:1 b4:1 e5:1 d5:1 b4:1 g4:1 b4:1 "
    "a4:6 r:2 ";
const char* const A_OSA2 = A_ALKU
    "b4:2 d5:2 e5:1 f#5:1 g5:1 f#5:1 "
    "e5:2 a5:4 r:2 ";
const char* const B_OSA = B_ALKU
    "e5:2 g5:2 b4:2 e5:2 "
    "g#4:2 b4:2 e5:2 d5:2 ";
const char* const B_OSA2 = B_ALKU
    "e5:1 f#5:1 g5:1 a5:1 b5:2 g5:2 "
    "g#5:2 e5:2 b4:2 g#4:2 ";
#undef A_ALKU
#undef B_ALKU

// Chords per bar of each section: bass root and the chord's three notes.
struct Sointu { int juuri, s1, s2, s3; };
constexpr Sointu Am = {45, 57, 60, 64}, G = {43, 55, 59, 62}, D = {38, 54, 57, 62},
                 Em = {40, 55, 59, 64}, C = {48, 55, 60, 64}, E = {40, 56, 59, 64};
const Sointu A_SOINNUT[8] = {Am, G, Am, D, Am, G, Em, Am};
const Sointu B_SOINNUT[8] = {C, G, D, Am, C, G, Em, E};

// The diatonic third below in A dorian (chromatic notes a major third below).
int terssi_alle(int n) {
    static const bool asteikossa[12] = {1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1};  // c d e f# g a b
    int askeleita = 0, m = n;
    if (!asteikossa[n % 12]) return n - 4;
    while (askeleita < 2) {
        m--;
        if (asteikossa[m % 12]) askeleita++;
    }
    return m;
}

struct Raita {
    int kanava, ohjelma, voimakkuus, panorointi;
    std::vector<Nuotti> nuotit;
};

void vlq(std::vector<uint8_t>& v, uint32_t x) {
    uint8_t b[5];
    int n = 0;
    b[n++] = x & 0x7f;
    while (x >>= 7) b[n++] = 0x80 | (x & 0x7f);
    while (n--) v.push_back(b[n]);
}

void lisaa_raita(std::vector<uint8_t>& mid, const std::vector<uint8_t>& raita) {
    mid.insert(mid.end(), {'M', 'T', 'r', 'k'});
    uint32_t n = raita.size();
    mid.insert(mid.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    mid.insert(mid.end(), raita.begin(), raita.end());
}

// One track: set-up events at tick 0, the notes (off before on at equal
// ticks, so repeated notes restart cleanly), end of track at `loppu`.
std::vector<uint8_t> raidan_tavut(const Raita& r, int loppu, double portaat) {
    struct T { int aika, jarjestys; uint8_t a, b, c; };
    std::vector<T> t;
    for (const Nuotti& n : r.nuotit) {
        int pois = n.aika + std::max(6, int(n.kesto * portaat));
        int v = std::clamp(n.voima, 1, 127);
        t.push_back({n.aika, 1, uint8_t(0x90 | r.kanava), uint8_t(n.korkeus), uint8_t(v)});
        t.push_back({std::min(pois, loppu), 0, uint8_t(0x80 | r.kanava), uint8_t(n.korkeus), 0});
    }
    std::stable_sort(t.begin(), t.end(), [](const T& x, const T& y) {
        return x.aika != y.aika ? x.aika < y.aika : x.jarjestys < y.jarjestys;
    });
    std::vector<uint8_t> v;
    auto ohjaus = [&](uint8_t a, uint8_t b, uint8_t c) { vlq(v, 0); v.insert(v.end(), {a, b, c}); };
    if (r.kanava != 9) {
        vlq(v, 0);
        v.insert(v.end(), {uint8_t(0xc0 | r.kanava), uint8_t(r.ohjelma)});
    }
    ohjaus(uint8_t(0xb0 | r.kanava), 7, uint8_t(r.voimakkuus));
    ohjaus(uint8_t(0xb0 | r.kanava), 10, uint8_t(r.panorointi));
    int edellinen = 0;
    for (const T& e : t) {
        vlq(v, e.aika - edellinen);
        edellinen = e.aika;
        v.insert(v.end(), {e.a, e.b});
        if ((e.a & 0xf0) != 0xc0) v.push_back(e.c);
    }
    vlq(v, loppu - edellinen);
    v.insert(v.end(), {0xff, 0x2f, 0x00});
    return v;
}

}  // namespace

void tee_musiikki() {
    const char* const melodiat[5] = {A_OSA, A_OSA2, B_OSA, B_OSA2, A_OSA2};
    const Sointu* const soinnut[5] = {A_SOINNUT, A_SOINNUT, B_SOINNUT, B_SOINNUT, A_SOINNUT};
    constexpr int OSIA = 5, OSA = 8 * TAHTI;
    const int loppu = OSIA * OSA;

    Raita haitari{0, HAITARI, 104, 64, {}}, basso{1, BASSO, 112, 60, {}}, kitara{2, KITARA, 88, 40, {}};
    Raita huilu{3, HUILU, 110, 76, {}}, jouset{4, JOUSET, 62, 90, {}}, rummut{9, 0, 100, 64, {}};

    for (int o = 0; o < OSIA; o++) {
        int alku = o * OSA;
        int osan_loppu;
        std::vector<Nuotti> m = lue(melodiat[o], alku, 92, osan_loppu);
        if (osan_loppu != alku + OSA) {
            std::fprintf(stderr, "tune section %d is %d ticks, not %d\n", o, osan_loppu - alku, OSA);
            std::exit(1);
        }
        if (o < 4) {
            haitari.nuotit.insert(haitari.nuotit.end(), m.begin(), m.end());
        } else {
            // Last round: the flute leads, the accordion follows a third below.
            huilu.nuotit.insert(huilu.nuotit.end(), m.begin(), m.end());
            for (Nuotti n : m) {
                n.korkeus = terssi_alle(n.korkeus);
                n.voima -= 18;
                haitari.nuotit.push_back(n);
            }
        }
        bool b_osa = o == 2 || o == 3;
        for (int t = 0; t < 8; t++) {
            const Sointu& s = soinnut[o][t];
            int a = alku + t * TAHTI;
            bool viimeinen = t == 7;
            // Bass: root and fifth on the strong beats; a walk up in the last bar.
            if (viimeinen && o != OSIA - 1) {
                bool duuri = (s.s1 - s.juuri) % 12 == 4 || (s.s2 - s.juuri) % 12 == 4 || (s.s3 - s.juuri) % 12 == 4;
                const int kulku[4] = {0, 2, duuri ? 4 : 3, 7};
                for (int k = 0; k < 4; k++) basso.nuotit.push_back({a + k * TPQ, TPQ, s.juuri + kulku[k], 100});
            } else {
                basso.nuotit.push_back({a, TPQ, s.juuri, 108});
                basso.nuotit.push_back({a + 2 * TPQ, TPQ, s.juuri + 7 - (s.juuri + 7 > 52 ? 12 : 0), 96});
                if (o >= 2) basso.nuotit.push_back({a + 3 * TPQ + E8, E8, s.juuri + 12, 80});
            }
            // Guitar: short chords on the off-beats, an extra push in the B part.
            for (int k = 1; k < 4; k += 2) {
                for (int n : {s.s1, s.s2, s.s3}) kitara.nuotit.push_back({a + k * TPQ, E8, n, 78 + (k == 1 ? 4 : 0)});
                if (b_osa || o == 4)
                    for (int n : {s.s1, s.s2, s.s3}) kitara.nuotit.push_back({a + k * TPQ + E8, E8, n, 60});
            }
            // Strings: a soft held chord under the B part and the last round.
            if (b_osa || o == 4)
                for (int n : {s.s1 - 12, s.s2, s.s3}) jouset.nuotit.push_back({a, TAHTI, n, o == 4 ? 58 : 66});
            // Drums: kick on 1 and 3, snare on 2 and 4, eighth hi-hats; a fill at the end of a part.
            for (int k = 0; k < 4; k++) {
                int b = a + k * TPQ;
                if (viimeinen && k == 3) {
                    const int fill[4] = {TOMI_KORKEA, TOMI_KESKI, TOMI_MATALA, VIRVELI};
                    for (int f = 0; f < 4; f++) rummut.nuotit.push_back({b + f * (TPQ / 4), TPQ / 4, fill[f], 76 + 6 * f});
                    continue;
                }
                rummut.nuotit.push_back({b, E8, k % 2 ? VIRVELI : POTKU, k % 2 ? 74 : 100});
                rummut.nuotit.push_back({b, E8, PELTI, 58});
                rummut.nuotit.push_back({b + E8, E8, (o >= 2 && k == 3) ? AUKI : PELTI, 44});
                if ((b_osa || o == 4) && k % 2) rummut.nuotit.push_back({b, E8, PELTIVATKAIN, 56});
            }
            if (t == 0 && o >= 2) rummut.nuotit.push_back({a, TPQ, PAUKKU, o == 2 ? 84 : 70});
        }
    }

    std::vector<uint8_t> mid = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 7, 0, TPQ};
    // Track 0: the tempo and the 4/4 metre, one tempo for the whole tune.
    std::vector<uint8_t> t0;
    vlq(t0, 0);
    t0.insert(t0.end(), {0xff, 0x51, 0x03, uint8_t(TEMPO_US >> 16), uint8_t(TEMPO_US >> 8), uint8_t(TEMPO_US)});
    vlq(t0, 0);
    t0.insert(t0.end(), {0xff, 0x58, 0x04, 4, 2, 24, 8});
    vlq(t0, loppu);
    t0.insert(t0.end(), {0xff, 0x2f, 0x00});
    lisaa_raita(mid, t0);
    lisaa_raita(mid, raidan_tavut(haitari, loppu, 0.92));
    lisaa_raita(mid, raidan_tavut(huilu, loppu, 0.9));
    lisaa_raita(mid, raidan_tavut(basso, loppu, 0.8));
    lisaa_raita(mid, raidan_tavut(kitara, loppu, 0.7));
    lisaa_raita(mid, raidan_tavut(jouset, loppu, 0.97));
    lisaa_raita(mid, raidan_tavut(rummut, loppu, 0.9));
    tallenna_midi(kaarto::MUSIIKKI, mid);
}

}  // namespace gen
