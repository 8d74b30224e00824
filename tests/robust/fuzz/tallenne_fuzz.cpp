// Fuzz target: arbitrary bytes as a match recording. Each input is read as it
// is, and again with its length and checksum made right so that the checks
// behind them are reached. A file the reader takes must give back every frame
// and, written out again, read back to the same frames; anything else it must
// refuse with a message free of control bytes. A file taken whose start state
// is one snapshot long is then played as --toista plays it, its state's hash
// made right first so that whatever bytes it holds reach the check before the
// restore: launched at its screen size, the state checked and, when taken,
// restored and played a few of its frames unseen and one drawn. Any crash,
// sanitizer report or broken promise is a find.
//
// Seeds: KAARTO_TALLENNE_SIEMENET=FOLDER tallenne_fuzz writes real recordings
// (headless matches at each screen size, some begun after a match before,
// made with the fingerprint 0 the fuzzer reads with) into FOLDER and stops.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "match/tilannekuva.h"
#include "pelikansio.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "tallenne/muoto.h"
#include "tallenne/tallennin.h"

using namespace kaarto::tallenne;

namespace {

constexpr std::uint32_t SOKKONA = 8;  // frames played unseen before the drawn one

void lopeta(const char *miksi) {
    std::fprintf(stderr, "tallenne_fuzz: %s\n", miksi);
    std::abort();
}

void ilman_ohjausmerkkeja(const std::string &viesti) {
    for (char c : viesti)
        if (static_cast<unsigned char>(c) < 0x20) lopeta("a control byte in a message");
}

// As --toista plays it, with the start state's hash made right.
void toista(const tallenne &t) {
    using namespace kaarto;
    if (t.o.alkutila.size() != sizeof(tilannekuva)) return;
    otsake o = t.o;
    static tilannekuva k;
    std::memcpy(&k, o.alkutila.data(), sizeof k);
    o.alku = tiiviste(k);
    ota_otsake(o);
    if (platform::aseta_tila(o.leveys, o.korkeus) != 0) lopeta("a screen size the reader took cannot be set");
    laukaisu();
    peli_alku();
    const std::uint64_t laukaistu = tilan_tiiviste();
    const std::string syy = palauta_alkutila(o);
    if (!syy.empty()) {
        ilman_ohjausmerkkeja(syy);
        if (tilan_tiiviste() != laukaistu) lopeta("a refused start state was restored");
    } else {
        if (tilan_tiiviste() != o.alku) lopeta("a start state taken is not the one restored");
        purkaja p(t.ruudut, t.ruutuja);
        std::uint32_t r = 0;
        for (std::uint32_t f = 0; f <= SOKKONA && p.seuraava(r); f++)
            if (askel(syotteeksi(r), f == SOKKONA)) break;
        platform::aanet_tallessa.clear();
    }
    peli_loppu();
    palautus();
    color_map = nullptr;
}

// A headless match of `ruutuja` frames of switches from a fixed sequence,
// recorded; `ennen` frames of a match before it leave their shots and smoke.
std::vector<std::uint8_t> siemen(int w, int h, int pelaajat, int ennen, int ruutuja) {
    using namespace kaarto;
    gmoodi = w == 800 ? 2 : w == 1024 ? 3 : 1;
    pelaajia = pelaajat;
    bonusko = 1;
    pilvia = 3;
    if (platform::aseta_tila(w, h) != 0) lopeta("no screen for a seed");
    std::uint32_t x = static_cast<std::uint32_t>(w * 7 + pelaajat * 31 + ennen);
    auto kytkimet = [&x]() {
        x = x * 1103515245u + 12345u;
        return (x >> 8) & 0xffffu;  // the four seats' switches, no end key
    };
    kylva_ottelu(x);
    if (ennen > 0) {
        laukaisu();
        peli_alku();
        for (int f = 0; f < ennen; f++) askel(syotteeksi(kytkimet()), false);
        peli_loppu();
        palautus();
    }
    kylva_ottelu(x + 1);
    laukaisu();
    peli_alku();
    kaarto::tallenne::tallenne t;
    t.o = otsake_nyt();
    t.o.sormenjalki = 0;
    pakkaaja pk;
    for (int f = 0; f < ruutuja; f++) {
        if (f > 0 && f % TARKISTUSVALI == 0) t.tarkistukset.push_back(tarkistus_nyt());
        const std::uint32_t r = kytkimet();
        pk.lisaa(r);
        if (askel(syotteeksi(r), false)) lopeta("a seed's match ended early");
    }
    t.ruutuja = pk.ruutuja();
    t.ruudut = pk.valmis();
    t.l = loppu_nyt();
    peli_loppu();
    palautus();
    return kirjoita(t);
}

void tee_siemenet(const char *minne) {
    struct s {
        int w, h, pelaajat, ennen, ruutuja;
    };
    int n = 0;
    for (const s &x : {s{640, 480, 2, 0, 90}, s{800, 600, 4, 400, 130}, s{1024, 768, 3, 250, 70}}) {
        std::vector<std::uint8_t> d = siemen(x.w, x.h, x.pelaajat, x.ennen, x.ruutuja);
        std::string nimi = std::string(minne) + "/alkutila" + std::to_string(++n) + ".ktl";
        std::ofstream f(nimi, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(d.data()), static_cast<std::streamsize>(d.size()));
        std::printf("%s: %zu bytes\n", nimi.c_str(), d.size());
    }
    std::exit(0);
}

void kokeile(const std::uint8_t *p, std::size_t n) {
    tallenne t;
    const std::uint64_t sormenjalki = 0;  // the committed seeds' own
    std::string syy = lue(p, n, sormenjalki, t);
    if (!syy.empty()) return ilman_ohjausmerkkeja(syy);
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
    toista(t);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *siemenet = std::getenv("KAARTO_TALLENNE_SIEMENET");
    std::string minne = siemenet ? std::string(siemenet) : "";
    kaarto::fuzz::pelikansioon("tallennefuzz", {"snapshot.pcx"}, lopeta);
    kaarto::alusta_tila();
    if (kaarto::kaynnistys() != 0) lopeta("start-up failed with sk.dat and l.pcx in place");
    if (!minne.empty()) tee_siemenet(minne.c_str());
    return 0;
}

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
