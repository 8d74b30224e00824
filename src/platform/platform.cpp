#include "platform/platform.h"

#include <pthread.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/tyoalue.h"

// Allegro's X driver: converts a rectangle of the screen bitmap to the
// window's pixel format and puts it on the window. Exported by the library
// but left out of its headers.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace kaarto::platform {

std::vector<aanitapahtuma> aanet_tallessa;
naytto_tilasto tilasto;

namespace {

bool headless = true;
BITMAP *muistinaytto = nullptr;  // the headless screen
std::vector<int> estetyt;
std::function<void()> ruudun_jalkeen;
int tyhja_tyopoyta_w = 1920, tyhja_tyopoyta_h = 1080;
int tyhja_vapaa_w = 1920, tyhja_vapaa_h = 1080;

nayttoasetus asetus;
// In the scaled ways: the game's size and where it lies on the monitor.
bool skaalattu = false;
int looginen_w = 0, looginen_h = 0;
sijoitus paikka;
int kaytetty_ohjain = 0;  // the X driver of the current scaled mode

// The real scaled ways draw into a 32-bit screen of the X server's own
// format, so that the server gets its pixels without a conversion: the
// palette becomes the screen's colours here, and a palette change (a fade)
// repaints the last picture, kept in the shadow at the game's size.
BITMAP *varjo = nullptr;
uint32_t varit[256];

void paivita_varit(const RGB *pal) {
    for (int i = 0; i < 256; i++)
        varit[i] = makecol32(_rgb_scale_6[pal[i].r], _rgb_scale_6[pal[i].g], _rgb_scale_6[pal[i].b]);
}

// Sends rows written straight into the screen's memory to the X server.
void laheta(const sijoitus &r) {
    if (r.w > 0) _xwin_update_screen(r.x, r.y, r.w, r.h);
}

void piirra_varjo() {
    laheta(skaalaa(varjo, 0, 0, 0, 0, looginen_w, looginen_h, looginen_w, looginen_h, paikka, screen, varit));
}

bool oikea_skaalattu() { return skaalattu && !headless && varjo; }

// Only what differs from the shadow is copied, scaled and sent. The screen
// always shows the shadow in the current colours (a palette change repaints
// it whole), so what equals the shadow is on the screen already. A match
// frame changes the rows of the planes, shots and clouds; the sky between
// them stays.
void nayta_muuttuneet(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) {
    if (bitmap_color_depth(src) != 8) {
        blit(src, varjo, sx, sy, dx, dy, w, h);
        piirra_varjo();
        return;
    }
    for (const sijoitus &r : muuttuneet(src, sx, sy, varjo, dx, dy, w, h)) {
        blit(src, varjo, r.x + sx - dx, r.y + sy - dy, r.x, r.y, r.w, r.h);
        laheta(skaalaa(varjo, r.x, r.y, r.x, r.y, r.w, r.h, looginen_w, looginen_h, paikka, screen, varit));
    }
}

void aseta_varit(const RGB *pal) {
    set_palette(const_cast<RGB *>(pal));
    paivita_varit(pal);
    piirra_varjo();
}

// Paced as Allegro's own fades: step c of 64 is reached after 2c / speed
// retraces; each new step waits for a retrace; then the target itself.
void haivyta(const RGB *mista, const RGB *mihin, int speed) {
    PALETTE valissa;
    const int alku = retrace_count;
    int c, viimeksi = -1;
    while ((c = (retrace_count - alku) * std::max(speed, 1) / 2) < 64) {
        if (c == viimeksi) {
            rest(1);
            continue;
        }
        fade_interpolate(mista, mihin, valissa, c, 0, 255);
        vsync();
        aseta_varit(valissa);
        viimeksi = c;
    }
    vsync();
    aseta_varit(mihin);
}

// Frame clock: a timer interrupt counts ticks; the loop sleeps until the tick
// it waits for has come. A late frame never makes later ones early beyond the
// ticks that have passed.
volatile int tikit = 0;
int odotettu = 0;
bool kello_kay = false;
void tikitys() { tikit = tikit + 1; }
END_OF_FUNCTION(tikitys)

// Set from a signal handler or Allegro's window thread; only ever read and set.
volatile std::sig_atomic_t pyydetty = 0;
void signaali(int) { pyydetty = 1; }
void sulkunappi() { pyydetty = 1; }

}  // namespace

void kayta_oikeaa() { headless = false; }
void kayta_tyhjaa() { headless = true; }
bool tyhja() { return headless; }

void aseta_nayttoasetus(const nayttoasetus &a) { asetus = a; }
const nayttoasetus &nayttoasetus_nyt() { return asetus; }

bool wayland_istunto() {
    const char *wd = std::getenv("WAYLAND_DISPLAY");
    const char *tyyppi = std::getenv("XDG_SESSION_TYPE");
    return (wd && *wd) || (tyyppi && std::strcmp(tyyppi, "wayland") == 0);
}

nayttotapa kaytettava_tapa(const nayttoasetus &a, bool wayland) {
    if (a.tapa != nayttotapa::valitsematta) return a.tapa;
    return wayland ? nayttotapa::tyopoyta : nayttotapa::vaihto;
}

namespace {
int lainattu_w = 0, lainattu_h = 0;
}

void lainaa_koko(int w, int h) {
    lainattu_w = w;
    lainattu_h = h;
}

int leveys() {
    if (lainattu_w) return lainattu_w;
    if (skaalattu) return looginen_w;
    if (headless) return muistinaytto ? muistinaytto->w : 0;
    return screen ? SCREEN_W : 0;
}

int korkeus() {
    if (lainattu_w) return lainattu_h;
    if (skaalattu) return looginen_h;
    if (headless) return muistinaytto ? muistinaytto->h : 0;
    return screen ? SCREEN_H : 0;
}

namespace {

void tyopoydan_koko(int &w, int &h) {
    w = tyhja_tyopoyta_w;
    h = tyhja_tyopoyta_h;
    if (!headless && get_desktop_resolution(&w, &h) != 0) w = h = 0;
}

// The room a window may take: the work area when the window manager tells
// it, else the whole desktop.
void vapaa_alue(int &w, int &h) {
    if (headless) {
        w = tyhja_vapaa_w;
        h = tyhja_vapaa_h;
        return;
    }
    if (!x_tyoalue(w, h)) tyopoydan_koko(w, h);
}

// The monitor picture of a scaled mode: its size and where the game's
// w x h lies on it. False when the desktop cannot hold it.
bool skaalattu_tila(nayttotapa tapa, int w, int h, int &pw, int &ph, sijoitus &s) {
    if (tapa == nayttotapa::ikkuna) {
        int aw, ah;
        vapaa_alue(aw, ah);
        // A scale that would not fit is cut down to the largest that does.
        const int suurin = std::max(suurin_skaala(w, h, aw, ah), 1);
        const int k = asetus.skaala > 0 ? std::min(asetus.skaala, suurin) : suurin;
        s = sijoitus{0, 0, k * w, k * h};
        pw = s.w;
        ph = s.h;
        return true;
    }
    tyopoydan_koko(pw, ph);
    s = tyopoydan_sijoitus(w, h, pw, ph, asetus.kuvasuhde);
    return s.w > 0;
}

}  // namespace

int aseta_tila(int w, int h) {
    const nayttotapa tapa = kaytettava_tapa(asetus, !headless && wayland_istunto());
    if (tapa == nayttotapa::vaihto) {
        skaalattu = false;
        if (headless) {
            if (std::find(estetyt.begin(), estetyt.end(), w) != estetyt.end()) return -1;
            BITMAP *uusi = create_bitmap_ex(8, w, h);
            if (!uusi) return -1;
            clear_bitmap(uusi);
            if (muistinaytto) destroy_bitmap(muistinaytto);
            muistinaytto = uusi;
            tilasto.tilanvaihtoja++;
            return 0;
        }
        int r = set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0);
        if (r == 0) {
            tilasto.tilanvaihtoja++;
            set_close_button_callback(sulkunappi);  // each new window gets it too
        }
        return r;
    }

    int pw, ph;
    sijoitus s;
    if (!skaalattu_tila(tapa, w, h, pw, ph, s)) return -1;
    if (headless) {
        if (std::find(estetyt.begin(), estetyt.end(), w) != estetyt.end()) return -1;
        if (!muistinaytto || muistinaytto->w != pw || muistinaytto->h != ph) {
            BITMAP *uusi = create_bitmap_ex(8, pw, ph);
            if (!uusi) return -1;
            if (muistinaytto) destroy_bitmap(muistinaytto);
            muistinaytto = uusi;
        }
        clear_bitmap(muistinaytto);
    } else {
        // The desktop full screen in a Wayland session: a window the desktop's
        // size that asks the window manager for full screen. The X server of
        // a Wayland desktop shows the library's own full-screen window (one
        // that bypasses the window manager) as a blank white surface.
        const bool pyynnolla = tapa == nayttotapa::tyopoyta && wayland_istunto();
        const int ohjain = tapa == nayttotapa::ikkuna || pyynnolla ? GFX_XWINDOWS : GFX_XWINDOWS_FULLSCREEN;
        // The same monitor picture again (the desktop full screen for another
        // game size) keeps the window: a new one would drop the keys held.
        if (!(skaalattu && screen && ohjain == kaytetty_ohjain && SCREEN_W == pw && SCREEN_H == ph)) {
            skaalattu = false;
            const int syvyys = get_color_depth();
            set_color_depth(32);
            const int r = set_gfx_mode(ohjain, pw, ph, 0, 0);
            set_color_depth(syvyys);  // the game's own bitmaps stay 8-bit
            if (r != 0) return -1;
            kaytetty_ohjain = ohjain;
            set_close_button_callback(sulkunappi);
            if (pyynnolla) x_koko_naytolle(pw, ph);
        }
        BITMAP *uusi = create_bitmap_ex(8, w, h);
        if (!uusi) return -1;
        clear_bitmap(uusi);
        if (varjo) destroy_bitmap(varjo);
        varjo = uusi;
        PALETTE nyt;
        get_palette(nyt);
        paivita_varit(nyt);
        clear_bitmap(screen);
    }
    skaalattu = true;
    looginen_w = w;
    looginen_h = h;
    paikka = s;
    // The cleared picture in colour 0 of the palette, as a cleared mode
    // switch screen shows it: screen and shadow agree from here on.
    if (!headless) piirra_varjo();
    tilasto.tilanvaihtoja++;
    return 0;
}

void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) {
    BITMAP *kohde = headless ? muistinaytto : screen;
    if (kohde && src) {
        if (oikea_skaalattu()) {
            nayta_muuttuneet(src, sx, sy, dx, dy, w, h);
        } else if (skaalattu) {
            skaalaa(src, sx, sy, dx, dy, w, h, looginen_w, looginen_h, paikka, kohde);
        } else {
            blit(src, kohde, sx, sy, dx, dy, w, h);
        }
    }
    if (headless && ruudun_jalkeen) ruudun_jalkeen();
}

sijoitus nykyinen_sijoitus() {
    if (skaalattu) return paikka;
    return sijoitus{0, 0, leveys(), korkeus()};
}

void tyhjenna_naytto() {
    BITMAP *kohde = headless ? muistinaytto : screen;
    if (kohde) clear_bitmap(kohde);
    if (oikea_skaalattu()) {
        clear_bitmap(varjo);
        piirra_varjo();
    }
}

void aseta_paletti(const RGB *pal) {
    // In headless mode the palette only matters to colour lookups; keep it set.
    if (oikea_skaalattu())
        aseta_varit(pal);
    else
        set_palette(const_cast<RGB *>(pal));
}

void haivyta_sisaan(const RGB *pal, int speed) {
    tilasto.haivytyksia++;
    if (headless) {
        set_palette(const_cast<RGB *>(pal));
    } else if (oikea_skaalattu()) {
        haivyta(black_palette, pal, speed);
    } else {
        fade_in(const_cast<RGB *>(pal), speed);
    }
}

void haivyta_pois(int speed) {
    tilasto.haivytyksia++;
    if (oikea_skaalattu()) {
        PALETTE nyt;
        get_palette(nyt);
        haivyta(nyt, black_palette, speed);
    } else if (!headless) {
        fade_out(speed);
    }
}

void odota_pystypaluu() {
    tilasto.paluita++;
    if (!headless) vsync();
}

void viive(int ms) {
    tilasto.viivetta_ms += ms;
    if (!headless) rest(ms);
}

void tahti_alkaa() {
    if (headless) return;
    if (!kello_kay) {
        LOCK_VARIABLE(tikit);
        LOCK_FUNCTION(tikitys);
        install_int_ex(tikitys, BPS_TO_TIMER(60));
        kello_kay = true;
    }
    odotettu = tikit;
}

void tahti() {
    tilasto.tahteja++;
    if (headless) return;
    odotettu++;
    // Sleep until the tick of this frame has come; after a long stall, skip
    // the missed ticks instead of racing to catch up.
    while (tikit < odotettu) rest(1);
    if (tikit - odotettu > 6) odotettu = tikit;
}

namespace {
bool mykistys = false;
}

void mykista(bool paalla) { mykistys = paalla; }
bool mykistetty() { return mykistys; }

void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) {
    if (mykistys) return;
    if (headless) {
        aanet_tallessa.push_back({aanitapahtuma::NAYTE, spl, vol, pan, freq, loop});
        return;
    }
    if (spl) play_sample(spl, vol, pan, freq, loop);
}

void lopeta_naytetta(SAMPLE *spl) {
    if (headless) {
        aanet_tallessa.push_back({aanitapahtuma::NAYTE_SEIS, spl, 0, 0, 0, 0});
        return;
    }
    if (spl) stop_sample(spl);
}

void soita_musiikkia(MIDI *midi, int loop) {
    if (mykistys) return;
    if (headless) {
        aanet_tallessa.push_back({aanitapahtuma::MIDI_SOI, midi, 0, 0, 0, loop});
        return;
    }
    play_midi(midi, loop);
}

void lopeta_musiikki() {
    if (headless) {
        aanet_tallessa.push_back({aanitapahtuma::MIDI_SEIS, nullptr, 0, 0, 0, 0});
        return;
    }
    stop_midi();
}

bool lopetuspyynto() { return pyydetty != 0; }
void pyyda_lopetusta() { pyydetty = 1; }
void unohda_lopetuspyynto() { pyydetty = 0; }

namespace {

sigset_t lopetussignaalit() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

}  // namespace

void pidata_lopetus() {
    const sigset_t s = lopetussignaalit();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void paasta_lopetus() {
    const sigset_t s = lopetussignaalit();
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

void kuuntele_lopetusta() {
    struct sigaction sa = {};
    sa.sa_handler = signaali;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    set_close_button_callback(sulkunappi);
    lopeta_jos_x_katoaa();
    paasta_lopetus();
}

BITMAP *tyhja_naytto() { return muistinaytto; }

void tyhja_ruudun_jalkeen(std::function<void()> kutsu) { ruudun_jalkeen = std::move(kutsu); }

void tyhja_estetyt_tilat(std::vector<int> leveydet) { estetyt = std::move(leveydet); }

void tyhja_tyopoyta(int w, int h, int vapaa_w, int vapaa_h) {
    tyhja_tyopoyta_w = w;
    tyhja_tyopoyta_h = h;
    tyhja_vapaa_w = vapaa_w;
    tyhja_vapaa_h = vapaa_h;
}

}  // namespace kaarto::platform
