// Fuzz target: arbitrary bytes as kaarto.cfg. The file is read, one known
// value written as the player would (the first bytes choose the row and the
// value), and read again: the write must succeed, the value must be there,
// every other value must read as before, and every old line must be kept in
// its order (only the row written replaced, at most a few lines added).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lisat/jasennin.h"
#include "lisat/lisat.h"
#include "shell/lisarivit.h"

using namespace kaarto;

namespace {

std::string kansio;

void lopeta(const std::string &miksi) {
    std::fprintf(stderr, "lisat_fuzz: %s\n", miksi.c_str());
    std::abort();
}

void siivoa() {
    for (const char *n : {"kaarto.cfg", "kaarto.cfg.uusi"}) std::remove((kansio + "/" + n).c_str());
    rmdir(kansio.c_str());
}

std::string lue() {
    std::ifstream f(lisat::TIEDOSTO, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::map<std::string, std::string> arvot() {
    std::map<std::string, std::string> a;
    for (const lisat::rivi &r : lisat::rivit())
        a[r.osio + " " + r.nimi] = lisat::teksti(r.osio.c_str(), r.nimi.c_str(), "\x01(ei)");
    return a;
}

// Values of every kind some row takes; the first byte picks where to start.
const char *const EHDOKKAAT[] = {"0", "1", "2", "3", "8", "16", "32", "ikkuna", "tyopoyta", "LEFT", "key_space"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char malli[] = "/tmp/kaarto-fuzz-lisat-XXXXXX";
    if (!mkdtemp(malli)) lopeta("no scratch folder");
    kansio = malli;
    if (chdir(kansio.c_str()) != 0) lopeta("cannot enter the scratch folder");
    std::atexit(siivoa);
    kokoa_lisat();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) {
    if (n < 2) return 0;
    const std::vector<lisat::rivi> &rivit = lisat::rivit();
    const lisat::rivi &r = rivit[d[0] % rivit.size()];
    std::string arvo;
    const size_t ehdokkaita = sizeof EHDOKKAAT / sizeof *EHDOKKAAT;
    for (size_t i = 0; i < ehdokkaita && arvo.empty(); i++) {
        const char *e = EHDOKKAAT[(d[1] + i) % ehdokkaita];
        if (r.arvo.kelpaa(e)) arvo = e;
    }
    if (arvo.empty()) lopeta("no candidate value for [" + r.osio + "] " + r.nimi);
    const std::string vanha(reinterpret_cast<const char *>(d + 2), n - 2);
    {
        std::ofstream f(lisat::TIEDOSTO, std::ios::binary | std::ios::trunc);
        f << vanha;
    }

    lisat::unohda();
    lisat::lue();
    std::map<std::string, std::string> ennen = arvot();
    if (!lisat::kirjoita(r.osio.c_str(), r.nimi.c_str(), arvo)) lopeta("a good value was not written");
    const std::string uusi = lue();
    lisat::unohda();
    lisat::lue();
    std::map<std::string, std::string> jalkeen = arvot();
    const std::string avain = r.osio + " " + r.nimi;
    if (jalkeen[avain] != arvo) lopeta("the value written does not read back: " + avain);
    ennen[avain] = arvo;
    if (ennen != jalkeen) lopeta("another value moved");

    // Every old line in its order: only the row written is replaced, and at
    // most a blank line, a section line and the row are added.
    const std::vector<lisat::tiedostorivi> v = lisat::jasenna(vanha), u = lisat::jasenna(uusi);
    if (lisat::kokoa(v) != vanha || lisat::kokoa(u) != uusi) lopeta("lines do not give back the bytes");
    const long korvattu = lisat::voimassa(v, r.osio, r.nimi);
    size_t i = 0, j = 0, lisattyja = 0;
    while (i < v.size() && j < u.size()) {
        const bool loppu_lisatty = v[i].loppu == u[j].loppu || (u[j].loppu == v[i].loppu + "\n");
        if (static_cast<long>(i) == korvattu || (v[i].teksti == u[j].teksti && loppu_lisatty)) {
            i++, j++;
        } else {
            j++, lisattyja++;
        }
    }
    lisattyja += u.size() - j;
    if (i != v.size()) lopeta("an old line was lost");
    if (lisattyja > (korvattu >= 0 ? 0u : 3u)) lopeta("too many lines added");
    return 0;
}
