// Bitmaps and RLE sprites that the game and the tests have made with
// create_bitmap and get_rle_sprite and not yet destroyed. The test binary is
// linked with these four calls wrapped, so a leak shows as a count, whatever
// the allocator does with the memory.
#pragma once

#include <cstddef>

namespace kaarto::testi {

std::size_t elossa_kuvia();
bool elossa(const void *kuva);

}  // namespace kaarto::testi
