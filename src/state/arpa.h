// The rules' random generator: the C library's default additive feedback
// generator, written out so that its whole state is a small value that a
// snapshot can copy. kylva(g, s) then arvo(g) gives exactly the numbers that
// srand(s) then rand() give on the GNU C library, which every rule and every
// recorded match depends on.
#pragma once

#include <cstdint>

namespace kaarto {

// r[i] = r[i-3] + r[i-31] over a ring of 31 words; the result is the sum >> 1.
// Plain words only, no padding: snapshots compare and hash its bytes.
struct arpoja {
    std::uint32_t r[31];
    std::uint32_t etu;   // index of r[i-3], where the new word goes
    std::uint32_t taka;  // index of r[i-31]
};

// Seeds as srand(siemen): 0 counts as 1, a Lehmer sequence fills the ring and
// the first 310 outputs are thrown away.
void kylva(arpoja &g, unsigned siemen);

// The next number 0..2147483647, as rand().
inline int arvo(arpoja &g) {
    std::uint32_t &uusi = g.r[g.etu];
    uusi += g.r[g.taka];
    const int tulos = static_cast<int>(uusi >> 1);
    if (++g.etu == 31) g.etu = 0;
    if (++g.taka == 31) g.taka = 0;
    return tulos;
}

// The rules' one generator: sat() draws from it, the match launch seeds it.
// Nothing outside the rules draws from it (the computer pilots have their own).
extern arpoja arpa;

}  // namespace kaarto
