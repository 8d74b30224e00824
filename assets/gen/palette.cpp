// The game palette (object 68): ramps of related colours, so that pixel art can
// shade along a ramp and translucent clouds find close in-between colours.
#include <algorithm>
#include <cmath>

#include "gen.h"

namespace gen {

PALETTE paletti;

namespace {

struct Rgb { int r, g, b; };

void aseta(int i, Rgb c) {
    paletti[i].r = c.r >> 2;
    paletti[i].g = c.g >> 2;
    paletti[i].b = c.b >> 2;
}

Rgb sekoita(Rgb a, Rgb b, double t) {
    return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
            int(std::lround(a.b + (b.b - a.b) * t))};
}

// A ramp of n colours through the given key colours, evenly spaced.
void ramppi(int alku, int n, std::initializer_list<Rgb> avaimet) {
    std::vector<Rgb> k(avaimet);
    for (int i = 0; i < n; i++) {
        double t = n == 1 ? 0 : double(i) / (n - 1) * (k.size() - 1);
        int j = std::min<int>(int(t), k.size() - 2);
        aseta(alku + i, sekoita(k[j], k[j + 1], t - j));
    }
}

}  // namespace

void tee_paletti() {
    using namespace vari;
    const Rgb valko = {252, 252, 248};
    const Rgb sky = {118, 176, 232};
    aseta(musta, {0, 0, 0});
    aseta(palkki, {28, 30, 44});
    aseta(valkoinen, valko);
    ramppi(harmaa, 16, {{22, 22, 26}, {128, 130, 134}, {236, 236, 238}});
    // Players: red, blue, green, yellow; each from a dark shade through the
    // body colour to a pale tint (clouds over a plane mix towards white).
    ramppi(pelaaja[0], 16, {{56, 8, 8}, {200, 32, 28}, {248, 110, 96}, {252, 226, 220}});
    ramppi(pelaaja[1], 16, {{10, 18, 70}, {36, 80, 210}, {112, 160, 250}, {226, 236, 252}});
    ramppi(pelaaja[2], 16, {{8, 48, 16}, {30, 150, 40}, {120, 220, 110}, {228, 250, 224}});
    ramppi(pelaaja[3], 16, {{80, 56, 4}, {226, 184, 20}, {252, 232, 100}, {252, 250, 220}});
    ramppi(ruoho, 16, {{22, 52, 18}, {60, 120, 36}, {122, 176, 60}, {196, 222, 130}});
    ramppi(maa, 12, {{42, 26, 14}, {110, 72, 38}, {176, 132, 80}, {230, 206, 150}});
    ramppi(taivas, 14, {{40, 86, 170}, {86, 146, 220}, {112, 172, 232}});
    aseta(taivas_perus, sky);
    ramppi(taivas_valk, 14, {sekoita(sky, valko, 1.0 / 15), sekoita(sky, valko, 14.0 / 15)});
    ramppi(kuusi, 12, {{8, 26, 18}, {26, 70, 40}, {70, 122, 66}});
    ramppi(lehti, 12, {{36, 80, 24}, {96, 160, 44}, {176, 218, 96}});
    ramppi(vesi, 14, {{20, 50, 96}, {52, 110, 170}, {136, 190, 232}, {214, 236, 250}});
    ramppi(iho, 8, {{60, 34, 20}, {150, 96, 60}, {236, 184, 150}});
    ramppi(kangas, 8, {{120, 100, 70}, {220, 206, 170}, {252, 248, 232}});
    ramppi(tuli, 16, {{70, 10, 4}, {200, 40, 8}, {248, 140, 20}, {252, 230, 90}, {255, 255, 230}});
    aseta(kulta, {214, 160, 40});
    aseta(kulta + 1, {252, 214, 90});
    aseta(energia, {96, 236, 64});
    aseta(metalli, {150, 156, 166});
    aseta(leimahdus, {255, 196, 48});
    aseta(pilvi, {246, 248, 252});
    ramppi(valikko, 16, {{6, 12, 34}, {22, 48, 104}, {70, 120, 190}, {186, 214, 244}});
    ramppi(ruis, 8, {{150, 110, 30}, {220, 180, 70}, {250, 236, 120}});
    ramppi(tuohi, 6, {{16, 16, 16}, {90, 86, 80}, {244, 242, 232}});
    ramppi(iltarusko, 9, {{90, 40, 80}, {220, 110, 90}, {252, 200, 140}});
    aseta(ohje, {255, 244, 120});
}

}  // namespace gen
