// Where the game's fixed-size picture lands on a larger screen, and the
// nearest-neighbour copy that puts it there. Pure drawing on Allegro bitmaps:
// no driver is needed, so tests run it on memory bitmaps.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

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

// What of the part w x h at (sx, sy) of src, shown at (dx, dy) of the 8-bit
// shadow varjo, differs from what the shadow holds there: rectangles of the
// shadow, one per band of neighbouring rows that differ, each as wide as the
// columns that differ in any of its rows (the source of a rectangle lies at
// (x + sx - dx, y + sy - dy)). The part is clipped to both bitmaps as blit
// clips it. Both 8-bit; nothing when either is not.
std::vector<sijoitus> muuttuneet(BITMAP *src, int sx, int sy, BITMAP *varjo, int dx, int dy, int w, int h);

}  // namespace kaarto::platform
