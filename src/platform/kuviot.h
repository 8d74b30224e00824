// Small sprites drawn often (smoke): the library's draw_sprite, pixel for
// pixel, made faster for 8-bit memory bitmaps. Pure drawing, no driver.
#pragma once

#include <allegro.h>

namespace kaarto::platform {

// As draw_sprite(kohde, kuva, x, y): every pixel of kuva but colour 0 is
// copied, clipped to kohde's clipping rectangle. Rows of each sprite are
// kept ready, keyed by the sprite: call unohda_kuviot() before a sprite's
// memory may be reused (the datafile released).
void piirra_kuvio(BITMAP *kohde, BITMAP *kuva, int x, int y);
void unohda_kuviot();

// True: piirra_kuvio, the background and the translucent clouds are drawn
// with the library's own routines, which the faster drawing must match (tests).
extern bool kirjaston_piirto;

}  // namespace kaarto::platform
