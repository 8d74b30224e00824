// Start-up and shutdown.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "state/arpa.h"
#include "lentajat/lentajat.h"
#include "lisat/kansiot.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "lisat/nakyva.h"
#include "ohjaimet/lisarivit.h"
#include "platform/ohjain.h"
#include "platform/kuviot.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "settings/settings.h"
#include "shell/lisarivit.h"
#include "shell/shell.h"
#include "tallenne/lisarivit.h"
#include "shell/tarkistus.h"
#include "state/state.h"
#include "verkko/lisarivit.h"

namespace kaarto {

namespace {

// Console messages are code page 437: 0x8E is Ä, 0x99 is Ö.
const char *const AANIVIRHE = "\nVIRHE LADATESSA \x8E\x8ENIAJUREITA!!!\n";
const char *const TILAVIRHE = "\nVIRHE N\x8EYTT\x99MOODIA ASETETTAESSA!!!\n";
const char *const HYVASTI = "PELASIT JUURI VOZIRUVAVURIZ! KIITOS PELAAMISESTA!";

// A file the game cannot run without: say which and why, in the game's own
// language.
int tiedostovirhe(const char *nimi, const std::string &syy) {
    platform::sulje();
    std::fprintf(stderr, "\nVIRHE LADATESSA TIEDOSTOA \"%s\": %s!!!\n", lisat::lainaus(nimi, lisat::POLKU).c_str(),
                 syy.c_str());
    if (access(nimi, F_OK) != 0 && !lisat::etsityt_kansiot().empty())
        std::fprintf(stderr, "kaarto: pelin tiedostoja (sk.dat, l.pcx) etsittiin kansioista %s\n",
                     lisat::etsityt_kansiot().c_str());
    return 1;
}

int muistivirhe() {
    platform::sulje();
    std::fprintf(stderr, "\nVIRHE: MUISTI LOPPUI KUVIA LUOTAESSA!!!\n");
    return 1;
}

int tilavirhe() {
    platform::sulje();
    std::printf("%s", TILAVIRHE);
    std::fflush(stdout);
    return 1;
}

}  // namespace

void alkuasetukset() {
    oletusarvot();
    lataa_asetukset();
    for (auto &taulu : ammukset)
        for (ammus &r : taulu) r.kaytossa = 0;
    for (auto &taulu : savu)
        for (savupala &pala : taulu) pala.elinaika = 0;
}

bool aseta_gmoodi() {
    int w = 640, h = 480;
    gmoodin_koko(gmoodi, w, h);  // any other value gives 640x480
    if (platform::aseta_tila(w, h) == 0) return true;
    // The rest of the game sizes everything by gmoodi and the screen alike,
    // so a mode that cannot be had falls back to 640x480 for both.
    if (w != 640 && platform::aseta_tila(640, 480) == 0) {
        gmoodi = 1;
        return true;
    }
    return false;
}

namespace {

// The rules' draws and the computer pilots' seeds, from the clock.
void kylva_arvonnat() {
    kylva(arpa, static_cast<unsigned>(std::time(nullptr)));
    lentajat::aseta_siemen(static_cast<std::uint64_t>(std::time(nullptr)));
}

// The library, its clock, the keyboard, the gamepads and the sound; 0, or the
// status to stop with after the message.
int kaynnista_laitteet() {
    // Without a display allegro_init fails, and the timer would crash.
    // A SIGTERM or SIGINT meanwhile waits for the game's own handlers.
    platform::pidata_lopetus();
    if (allegro_init() != 0) {
        platform::paasta_lopetus();
        std::printf("%s", TILAVIRHE);
        return 1;
    }
    platform::kuuntele_lopetusta();
    lisat::kerro_soittimet();
    install_timer();
    install_keyboard();
    platform::asenna_ohjaimet();
    // Four players firing keep a dozen shot sounds going besides the engine
    // loops; with the library's few default voices the loops would be stolen.
    reserve_voices(32, -1);
    bool aani_ok = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0;
    if (!aani_ok) {
        reserve_voices(-1, -1);
        aani_ok = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0;
    }
    if (!aani_ok) {
        std::printf("%s", AANIVIRHE);
        std::fflush(stdout);
        platform::viive(1000);
        // Two things: this machine stays silent (its own mute), and on one
        // machine the sound setting goes off with it, as it always has. The
        // setting changes some of the rules' draws, so a match between
        // machines agrees on it (ottelun_asetukset) while each mutes alone.
        platform::mykista(true);
        onkoaanet = 0;
        aanet = 0;
    }
    return 0;
}

// The extras, before the first mode is set (the display mode is one of them).
void ota_lisat() {
    kokoa_lisat();
    lisat::lue();
    platform::aseta_nayttoasetus(nayttoasetus());
    ota_ohjainvalinnat();
    lentajat::lue_lisat();
}

// l.pcx on the screen while the rest loads.
int nayta_latauskuva() {
    // Beside vuoka.rsc, or in the installed data folder (lisat/kansiot.h).
    const std::string lpcx = lisat::datatiedosto("l.pcx");
    std::string syy;
    if (!tarkista_pcx(lpcx.c_str(), syy)) return tiedostovirhe(lpcx.c_str(), syy);
    PALETTE latauspaletti;
    lataus = load_bitmap(lpcx.c_str(), latauspaletti);
    if (!lataus) return tiedostovirhe(lpcx.c_str(), "TIEDOSTOA EI VOI LUKEA");
    platform::aseta_paletti(latauspaletti);
    platform::nayta(lataus, 0, 0, 0, 0, 640, 480);
    return 0;
}

// The work bitmaps, and the scratch one of the explosion sprite.
int luo_puskurit(BITMAP *&posahdus) {
    buffer = create_bitmap(640, 480);
    buffer2 = create_bitmap(640, 480);
    muutos = create_bitmap(40, 40);
    posahdus = create_bitmap(21, 21);
    if (!buffer || !buffer2 || !muutos || !posahdus) return muistivirhe();
    return 0;
}

int lataa_data() {
    const std::string skdat = lisat::datatiedosto("sk.dat");
    std::string syy;
    if (!tarkista_datafile(skdat.c_str(), syy)) return tiedostovirhe(skdat.c_str(), syy);
    data = load_datafile(skdat.c_str());
    if (!data) return tiedostovirhe(skdat.c_str(), "TIEDOSTOA EI VOI LUKEA");
    return 0;
}

// The pictures made from the loaded ones, and the colour table.
int tee_kuvat(BITMAP *posahdus) {
    clear_bitmap(muutos);
    stretch_sprite(muutos, kuva(PAMPULA), 0, 0, 40, 40);

    clear_bitmap(posahdus);
    ellipsefill(posahdus, 10, 10, 10, 10, 214);
    posahdus2 = get_rle_sprite(posahdus);
    destroy_bitmap(posahdus);
    if (!posahdus2) return muistivirhe();

    create_rgb_table(&rgb_table, paletti(), nullptr);
    return 0;
}

}  // namespace

int kaynnistys() {
    kylva_arvonnat();
    if (!platform::paaton()) {
        if (int tila = kaynnista_laitteet()) return tila;
    }
    ota_lisat();

    set_color_depth(8);
    if (platform::aseta_tila(640, 480) != 0) return tilavirhe();
    if (int tila = nayta_latauskuva()) return tila;
    BITMAP *posahdus = nullptr;
    if (int tila = luo_puskurit(posahdus)) return tila;
    if (int tila = lataa_data()) return tila;
    if (onkoaanet == 1) aanet = 1;
    if (int tila = tee_kuvat(posahdus)) return tila;

    alkuasetukset();

    platform::haivyta_pois(1);
    platform::tyhjenna_naytto();
    if (!aseta_gmoodi()) return tilavirhe();
    return 0;
}

void lopputekstit() {
    platform::haivyta_pois(1);
    platform::tyhjenna_naytto();
    // Setting the same mode again would replace the window and drop the keys
    // held at that moment (Esc held from the menu skips the credits).
    if (platform::leveys() != 640 || platform::korkeus() != 480) platform::aseta_tila(640, 480);
    platform::aseta_paletti(paletti());

    // The credits scroll through a taller work bitmap in place of the menu
    // buffer.
    if (buffer) destroy_bitmap(buffer);
    buffer = create_bitmap(640, 640);
    if (!buffer) return;
    platform::tahti_alkaa();
    for (int yy = 480; yy >= -1679; yy--) {
        clear_bitmap(buffer);
        draw_rle_sprite(buffer, rle(LOPPUTEKSTIT), 0, yy);
        platform::nayta(buffer, 0, 0, 0, 0, 640, 640);
        if (key[KEY_SPACE] || key[KEY_ENTER] || key[KEY_ESC] || platform::lopetuspyynto()) break;
        platform::tahti();
    }
}

void vapauta_kaikki() {
    if (data) unload_datafile(data);
    data = nullptr;
    for (BITMAP **k : {&buffer, &buffer2, &lataus, &muutos}) {
        if (*k) destroy_bitmap(*k);
        *k = nullptr;
    }
    if (posahdus2) destroy_rle_sprite(posahdus2);
    posahdus2 = nullptr;
    vapautapilvet();
    vapauta_tausta();
    platform::unohda_kuviot();
}

void sammutus() {
    vapauta_kaikki();
    platform::sulje();
    std::printf("%s", HYVASTI);
    std::fflush(stdout);
}

void pelaa() {
    alkuvalikko();
    // Closed from the window or by a signal: no credits.
    if (!platform::lopetuspyynto()) lopputekstit();
    sammutus();
}

int ohjelma(int argc, char **argv) {
    kokoa_lisat();
    int tila = lisat::lue_komentorivi(argc, argv);
    if (tila >= 0) return tila;
    if (!lisat::kansio().empty() && chdir(lisat::kansio().c_str()) != 0) {
        std::fprintf(stderr, "kaarto: kansioon \"%s\" ei voi siirtyä: %s\n",
                     lisat::lainaus(lisat::kansio(), lisat::POLKU).c_str(),
                     std::strerror(errno));
        return 2;
    }
    std::string syy = lisat::ota_kansiot_kayttoon(!lisat::kansio().empty());
    if (!syy.empty()) {
        std::fprintf(stderr, "kaarto: %s\n", syy.c_str());
        return 1;
    }
    // A recording to play is read and checked before anything starts.
    tallenne::tallenne toistettava;
    if (!tallenne::toistettava().empty()) {
        syy = lue_toistettava(tallenne::toistettava(), toistettava);
        if (!syy.empty()) {
            std::fprintf(stderr, "kaarto: %s\n", syy.c_str());
            return 1;
        }
    }
    platform::kayta_oikeaa();
    tila = kaynnistys();
    if (tila != 0) return tila;
    if (!tallenne::toistettava().empty()) {
        tila = toista(toistettava);
        vapauta_kaikki();
        platform::sulje();
        return tila;
    }
    if (verkko::valinnat().tapa != verkko::verkkotapa::EI) {
        tila = verkkopeli();
        vapauta_kaikki();
        platform::sulje();
        return tila;
    }
    pelaa();
    return 0;
}

}  // namespace kaarto
