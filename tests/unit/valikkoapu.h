// Helpers for the menu tests: frames run with keys held, and pictures the
// test expects drawn into a scratch bitmap for comparison with buffer.
#pragma once

#include <allegro.h>

#include <initializer_list>
#include <vector>

namespace kaarto::testi {

// Holds the keys for one call of frame, then lets every key go.
template <typename F>
auto napein(std::initializer_list<int> napit, F ruutu) {
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
    for (int k : napit) key[k] = 1;
    auto tulos = ruutu();
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
    return tulos;
}

// A datafile picture at a place, drawn as the menus draw its type.
struct kuvapaikka {
    int objekti;
    int x, y;
};

// A 640x480 bitmap (owned by the caller) with the background and the pictures in order.
BITMAP *odotettu_kuva(int tausta, const std::vector<kuvapaikka> &kuvat);

// Pixels that differ between a's rectangle at (ax, ay) and b's at (bx, by).
int eroja(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h);

// The main menu's selected row (150, 190 or 230) by where buffer shows the
// left cursor plane; -1 when it is at none of them.
int alkuvalikon_rivi();

}  // namespace kaarto::testi
