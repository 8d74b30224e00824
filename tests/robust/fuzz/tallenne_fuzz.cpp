// Fuzz target: arbitrary bytes as a match recording. Each input is read as it
// is, and again with its length and checksum made right so that the checks
// behind them are reached. A file the reader takes must give back every frame
// and, written out again, read back to the same frames; anything else it must
// refuse with a message free of control bytes. Any crash, sanitizer report or
// broken promise is a find.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tallenne/muoto.h"

using namespace kaarto::tallenne;

namespace {

void lopeta(const char *miksi) {
    std::fprintf(stderr, "tallenne_fuzz: %s\n", miksi);
    std::abort();
}

void kokeile(const std::uint8_t *p, std::size_t n) {
    tallenne t;
    const std::uint64_t sormenjalki = 0;  // the committed seeds' own
    std::string syy = lue(p, n, sormenjalki, t);
    if (!syy.empty()) {
        for (char c : syy)
            if (static_cast<unsigned char>(c) < 0x20) lopeta("a control byte in a message");
        return;
    }
    // Taken: every frame comes back, and writing them again gives the same file.
    pakkaaja pk;
    purkaja pr(t.ruudut, t.ruutuja);
    for (std::uint32_t r; pr.seuraava(r);) pk.lisaa(r);
    if (pr.virhe() || !pr.lopussa()) lopeta("frames of a file the reader took do not decode");
    if (pk.ruutuja() != t.ruutuja) lopeta("a frame count changed");
    tallenne u = t;
    u.ruudut = pk.valmis();
    std::vector<std::uint8_t> b = kirjoita(u);
    tallenne v;
    if (!lue(b.data(), b.size(), sormenjalki, v).empty()) lopeta("a file written anew is refused");
    purkaja a(t.ruudut, t.ruutuja), c(v.ruudut, v.ruutuja);
    for (std::uint32_t x, y; a.seuraava(x);)
        if (!c.seuraava(y) || x != y) lopeta("a frame changed when written anew");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    kokeile(data, size);
    if (size >= 18 && size <= KOKO_MAX) {
        std::vector<std::uint8_t> b(data, data + size);
        for (int i = 0; i < 4; i++) b[10 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        const std::uint32_t crc = crc32(b.data(), size - 4);
        for (int i = 0; i < 4; i++) b[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        kokeile(b.data(), b.size());
    }
    return 0;
}
