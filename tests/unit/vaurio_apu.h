// Shared helpers of the damage tests: a match with the bomb and the clouds out
// of the way, and pixel checks against sprites read from the datafile.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "combat/combat.h"
#include "damage/damage.h"
#include "kiinnike.h"
#include "state/state.h"

namespace kaarto::testi {

class Vaurio : public Peli {
   protected:
    // A match whose frames draw no random numbers of their own (no bomb) and
    // cover nothing with clouds; nobody holds a key.
    void ottelu(int leveys = 640, int korkeus = 480) {
        aloita_ottelu(leveys, korkeus);
        bonusko = 0;
        pilvia = 0;
    }

    static int H() { return buffer2->h; }
    static int W() { return buffer2->w; }

    // Puts a player's plane somewhere, standing still (speed 0) unless told.
    static void paikalle(int i, double x, double y, int suunta = 0, double nopeus = 0.0) {
        kone[i].paikkax = x;
        kone[i].paikkay = y;
        kone[i].suunta = suunta;
        kone[i].nopeus = nopeus;
    }

    // All four smoke slots of a player at one place with one life.
    static void savupaikat(int i, double x, double y, int elinaika) {
        for (savupala &p : savu[i]) p = {x, y, elinaika};
    }

    // Every opaque pixel of the sprite shows in buffer2 at (x, y).
    static ::testing::AssertionResult piirretty(BITMAP *kuva, int x, int y) {
        int nakyvia = 0;
        for (int j = 0; j < kuva->h; j++)
            for (int i = 0; i < kuva->w; i++) {
                int c = getpixel(kuva, i, j);
                if (c == 0) continue;
                nakyvia++;
                int b = getpixel(buffer2, x + i, y + j);
                if (b != c)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x + i << "," << y + j << ") is " << b << ", sprite has " << c;
            }
        if (nakyvia == 0) return ::testing::AssertionFailure() << "sprite has no opaque pixel";
        return ::testing::AssertionSuccess();
    }

    // A picture made of sprites at offsets, drawn in this order, shows on top
    // in buffer2 at (x, y).
    struct osa {
        BITMAP *kuva;
        int dx, dy;
    };
    static ::testing::AssertionResult piirretty(std::initializer_list<osa> osat, int x, int y) {
        int w = 1, h = 1;
        for (const osa &o : osat) {
            w = std::max(w, o.dx + o.kuva->w);
            h = std::max(h, o.dy + o.kuva->h);
        }
        BITMAP *kokonaan = create_bitmap(w, h);
        clear_bitmap(kokonaan);
        for (const osa &o : osat) draw_sprite(kokonaan, o.kuva, o.dx, o.dy);
        ::testing::AssertionResult r = piirretty(kokonaan, x, y);
        destroy_bitmap(kokonaan);
        return r;
    }

    // buffer2 equals the reference inside the rectangle (inclusive corners).
    static ::testing::AssertionResult sama_alue(BITMAP *ref, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                int b = getpixel(buffer2, x, y), r = getpixel(ref, x, y);
                if (b != r)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << "," << y << ") is " << b << ", expected " << r;
            }
        return ::testing::AssertionSuccess();
    }

    // Explosion sounds started since the sound record was last cleared.
    static int rajahdyksia() {
        return soittoja(platform::aanitapahtuma::NAYTE, aani(RAJAHDYSAANI1)) +
               soittoja(platform::aanitapahtuma::NAYTE, aani(RAJAHDYSAANI2)) +
               soittoja(platform::aanitapahtuma::NAYTE, aani(RAJAHDYSAANI3));
    }
};

}  // namespace kaarto::testi
