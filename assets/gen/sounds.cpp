// The samples: shots, explosions, cries, pick-up jingles, the engine drones
// and the victory sounds. Simple synthesis, mono 16-bit at 22050 Hz, with short
// fades so that nothing clicks.
#include <cmath>

#include "gen.h"

namespace gen {
namespace {

constexpr int TAAJUUS = 22050;
constexpr double PII = 3.14159265358979323846;

using Aani = std::vector<double>;

std::vector<int16_t> valmis(Aani a, double fade_ms = 4) {
    int n = int(fade_ms * TAAJUUS / 1000);
    for (int i = 0; i < n && i < int(a.size()); i++) {
        a[i] *= i / double(n);
        a[a.size() - 1 - i] *= i / double(n);
    }
    double huippu = 1e-9;
    for (double x : a) huippu = std::max(huippu, std::abs(x));
    std::vector<int16_t> o(a.size());
    for (size_t i = 0; i < a.size(); i++) o[i] = int16_t(std::lround(a[i] / huippu * 26000));
    return o;
}

struct Kohina {
    uint32_t s;
    double operator()() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24) * 2 - 1;
    }
};

// A shot: a short pitched crack with a noisy attack.
Aani laukaus(double perus) {
    Aani a(int(0.09 * TAAJUUS));
    Kohina k{uint32_t(perus)};
    double vaihe = 0;
    for (size_t i = 0; i < a.size(); i++) {
        double t = i / double(TAAJUUS);
        double f = perus * (1.0 - 2.5 * t);
        vaihe += 2 * PII * f / TAAJUUS;
        double v = std::exp(-t * 40);
        a[i] = v * (0.6 * (std::sin(vaihe) > 0 ? 1 : -1) * 0.5 + 0.5 * k() * std::exp(-t * 90));
    }
    return a;
}

// An explosion: low-passed noise with a long decay.
Aani rajahdys(double pituus, double suodin, uint32_t siemen) {
    Aani a(int(pituus * TAAJUUS));
    Kohina k{siemen};
    double y = 0, y2 = 0;
    for (size_t i = 0; i < a.size(); i++) {
        double t = i / double(TAAJUUS);
        y += (k() - y) * suodin;
        y2 += (y - y2) * suodin;
        a[i] = y2 * std::exp(-t * 4.5 / pituus) * (1 + 0.5 * std::sin(2 * PII * 30 * t));
    }
    return a;
}

// A cry: a falling vibrato voice.
Aani huuto(double f0, double f1, double pituus) {
    Aani a(int(pituus * TAAJUUS));
    double vaihe = 0;
    for (size_t i = 0; i < a.size(); i++) {
        double t = i / double(TAAJUUS), u = t / pituus;
        double f = (f0 + (f1 - f0) * u) * (1 + 0.03 * std::sin(2 * PII * 6 * t));
        vaihe += 2 * PII * f / TAAJUUS;
        a[i] = (std::sin(vaihe) + 0.4 * std::sin(2 * vaihe) + 0.2 * std::sin(3 * vaihe)) * (1 - u * 0.6);
    }
    return a;
}

// A jingle of short notes (frequencies in Hz).
Aani jingle(std::initializer_list<double> nuotit, double kesto) {
    Aani a;
    for (double f : nuotit) {
        int n = int(kesto * TAAJUUS);
        for (int i = 0; i < n; i++) {
            double t = i / double(TAAJUUS);
            double v = std::exp(-t * 8) * std::min(1.0, i / 60.0);
            a.push_back(v * (std::sin(2 * PII * f * t) + 0.3 * std::sin(4 * PII * f * t)));
        }
    }
    return a;
}

// An engine drone that loops seamlessly: every partial fits whole periods in the loop.
std::vector<int16_t> drone(double perus, double pituus) {
    int n = int(pituus * TAAJUUS);
    double kierrokset = std::round(perus * pituus);
    double f = kierrokset / pituus;
    double mod = std::round(6 * pituus) / pituus;
    Aani a(n);
    for (int i = 0; i < n; i++) {
        double t = i / double(TAAJUUS);
        double p = 2 * PII * f * t;
        a[i] = (0.6 * std::sin(p) + 0.3 * std::sin(2 * p) + 0.15 * std::sin(3 * p)) *
               (0.8 + 0.2 * std::sin(2 * PII * mod * t));
    }
    return valmis(a, 0);
}

}  // namespace

void tee_aanet() {
    using namespace kaarto;
    const double korkeus[4] = {880, 740, 620, 520};
    for (int p = 0; p < 4; p++) tallenna_aani(LAUKAUS1 + p, valmis(laukaus(korkeus[p]), 2), TAAJUUS);
    tallenna_aani(RAJAHDYSAANI1, valmis(rajahdys(0.8, 0.25, 1)), TAAJUUS);
    tallenna_aani(RAJAHDYSAANI2, valmis(rajahdys(1.0, 0.15, 2)), TAAJUUS);
    tallenna_aani(RAJAHDYSAANI3, valmis(rajahdys(0.6, 0.35, 3)), TAAJUUS);
    tallenna_aani(HUUTO1, valmis(huuto(620, 300, 0.6), 10), TAAJUUS);
    tallenna_aani(HUUTO2, valmis(huuto(520, 240, 0.7), 10), TAAJUUS);
    tallenna_aani(HUUTO3, valmis(huuto(760, 380, 0.5), 10), TAAJUUS);
    tallenna_aani(BONUSAANI2, valmis(jingle({523, 659, 784, 1047}, 0.08)), TAAJUUS);
    tallenna_aani(BONUSAANI3, valmis(jingle({784, 659, 523, 392}, 0.08)), TAAJUUS);
    tallenna_aani(TAUSTAAANI1, drone(55, 1.0), TAAJUUS);
    tallenna_aani(TAUSTAAANI2, drone(73, 1.0), TAAJUUS);
    tallenna_aani(VOITTOAANI1, valmis(jingle({523, 659, 784, 659, 784, 1047}, 0.15), 8), TAAJUUS);
    tallenna_aani(VOITTOAANI2, valmis(jingle({262, 330, 392, 330, 392, 523}, 0.15), 8), TAAJUUS);
}

}  // namespace gen
