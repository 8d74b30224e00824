#include "state/arpa.h"

namespace kaarto {

arpoja arpa = [] {
    arpoja g;
    kylva(g, 1);  // as the C library before any srand
    return g;
}();

void kylva(arpoja &g, unsigned siemen) {
    if (siemen == 0) siemen = 1;
    // The seed is taken as a signed word and 16807 * r mod (2^31 - 1) is
    // computed by Schrage's method in signed arithmetic, as the C library does:
    // a seed above 2^31 goes in negative and comes out its own way.
    std::int32_t sana = static_cast<std::int32_t>(siemen);
    g.r[0] = static_cast<std::uint32_t>(sana);
    for (int i = 1; i < 31; i++) {
        const long hi = sana / 127773, lo = sana % 127773;
        long uusi = 16807 * lo - 2836 * hi;
        if (uusi < 0) uusi += 2147483647;
        sana = static_cast<std::int32_t>(uusi);
        g.r[i] = static_cast<std::uint32_t>(sana);
    }
    g.etu = 3;
    g.taka = 0;
    for (int i = 0; i < 310; i++) arvo(g);
}

}  // namespace kaarto
