// The real implementation over Allegro's drivers.
//
// Every display way but a screen that refuses 32-bit pixels draws into a
// 32-bit screen of the X server's own format: the game's 8-bit picture is
// kept in a shadow, and only what differs from it is turned into the
// screen's colours and sent, so a busy frame sends a few bands of rows
// instead of the whole picture. The screen always shows the shadow in the
// current colours, except when the window's content is lost or not yet shown
// (mapped, exposed, resized, uncovered, a new desktop size): then the next
// picture is sent whole.
#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <X11/Xlib.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/toteutus.h"
#include "platform/tyoalue.h"

// Allegro's X driver: converts a rectangle of the screen bitmap to the
// window's pixel format and puts it on the window. Exported by the library
// but left out of its headers.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);
// The X driver's state; its first member is the driver's Display *.
extern "C" char _xwin[];

namespace kaarto::platform {

namespace {

struct real_platform final : sisainen::toteutus {
    // ---- the screen

    // True: the screen is 32-bit and fed from the shadow (every way but the
    // library's own 8-bit mode switch, the fall-back).
    bool varjolla = false;
    int looginen_w = 0, looginen_h = 0;
    sijoitus paikka;
    int kaytetty_ohjain = 0;
    BITMAP *varjo = nullptr;
    uint32_t varit[256];
    ikkunavahti vahti;

    void paivita_varit(const RGB *pal) {
        for (int i = 0; i < 256; i++)
            varit[i] = makecol32(_rgb_scale_6[pal[i].r], _rgb_scale_6[pal[i].g], _rgb_scale_6[pal[i].b]);
    }

    // Sends rows written straight into the screen's memory to the X server.
    static void laheta(const sijoitus &r) {
        if (r.w > 0) _xwin_update_screen(r.x, r.y, r.w, r.h);
    }

    void piirra_varjo() {
        laheta(skaalaa(varjo, 0, 0, 0, 0, looginen_w, looginen_h, looginen_w, looginen_h, paikka, screen, varit));
    }

    int leveys() override { return varjolla ? looginen_w : screen ? SCREEN_W : 0; }
    int korkeus() override { return varjolla ? looginen_h : screen ? SCREEN_H : 0; }

    int aseta_tila(nayttotapa tapa, int w, int h) override {
        int pw = w, ph = h, ohjain = GFX_AUTODETECT;
        sijoitus s{0, 0, w, h};
        if (tapa != nayttotapa::vaihto) {
            if (!sisainen::skaalattu_tila(*this, tapa, w, h, pw, ph, s)) return -1;
            // The desktop full screen in a Wayland session: a window the
            // desktop's size that asks the window manager for full screen.
            // The X server of a Wayland desktop shows the library's own
            // full-screen window (one that bypasses the window manager) as a
            // blank white surface.
            ohjain = tapa == nayttotapa::ikkuna || wayland() ? GFX_XWINDOWS : GFX_XWINDOWS_FULLSCREEN;
        }
        const bool pyynnolla = tapa == nayttotapa::tyopoyta && wayland();
        // The same monitor picture again (the desktop full screen for another
        // game size) keeps the window: a new one would drop the keys held.
        if (!(varjolla && screen && ohjain == kaytetty_ohjain && SCREEN_W == pw && SCREEN_H == ph)) {
            varjolla = false;
            const int syvyys = get_color_depth();
            set_color_depth(32);
            const int r = set_gfx_mode(ohjain, pw, ph, 0, 0);
            set_color_depth(syvyys);  // the game's own bitmaps stay 8-bit
            if (r != 0) {
                if (tapa != nayttotapa::vaihto) return -1;
                // A screen that takes no 32-bit pixels: the library's own
                // 8-bit mode switch, which converts the whole picture.
                if (set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) != 0) return -1;
                set_close_button_callback(sisainen::sulkunappi);
                vahti.lopeta();
                return 0;
            }
            kaytetty_ohjain = ohjain;
            set_close_button_callback(sisainen::sulkunappi);  // each new window gets it too
            if (pyynnolla) x_koko_naytolle(pw, ph);
            vahti.aloita();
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
        varjolla = true;
        looginen_w = w;
        looginen_h = h;
        paikka = s;
        // The cleared picture in colour 0 of the palette, as a cleared mode
        // switch screen shows it: screen and shadow agree from here on.
        piirra_varjo();
        return 0;
    }

    // Only what differs from the shadow is copied, turned into the screen's
    // colours and sent; all of it when the window's content was lost.
    void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h) override {
        if (!screen || !src) return;
        if (!varjolla) {
            blit(src, screen, sx, sy, dx, dy, w, h);
            return;
        }
        const bool koko = vahti.menetetty();
        if (bitmap_color_depth(src) != 8) {
            blit(src, varjo, sx, sy, dx, dy, w, h);
            piirra_varjo();
            return;
        }
        for (const sijoitus &r : muuttuneet(src, sx, sy, varjo, dx, dy, w, h)) {
            blit(src, varjo, r.x + sx - dx, r.y + sy - dy, r.x, r.y, r.w, r.h);
            if (!koko) laheta(skaalaa(varjo, r.x, r.y, r.x, r.y, r.w, r.h, looginen_w, looginen_h, paikka, screen, varit));
        }
        if (koko) {
            // The borders too: a lost window lost its black around the picture.
            skaalaa(varjo, 0, 0, 0, 0, looginen_w, looginen_h, looginen_w, looginen_h, paikka, screen, varit);
            _xwin_update_screen(0, 0, SCREEN_W, SCREEN_H);
        }
    }

    sijoitus sijoitus_nyt() override {
        if (varjolla) return paikka;
        return sijoitus{0, 0, leveys(), korkeus()};
    }

    void tyhjenna() override {
        if (screen) clear_bitmap(screen);
        if (varjolla) {
            clear_bitmap(varjo);
            piirra_varjo();
        }
    }

    void aseta_varit(const RGB *pal) {
        set_palette(const_cast<RGB *>(pal));
        paivita_varit(pal);
        piirra_varjo();
    }

    void aseta_paletti(const RGB *pal) override {
        if (varjolla)
            aseta_varit(pal);
        else
            set_palette(const_cast<RGB *>(pal));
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

    void haivyta_sisaan(const RGB *pal, int speed) override {
        taustasaie(true);
        if (varjolla)
            haivyta(black_palette, pal, speed);
        else
            fade_in(const_cast<RGB *>(pal), speed);
    }

    void haivyta_pois(int speed) override {
        taustasaie(true);
        if (varjolla) {
            PALETTE nyt;
            get_palette(nyt);
            haivyta(nyt, black_palette, speed);
        } else {
            fade_out(speed);
        }
    }

    void odota_pystypaluu() override {
        taustasaie(true);
        vsync();
    }

    void viive(int ms) override {
        taustasaie(true);
        rest(ms);
    }

    // ---- the frame clock and the library's background thread

    // The library's background thread reads the X events and feeds the sound
    // driver, waking about every millisecond (each time a round trip to the
    // X server). In a paced loop the game reads the X events itself once a
    // frame and holds the thread while it sleeps; with a sound device the
    // thread is let run between the sleeps, to feed it. Any other wait lets
    // it run freely again.
    bool saie_kay = true;

    // The library's X connection: the first member of its X driver's state
    // (not in its headers), taken only when it names the display the game
    // was started on; else null.
    static Display *kirjaston_yhteys() {
        static Display *d = nullptr;
        static bool katsottu = false;
        if (!katsottu && screen) {
            katsottu = true;
            Display *ehdokas = *reinterpret_cast<Display **>(&_xwin);
            const char *nimi = std::getenv("DISPLAY");
            if (ehdokas && nimi && XDisplayString(ehdokas) && std::strcmp(XDisplayString(ehdokas), nimi) == 0 &&
                ConnectionNumber(ehdokas) >= 0)
                d = ehdokas;
        }
        return d;
    }

    static bool aanilaite() {
        return (digi_driver && digi_driver->id != DIGI_NONE) || (midi_driver && midi_driver->id != MIDI_NONE);
    }

    void taustasaie(bool kay) {
        if (kay == saie_kay || !_unix_bg_man) return;
        if (kay)
            _unix_bg_man->enable_interrupts();
        else
            _unix_bg_man->disable_interrupts();
        saie_kay = kay;
    }

    // One sleep a frame until an absolute deadline: no drift, and a late
    // frame never makes later ones early beyond the frames that have passed.
    static constexpr long JAKSO_NS = 1000000000L / 60;
    timespec alku{};
    long long ruutu = 0;

    static long long ns(const timespec &t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

    void tahti_alkaa() override {
        clock_gettime(CLOCK_MONOTONIC, &alku);
        ruutu = 0;
    }

    void tahti() override { tahti(nullptr, nullptr, 0); }

    void tahti(void (*valilla)(void *), void *tieto, int vali_ms) override {
        timespec nyt;
        clock_gettime(CLOCK_MONOTONIC, &nyt);
        ruutu++;
        long long maara = ns(alku) + ruutu * JAKSO_NS;
        // After a long stall, skip the missed frames instead of racing to
        // catch up.
        if (ns(nyt) - maara > 6 * JAKSO_NS) {
            alku = nyt;
            ruutu = 0;
            maara = ns(nyt);
        }
        // What the frame drew goes to the X server and the X events (the
        // keys) are read before the sleep, so that a stopped game shows the
        // frame it drew last. The thread is held first: it may be running
        // (after a fade, a wait, or between the sleeps with a sound device),
        // and the connection is not the game's alone while it runs. Held, it
        // is out of the library's calls, and nothing else uses the
        // connection: sent without a round trip, and the library reads the
        // events only when some came.
        const bool aanet = aanilaite();
        taustasaie(false);
        if (Display *d = aanet ? nullptr : kirjaston_yhteys()) {
            XFlush(d);
            if (XEventsQueued(d, QueuedAfterReading) > 0) _xwin_handle_input();
        } else {
            _xwin_handle_input();
        }
        auto nuku = [](long long asti) {
            const timespec t{static_cast<time_t>(asti / 1000000000LL), static_cast<long>(asti % 1000000000LL)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
            }
        };
        if (valilla && vali_ms > 0) {
            for (;;) {
                clock_gettime(CLOCK_MONOTONIC, &nyt);
                const long long seuraava = ns(nyt) + vali_ms * 1000000LL;
                if (seuraava >= maara) break;
                nuku(seuraava);
                valilla(tieto);
            }
        }
        nuku(maara);
        if (aanet) taustasaie(true);
    }

    // ---- sound

    void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop) override {
        if (spl) play_sample(spl, vol, pan, freq, loop);
    }
    void lopeta_naytetta(SAMPLE *spl) override {
        if (spl) stop_sample(spl);
    }
    void soita_musiikkia(MIDI *midi, int loop) override { play_midi(midi, loop); }
    void lopeta_musiikki() override { stop_midi(); }

    void sulje() override {
        taustasaie(true);  // the library's exit waits for the thread
        vahti.lopeta();
        allegro_exit();
    }

    // ---- the desktop

    void tyopoydan_koko(int &w, int &h) override {
        if (get_desktop_resolution(&w, &h) != 0) w = h = 0;
    }
    // The work area when the window manager tells it, else the whole desktop.
    void vapaa_alue(int &w, int &h) override {
        if (!x_tyoalue(w, h)) tyopoydan_koko(w, h);
    }
    bool wayland() override { return wayland_istunto(); }
};

}  // namespace

sisainen::toteutus &sisainen::oikea_toteutus() {
    static real_platform t;
    return t;
}

}  // namespace kaarto::platform
