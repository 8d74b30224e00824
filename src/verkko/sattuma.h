// What a faulty link does to each packet, decided from a seed and the
// packet's index in its direction alone (never the wall clock nor the order
// of earlier draws), so a test run repeats exactly. The loopback twin and the
// test relay both take their faults from here.
#pragma once

#include <cstdint>

namespace kaarto::verkko {

struct linkin_ehdot {
    int viive_ms = 0;        // one way
    int heilunta_ms = 0;     // each packet's delay is viive_ms +- up to this
    double katoaa = 0;       // share of packets lost, 0..1
    double kahdentuu = 0;    // share sent twice
    double sekoittuu = 0;    // share held back past the ones after them
};

struct kohtalo {
    bool katoaa = false;
    bool kahdentuu = false;
    int viive_ms = 0;         // of the packet
    int toisen_viive_ms = 0;  // of its copy, when kahdentuu
};

// The extra hold of a reordered packet: long enough that the next few pass it.
constexpr int SEKOITUS_MS = 25;

inline std::uint64_t sekoita64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A number 0 <= u < 1 for one question about one packet.
inline double arvo01(std::uint64_t siemen, std::uint64_t suunta, std::uint64_t indeksi, int kysymys) {
    std::uint64_t h = sekoita64(siemen ^ sekoita64(suunta * 0x100000001b3ULL + static_cast<std::uint64_t>(kysymys)));
    h = sekoita64(h ^ indeksi);
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

inline int heilu(const linkin_ehdot &e, double u) {
    int v = e.viive_ms + static_cast<int>((u * 2 - 1) * e.heilunta_ms);
    return v < 0 ? 0 : v;
}

inline kohtalo paketin_kohtalo(const linkin_ehdot &e, std::uint64_t siemen, std::uint64_t suunta, std::uint64_t indeksi) {
    kohtalo k;
    k.katoaa = arvo01(siemen, suunta, indeksi, 0) < e.katoaa;
    k.kahdentuu = arvo01(siemen, suunta, indeksi, 1) < e.kahdentuu;
    k.viive_ms = heilu(e, arvo01(siemen, suunta, indeksi, 2));
    if (arvo01(siemen, suunta, indeksi, 3) < e.sekoittuu) k.viive_ms += SEKOITUS_MS;
    k.toisen_viive_ms = heilu(e, arvo01(siemen, suunta, indeksi, 4));
    return k;
}

}  // namespace kaarto::verkko
