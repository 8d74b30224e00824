// Small sprites drawn often (smoke, the turned planes): the library's
// draw_sprite and rotate_sprite, pixel for pixel, made faster for 8-bit
// memory bitmaps. Pure drawing, no driver.
#pragma once

#include <allegro.h>

namespace kaarto::platform {

// As draw_sprite(kohde, kuva, x, y): every pixel of kuva but colour 0 is
// copied, clipped to kohde's clipping rectangle. Rows of each sprite are
// kept ready, keyed by the sprite: call unohda_kuviot() before a sprite's
// memory may be reused (the datafile released).
void piirra_kuvio(BITMAP *kohde, BITMAP *kuva, int x, int y);
// As rotate_sprite(kohde, kuva, x, y, itofix(kulma)), kulma 0..255 (the
// planes' headings): each sprite's turn by each angle is kept ready.
void piirra_kaannetty(BITMAP *kohde, BITMAP *kuva, int x, int y, int kulma);
void unohda_kuviot();

// True: piirra_kuvio, piirra_kaannetty, the background and the translucent clouds are drawn
// with the library's own routines, which the faster drawing must match (tests).
extern bool kirjaston_piirto;

}  // namespace kaarto::platform
