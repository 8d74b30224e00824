// Fuzz target: what a hostile host sends a joining machine. An input is the
// settings message, the seat table message and a snapshot message, as a host
// sends them at the start and in a repair. They go through the joiner's own
// checks; what passes is launched as the joiner launches a network match,
// the snapshot goes through the match's door (ottelupeli::tuo), and when it
// is taken it is restored and played on: a few frames unseen, one drawn.
// Any crash or sanitizer report is a find.
//
// Input: settings message (ASETUKSET_KOKO bytes), the seat table's length
// (one byte) and the table, then the snapshot message to the end.
//
// Seeds: KAARTO_TILANNE_SIEMENET=FOLDER tilannekuva_fuzz writes real ones
// (states of headless matches at each screen size) into FOLDER and stops.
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

#include "lentajat/lentajat.h"
#include "match/match.h"
#include "match/ottelun_asetukset.h"
#include "pelikansio.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/state.h"
#include "verkko/ottelupeli.h"
#include "verkko/viestit.h"

using namespace kaarto;
using namespace kaarto::verkko;

namespace {

constexpr std::size_t ASETUKSET_KOKO = 1 + 4 * (ASETUKSIA + 3);
constexpr int ENNEN = 3, SOKKONA = 4;

void lopeta(const char *miksi) {
    std::fprintf(stderr, "tilannekuva_fuzz: %s\n", miksi);
    std::abort();
}

// Seat s's switches at frame f from the input's bytes.
ruudun_kytkimet syotteesta(const std::uint8_t *d, std::size_t n, int f) {
    ruudun_kytkimet k{};
    for (int s = 0; s < PAIKKOJA && n; s++)
        k[static_cast<std::size_t>(s)] = d[(static_cast<std::size_t>(f) * 4 + static_cast<std::size_t>(s)) % n] & 0x0f;
    return k;
}

// The joining machine's launch of an agreed match (as the game's own).
void kaynnista(const asetukset &a) {
    ota_asetukset(ottelun_asetukset_viestista(a));
    if (!aseta_gmoodi()) lopeta("no screen mode");
    int w, h;
    if (!gmoodin_koko(gmoodi, w, h) || platform::leveys() != w) lopeta("the match's screen mode was not set");
    laukaisu();
    peli_alku();
}

void lopuksi() {
    peli_loppu();
    palautus();
    color_map = nullptr;
}

// A real input: a match of the given settings played headless with computer
// pilots for `ruutuja` frames, then its state as a host sends it.
std::vector<std::uint8_t> siemen(int moodi, int pelaajat, int lapi, int ruutuja) {
    ottelun_asetukset oa;
    ottelun_asetukset_nyt(oa);
    oa.arvot[0] = oa.gmoodi = moodi;
    oa.arvot[1] = pelaajat;
    oa.arvot[3] = oa.aanet = 1;
    oa.arvot[5] = lapi;
    oa.siemen = static_cast<unsigned>(moodi * 100 + pelaajat * 10 + lapi);
    asetukset a = viestin_asetukset(oa);
    paikkataulu t;
    t.koneita = 2;
    t.nimi[0] = "isanta";
    t.nimi[1] = "vieras";
    for (int s = 0; s < PAIKKOJA; s++)
        t.paikat[s] = s >= pelaajat ? paikka{} : s == 1 ? paikka{paikan_laji::IHMINEN, 1} : paikka{paikan_laji::TIETOKONE, 2};
    for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, i < pelaajat ? 1 + i % 3 : lentajat::IHMINEN);
    lentajat::aseta_siemen(oa.siemen);
    kaynnista(a);
    ottelupeli peli;
    peli.piirra = false;
    for (int f = 0; f < ruutuja; f++) {
        ruudun_syote s;
        keraa(s);
        peli.tallenna(f);
        peli.askel(f, syotteen_kytkimet(s), false);
    }
    peli.tallenna(ruutuja);
    verkko::tilannekuva k;
    k.ruutu = static_cast<std::uint32_t>(ruutuja);
    peli.vie(ruutuja, k.data);
    for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
    lopuksi();
    std::vector<std::uint8_t> d = koodaa(a);
    tavut taulu = koodaa(t);
    d.push_back(static_cast<std::uint8_t>(taulu.size()));
    d.insert(d.end(), taulu.begin(), taulu.end());
    tavut kuva = koodaa(k);
    d.insert(d.end(), kuva.begin(), kuva.end());
    return d;
}

void tee_siemenet(const char *minne) {
    struct s {
        int moodi, pelaajat, lapi, ruutuja;
    };
    int n = 0;
    for (const s &x : {s{1, 2, 0, 300}, s{1, 4, 1, 900}, s{2, 3, 1, 600}, s{3, 4, 0, 700}, s{3, 2, 1, 1200}}) {
        std::vector<std::uint8_t> d = siemen(x.moodi, x.pelaajat, x.lapi, x.ruutuja);
        std::string nimi = std::string(minne) + "/tila" + std::to_string(++n);
        std::ofstream f(nimi, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(d.data()), static_cast<std::streamsize>(d.size()));
        std::printf("%s: %zu bytes\n", nimi.c_str(), d.size());
    }
    std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *siemenet = std::getenv("KAARTO_TILANNE_SIEMENET");
    std::string minne = siemenet ? std::string(siemenet) : "";
    kaarto::fuzz::pelikansioon("tilannefuzz", {"snapshot.pcx"}, lopeta);
    alusta_tila();
    if (kaynnistys() != 0) lopeta("start-up failed with sk.dat and l.pcx in place");
    if (!minne.empty()) tee_siemenet(minne.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *d, std::size_t n) {
    if (n < ASETUKSET_KOKO + 1) return 0;
    asetukset a;
    if (!pura(d, ASETUKSET_KOKO, a)) return 0;
    const std::size_t taulun_koko = d[ASETUKSET_KOKO];
    const std::uint8_t *taulu = d + ASETUKSET_KOKO + 1;
    if (n < ASETUKSET_KOKO + 1 + taulun_koko) return 0;
    paikkataulu t;
    if (!pura(taulu, taulun_koko, t)) return 0;
    std::string miksi;
    if (!sopimus_kelpaa(a, t, miksi)) {
        if (miksi.empty()) lopeta("a refusal without a reason");
        return 0;
    }
    const std::uint8_t *kuva = taulu + taulun_koko;
    const std::size_t kuvan_koko = n - (ASETUKSET_KOKO + 1 + taulun_koko);

    kaynnista(a);
    platform::aanet_tallessa.clear();
    ottelupeli peli;
    int f = 0;
    for (; f < ENNEN; f++) {
        peli.tallenna(f);
        peli.askel(f, syotteesta(d, n, f), false);
    }
    verkko::tilannekuva k;
    // The snapshot's frame is taken as the game takes it: within its ring.
    if (pura(kuva, kuvan_koko, k) && peli.tuo(f, k.data)) {
        peli.palauta(f);
        for (int g = 0; g < SOKKONA; g++, f++) {
            peli.tallenna(f);
            peli.askel(f, syotteesta(d, n, f), false);
        }
        peli.tallenna(f);
        peli.askel(f, syotteesta(d, n, f), true);
        platform::aanet_tallessa.clear();
    }
    lopuksi();
    return 0;
}
