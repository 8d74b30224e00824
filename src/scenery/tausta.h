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

}  // namespace kaarto
