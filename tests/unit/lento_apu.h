// Helpers of the flight, projectile and hit tests: a quiet sky, planes and
// shots placed by hand, and a check that a sprite shows in buffer2.
#pragma once

#include <allegro.h>

#include "kiinnike.h"
#include "state/catalogue.h"
#include "state/state.h"

namespace kaarto::testi {

// No bomb and no clouds to draw over or move anything; every shot free.
inline void hiljainen_taivas() {
    bonusko = 0;
    pilvia = 0;
    for (auto &taulu : ammukset)
        for (ammus &r : taulu) r = ammus{};
}

// Puts plane i at (x, y) with a heading, clear of the ground band and the top.
inline void sijoita(int i, double x, double y, int suunta = 0) {
    kone[i].paikkax = x;
    kone[i].paikkay = y;
    kone[i].suunta = suunta;
}

// A shot of player p in record r, as the controls start one this frame.
inline ammus &laukaus(int p, int r, double x, double y, int suunta = 0) {
    ammus &m = ammukset[p][r];
    m = ammus{suunta, x, y, 1, 0};
    return m;
}

inline int elavia(int p) {
    int n = 0;
    for (const ammus &r : ammukset[p]) n += r.kaytossa == 1;
    return n;
}

// Every opaque pixel of the sprite, rotated by heading h with its box at (x, y)
// as the planes are drawn, holds that colour in buffer2.
inline bool nakyy(BITMAP *sprite, int x, int y, int h) {
    BITMAP *apu = create_bitmap(buffer2->w, buffer2->h);
    clear_bitmap(apu);
    rotate_sprite(apu, sprite, x, y, itofix(h));
    int peitetty = 0, eri = 0;
    for (int yy = 0; yy < apu->h; yy++)
        for (int xx = 0; xx < apu->w; xx++) {
            int v = getpixel(apu, xx, yy);
            if (v == 0) continue;
            peitetty++;
            eri += getpixel(buffer2, xx, yy) != v;
        }
    destroy_bitmap(apu);
    return peitetty > 0 && eri == 0;
}

// Whether every opaque pixel of s1, drawn as the planes are, is also a pixel of
// s2 drawn the same way (a wreck without its pilot is the wreck with him, less
// the pilot). Then a buffer showing s2 shows s1 as well, and showing s2 in
// full is what tells the two apart.
inline bool osa(BITMAP *s1, BITMAP *s2, int x, int y, int h) {
    BITMAP *p1 = create_bitmap(buffer2->w, buffer2->h), *p2 = create_bitmap(buffer2->w, buffer2->h);
    clear_bitmap(p1);
    clear_bitmap(p2);
    rotate_sprite(p1, s1, x, y, itofix(h));
    rotate_sprite(p2, s2, x, y, itofix(h));
    bool on = true;
    for (int yy = 0; yy < p1->h && on; yy++)
        for (int xx = 0; xx < p1->w && on; xx++) {
            int v = getpixel(p1, xx, yy);
            on = v == 0 || getpixel(p2, xx, yy) == v;
        }
    destroy_bitmap(p1);
    destroy_bitmap(p2);
    return on;
}

}  // namespace kaarto::testi
