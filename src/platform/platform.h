// The only code that touches the screen, the clock and the sound device.
// Two implementations behind this header: the real one over Allegro's drivers
// (oikea.cpp), and a headless one (paaton.cpp) in which the "screen" is a
// memory bitmap and sound starts are recorded, so that the game's rules and
// drawing run unchanged in tests.
#pragma once

#include <allegro.h>

#include <functional>
#include <vector>

#include "platform/skaalaus.h"

namespace kaarto::platform {

// ---- choosing the implementation

// Real drivers: allegro_init() must have succeeded.
void kayta_oikeaa();
// Headless: Allegro started with SYSTEM_NONE; the screen is a memory bitmap.
void kayta_paatonta();
bool paaton();
// Ends the library (the real drivers; nothing headless).
void sulje();

// ---- screen

// How the game's picture reaches the monitor. Whatever the way, the game
// sees its own size (leveys(), korkeus()); only nayta() scales.
enum class nayttotapa {
    valitsematta,  // nothing chosen: vaihto, or tyopoyta in a Wayland session
    vaihto,        // full-screen mode switch to the game's size
    ikkuna,        // a window at an integer scale
    tyopoyta,      // full screen at the desktop's resolution, picture scaled and centred
};
struct nayttoasetus {
    nayttotapa tapa = nayttotapa::valitsematta;
    int skaala = 0;          // window scale 1, 2, 3 ...; 0 = the largest that fits the desktop
    bool kuvasuhde = false;  // desktop: largest exact 4:3 fit instead of the largest integer scale
};
// Before the first aseta_tila(); later mode sets use it too.
void aseta_nayttoasetus(const nayttoasetus &);
const nayttoasetus &nayttoasetus_nyt();
// The way valitsematta stands for: tyopoyta in a Wayland session (its X
// server only pretends to switch modes and shows a full-screen window that
// bypasses the window manager as a blank surface; there the desktop full
// screen is a window that asks the window manager for full screen), else vaihto.
nayttotapa kaytettava_tapa(const nayttoasetus &, bool wayland);
// WAYLAND_DISPLAY set or XDG_SESSION_TYPE=wayland.
bool wayland_istunto();

int leveys();   // the game's width in the current mode, 0 when none is set
int korkeus();
// While w x h is lent (w > 0), leveys() and korkeus() give it whatever the
// screen: rules played apart from the screen (the determinism fingerprint)
// see a size of their own. lainaa_koko(0, 0) gives the screen's back.
void lainaa_koko(int w, int h);
// Sets the game's size w x h in the chosen display way; 0 on success as set_gfx_mode.
int aseta_tila(int w, int h);
// Copies w x h of src from (sx, sy) to the game's screen at (dx, dy), scaled
// to where the game's screen lies on the monitor.
void nayta(BITMAP *src, int sx, int sy, int dx, int dy, int w, int h);
void tyhjenna_naytto();  // the whole monitor picture, borders too
void aseta_paletti(const RGB *pal);
void haivyta_sisaan(const RGB *pal, int speed);
void haivyta_pois(int speed);
void odota_pystypaluu();  // one vertical retrace
void viive(int ms);

// The match and the credits run at a fixed 60 frames per second: call
// tahti_alkaa() once before the loop and tahti() at the end of every frame,
// which sleeps once, until the frame's deadline.
void tahti_alkaa();
void tahti();
// The same, calling valilla(tieto) every vali_ms milliseconds while it waits
// for the deadline: a network host passes switches on as they come.
void tahti(void (*valilla)(void *), void *tieto, int vali_ms);

// ---- sound

// This machine's own mute: a muted game starts no sample and no tune. It is not
// the sound setting aanet, which the rules read (it decides some of their
// random draws), so muting changes nothing of a match but what is heard.
void mykista(bool paalla);
bool mykistetty();
void soita_naytetta(SAMPLE *spl, int vol, int pan, int freq, int loop);
void lopeta_naytetta(SAMPLE *spl);
void soita_musiikkia(MIDI *midi, int loop);
void lopeta_musiikki();

// ---- the close request

// True once the window's close button was pressed or SIGTERM or SIGINT came:
// every loop of the game ends at its next frame, and the game ends as leaving
// the main menu does, without the credits.
bool lopetuspyynto();
// Raises the request, as the close button and the signals do (tests too).
void pyyda_lopetusta();
// Forgets it (tests).
void unohda_lopetuspyynto();
// Real drivers, after allegro_init: the close button and SIGTERM/SIGINT raise
// the request in place of Allegro's own signal handlers, which shut Allegro
// down from inside the signal and abort when it is busy (holding its X lock).
// The X server gone ends the game at once (lopeta_jos_x_katoaa). Then lets
// through a signal held back by pidata_lopetus.
void kuuntele_lopetusta();
// Before allegro_init: SIGTERM and SIGINT wait, blocked, until
// kuuntele_lopetusta, so that none meets Allegro's handlers in between.
void pidata_lopetus();
// Lets them through again without the handlers (allegro_init failed).
void paasta_lopetus();

// ---- what the headless implementation records

struct aanitapahtuma {
    enum laji { NAYTE, NAYTE_SEIS, MIDI_SOI, MIDI_SEIS } tyyppi;
    const void *mika;  // SAMPLE* or MIDI*, null for MIDI_SEIS
    int vol, pan, freq, loop;
};
extern std::vector<aanitapahtuma> aanet_tallessa;

struct naytto_tilasto {
    int tilanvaihtoja = 0;   // successful mode sets
    int paluita = 0;         // retrace waits
    int viivetta_ms = 0;     // total delay asked for
    int tahteja = 0;         // paced frames
    int haivytyksia = 0;     // fades in or out
};
extern naytto_tilasto tilasto;

// Headless screen (null before a mode is set): the monitor's picture, which
// in the scaled ways is larger than the game's size.
BITMAP *paaton_naytto();
// Headless: called after every picture shown (tests drive the game's own
// loops with it: keys for the next frame, a close request); empty: none.
void paaton_ruudun_jalkeen(std::function<void()> kutsu);
// Headless: the desktop's size and the part of it free of panels (default
// 1920x1080, all free).
void paaton_tyopoyta(int w, int h, int vapaa_w, int vapaa_h);
// Headless: the next aseta_tila calls fail for these sizes (to test fall-backs).
void paaton_estetyt_tilat(std::vector<int> leveydet);
// Where the game's screen lies on the monitor in the current mode.
sijoitus nykyinen_sijoitus();

}  // namespace kaarto::platform
