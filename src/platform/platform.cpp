#include "platform/platform.h"

#include <csignal>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kaarto::platform {

std::vector<aanitapahtuma> aanet_tallessa;
naytto_tilasto tilasto;

namespace {

bool headless = true;
BITMAP *muistinaytto = nullptr;  // the headless screen
std::vector<int> estetyt;
std::function<void()> ruudun_jalkeen;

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

int leveys() {
    if (headless) return muistinaytto ? muistinaytto->w : 0;
    return screen ? SCREEN_W : 0;
}

int korkeus() {
    if (headless) return muistinaytto ? muistinaytto->h : 0;
    return screen ? SCREEN_H : 0;
}

int aseta_tila(int w, int h) {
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

void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) {
    BITMAP *kohde = headless ? muistinaytto : screen;
    if (kohde && src) blit(src, kohde, sx, sy, dx, dy, w, h);
    if (headless && ruudun_jalkeen) ruudun_jalkeen();
}

void tyhjenna_naytto() {
    BITMAP *kohde = headless ? muistinaytto : screen;
    if (kohde) clear_bitmap(kohde);
}

void aseta_paletti(const RGB *pal) {
    // In headless mode the palette only matters to colour lookups; keep it set.
    set_palette(const_cast<RGB *>(pal));
}

void haivyta_sisaan(const RGB *pal, int speed) {
    tilasto.haivytyksia++;
    if (headless)
        set_palette(const_cast<RGB *>(pal));
    else
        fade_in(const_cast<RGB *>(pal), speed);
}

void haivyta_pois(int speed) {
    tilasto.haivytyksia++;
    if (!headless) fade_out(speed);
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

void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) {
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

void kuuntele_lopetusta() {
    struct sigaction sa = {};
    sa.sa_handler = signaali;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    set_close_button_callback(sulkunappi);
}

BITMAP *tyhja_naytto() { return muistinaytto; }

void tyhja_ruudun_jalkeen(std::function<void()> kutsu) { ruudun_jalkeen = std::move(kutsu); }

void tyhja_estetyt_tilat(std::vector<int> leveydet) { estetyt = std::move(leveydet); }

}  // namespace kaarto::platform
