/*
 * One set of addresses backs both queries: the wrappers add what the real Allegro calls return and
 * remove it again on destruction.
 */
#include "kuvalaskuri.h"

#include <allegro.h>

#include <unordered_set>

namespace kaarto::testi {

namespace {

std::unordered_set<const void *> &kuvat() {
    // Built on first use, so a wrapped call made during static initialisation finds it ready.
    static std::unordered_set<const void *> k;
    return k;
}

}  // namespace

std::size_t elossa_kuvia() { return kuvat().size(); }
bool elossa(const void *kuva) { return kuva && kuvat().count(kuva) > 0; }

}  // namespace kaarto::testi

using kaarto::testi::kuvat;

extern "C" {

BITMAP *__real_create_bitmap(int w, int h);
void __real_destroy_bitmap(BITMAP *b);
RLE_SPRITE *__real_get_rle_sprite(BITMAP *b);
void __real_destroy_rle_sprite(RLE_SPRITE *s);

BITMAP *__wrap_create_bitmap(int w, int h) {
    BITMAP *b = __real_create_bitmap(w, h);
    if (b) kuvat().insert(b);
    return b;
}

void __wrap_destroy_bitmap(BITMAP *b) {
    // Erasing null or an address not in the set changes nothing, so the count cannot drop below
    // zero.
    kuvat().erase(b);
    __real_destroy_bitmap(b);
}

RLE_SPRITE *__wrap_get_rle_sprite(BITMAP *b) {
    RLE_SPRITE *s = __real_get_rle_sprite(b);
    if (s) kuvat().insert(s);
    return s;
}

void __wrap_destroy_rle_sprite(RLE_SPRITE *s) {
    kuvat().erase(s);
    __real_destroy_rle_sprite(s);
}

}  // extern "C"
