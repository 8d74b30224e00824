// The ready copy of the match background, shared by the background and the
// clouds (scenery's own; the match calls tausta()).
#pragma once

#include <allegro.h>

namespace kaarto {

// The background as tausta() draws it into `kohde` (an 8-bit memory bitmap of
// the match, not clipped), made when first needed; null where the library's
// drawing must be used. *sukupolvi changes whenever the copy is made anew.
BITMAP *taustakuva(const BITMAP *kohde, unsigned *sukupolvi = nullptr);
// Of the copy last given: each row's one colour, or -1 where a row has more.
const int *taustan_rivivarit();

// The background with the trees on it as a frame's background (640x480 only;
// null elsewhere and where taustakuva is null).
const BITMAP *puullinen_tausta(const BITMAP *kohde);
// The trees drawn into b, in their order, with the library's routine.
void piirra_puut(BITMAP *b);
// The w x h boxes at (x, y) of a and b (of one size) hold the same pixels,
// clipped to the bitmaps.
bool sama_alue(const BITMAP *a, const BITMAP *b, int x, int y, int w, int h);

}  // namespace kaarto
