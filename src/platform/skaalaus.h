// Where the game's fixed-size picture lands on a larger screen, and the
// nearest-neighbour copy that puts it there. Pure drawing on Allegro bitmaps:
// no driver is needed, so tests run it on memory bitmaps.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace kaarto::platform {

// The physical rectangle the logical screen (lw x lh) covers.
struct sijoitus {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest integer scale at which lw x lh fits inside aw x ah; 0 when not
// even 1x fits.
int suurin_skaala(int lw, int lh, int aw, int ah);

// Full screen on a dw x dh desktop: the largest integer scale that fits, or
// with kuvasuhde the largest exact 4:3 rectangle (width 4k, height 3k),
// centred. w == 0 when the logical size does not fit at all.
sijoitus tyopoydan_sijoitus(int lw, int lh, int dw, int dh, bool kuvasuhde);

// Copies the part w x h of src at (sx, sy), which sits at (dx, dy) of the
// logical lw x lh screen, onto dst where that screen covers s: every physical
// pixel takes the logical pixel it falls on. The logical rectangle is clipped
// to the logical screen and to src. src is 8-bit; an 8-bit dst gets the
// colour indices, a 32-bit dst gets varit[index] (the palette as the
// screen's pixels). The rows are written straight into dst's memory (a row
// that repeats the one above is copied from it), so a driver's screen bitmap
// must be told of the returned rectangle, the part written.
sijoitus skaalaa(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h, int lw, int lh,
                 const sijoitus &s, BITMAP *dst, const uint32_t *varit = nullptr);

}  // namespace kaarto::platform
