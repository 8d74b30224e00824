// The samples: shots, explosions, cries, pick-up jingles, the engine drones
// and the victory sounds, all synthesised here. Mono 16-bit at 22050 Hz.
// One-shots get fades of a few milliseconds; loops are rendered circularly
// (every partial a whole number of periods, filters run twice round the loop)
// so that their last sample leads smoothly into their first.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gen.h"

namespace gen {
namespace {

constexpr int TAAJUUS = 22050;
constexpr double PII = 3.14159265358979323846;
constexpr double HUIPPU = 0.89;  // one-shots peak just under full scale

using Aani = std::vector<double>;

int naytteita(double sekunnit) { return int(std::lround(sekunnit * TAAJUUS)); }

// ---- noise and filters ----

struct Kohina {
    uint32_t s;
    double operator()() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24) * 2 - 1;
    }
};

// RBJ biquad; coefficients may be changed per sample for sweeps.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void alipaasto(double f, double q) {
        double w = 2 * PII * std::min(f, 0.45 * TAAJUUS) / TAAJUUS, al = std::sin(w) / (2 * q);
        double c = std::cos(w), a0 = 1 + al;
        b0 = (1 - c) / 2 / a0; b1 = (1 - c) / a0; b2 = b0;
        a1 = -2 * c / a0; a2 = (1 - al) / a0;
    }
    void ylipaasto(double f, double q) {
        double w = 2 * PII * f / TAAJUUS, al = std::sin(w) / (2 * q);
        double c = std::cos(w), a0 = 1 + al;
        b0 = (1 + c) / 2 / a0; b1 = -(1 + c) / a0; b2 = b0;
        a1 = -2 * c / a0; a2 = (1 - al) / a0;
    }
    // Band-pass with 0 dB peak.
    void kaista(double f, double q) {
        double w = 2 * PII * std::min(f, 0.45 * TAAJUUS) / TAAJUUS, al = std::sin(w) / (2 * q);
        double c = std::cos(w), a0 = 1 + al;
        b0 = al / a0; b1 = 0; b2 = -al / a0;
        a1 = -2 * c / a0; a2 = (1 - al) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// A periodic signal through a filter: the filter runs once round the loop to
// settle, and its second round is kept, so the result is periodic too.
template <class F>
Aani kierto(const Aani& x, F suodin) {
    Aani y(x.size());
    for (int kierros = 0; kierros < 2; kierros++)
        for (size_t i = 0; i < x.size(); i++) y[i] = suodin(x[i]);
    return y;
}

Aani valkoinen(int n, uint32_t siemen) {
    Kohina k{siemen};
    Aani a(n);
    for (double& x : a) x = k();
    return a;
}

// ---- finishing ----

double huippu(const Aani& a) {
    double h = 1e-12;
    for (double x : a) h = std::max(h, std::abs(x));
    return h;
}

std::vector<int16_t> kokonaisiksi(const Aani& a, double taso) {
    double k = taso * 32767 / huippu(a);
    std::vector<int16_t> o(a.size());
    for (size_t i = 0; i < a.size(); i++) o[i] = int16_t(std::lround(a[i] * k));
    return o;
}

// A one-shot: DC removed, raised-cosine fades in and out, normalised.
std::vector<int16_t> kerta(Aani a, double sisaan_ms, double ulos_ms) {
    Biquad dc;
    dc.ylipaasto(25, 0.7);
    for (double& x : a) x = dc(x);
    int n = int(a.size());
    int fi = std::max(1, int(sisaan_ms * TAAJUUS / 1000)), fo = std::max(1, int(ulos_ms * TAAJUUS / 1000));
    for (int i = 0; i < fi && i < n; i++) a[i] *= 0.5 - 0.5 * std::cos(PII * i / fi);
    for (int i = 0; i < fo && i < n; i++) a[n - 1 - i] *= 0.5 - 0.5 * std::cos(PII * i / fo);
    return kokonaisiksi(a, HUIPPU);
}

// A loop started from silence: rotate it so that it begins where the signal is
// nearest zero and flattest, which keeps the first start click-free too.
int hiljaisin_kohta(const Aani& a, int alue) {
    int paras = 0;
    double pienin = 1e30;
    int n = int(a.size());
    for (int i = 0; i < std::min(alue, n); i++) {
        double arvo = std::abs(a[i]) + std::abs(a[(i + 1) % n] - a[i]);
        if (arvo < pienin) { pienin = arvo; paras = i; }
    }
    return paras;
}

Aani kierra(const Aani& a, int alku) {
    Aani o(a.size());
    for (size_t i = 0; i < a.size(); i++) o[i] = a[(i + alku) % a.size()];
    return o;
}

// Frequency nearest to `f` that fits a whole number of periods in `n` samples.
double kokonaisin(double f, int n) {
    double jaksot = std::max(1.0, std::round(f * n / TAAJUUS));
    return jaksot * TAAJUUS / n;
}

// ---- shots ----

// A shot is a short pitched knock over a band of noise; the four guns differ
// in pitch, body and ring so that each player can hear his own.
struct Laukaus {
    double pituus;            // s
    double savy0, savy1;      // knock pitch, start and end, Hz
    double savyn_vaimeneminen;
    double soi1, soi2;        // inharmonic ring partials (0: none), Hz
    double soinnin_vaimeneminen;
    double kohinan_kaista, kohinan_q, kohinan_vaimeneminen;
    double kohinan_osuus;
    double kanttius;          // 0 sine .. 1 square-ish knock
    double alipaasto;         // final brightness, Hz
    uint32_t siemen;
};

Aani laukaus(const Laukaus& p) {
    int n = naytteita(p.pituus);
    Aani a(n);
    Kohina k{p.siemen};
    Biquad bp, lp;
    bp.kaista(p.kohinan_kaista, p.kohinan_q);
    lp.alipaasto(p.alipaasto, 0.7);
    double vaihe = 0, v1 = 0, v2 = 0;
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double f = p.savy1 + (p.savy0 - p.savy1) * std::exp(-t * 60);
        vaihe += 2 * PII * f / TAAJUUS;
        double s = std::sin(vaihe);
        s = (1 - p.kanttius) * s + p.kanttius * std::tanh(4 * s);
        double savy = s * std::exp(-t * p.savyn_vaimeneminen);
        double soi = 0;
        if (p.soi1 > 0) {
            v1 += 2 * PII * p.soi1 / TAAJUUS;
            v2 += 2 * PII * p.soi2 / TAAJUUS;
            soi = (std::sin(v1) + 0.6 * std::sin(v2)) * std::exp(-t * p.soinnin_vaimeneminen) * 0.35;
        }
        double kh = bp(k()) * 2.5 * std::exp(-t * p.kohinan_vaimeneminen);
        a[i] = lp((1 - p.kohinan_osuus) * savy + p.kohinan_osuus * kh + soi);
    }
    return a;
}

// ---- explosions ----

struct Rajahdys {
    double pituus;                 // s
    double jysahdys0, jysahdys1;   // thump pitch sweep, Hz
    double jysahdyksen_vaimeneminen;
    double raja0, raja1, rajan_aika;  // noise low-pass sweep, Hz, s
    double isku_vaimeneminen, jyly_vaimeneminen, jylyn_osuus;
    double toinen_isku;            // time of a second blast, s (0: none)
    double ratinat;                // crackles per second at the start
    uint32_t siemen;
};

Aani rajahdys(const Rajahdys& p) {
    int n = naytteita(p.pituus);
    Aani a(n);
    Kohina k{p.siemen}, rk{p.siemen * 7919u + 3};
    Biquad lp1, lp2, jyly, ratina;
    jyly.alipaasto(90, 0.8);
    ratina.kaista(2600, 3);
    double vaihe = 0, ratinan_tila = 0;
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double u = t / p.pituus;
        // Thump: a sine diving in pitch, the body of the blast.
        double f = p.jysahdys1 + (p.jysahdys0 - p.jysahdys1) * std::exp(-t * 18);
        vaihe += 2 * PII * f / TAAJUUS;
        double jys = std::sin(vaihe) * std::exp(-t * p.jysahdyksen_vaimeneminen);
        // Blast noise, darkening as it dies away.
        double raja = p.raja1 + (p.raja0 - p.raja1) * std::exp(-t / p.rajan_aika);
        lp1.alipaasto(raja, 0.9);
        lp2.alipaasto(raja, 0.6);
        double verho = std::exp(-t * p.isku_vaimeneminen) * (1 - p.jylyn_osuus) +
                       p.jylyn_osuus * std::exp(-t * p.jyly_vaimeneminen);
        if (p.toinen_isku > 0 && t > p.toinen_isku)
            verho += 0.55 * std::exp(-(t - p.toinen_isku) * p.isku_vaimeneminen * 1.3);
        double x = k();
        double kh = lp2(lp1(x)) * verho * 2.2;
        double jl = jyly(x) * 6 * std::exp(-t * p.jyly_vaimeneminen * 0.8);
        // Crackles: sparse clicks of debris, thinning out.
        double tiheys = p.ratinat * std::exp(-t * 4) / TAAJUUS;
        if ((rk() * 0.5 + 0.5) < tiheys) ratinan_tila = rk() * 1.5;
        ratinan_tila *= 0.96;
        double rt = ratina(ratinan_tila) * (1 - u);
        double s = 1.3 * jys + kh + 0.7 * jl + rt;
        a[i] = std::tanh(1.6 * s);  // a little saturation for punch
    }
    return a;
}

// ---- cries ----

// A voice made of harmonics of a falling pitch, each weighted by the vowel's
// formant peaks at its frequency: an "aaah" that turns towards "oh".
struct Vokaali { double f[3], b[3], g[3]; };
const Vokaali AA = {{800, 1250, 2650}, {90, 110, 160}, {1.0, 0.75, 0.3}};
const Vokaali AE = {{720, 1650, 2500}, {90, 120, 150}, {1.0, 0.8, 0.35}};
const Vokaali OO = {{560, 950, 2450}, {80, 100, 150}, {1.0, 0.55, 0.2}};
const Vokaali UU = {{420, 800, 2300}, {70, 90, 140}, {1.0, 0.4, 0.15}};

struct Huuto {
    double pituus, f0, f1, nousu;  // s, start and end pitch Hz, rise of the onset
    const Vokaali* alku;
    const Vokaali* loppu;
    double vibrato, kaheus;        // vibrato depth, breathiness
    uint32_t siemen;
};

Aani huuto(const Huuto& p) {
    int n = naytteita(p.pituus);
    Aani a(n);
    constexpr int OSIA = 48;
    double vaihe[OSIA] = {};
    Kohina k{p.siemen};
    Biquad henkays;
    double varina = 0, varinan_kohde = 0, voiman_varina = 0;
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS), u = t / p.pituus;
        if (i % 220 == 0) varinan_kohde = k();
        varina += (varinan_kohde - varina) * 0.004;
        voiman_varina += (k() - voiman_varina) * 0.01;
        // Pitch: a quick rise into the cry, then a long fall.
        double kaari = p.f1 + (p.f0 - p.f1) * (1 - u * u * (3 - 2 * u));
        double f0 = kaari * (1 + p.nousu * std::min(1.0, t / 0.06) * (1 - u)) *
                    (1 + p.vibrato * std::sin(2 * PII * 5.6 * t) * std::min(1.0, t / 0.15) +
                     0.012 * varina);
        double m = std::min(1.0, u * 1.4);
        Vokaali v;
        for (int j = 0; j < 3; j++) {
            v.f[j] = p.alku->f[j] + (p.loppu->f[j] - p.alku->f[j]) * m;
            v.b[j] = p.alku->b[j] + (p.loppu->b[j] - p.alku->b[j]) * m;
            v.g[j] = p.alku->g[j] + (p.loppu->g[j] - p.alku->g[j]) * m;
        }
        // A high voice's harmonics lie far apart; broad peaks keep the vowel
        // without loudness jumps as the harmonics slide across them, and the
        // sum is scaled back to even loudness.
        double s = 0, teho = 0;
        for (int h = 1; h <= OSIA; h++) {
            double fh = f0 * h;
            if (fh > 5500) break;
            vaihe[h - 1] += 2 * PII * fh / TAAJUUS;
            double g = 0.02;
            for (int j = 0; j < 3; j++) {
                double d = (fh - v.f[j]) / (v.b[j] * 1.2);
                g += v.g[j] / (1 + d * d);
            }
            g /= std::pow(h, 0.7);
            s += g * std::sin(vaihe[h - 1]);
            teho += g * g;
        }
        s /= std::sqrt(teho) + 1e-9;
        henkays.kaista(v.f[1], 2);
        double kh = henkays(k()) * p.kaheus;
        double verho = std::min(1.0, t / 0.035) * (1 - 0.45 * u) * (1 + 0.08 * voiman_varina);
        if (u > 0.7) verho *= 0.5 + 0.5 * std::cos(PII * (u - 0.7) / 0.3);
        a[i] = (s + kh) * verho;
    }
    return a;
}

// ---- pick-up jingles ----

double nuotin_taajuus(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Rising notes that ring on under each other, like a small glockenspiel.
// `kantti` > 0 gives a hollow reed-like tone with odd harmonics instead.
Aani jingle(std::initializer_list<int> nuotit, double vali, double soiminen, double kantti) {
    int askel = naytteita(vali);
    int n = askel * int(nuotit.size()) + naytteita(soiminen);
    Aani a(n);
    int j = 0;
    for (int nuotti : nuotit) {
        double f = nuotin_taajuus(nuotti);
        bool viimeinen = j == int(nuotit.size()) - 1;
        double vaimeneminen = viimeinen ? 4.5 / soiminen : 9;
        for (int i = j * askel; i < n; i++) {
            double t = (i - j * askel) / double(TAAJUUS);
            double vib = viimeinen ? 0.006 * std::sin(2 * PII * 7 * t) * std::min(1.0, t / 0.1) : 0;
            double p = 2 * PII * f * t * (1 + vib);
            double s;
            if (kantti > 0)
                s = std::sin(p) + kantti * (std::sin(3 * p) / 3 + std::sin(5 * p) / 6);
            else
                s = std::sin(p) + 0.3 * std::sin(2 * p) * std::exp(-t * 20) +
                    0.15 * std::sin(4.2 * p) * std::exp(-t * 35);
            a[i] += s * std::min(1.0, t / 0.003) * std::exp(-t * vaimeneminen) * (0.8 + 0.2 * j / 4.0);
        }
        j++;
    }
    return a;
}

// ---- engine drones (loops) ----

struct Moottori {
    double pituus;      // loop length, s
    double perus;       // firing frequency, Hz
    double resonanssi;  // exhaust resonance, Hz
    double lapa;        // propeller blade tone, Hz
    double syke;        // propeller beat, Hz
    double sykkeen_syvyys;
    double huojunta;    // slow pitch wobble, Hz
    double tuuli;       // share of air-rush noise
    double tuulen_raja; // its brightness, Hz
    uint32_t siemen;
};

Aani moottori(const Moottori& p) {
    int n = naytteita(p.pituus);
    double f = kokonaisin(p.perus, n), syke = kokonaisin(p.syke, n);
    double lapa = kokonaisin(p.lapa, n), huoj = kokonaisin(p.huojunta, n);
    Kohina k{p.siemen};
    // Fixed random phases make the sum a buzzy pulse rather than a clean saw.
    constexpr int OSIA = 40;
    double faasi[OSIA + 1];
    for (double& x : faasi) x = PII * k();
    Aani a(n);
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double wob = 0.004 * std::sin(2 * PII * huoj * t) / huoj;  // phase of a 0.4 % pitch wobble
        double s = 0;
        // Half-order partials: the cylinders do not fire quite evenly.
        for (int h = 1; h <= 2 * OSIA; h++) {
            double fh = f * h / 2;
            if (fh > 2500) break;
            double g = (h % 2 ? 0.25 : 1.0) / std::pow(h / 2.0, 0.9);
            double d = (fh - p.resonanssi) / 120;
            g *= 0.4 + 1.2 / (1 + d * d);
            s += g * std::sin(2 * PII * fh * (t + wob) + faasi[(h / 2) % (OSIA + 1)] * (h % 2 ? 2 : 1));
        }
        double lapaaani = 0.25 * std::sin(2 * PII * lapa * (t + wob)) + 0.1 * std::sin(4 * PII * lapa * (t + wob));
        double beat = 1 - p.sykkeen_syvyys * (0.5 + 0.5 * std::cos(2 * PII * syke * t));
        a[i] = (s + lapaaani) * beat;
    }
    // Air rush: looped noise through a low-pass, swelling with the beat.
    Biquad lp1, lp2;
    lp1.alipaasto(p.tuulen_raja, 0.7);
    lp2.alipaasto(p.tuulen_raja * 1.5, 0.7);
    Aani tuuli = kierto(valkoinen(n, p.siemen + 1), [&](double x) { return lp2(lp1(x)); });
    double tason = huippu(a) / huippu(tuuli);
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double beat = 1 - 0.5 * p.sykkeen_syvyys * (0.5 + 0.5 * std::cos(2 * PII * syke * t + 1));
        a[i] += p.tuuli * tason * tuuli[i] * beat;
    }
    // A gentle low-pass round the loop takes the edge off the buzz.
    Biquad pehmea;
    pehmea.alipaasto(1800, 0.7);
    return kierto(a, [&](double x) { return pehmea(x); });
}

// ---- victory (two loops of one length, started together) ----

constexpr double VOITON_ISKU = 0.5;        // s per beat, 120 beats a minute
constexpr int VOITON_ISKUJA = 8;           // two bars
const int VOITON_PITUUS = naytteita(VOITON_ISKU * VOITON_ISKUJA);

// Adds a note into a loop buffer, wrapping round its end.
void lisaa_kiertaen(Aani& a, int alku, const Aani& nuotti, double voima) {
    for (size_t i = 0; i < nuotti.size(); i++) a[(alku + i) % a.size()] += voima * nuotti[i];
}

// A brassy note: harmonics whose reach grows with loudness, vibrato on long notes.
Aani torvi(int midi, double kesto) {
    double f = nuotin_taajuus(midi);
    int n = naytteita(kesto + 0.08);
    Aani a(n);
    double vaihe = 0;
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double verho = std::min(1.0, t / 0.025) * (t < kesto ? 1.0 : std::max(0.0, 1 - (t - kesto) / 0.08));
        verho *= 1 - 0.25 * std::min(1.0, t / 0.3) + 0.25 * std::exp(-t * 12);
        double vib = kesto > 0.6 ? 0.007 * std::sin(2 * PII * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.2) / 0.3) : 0;
        vaihe += 2 * PII * f * (1 + vib) / TAAJUUS;
        double kirkkaus = 1.5 + 5 * verho;
        double s = 0;
        for (int h = 1; h <= 14 && f * h < 6000; h++) s += std::exp(-(h - 1) / kirkkaus) * std::sin(h * vaihe);
        a[i] = s * verho;
    }
    return a;
}

Aani fanfaari() {
    Aani a(VOITON_PITUUS);
    struct N { double isku, kesto; int nuotti; double voima; };
    const N nuotit[] = {
        // G G G | C . E G . . | E G C' . . . . rest
        {0.0, 0.28, 67, 0.8}, {0.333, 0.28, 67, 0.8}, {0.667, 0.28, 67, 0.85},
        {1.0, 0.95, 72, 1.0}, {2.0, 0.45, 76, 0.9}, {2.5, 1.45, 79, 1.0},
        {4.0, 0.45, 76, 0.9}, {4.5, 0.45, 79, 0.95}, {5.0, 2.3, 84, 1.0},
        // harmony under the long notes
        {1.0, 0.95, 64, 0.55}, {2.5, 1.45, 72, 0.5}, {5.0, 2.3, 79, 0.5}, {5.0, 2.3, 76, 0.45},
    };
    for (const N& x : nuotit)
        lisaa_kiertaen(a, naytteita(x.isku * VOITON_ISKU), torvi(x.nuotti, x.kesto * VOITON_ISKU), x.voima);
    return a;
}

Aani rumpu(double f0, double f1, double vaimeneminen, double pituus, double kohinaa, uint32_t siemen) {
    int n = naytteita(pituus);
    Aani a(n);
    Kohina k{siemen};
    Biquad bp;
    bp.kaista(1800, 0.8);
    double vaihe = 0;
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        vaihe += 2 * PII * (f1 + (f0 - f1) * std::exp(-t * 25)) / TAAJUUS;
        double v = std::min(1.0, t / 0.002) * std::exp(-t * vaimeneminen);
        a[i] = v * ((1 - kohinaa) * std::sin(vaihe) + kohinaa * 2 * bp(k()));
    }
    return a;
}

Aani symbaali(double pituus, uint32_t siemen) {
    int n = naytteita(pituus);
    Aani a(n);
    Kohina k{siemen};
    Biquad hp, hp2;
    hp.ylipaasto(4000, 0.7);
    hp2.ylipaasto(2500, 0.7);
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        a[i] = hp2(hp(k())) * std::min(1.0, t / 0.002) * std::exp(-t * 3.2 / pituus * 2);
    }
    return a;
}

// Drums and a cheering crowd under the fanfare.
Aani juhla() {
    Aani a(VOITON_PITUUS);
    int isku = naytteita(VOITON_ISKU);
    Aani potku = rumpu(140, 55, 9, 0.4, 0.05, 11);
    Aani timp1 = rumpu(110, 98, 3.5, 1.0, 0.02, 12), timp2 = rumpu(82, 73, 3.5, 1.0, 0.02, 13);
    Aani virvel = rumpu(330, 190, 22, 0.18, 0.75, 14);
    Aani vatkain = rumpu(330, 190, 35, 0.08, 0.8, 15);
    for (int b = 0; b < VOITON_ISKUJA; b++) lisaa_kiertaen(a, b * isku, potku, 0.7);
    lisaa_kiertaen(a, 0, timp1, 0.9);
    lisaa_kiertaen(a, 4 * isku, timp2, 0.9);
    lisaa_kiertaen(a, 2 * isku, virvel, 0.5);
    lisaa_kiertaen(a, 3 * isku + isku / 2, virvel, 0.4);
    // A snare roll swelling over the last bar into the crash on the first beat;
    // its last stroke has died away by the loop point.
    for (int r = 0; r < 22; r++) {
        int paikka = 6 * isku + r * isku / 12;
        lisaa_kiertaen(a, paikka, vatkain, 0.15 + 0.5 * r / 22.0);
    }
    lisaa_kiertaen(a, 0, symbaali(2.0, 16), 0.35);
    lisaa_kiertaen(a, 4 * isku, symbaali(1.5, 17), 0.22);
    // The crowd: band-limited noise in a voice-like band with a slow swell,
    // and a few rising whistles.
    Biquad b1, b2;
    b1.kaista(900, 0.6);
    b2.kaista(1700, 0.9);
    Aani vaki = kierto(valkoinen(VOITON_PITUUS, 18), [&](double x) { return b1(x) + 0.6 * b2(x); });
    Biquad hidas1, hidas2;
    hidas1.alipaasto(3, 0.7);
    hidas2.alipaasto(3, 0.7);
    Aani aalto = kierto(valkoinen(VOITON_PITUUS, 19), [&](double x) { return hidas2(hidas1(x)); });
    double ah = huippu(aalto), vh = huippu(vaki);
    // The crowd dips for a moment at the loop point, under the crash and the
    // timpani of the first beat, so that the loop starts and ends at rest.
    // The dip is short before the loop point, where nothing masks it.
    const int ennen = naytteita(0.006), jalkeen = naytteita(0.025);
    for (size_t i = 0; i < a.size(); i++) {
        int loppuun = int(a.size() - 1 - i);
        double u = std::min({1.0, double(i) / jalkeen, double(loppuun) / ennen});
        double vaimennus = 0.5 - 0.5 * std::cos(PII * u);
        a[i] += 1.4 * vaki[i] / vh * (0.75 + 0.25 * aalto[i] / ah) * vaimennus;
    }
    for (int w = 0; w < 2; w++) {
        int alku = naytteita((1.3 + 3.6 * w) * VOITON_ISKU);
        int n = naytteita(0.45);
        Aani vihellys(n);
        double vaihe = 0;
        for (int i = 0; i < n; i++) {
            double u = i / double(n);
            vaihe += 2 * PII * (1500 + 900 * u - 500 * u * u) * (1 + 0.05 * w) / TAAJUUS;
            vihellys[i] = std::sin(vaihe) * std::sin(PII * u);
        }
        lisaa_kiertaen(a, alku, vihellys, 0.12);
    }
    return a;
}

void tallenna(int i, const std::vector<int16_t>& s) { tallenna_aani(i, s, TAAJUUS); }

}  // namespace

void tee_aanet() {
    using namespace kaarto;
    // Shots: player 1 a bright crack, 2 a deeper knock, 3 a metallic ping, 4 a dull thud.
    const Laukaus laukaukset[4] = {
        {0.075, 1400, 620, 55, 0, 0, 0, 3200, 1.2, 70, 0.55, 0.2, 6500, 101},
        {0.085, 820, 360, 45, 0, 0, 0, 1900, 1.0, 60, 0.45, 0.5, 5000, 202},
        {0.095, 1100, 700, 60, 1730, 2690, 38, 4200, 1.5, 80, 0.4, 0.0, 7000, 303},
        {0.100, 430, 170, 38, 0, 0, 0, 950, 0.8, 50, 0.45, 0.7, 3200, 404},
    };
    for (int p = 0; p < 4; p++) tallenna(LAUKAUS1 + p, kerta(laukaus(laukaukset[p]), 2, 6));

    // Explosions: a full blast, a long heavy one with an after-blast, a short sharp one.
    tallenna(RAJAHDYSAANI1,
             kerta(rajahdys({1.4, 150, 42, 6, 3800, 240, 0.12, 6, 2.2, 0.35, 0, 60, 1}), 1, 25));
    tallenna(RAJAHDYSAANI2,
             kerta(rajahdys({2.1, 120, 34, 4, 3200, 170, 0.16, 4.5, 1.5, 0.45, 0.28, 45, 2}), 1, 40));
    tallenna(RAJAHDYSAANI3,
             kerta(rajahdys({0.75, 190, 55, 10, 5000, 380, 0.07, 10, 4.5, 0.25, 0, 110, 3}), 1, 20));

    // Cries: three different throats.
    tallenna(HUUTO1, kerta(huuto({0.75, 430, 215, 0.10, &AA, &OO, 0.025, 0.25, 31}), 5, 15));
    tallenna(HUUTO2, kerta(huuto({0.60, 560, 300, 0.14, &AE, &AA, 0.035, 0.35, 32}), 5, 15));
    tallenna(HUUTO3, kerta(huuto({0.90, 330, 140, 0.06, &AA, &UU, 0.02, 0.18, 33}), 5, 15));

    // Pick-ups: a bright major arpeggio and a reedy dorian run.
    tallenna(BONUSAANI2, kerta(jingle({72, 76, 79, 84, 88}, 0.055, 0.35, 0), 1, 10));
    tallenna(BONUSAANI3, kerta(jingle({69, 72, 74, 76, 78, 81}, 0.048, 0.3, 0.8), 1, 10));

    // Engine loops: a low drone with a slow propeller beat, and a higher, windier one.
    Aani m1 = moottori({3.0, 46, 230, 92, 4.7, 0.35, 0.67, 0.35, 500, 51});
    Aani m2 = moottori({2.4, 61, 300, 128, 6.25, 0.3, 0.83, 0.6, 800, 52});
    tallenna(TAUSTAAANI1, kokonaisiksi(kierra(m1, hiljaisin_kohta(m1, 2000)), 0.66));
    tallenna(TAUSTAAANI2, kokonaisiksi(kierra(m2, hiljaisin_kohta(m2, 2000)), 0.66));

    // Victory: two loops of one length started together, so they stay in step;
    // both are at rest at their loop point.
    tallenna(VOITTOAANI1, kokonaisiksi(fanfaari(), 0.85));
    tallenna(VOITTOAANI2, kokonaisiksi(juhla(), 0.75));
}

}  // namespace gen
