// The match state as one line of text (the replay tool prints it every frame;
// tests compare it) and the checksum of a picture.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>

namespace kaarto {

// " a.nopeus=... ... kunpeliloppuu=<n>": for each record a..d every field,
// then hyp, hs, hv, soit and ampuu of each, every projectile record, the bomb
// o=o1..o7, bonussuunta and kunpeliloppuu. Doubles as %.17g.
std::string tilannerivi();

// CRC-32 of an 8-bit bitmap's pixels, row by row.
std::uint32_t kuvan_crc(BITMAP *bmp);

}  // namespace kaarto
