// Recording the match being played.
#include "tallenne/tallennin.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "lentajat/lentajat.h"
#include "lisat/kansiot.h"
#include "lisat/komentorivi.h"
#include "lisat/nakyva.h"
#include "match/ottelun_asetukset.h"
#include "match/sormenjalki.h"
#include "match/tilannekuva.h"
#include "platform/platform.h"
#include "state/state.h"
#include "tallenne/levy.h"
#include "tallenne/lisarivit.h"

namespace kaarto::tallenne {

namespace {

// What piles up while the match runs; the final scores and hash are not here, since ottelu_paattyy
// reads them from the game state at the end.
struct tallennus {
    otsake o;
    pakkaaja p;
    std::vector<std::uint16_t> tarkistukset;
    std::string polku;  // empty: a new name in the player's folder
};
// Empty when no match is being recorded: ottelu_alkaa fills it, ottelun_ruutu adds to it,
// ottelu_paattyy empties it.
std::optional<tallennus> nyt;
// Set when a match claims the --tallenna file, so later matches do not overwrite it.
bool nimetty_kaytetty = false;

void ei_tallennettu(const std::string &polku, const std::string &syy) {
    std::fprintf(stderr, "kaarto: ottelua ei tallennettu tiedostoon \"%s\": %s\n", lisat::lainaus(polku, 200).c_str(),
                 syy.c_str());
}

}  // namespace

// Seat 1 turning + with fire on gives 2 | 4 = 6, shifted by 4 to 0x60; the end key would make it
// 0x10060.
std::uint32_t ruuduksi(const ruudun_syote &s) {
    std::uint32_t r = 0;
    for (int i = 0; i < PAIKKOJA; i++) {
        const kytkimet &k = s.kytkin[i];
        const std::uint32_t nelja = (k.miinus ? 1u : 0u) | (k.plus ? 2u : 0u) | (k.tuli_paalle ? 4u : 0u) |
                                    (k.tuli_pois ? 8u : 0u);
        r |= nelja << (4 * i);
    }
    if (s.lopeta) r |= LOPETA_BITTI;
    return r;
}

ruudun_syote syotteeksi(std::uint32_t r) {
    ruudun_syote s{};
    for (int i = 0; i < PAIKKOJA; i++) {
        kytkimet &k = s.kytkin[i];
        // The seats above are still in the high bits; the masks below pick only this seat's four.
        const std::uint32_t nelja = r >> (4 * i);
        k.miinus = nelja & 1;
        k.plus = nelja & 2;
        k.tuli_paalle = nelja & 4;
        k.tuli_pois = nelja & 8;
    }
    s.lopeta = r & LOPETA_BITTI;
    return s;
}

otsake otsake_nyt() {
    otsake o;
    o.pelin_versio = lisat::VERSIO;
    static const std::uint64_t tama = sormenjalki();  // the same for every match of this build
    o.sormenjalki = tama;
    ottelun_asetukset a;
    ottelun_asetukset_nyt(a);
    for (int i = 0; i < ASETUKSIA; i++) o.arvot[i] = a.arvot[i];
    o.gmoodi = a.gmoodi;
    o.aanet = a.aanet;
    o.siemen = a.siemen;
    o.leveys = static_cast<std::uint16_t>(platform::leveys());
    o.korkeus = static_cast<std::uint16_t>(platform::korkeus());
    tilannekuva k;
    tallenna(k);
    // The state is stored as its raw bytes, so they mean something only to a build with the same
    // tilannekuva.
    const auto *tavut = reinterpret_cast<const std::uint8_t *>(&k);
    o.alkutila.assign(tavut, tavut + sizeof k);
    o.alku = tiiviste(k);
    for (int i = 0; i < PAIKKOJA; i++) o.lentajat[i] = static_cast<std::uint8_t>(lentajat::taso(i));
    return o;
}

bool sama_loppu(const loppu &a, const loppu &b) {
    for (int i = 0; i < PAIKKOJA; i++)
        if (a.pisteet[i] != b.pisteet[i]) return false;
    return a.tiiviste == b.tiiviste;
}

void ota_otsake(const otsake &o) {
    ottelun_asetukset a;
    for (int i = 0; i < ASETUKSIA; i++) a.arvot[i] = o.arvot[i];
    a.gmoodi = o.gmoodi;
    a.aanet = o.aanet;
    a.siemen = o.siemen;
    ota_asetukset(a);
}

// Goes from the cheapest check to the dearest and returns at the first failure. Only the last
// check comes after the restore, so only its failure leaves the game's state changed.
std::string palauta_alkutila(const otsake &o) {
    if (o.alkutila.size() != sizeof(tilannekuva)) return "alkutila ei ole tämän pelin ottelun tila";
    static tilannekuva k, laukaistu;  // large for the stack of a test thread
    // The size check above keeps this copy within the vector.
    std::memcpy(&k, o.alkutila.data(), sizeof k);
    if (tiiviste(k) != o.alku) return "alkutila ei täsmää tiivisteeseensä";
    // Checked whole before any of it is restored: a file may carry a right
    // hash over any bytes.
    tallenna(laukaistu);
    ottelun_asetukset a;
    for (int i = 0; i < ASETUKSIA; i++) a.arvot[i] = o.arvot[i];
    a.gmoodi = o.gmoodi;
    a.aanet = o.aanet;
    a.siemen = o.siemen;
    if (!kelpaa_alkuna(k, laukaistu, a, o.leveys, o.korkeus))
        return "alkutila ei voi olla tallenteen asetusten ottelun alku";
    palauta(k);
    // Hashes the live state, not k, to catch anything that palauta did not bring back as it was
    // recorded.
    if (tilan_tiiviste() != o.alku) return "alkutila ei palaudu tässä pelissä samaksi";
    return "";
}

std::uint16_t tarkistus_nyt() { return static_cast<std::uint16_t>(tilan_tiiviste()); }

loppu loppu_nyt() {
    loppu l;
    for (int i = 0; i < PAIKKOJA; i++) l.pisteet[i] = kone[i].pistemaara;
    l.tiiviste = tilan_tiiviste();
    return l;
}

// Drops a recording still under way. An unused --tallenna name goes before the automatic setting;
// an automatic recording leaves polku empty and gets its name at the end.
void ottelu_alkaa() {
    nyt.reset();
    std::string polku;
    if (!nimetty().empty() && !nimetty_kaytetty) {
        nimetty_kaytetty = true;
        polku = nimetty();
    } else if (!automaattinen()) {
        return;
    }
    nyt.emplace();
    nyt->o = otsake_nyt();
    nyt->polku = polku;
}

void ottelun_ruutu(const ruudun_syote &s) {
    if (!nyt || nyt->p.taynna()) return;
    // The state now is that after the frames recorded so far.
    const std::uint32_t n = nyt->p.ruutuja();
    // Taken before the frame is added, so n counts the frames already played. A match of 120
    // frames gets one checkpoint, at n = 60, as no call follows its last frame; one of 121 gets
    // two. That matches tarkistuksia().
    if (n > 0 && n % TARKISTUSVALI == 0) nyt->tarkistukset.push_back(tarkistus_nyt());
    nyt->p.lisaa(ruuduksi(s));
}

void ottelu_paattyy() {
    if (!nyt) return;
    // Moved out and cleared first, so that no early return below leaves an old recording behind.
    tallennus t = std::move(*nyt);
    nyt.reset();
    const bool oma_kansio = t.polku.empty();
    if (oma_kansio) {
        std::string syy = lisat::tee_kansio(KANSIO);
        if (!syy.empty()) return ei_tallennettu(KANSIO, syy);
        t.polku = uusi_nimi(KANSIO, std::time(nullptr));
    }
    // Checked after the path is settled, so that the message can name the file.
    if (t.p.taynna()) return ei_tallennettu(t.polku, "ottelu oli liian pitkä tallennettavaksi");
    tallenne kokonaan;
    kokonaan.o = t.o;
    kokonaan.ruutuja = t.p.ruutuja();
    kokonaan.ruudut = t.p.valmis();
    kokonaan.tarkistukset = std::move(t.tarkistukset);
    // Must run while the finished match's state is still in place.
    kokonaan.l = loppu_nyt();
    std::string syy = kirjoita_tiedosto(t.polku, kirjoita(kokonaan));
    if (!syy.empty()) return ei_tallennettu(t.polku, syy);
    // Only the automatic folder is given to siivoa, and only after a successful write; for a file
    // the player named, the save is reported instead.
    if (oma_kansio) siivoa(KANSIO, SAILYTETAAN);
    else std::fprintf(stderr, "kaarto: ottelu tallennettu tiedostoon \"%s\"\n", lisat::lainaus(t.polku, 200).c_str());
}

ottelun_katsoja &tallentaja() {
    struct katsoja : ottelun_katsoja {
        void alussa() override { ottelu_alkaa(); }
        void ruutu(const ruudun_syote &s) override { ottelun_ruutu(s); }
        void lopussa() override { ottelu_paattyy(); }
    };
    // The watcher holds no data of its own; all of it is in nyt, so one object serves every match.
    static katsoja k;
    return k;
}

void unohda_tallennus() {
    // A recording under way is dropped unwritten.
    nyt.reset();
    nimetty_kaytetty = false;
}

}  // namespace kaarto::tallenne
