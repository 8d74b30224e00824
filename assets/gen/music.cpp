// The menu tune: a brisk minor-key polka for accordion, bass, piano and drums,
// written out as note data and saved as a General MIDI file. Only instruments
// that the freepats set has are used (accordion 21, acoustic bass 32, piano 0,
// kick 36, snare 38, closed hi-hat 42).
#include <algorithm>

#include "gen.h"

namespace gen {
namespace {

constexpr int TPQ = 96;  // ticks per quarter note

struct Tapahtuma { int aika, tavu0, tavu1, tavu2; };

void nuotti(std::vector<Tapahtuma>& t, int aika, int kesto, int kanava, int n, int voima) {
    t.push_back({aika, 0x90 | kanava, n, voima});
    t.push_back({aika + kesto - 4, 0x80 | kanava, n, 0});
}

void vlq(std::vector<uint8_t>& v, uint32_t x) {
    uint8_t b[5];
    int n = 0;
    b[n++] = x & 0x7f;
    while (x >>= 7) b[n++] = 0x80 | (x & 0x7f);
    while (n--) v.push_back(b[n]);
}

}  // namespace

void tee_musiikki() {
    std::vector<Tapahtuma> t;
    const int E8 = TPQ / 2;
    // Melody, A minor, in eighth notes: {note, eighths}; 0 is a rest.
    const int melodia[][2] = {
        {69, 1}, {72, 1}, {76, 2}, {76, 1}, {74, 1}, {72, 1}, {71, 1},
        {69, 2}, {71, 1}, {72, 1}, {74, 2}, {0, 2},
        {71, 1}, {74, 1}, {77, 2}, {77, 1}, {76, 1}, {74, 1}, {72, 1},
        {71, 2}, {72, 1}, {74, 1}, {76, 2}, {0, 2},
        {76, 1}, {77, 1}, {79, 2}, {77, 1}, {76, 1}, {74, 2},
        {72, 1}, {74, 1}, {76, 2}, {74, 1}, {72, 1}, {71, 2},
        {69, 1}, {71, 1}, {72, 1}, {74, 1}, {76, 1}, {74, 1}, {72, 1}, {71, 1},
        {69, 4}, {0, 4},
    };
    int aika = 0;
    for (auto& m : melodia) {
        if (m[0]) nuotti(t, aika, m[1] * E8, 0, m[0], 100);
        aika += m[1] * E8;
    }
    const int tahteja = aika / (4 * E8);
    // Chords per bar (root of the bass, chord notes for the piano).
    const int soinnut[8][4] = {{45, 57, 60, 64}, {45, 57, 60, 64}, {38, 57, 62, 65}, {40, 56, 59, 64},
                               {48, 55, 60, 64}, {43, 55, 59, 62}, {38, 57, 62, 65}, {45, 57, 60, 64}};
    for (int bar = 0; bar < tahteja; bar++) {
        const int* s = soinnut[bar % 8];
        int a = bar * 4 * E8;
        for (int beat = 0; beat < 4; beat++) {
            int b = a + beat * 2 * E8;
            if (beat % 2 == 0) {
                nuotti(t, b, E8, 1, s[0] + (beat == 2 ? 7 : 0), 110);  // oom
                nuotti(t, b, E8 / 2, 9, 36, 100);
            } else {
                for (int k = 1; k < 4; k++) nuotti(t, b, E8, 2, s[k], 70);  // pah
                nuotti(t, b, E8 / 2, 9, 38, 80);
            }
            nuotti(t, b + E8, E8 / 2, 9, 42, 60);
        }
    }
    std::stable_sort(t.begin(), t.end(), [](const Tapahtuma& x, const Tapahtuma& y) { return x.aika < y.aika; });

    std::vector<uint8_t> raita;
    auto meta = [&](std::initializer_list<uint8_t> v) { vlq(raita, 0); for (auto c : v) raita.push_back(c); };
    meta({0xff, 0x51, 0x03, 0x07, 0xa1, 0x20});   // 500000 us per quarter: 120 bpm
    const int soitin[3] = {21, 32, 0};
    for (int k = 0; k < 3; k++) meta({uint8_t(0xc0 | k), uint8_t(soitin[k])});
    meta({0xb0, 7, 100});
    meta({0xb1, 7, 110});
    meta({0xb2, 7, 80});
    int edellinen = 0;
    for (auto& e : t) {
        vlq(raita, e.aika - edellinen);
        edellinen = e.aika;
        raita.push_back(e.tavu0);
        raita.push_back(e.tavu1);
        raita.push_back(e.tavu2);
    }
    vlq(raita, tahteja * 4 * E8 - edellinen);
    raita.insert(raita.end(), {0xff, 0x2f, 0x00});

    std::vector<uint8_t> mid = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, TPQ};
    mid.insert(mid.end(), {'M', 'T', 'r', 'k'});
    uint32_t n = raita.size();
    mid.insert(mid.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    mid.insert(mid.end(), raita.begin(), raita.end());
    tallenna_midi(kaarto::MUSIIKKI, mid);
}

}  // namespace gen
